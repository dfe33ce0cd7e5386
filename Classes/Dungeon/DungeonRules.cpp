/*
 * Holds the dungeon rules that need no scene: bounded lookups into the user data, the texts and
 * percentages on display, the meaning of the server's step results, and the rows of the damage and
 * dungeon lists. The functions keep no state between calls and work from what they are given.
 * Lookups return null outside the filled range, so callers must test the result. List items are
 * copies made from the user data, and the text and colour functions then work on those copies.
 */
#include "Classes/Dungeon/DungeonRules.h"

#include "Classes/Bridge/ClientType.h"
#include "Classes/State/Reply.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/AddComma.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>
#include <utility>

using protocol::JsonView;

// ---- Lookups ----------------------------------------------------------------------------------------------------

const _DungeonBaseInfo* FindDungeon(const UserData& user, int index)
{
    // `dungeonTop` is the last filled slot, not a count, so it is itself allowed: with a top of 4,
    // index 4 is found and 5 gives null. The array's size is tested as well, in case the top lies
    // beyond it.
    return index >= 0 && index < kDungeons && index <= user.dungeonTop ? &user.dungeons[index] : nullptr;
}

_DungeonBaseInfo* FindDungeon(UserData& user, int index)
{
    // `as_const` selects the const overload; without it this function would call itself forever.
    // Casting the const away is valid because the caller's object is not const.
    return const_cast<_DungeonBaseInfo*>(FindDungeon(std::as_const(user), index));
}

const _DungeonMobState* FindDungeonMob(const UserData& user, int dungeonIndex)
{
    // Checked against the array's size alone, so a slot may be returned for a dungeon that
    // FindDungeon does not know.
    return dungeonIndex >= 0 && dungeonIndex < kDungeons ? &user.dungeonMobs[dungeonIndex] : nullptr;
}

_DungeonMobState* FindDungeonMob(UserData& user, int dungeonIndex)
{
    return const_cast<_DungeonMobState*>(FindDungeonMob(std::as_const(user), dungeonIndex));
}

const _MobBaseInfo* FindMob(const UserData& user, int enemyIndex)
{
    return enemyIndex >= 0 && enemyIndex < kMobs && enemyIndex <= user.mobTop ? &user.mobs[enemyIndex] : nullptr;
}

int MaxHp(const UserData& user)
{
    // Added in 64 bits and then clamped: 2,000,000,000 twice gives 2,147,483,647 instead of
    // overflowing to a negative maximum.
    return static_cast<int>(std::clamp<int64_t>(int64_t{user.cacheBaseHp} + user.cacheAddedHp, INT32_MIN, INT32_MAX));
}

int BarFill(int64_t now, int64_t max)
{
    // Without a usable maximum the bar counts as full, which also keeps zero out of the division
    // below.
    if (max < 1)
        return 100;
    if (now <= 0)
        return 0;
    // Values above the maximum stop at 100. Below it the whole-number division rounds down: 249 of
    // 250 gives 99, and 1 of 250 gives 0 although some HP is left.
    if (now >= max)
        return 100;
    // Below the maximum the product fits whenever the maximum does times 100; past that a long double holds the
    // share exactly enough.
    if (max <= INT64_MAX / 100)
        return static_cast<int>(now * 100 / max);
    return static_cast<int>(static_cast<long double>(now) * 100 / static_cast<long double>(max));
}

// ---- Texts of the heads-up display ------------------------------------------------------------------------------

std::string HeroHpText(int nowHP, int maxHP)
{
    return fmt::sprintf("%d / %d", nowHP, maxHP);
}

std::string DpsText(float aadelay)
{
    // The rate is the inverse of the delay, to three significant digits: a delay of 0.8 shows
    // 1.25. Zero or a negative delay shows 0 instead of dividing.
    return fmt::sprintf("DPS  %0.3g /s", aadelay > 0 ? 1.0 / aadelay : 0.0);
}

std::string StepCounterText(int progress, int length)
{
    // Step 3 of 10 reads "3:10". At or past the end just the length is left, "10", and a length of
    // 0 reads "0".
    if (length > 0 && progress < length)
        return fmt::sprintf("%d:%d", progress, length);
    return fmt::sprintf("%d", length);
}

bool ShowsStepCounter(int dungeonType)
{
    // These are also types for which ListProgressText leaves the progress empty.
    return dungeonType != 1 && dungeonType != 3 && dungeonType != 5;
}

std::string AutoHealText(int healsLeft)
{
    return fmt::sprintf("자동회복 (%d)", healsLeft);
}

std::string ShareText(bool korean, int clientType)
{
    const char* slogan = korean ? "연맹으로 뭉쳐라! 브라스마로!\n " : "Converge with Guild! Brassmarrow!\n ";
    std::string text(slogan);
    text.append(kelvadore::shareStoreLink(clientType));
    return text;
}

// ---- The walk ---------------------------------------------------------------------------------------------------

WalkEnd WalkEndOf(const Reply& reply)
{
    // The order matters: the result code means something only in an answered reply, and the
    // closing flag is read only from an accepted one. A missing `dclosed` counts as 0, so the walk
    // goes on.
    if (!reply.answered())
        return WalkEnd::Lost;
    if (reply.result() != kResultOk)
        return WalkEnd::Refused;
    if (reply["dclosed"].toInt().value_or(0) > 0)
        return WalkEnd::TimeOver;
    return WalkEnd::Step;
}

WalkRefusal WalkRefusalFor(int result)
{
    switch (result)
    {
    case protocol::kResultWalkHeld:
    case protocol::kResultNotAttackable:
    case protocol::kResultNotOnField:
        return WalkRefusal::Quiet;
    case protocol::kResultHpTooLow:
        return WalkRefusal::LowHp;
    // A code not listed here counts as a failure, so new ones are not passed over quietly.
    default:
        return WalkRefusal::Failure;
    }
}

StepEvent StepEventFor(int stepResult)
{
    if (stepResult < 1)
        return StepEvent::Nothing;
    // Result 9 has to be singled out before the fall-through. After these tests 1 to 8 remain, and
    // they are rewards.
    if (stepResult == 9)
        return StepEvent::Clear;
    if (stepResult >= 10)
        return StepEvent::Monster;
    return StepEvent::Reward;
}

RewardPicture RewardPictureFor(int stepResult, int stepValue)
{
    switch (stepResult)
    {
    case 1:
        return {"Images/effect/gold_1.png", true, 1, 60};
    case 2:
        return {"icon_hprecover.png", false, 1, 40};
    case 3:
        return {"icon_antibreak.png", false, 2, 50};
    case 4:
        return {"icon_probup.png", false, 2, 50};
    case 5:
        return {"icon_hpup.png", false, 2, 50};
    case 7:
        return {"icon_ticket.png", false, 2, 50};
    case 8:
        // The gate's picture depends on the step's value: 3 gives "gate_3.png".
        return {fmt::sprintf("gate_%d.png", stepValue), false, 1, -20};
    default:
        // Result 6 ends up here although StepEventFor calls it a reward, so callers must expect an
        // empty picture name.
        return {"", false, 2, 50};
    }
}

void ReadStepRewards(JsonView reply, StepRewards& rewards)
{
    reply.read("dexp", rewards.exp);
    reply.read("dcoin", rewards.coin);
    reply.read("dhprecover", rewards.hprecover);
    reply.read("drouletteticket", rewards.rouletteticket);
    reply.read("dheroticket", rewards.heroticket);
    reply.read("dabpotion", rewards.abpotion);
    reply.read("dpupotion", rewards.pupotion);
    reply.read("dhppotion", rewards.hppotion);
    reply.read("dgate", rewards.gate);
}

// ---- The union's damage list ------------------------------------------------------------------------------------

std::string CutName(std::string_view name, size_t bytes)
{
    if (name.size() <= bytes)
        return std::string(name);
    // The limit counts bytes, and a UTF-8 continuation byte has the form 10xxxxxx. With a limit of
    // 10 and four Hangul syllables of three bytes each, byte 10 is a continuation and byte 9
    // starts a character, so three syllables are kept.
    size_t end = bytes;
    // Back to the first byte of the character that would be split.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    // The two dots are added on top, so the result can be two bytes longer than the limit.
    return fmt::format("{}..", name.substr(0, end));
}

namespace
{
std::string commaText(int64_t value)
{
    std::string out;
    return AddCommaC(std::to_string(value), out);
}
} // namespace

std::vector<GuildDamageRow> GuildDamageRows(JsonView list, int useridx, GuildDamageStyle style)
{
    std::vector<GuildDamageRow> rows;
    // The cap applies to the entries read, so one skipped below is not replaced by a later one.
    const size_t entries = std::min<size_t>(list.size(), kGuildDamageRows);
    for (size_t i = 0; i < entries; ++i)
    {
        const JsonView entry = list[i];
        const auto name = entry["cacheName"].toString();
        const auto damage = entry["damage"].toInt64();
        // The walk's list leaves out entries without a name. The other style keeps them, with the
        // name unset.
        if (style == GuildDamageStyle::Walk && !name)
            continue;
        // An entry without a user index is read as -1, so it does not match a real player.
        GuildDamageRow row{std::nullopt, std::nullopt, entry["userindex"].toInt().value_or(-1) == useridx};
        if (name)
            row.name = CutName(*name, kGuildDamageNameBytes);
        // A missing damage becomes "0" on the walk and stays unset otherwise, which lets the
        // caller tell unknown from none.
        if (damage || style == GuildDamageStyle::Walk)
            row.damage = commaText(damage.value_or(0));
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---- The dungeon list -------------------------------------------------------------------------------------------

_DungeonListItem ListItemOf(const _DungeonBaseInfo& dungeon, bool korean)
{
    const std::string_view korean_name = dungeon.namekr;
    // A Hangul syllable takes three bytes in UTF-8, so a shorter Korean name cannot hold even one
    // and the other name is used instead.
    return {dungeon.index,
            dungeon.type,
            korean && korean_name.size() >= 3 ? std::string(korean_name) : std::string(dungeon.name),
            dungeon.needGrade,
            dungeon.progress,
            dungeon.length,
            dungeon.play_enabled,
            dungeon.play_enabled_reason,
            dungeon.play_enabled_value,
            dungeon.nameColorR,
            dungeon.nameColorG,
            dungeon.nameColorB};
}

std::vector<_DungeonListItem> DungeonListItems(const UserData& user, bool korean)
{
    std::vector<_DungeonListItem> items;
    // Limits the last slot to the array. A top of -1 makes the loops below run zero times and
    // yields an empty list.
    const int top = std::min(user.dungeonTop, kDungeons - 1);
    const auto add = [&](bool unionDungeons)
    {
        for (int slot = 0; slot <= top; ++slot)
        {
            const _DungeonBaseInfo& dungeon = user.dungeons[slot];
            // Sorting goes by the dungeon's own index, not by its slot. An index below 1 fits
            // neither group and is left out.
            const bool forUnions = dungeon.index >= kUnionDungeonFirst;
            const bool ordinary = dungeon.index >= 1 && dungeon.index < kUnionDungeonFirst;
            if (dungeon.show_enabled != 0 && (unionDungeons ? forUnions : ordinary))
                items.push_back(ListItemOf(dungeon, korean));
        }
    };
    // Two passes put the union dungeons above the ordinary ones, each group in slot order. Players
    // without a union get the second pass alone.
    if (user.guild > 0)
        add(true);
    add(false);
    return items;
}

std::string ListProgressText(const _DungeonListItem& item)
{
    // A locked row shows its reason instead, so the progress is blank.
    if (item.play_enabled == 0)
        return " ";
    if (item.type == 1 || item.type == 3 || item.type == 5 || item.type == kFieldWarEntry)
        return "";
    return fmt::sprintf("%d / %d", item.progress, item.length);
}

std::string LockReasonText(const _DungeonListItem& item, const UserData& user, bool korean)
{
    if (item.play_enabled != 0)
        return " ";
    switch (item.play_enabled_reason)
    {
    case 1:
    {
        // For this reason the value is the index of another dungeon that must be cleared first. If
        // that is not known, the name is empty and just the ending is shown.
        const _DungeonBaseInfo* other = FindDungeon(user, item.play_enabled_value);
        const std::string name = other ? (korean ? other->namekr : other->name) : "";
        return name + (korean ? " 클리어 " : " Clear");
    }
    case 2:
        // Here the value is a rank: 12 gives "Rank.12 over".
        return fmt::sprintf(korean ? "Rank.%d 이상" : "Rank.%d over", item.play_enabled_value);
    case 3:
        // The grade's name holds its value within the grades that exist.
        return fmt::sprintf(korean ? "계급 %s 이상 " : "Grade %s over", user.getGradeName(item.play_enabled_value));
    default:
        return "";
    }
}

ke::Color3 ListNameColour(const _DungeonListItem& item)
{
    // A colour sent with the dungeon wins, but only if all three parts are set; one negative part
    // rejects it. The upper limit is needed because 300 cast to eight bits would wrap to 44.
    if (item.nameColorR >= 0 && item.nameColorG >= 0 && item.nameColorB >= 0)
        return {static_cast<uint8_t>(std::min(item.nameColorR, 255)),
                static_cast<uint8_t>(std::min(item.nameColorG, 255)),
                static_cast<uint8_t>(std::min(item.nameColorB, 255))};
    if (item.index == kFieldWarEntry)
        return {0, 100, 255};
    if (item.index >= kUnionDungeonFirst && item.index <= 599)
        return {255, 150, 150};
    // Tested after the special ranges, so a locked union dungeon keeps its own colour and does not
    // turn grey.
    if (item.play_enabled == 0)
        return {210, 210, 210};
    return {251, 232, 135};
}
