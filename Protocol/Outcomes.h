#pragma once

namespace protocol
{

// The "success" of an upgrade, an enchant or a skill's training: below 0 the attempt was refused and nothing was
// spent; from 0 the outcome drawn.
inline constexpr int kOutcomeNotEnchantable = -11;
inline constexpr int kOutcomeNoProbUpPotion = -4;
inline constexpr int kOutcomeNoAntiBreakPotion = -3;
inline constexpr int kOutcomeAtTop = -2; // upgrade: the best class; enchant: no bonus can grow; training: the top
inline constexpr int kOutcomeNotEnoughGold = -1;
inline constexpr int kOutcomeFailure = 0;      // nothing changes
inline constexpr int kOutcomeLevelDown = 1;    // upgrade: one level down; enchant: the bonuses are lost
inline constexpr int kOutcomeReset = 2;        // upgrade: back to level 0; enchant: the bonuses are lost
inline constexpr int kOutcomeSuccess = 3;      // upgrade: one level up; enchant: the bonuses rolled again, never lower
inline constexpr int kOutcomeGreatSuccess = 4; // upgrade: two levels up; enchant: every bonus at its highest
inline constexpr int kOutcomeSuperSuccess = 5; // upgrade: three levels up; enchant: as great
// How many outcomes a reinforcement can draw: kOutcomeFailure to kOutcomeSuperSuccess.
inline constexpr int kOutcomeCount = 6;

} // namespace protocol
