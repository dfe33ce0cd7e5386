#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The rules of a run outside the blows: the hero's HP, healing, the banners and the clear. Values in, values out.
namespace combat
{

// ---- HP ---------------------------------------------------------------------------------------------------------

struct Regeneration
{
    int nowHP = 0;
    int hpChangedTime = 0;
    int gain = 0;
    bool stepped = false; // false: nothing was due, nothing changed
};

// One point of HP a second of server time, up to the maximum and never past it.
Regeneration RegenerateHp(int nowHP, int hpChangedTime, int64_t maxHP, int now);

// The heal button's offer: five gold a missing point.
inline constexpr int64_t kGoldPerHp = 5;
// Fewer missing points than this are not worth a heal.
inline constexpr int64_t kLeastHeal = 10;

enum class HealOffer
{
    NotNeeded,
    NotEnoughGold,
    Offer,
};

struct HealQuote
{
    HealOffer offer = HealOffer::NotNeeded;
    int64_t missing = 0;
    int64_t price = 0;
};

HealQuote QuoteHeal(int64_t nowHP, int64_t maxHP, int64_t coin);
// The price as the question shows it: "1,500G ".
std::string HealPriceText(int64_t price);
std::string HealQuestion(const HealQuote& quote, bool korean);

// What the end of a monster blow leads to.
enum class AfterBlow
{
    Nothing,
    AutoHeal,
    Defeat,
};

inline constexpr int kAutoHealsPerRun = 10;

AfterBlow DecideAfterBlow(bool autoHeal, int64_t nowHP, int64_t maxHP, int64_t coin, int autoHealsLeft);

// ---- Banners, achievements and the result dialog -----------------------------------------------------------------

// What the step found, as "dresult" names it.
enum StepResult : int
{
    kStepGold = 1,
    kStepHpRecovery = 2,
    kStepAntiBreak = 3,
    kStepProbUp = 4,
    kStepHpPotion = 5,
    kStepBox = 6,
    kStepTicket = 7,
    kStepGatePiece = 8,
    kStepCleared = 9,
    kStepMonster = 10,
};

// The reward banner's first line for a step's result and value; empty when the value shows nothing.
std::string RewardLine(int stepResult, int stepValue, bool korean);
std::string ExperienceLine(int64_t exp);
std::string LevelUpGoldLine(int64_t gold);

// The games-service achievements that a rank reached sends, in order.
std::vector<int> RankAchievements(int level);
// The achievement of a cleared dungeon of the second episode.
inline constexpr int kEpisodeTwoAchievement = 20;
bool EarnsEpisodeTwoAchievement(int dungeonIndex, int length);

struct RunRewards
{
    int gold = 0;
    int exp = 0;
    int hpRecover = 0;
    int antiBreak = 0;
    int probUp = 0;
    int hpPotion = 0;
    int gate = -1;
};

struct ResultRow
{
    std::string picture;
    std::string text;
    float y = 0;
};

// The result dialog's rows, top to bottom, centred on y = -30.
std::vector<ResultRow> ResultRows(const RunRewards& rewards, bool korean);

} // namespace combat
