#pragma once

#include <cstdint>
#include <optional>

namespace kvs
{

// Cut-scene numbers as the client sends them.
inline constexpr int kOpeningCutscene = 0;
inline constexpr int kGateEndingCutscene = 2;

inline constexpr int kGatePieceCount = 36;
inline constexpr std::int64_t kGateEndingReward = 1000000;
// The gate ending's state once it has been rewarded.
inline constexpr int kGateEndingSeen = 2;

// The gold that watching a cut-scene earns now: only the gate ending pays, once, and only to a player who has
// gathered every gate piece.
std::int64_t cutsceneReward(int cutscene, int totalPieces, bool rewardedBefore);

// Flags are small numbers that the scripts set; 1 to 5 are the tutorial's stages.
inline constexpr int kHighestFlag = 255;
std::optional<int> tutorialModeOfFlag(int flag);

} // namespace kvs
