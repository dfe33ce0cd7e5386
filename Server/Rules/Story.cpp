/*
 * Decides from its arguments alone what a cut-scene pays and whether a flag is a tutorial stage.
 */
#include "Server/Rules/Story.h"

namespace kvs
{

std::int64_t cutsceneReward(int cutscene, int totalPieces, bool rewardedBefore)
{
    if (cutscene != kGateEndingCutscene || rewardedBefore || totalPieces < kGatePieceCount)
        return 0;
    return kGateEndingReward;
}

std::optional<int> tutorialModeOfFlag(int flag)
{
    if (flag >= 1 && flag <= 5)
        return flag;
    return std::nullopt;
}

} // namespace kvs
