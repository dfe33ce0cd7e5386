#pragma once

#include "Classes/State/Records.h"
#include "Engine/Math.h"
#include "Protocol/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Reply;
class UserData;

// The dungeon's rules: values in, values out. The scene only shows the results.

// ---- Lookups ----------------------------------------------------------------------------------------------------

// Null for an index outside the table or above the highest one loaded (the dungeons' monsters: outside the table).
const _DungeonBaseInfo* FindDungeon(const UserData& user, int index);
_DungeonBaseInfo* FindDungeon(UserData& user, int index);
const _DungeonMobState* FindDungeonMob(const UserData& user, int dungeonIndex);
_DungeonMobState* FindDungeonMob(UserData& user, int dungeonIndex);
const _MobBaseInfo* FindMob(const UserData& user, int enemyIndex);

// The hero's maximum HP.
int MaxHp(const UserData& user);
// 0 to 100 of a bar; 100 when the maximum is below 1.
int BarFill(int64_t now, int64_t max);

// ---- Texts of the heads-up display ------------------------------------------------------------------------------

// "%d / %d", as the hero's HP label reads.
std::string HeroHpText(int nowHP, int maxHP);
// "DPS  %0.3g /s" of one automatic attack every `aadelay` seconds; 0 when there is no delay.
std::string DpsText(float aadelay);
// The step counter: progress and length while the dungeon goes on, the length alone once it is walked.
std::string StepCounterText(int progress, int length);
// Dungeons of types 1, 3 and 5 have no steps to count.
bool ShowsStepCounter(int dungeonType);
// "자동회복 (%d)"; the same in both languages.
std::string AutoHealText(int healsLeft);
// What the share button hands the host: the slogan and the store page of the build.
std::string ShareText(bool korean, int clientType);

// ---- The walk ---------------------------------------------------------------------------------------------------

// How a walk reply ended. Only a step plays a step event: a lost, refused or time-over reply ends the walk as it is.
enum class WalkEnd
{
    Lost,     // no reply, a failed transport, an empty body or one that does not parse
    Refused,  // a "result" other than 100
    TimeOver, // the dungeon's time ran out ("dclosed" above 0)
    Step,     // the step's event is due at the end of the running walk step
};
WalkEnd WalkEndOf(const Reply& reply);

// What the error dialog of a refused walk does.
enum class WalkRefusal
{
    Quiet,   // 500, 940, 941: the click only, and auto-explore stays on
    LowHp,   // 501
    Failure, // anything else
};
WalkRefusal WalkRefusalFor(int result);

// What a step found, by "dresult".
enum class StepEvent
{
    Nothing, // below 1
    Reward,  // 1 to 8: the chest, and the reward's picture unless it has none
    Clear,   // 9
    Monster, // 10 and above
};
StepEvent StepEventFor(int stepResult);

// The picture of a reward step, and where its amount goes.
struct RewardPicture
{
    std::string picture; // empty: the chest alone
    bool fromFile;       // a picture file rather than a frame of a loaded sheet
    float scale;
    float labelBelow; // the amount's distance below the picture
};
RewardPicture RewardPictureFor(int stepResult, int stepValue);

// The rewards a walk or battle reply names ("dexp", "dcoin" …); a reply that does not name one leaves it.
struct StepRewards
{
    int exp = 0;
    int coin = 0;
    int hprecover = 0;
    int rouletteticket = 0;
    int heroticket = 0;
    int abpotion = 0;
    int pupotion = 0;
    int hppotion = 0;
    int gate = -1; // -1: no gate piece
};
void ReadStepRewards(protocol::JsonView reply, StepRewards& rewards);

// ---- The union's damage list ------------------------------------------------------------------------------------

inline constexpr int kGuildDamageRows = 10;
inline constexpr size_t kGuildDamageNameBytes = 18;

// The walk reply skips an entry without a name and shows "0" for a missing damage; the battle reply gives every
// entry a row and shows only what it holds.
enum class GuildDamageStyle
{
    Walk,
    Battle,
};

struct GuildDamageRow
{
    std::optional<std::string> name;
    std::optional<std::string> damage;
    bool own;
};
std::vector<GuildDamageRow> GuildDamageRows(protocol::JsonView list, int useridx, GuildDamageStyle style);
// A name longer than `bytes` cut at a whole character within them, followed by "..".
std::string CutName(std::string_view name, size_t bytes);

// ---- The dungeon list -------------------------------------------------------------------------------------------

struct _DungeonListItem
{
    int index;
    int type;
    std::string name;
    int needGrade;
    int progress;
    int length;
    int play_enabled;
    int play_enabled_reason;
    int play_enabled_value;
    int nameColorR, nameColorG, nameColorB;
};

inline constexpr int kUnionDungeonFirst = 500;
inline constexpr int kFieldWarEntry = -99;

_DungeonListItem ListItemOf(const _DungeonBaseInfo& dungeon, bool korean);
// The rows the list shows: the union's dungeons first (only for a player in a union), then the others, each in
// slot order, and only those the server lets the player see.
std::vector<_DungeonListItem> DungeonListItems(const UserData& user, bool korean);
// "%d / %d" for a playable dungeon with steps; nothing for those without; a space for a locked one.
std::string ListProgressText(const _DungeonListItem& item);
// Why a locked dungeon is locked; a space for a playable one.
std::string LockReasonText(const _DungeonListItem& item, const UserData& user, bool korean);
ke::Color3 ListNameColour(const _DungeonListItem& item);
