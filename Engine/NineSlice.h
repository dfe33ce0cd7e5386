#pragma once

#include "Engine/Sprite.h"

#include <array>
#include <optional>

namespace ke
{

// How far the fixed borders of a stretchable picture reach in from each side, in the picture's pixels.
struct Insets
{
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    constexpr bool operator==(const Insets&) const = default;
};

// A picture stretched to any size: the corners keep their size, the edges stretch along their length and the
// middle both ways. Without insets each border is a third of the picture. When the size is smaller than the two
// borders together, the borders shrink in proportion so that they never overlap.
class NineSlice : public Sprite
{
public:
    // A missing frame or picture logs an assertion line and gives an empty picture, as sprites do.
    static std::shared_ptr<NineSlice> createWithFrame(std::string_view frameName,
                                                      std::optional<Insets> insets = std::nullopt,
                                                      std::source_location where = std::source_location::current());
    static std::shared_ptr<NineSlice> create(std::string_view pictureName, std::optional<Insets> insets = std::nullopt,
                                             std::source_location where = std::source_location::current());
    static std::shared_ptr<NineSlice> createWithFrame(FramePtr frame, std::optional<Insets> insets = std::nullopt);

    void setInsets(std::optional<Insets> insets) { insets_ = insets; }
    // The insets in use: the given ones, or a third of each side.
    Insets insets() const;

    struct Piece
    {
        Rect local;  // in the node's space
        Rect source; // in the texture, pixels from its top-left corner
    };
    // The nine pieces as they are drawn, row by row from the top; empty pieces have no area.
    std::array<Piece, 9> pieces() const;

    void draw(Renderer& renderer, const Transform& world) override;
    const char* kind() const override { return "nineslice"; }
    std::string picture() const override;

private:
    std::optional<Insets> insets_;
    std::string pictureName_;
};

using NineSlicePtr = std::shared_ptr<NineSlice>;

} // namespace ke
