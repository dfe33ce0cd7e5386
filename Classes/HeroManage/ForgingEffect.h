#pragma once

#include "Engine/Action.h"
#include "Engine/Math.h"
#include "Engine/Node.h"

#include <functional>
#include <source_location>
#include <string>
#include <vector>

// The effects of a reinforcement are drawn as whole pictures shown one after another, 0.1 s each.

inline constexpr float kEffectPictureSeconds = 0.1f;

// The pictures as an animation. A picture that cannot be read writes an assertion line naming the caller; the
// animation then keeps its time without pictures, so that what follows it still comes at its moment.
ke::TweenPtr PictureAnimation(const std::vector<std::string>& files,
                              std::source_location where = std::source_location::current());

// The hammering on the anvil that every upgrade, enchant and skill training begins with: a sprite centred at `at`
// plays the fourteen forging pictures once (1.4 s), then `done` runs with it. Added to `parent` at z `z`; the
// anvil's sound starts with it.
void PlayForging(ke::Node& parent, ke::Vec2 at, int z, std::function<void(ke::Node*)> done,
                 std::source_location where = std::source_location::current());
