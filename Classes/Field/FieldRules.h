#pragma once

#include "Classes/State/Text.h"
#include "Engine/Math.h"
#include "Protocol/Results.h"

#include <cstdint>
#include <span>
#include <string>

// What only the field war's screen needs to know: its texts, the countdowns, when to poll, what a touch on an enemy
// territory leads to, and how a territory looks. The map rules that the server keeps too live in the protocol.

namespace fieldtext
{
inline constexpr Text kTitle{" 주간 랭킹전 ", "Weekly Ranking Battle"};
inline constexpr Text kNextWorldSoon{"곧 다음 월드가 업데이트 됩니다.\n업데이트를 기다려주세요.",
                                     "Next World Update will coming soon.\nPlease Wait for Update"};
inline constexpr Text kGradeTooLow{
    "다음 월드에 입장하려면 [%s] 계급이상이어야 합니다.\n대장간에서 장비를 더 강화해서 계급을 올려주세요.",
    "You must over [%s] Grade when Enter Next World.\nUpgrade more equipments in Smithy"};
inline constexpr Text kNotEnoughGold{"Gold가 부족합니다.", "Not enough Gold."};
inline constexpr Text kInstantQuestion{"Gold %d를 지불하고\n즉시 전투하시겠습니까?",
                                       "Do you want Instant Attack \n by use %d Golds?"};
inline constexpr Text kWeekTimeOver{"주간 랭킹전 시간이 종료되었습니다.\n다음 주간 랭킹전을 시작합니다.",
                                    "The weekly ranking battle time has ended. \nou'll start the next weekly ranking "
                                    "battle."};
inline constexpr Text kWeekOver{"주간 랭킹전이 종료되었습니다.\n던전선택으로 돌아갑니다.",
                                "The weekly ranking battle had ended.\nYou go back to the dungeon choice."};
inline constexpr Text kBattleFailed{"전투를 시도하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
                                    "An Error occured to battle.\nPlease try again in a few minutes."};
inline constexpr Text kGrade{"계급 : %s", "Grade : %s"};
inline constexpr Text kLegend{"당신은 레전드 입니다.", "You are LEGEND."};
inline constexpr Text kCampaignReward{"캠페인 상금\n%d", "Campaign Reward\n%d"};
} // namespace fieldtext

// Faces of the speech box.
inline constexpr int kFieldFaceGuide = 94;
inline constexpr int kFieldFaceRefusal = 95;
inline constexpr int kFieldFaceError = 91;

// The result codes of the two field pages.
inline constexpr int kFieldNotYet = protocol::kResultCannotBattleYet;
inline constexpr int kFieldQuietA = protocol::kResultNotAttackable;
inline constexpr int kFieldQuietB = protocol::kResultNotOnField;
inline constexpr int kFieldWeekTimeOver = protocol::kResultWeekTurned;
inline constexpr int kFieldWeekOver = protocol::kResultWarClosed;

inline constexpr int kFieldPollSeconds = 30;

// ---- Texts ------------------------------------------------------------------------------------------------------

enum CountdownMode
{
    kCountdownCounterattack = 0,
    kCountdownRecovery = 1,
};

// A territory's countdown: days and hours, h:m:s, m:s or seconds after its prefix; a single space below 0.
std::string TerritoryCountdownText(int mode, int seconds, bool korean);
// The battle cooldown above the map; empty once it is over.
std::string BattleCooldownText(int seconds, bool korean);
std::string InstantPriceText(int price, bool korean);
// Why a battle cannot start yet: seconds up to a minute, whole minutes above.
std::string CannotBattleText(int seconds, int price, bool korean);
std::string WeekScoreText(int score, bool korean);

// ---- Polling ----------------------------------------------------------------------------------------------------

// One poll step, from the due time of the next poll (`fieldnext`), the server clock and whether the map is arranged.
struct PollStep
{
    bool arrange = false; // arrange the map with `clock`
    int clock = 0;
    bool send = false;    // send the process request
    bool setNext = false; // the next poll is due in 30 s
};

PollStep DecidePoll(int due, int now, bool forced, bool arranged);

// ---- Attacking --------------------------------------------------------------------------------------------------

enum class AttackStep
{
    Battle,        // send the battle request with `force`
    Confirm,       // ask whether to pay for an instant battle
    NotEnoughGold, // confirmed, but the gold no longer covers the price
    CannotBattle,  // the cooldown runs and the gold does not cover the price
};

struct AttackDecision
{
    AttackStep step;
    int force = 0;
};

// What touching an attackable territory next to an own one leads to.
AttackDecision DecideAttack(int cooldown, int price, int gold, bool confirmed);

// The first territory whose touch square (100 x 100 about its centre, edges excluded) holds the point, or -1.
struct TerritorySpot
{
    int x;
    int y;
};
int TouchedSlot(std::span<const TerritorySpot> spots, ke::Vec2 at);

// ---- Looks ------------------------------------------------------------------------------------------------------

// The focus types of a territory: 0 and 1 own (1 a stronghold), 2 an enemy's on the border, 3 the rest.
inline constexpr int kFocusOwn = 0;
inline constexpr int kFocusStronghold = 1;
inline constexpr int kFocusFront = 2;
inline constexpr int kFocusQuiet = 3;

// How the page first shows a territory, before the scene arranges it.
int InitialFocusType(int icon, int owner);
// How the scene shows it once it knows the borders.
int ArrangedFocusType(int icon, int owner, bool hasBorder);

struct FocusLook
{
    const char* cellFrame;
    bool cellShown;
    bool markShown;
};
FocusLook FocusLookOf(int type);

// The width of a gauge's fill at a percentage of the whole: at least 1.
float GaugeFillWidth(float fullWidth, double percent);

// The ticker's colour for a notice type.
ke::Color3 NoticeColour(int type);
