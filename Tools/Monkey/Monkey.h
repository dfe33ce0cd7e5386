#pragma once

#include "Classes/App/GameOptions.h"

#include <cstdint>
#include <string>

namespace monkey
{

struct MonkeyOptions
{
    GameOptions game;
    std::uint32_t seed = 1;
    std::uint64_t inputs = 20000;
    // How often the way out is looked for, in inputs.
    std::uint64_t checkEvery = 1000;
    bool quiet = true; // only assertion lines of the game's log reach stderr
};

struct MonkeyResult
{
    bool passed = false;
    std::string failure; // what went wrong, and after which input
    std::string summary; // one line: what was played
};

// Plays the real game against its server in this process, at random, with a network that delays, reorders and
// loses replies. It fails on the first assertion line, or when the game can no longer be left or played:
//  - a loading cover or busy flag stays up for more than 60 game-seconds at a stretch, or
//  - at a check (every `checkEvery` inputs, and at the end), 90 game-seconds of waiting for the cover, Back
//    presses and taps do not reach a scene with a visible, enabled button in an enabled menu and no cover.
MonkeyResult play(const MonkeyOptions& options);

} // namespace monkey
