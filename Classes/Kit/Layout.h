#pragma once

#include "Engine/Math.h"

// What the screens' layout tables share: the design area they are laid out in, the game's font and the anchor points
// they name.
inline constexpr float kDesignWidth = 1280;
inline constexpr float kDesignHeight = 720;
inline constexpr const char* kGameFont = "Fonts/AuctionGothic_Medium.ttf";

namespace Anchor
{
inline constexpr ke::Vec2 Centre{0.5f, 0.5f};
inline constexpr ke::Vec2 TopRight{1, 1};
inline constexpr ke::Vec2 Top{0.5f, 1};
inline constexpr ke::Vec2 Bottom{0.5f, 0};
inline constexpr ke::Vec2 Left{0, 0.5f};
inline constexpr ke::Vec2 Right{1, 0.5f};
inline constexpr ke::Vec2 TopLeft{0, 1};
inline constexpr ke::Vec2 BottomLeft{0, 0};
inline constexpr ke::Vec2 BottomRight{1, 0};
} // namespace Anchor
