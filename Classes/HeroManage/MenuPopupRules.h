#pragma once

#include "Engine/Math.h"
#include "Protocol/Json.h"

#include <cstdint>
#include <string>

// The rules of the main menu's small pop-ups (skills, gate pieces, missions): values in, values out.

// ---- Skills -----------------------------------------------------------------------------------------------------

// One step of a hero's skill, as the skill list tells it.
struct SkillStep
{
    int level = 0;
    int type = 0;
    int value = 0;
    int prob = 0;
    int upprob = 0; // the next step only: the success rate in hundredths of a percent
    int coin = 0;   // the price in gold
    int abp = 0;
    int pup = 0;
    std::string text;
    std::string textkr;
};

// Reads the "now" or "next" array into one step: each element in turn, so the last one wins. Level and type fall
// back to 0 when an element lacks them; the rest keep what they held. Anything but an array changes nothing.
void ReadSkillSteps(protocol::JsonView steps, SkillStep& step, bool next);

// upprob / 100, 10 more with the prob-up potion, held to 0..100.
double SkillSuccessRate(int upprob, bool probUp);
std::string SkillSuccessRateText(int upprob, bool probUp, bool korean);
// "Price : 5,000G " with the next step's price.
std::string SkillPriceText(int coin, bool korean);

// ---- Gate pieces ------------------------------------------------------------------------------------------------

inline constexpr int kGatePieceColumns = 6;
// Where piece i (0..35) stands, from the pop-up's centre: pieces 1 to 6 form the top row, left to right.
ke::Vec2 GatePieceOffset(int i);

// ---- Missions ---------------------------------------------------------------------------------------------------

// The part of the sword unsealed, 0..1; 0 when the maximum is 0 or less.
double MissionFraction(int64_t open, int64_t max);
// The whole percentage unsealed, 0..100 (truncated); 0 when the maximum is 0 or less.
int MissionRate(int64_t open, int64_t max);
// "Unseal Rate : 50%"; 100 reads 100.
std::string MissionRateText(int64_t open, int64_t max, bool korean);
// The part of the seal picture that still covers the sword: the rectangle cut from the left by the unsealed part.
// The whole rectangle when the maximum is 0 or less; nothing when all is unsealed.
ke::Rect MissionCoverRect(ke::Rect picture, int64_t open, int64_t max);
