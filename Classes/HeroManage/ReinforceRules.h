#pragma once

#include "Classes/State/Text.h"
#include "Protocol/Json.h"
#include "Protocol/Outcomes.h"

#include <cstdint>
#include <string>
#include <string_view>

class UserData;
struct _ItemData;

// Upgrade and enchant: what the server's answer means and how the main menu presents it. Values in, values out;
// the scene only plays what these say.

// The "success" code of an upgrade or enchant reply.
enum UpgradeOutcome : int
{
    kOutcomeNotEnchantable = protocol::kOutcomeNotEnchantable,
    kOutcomeNoProbUpPotion = protocol::kOutcomeNoProbUpPotion,
    kOutcomeNoAntiBreakPotion = protocol::kOutcomeNoAntiBreakPotion,
    kOutcomeAtTop = protocol::kOutcomeAtTop,
    kOutcomeNotEnoughGold = protocol::kOutcomeNotEnoughGold, // also a reply without a usable "success"
    kOutcomeFailure = protocol::kOutcomeFailure,
    kOutcomeLevelDown = protocol::kOutcomeLevelDown, // enchant: the bonuses were lost
    kOutcomeReset = protocol::kOutcomeReset,         // enchant: the bonuses were lost
    kOutcomeSuccess = protocol::kOutcomeSuccess,
    kOutcomeGreatSuccess = protocol::kOutcomeGreatSuccess,
    kOutcomeSuperSuccess = protocol::kOutcomeSuperSuccess,
};

enum class Reinforce
{
    Upgrade,
    Enchant,
};

inline constexpr const char* kEnforceSound = "Sound/Effects/enforce.wav";
inline constexpr const char* kSuccessSound = "Sound/Effects/success.wav";
inline constexpr const char* kFailureSound = "Sound/Effects/failure.wav";
inline constexpr const char* kSuccessVibration = "0,100,50,75,50,50,50";
inline constexpr const char* kGreatSuccessVibration = "0,150,50,130,50,75,50,50,50";

// The speech boxes' faces.
inline constexpr int kFaceNotice = 91;
inline constexpr int kFaceEnchantRefusal = 4;
inline constexpr int kFaceOutcome = 5;

// ---- The request ------------------------------------------------------------------------------------------------

std::string_view ReinforcePage(Reinforce kind);
const char* ReinforceTag(Reinforce kind);
// The speech box when no slot was chosen before the tap.
const Text& ChooseEquipmentText(Reinforce kind);

// ---- The reply --------------------------------------------------------------------------------------------------

// The reply's "upgrade" or "enchant" member.
const char* ReinforceMember(Reinforce kind);
// The member's integer "success", or kOutcomeNotEnoughGold.
int ReadOutcome(protocol::JsonView result);

// Applies what a granted attempt changed (outcome 0 or more) to the game state, in the order the server writes it,
// and counts the attempt. Gold changes only when the reply carries it. Returns the index of the item of
// "resultItem" when it names one that can be applied (-1 otherwise), whether or not the player owns it.
int ApplyReinforceResult(UserData& user, protocol::JsonView result, Reinforce kind, int outcome);
// The item of a "resultItem" object written into an owned item; the upgrade also takes the level. False when the
// object names no item that can be applied.
bool ApplyResultItem(UserData& user, protocol::JsonView resultItem, Reinforce kind);

// What the leader board gets after an attempt: the four statistics, base and bonus, summed as 32-bit.
int64_t PowerScore(const UserData& user);
inline constexpr int kPowerBoard = 0;
int ReinforceAchievement(Reinforce kind);

// ---- Analytics --------------------------------------------------------------------------------------------------

struct AnalyticsEvent
{
    const char* screen;
    const char* section;
    const char* event;
    const char* description;
    bool operator==(const AnalyticsEvent& other) const;
};

// Sent for every reply, whatever it holds.
AnalyticsEvent RequireEvent(Reinforce kind);
// Sent for a granted attempt: success is an outcome of 3 or more.
AnalyticsEvent ResultEvent(Reinforce kind, bool success);

// ---- Refusals (outcome below 0) ---------------------------------------------------------------------------------

enum class RefusalBox
{
    GoldToShop, // a message box whose OK opens the coin shop
    Speech,     // a speech box
};

struct Refusal
{
    RefusalBox box;
    int face;
    const Text* text;
};

Refusal RefusalFor(Reinforce kind, int outcome);

// ---- Presentation (outcome 0 or more) ---------------------------------------------------------------------------

enum class OutcomePicture
{
    None,
    Success1, // golden rays over the hero and "success" lettering
    Success2, // flickering starbursts and "great success" lettering
    Failure1, // "failed" lettering
    Failure2, // "great failure" lettering
};

struct Presentation
{
    OutcomePicture picture = OutcomePicture::None;
    // The speech box, or none. The enchant's success texts hold one %s for the bonus list.
    const Text* dialog = nullptr;
    int face = kFaceOutcome;
    const char* sound = nullptr;
    int vibrationMs = 0;
    const char* vibrationPattern = nullptr;
    // An outcome the game does not know: nothing is shown and the scene is free again at once.
    bool unlocksAtOnce = false;
};

Presentation UpgradePresentation(int outcome);
Presentation EnchantPresentation(int outcome);
// The enchant speech box's whole text, the item's bonus list put in; any length.
std::string EnchantDialogText(int outcome, const std::string& bonusList);

// A full-screen advert after the success lettering of an upgrade; r is a draw of 0..100.
bool UpgradeShowsAdvert(int outcome, int clientType, int r);
inline constexpr int kReinforceAdvertPlacement = 1;

// The lettering picture of an outcome, by language.
struct OutcomeLettering
{
    const char* korean;
    const char* english;
};
OutcomeLettering LetteringFor(OutcomePicture picture);
