/*
 * Turns the server's union replies into plain structs, and those structs into the Korean or
 * English lines the player sees. The readers copy fields out of a JSON entry; the text functions
 * take the resulting values and a language flag and pick their wording from constant tables. No
 * function keeps state between calls: what must outlast one reply, such as the master's index,
 * lives in variables the caller passes in. That index has to be known before the members are read,
 * since each member is compared with it.
 */
#include "Classes/union/UnionRules.h"

#include "Classes/Support/AddComma.h"
#include "Protocol/Results.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>
#include <iterator>

using protocol::JsonView;

// ---- Reading the list reply ----------------------------------------------------------------------------------

void ReadMyUnion(JsonView entry, int playerIndex, _MyUnionInfo& info, int& masterId, bool& hasMaster)
{
    entry.read("index", info.index);
    entry.read("name", info.name);
    entry.read("masterName", info.masterName);

    // Cleared first, so that an entry without "master" leaves the flag false even if an earlier
    // entry had set it, while masterId keeps its earlier value.
    info.isMaster = false;
    hasMaster = entry.read("master", masterId);
    // A playerIndex of 0 and a master of 0 would be equal; the test for above 0 keeps such a pair
    // from making the player master.
    if (hasMaster)
        info.isMaster = masterId == playerIndex && playerIndex > 0;

    entry.read("level", info.level);
    entry.read("point", info.point);
    entry.read("nowMember", info.nowMember);
    entry.read("maxMember", info.maxMember);
    entry.read("avrLevel", info.avrLevel);
    entry.read("avrGrade", info.avrGrade);
    entry.read("stCoin", info.stCoin);
    entry.read("stAbp", info.stAbp);
    entry.read("stPup", info.stPup);
    entry.read("opened", info.opened);
    entry.read("introduce", info.introduce);

    // Without this reset, a buff that is absent from the new entry would go on showing the values
    // of the previous one.
    info.buffs = {};
    for (int slot = 1; slot <= kUnionBuffSlots; ++slot)
    {
        // Keys count from 1 and the array from 0: slot 3 reads "buff3", "buff3_type" and
        // "buff3_value" into buffs[2].
        UnionBuffSlot& buff = info.buffs[static_cast<size_t>(slot - 1)];
        const std::string key = fmt::format("buff{}", slot);
        entry.readTime(key, buff.endTime);
        entry.read(key + "_type", buff.type);
        entry.read(key + "_value", buff.value);
    }
}

UnionRankLine ReadUnionRankLine(JsonView entry)
{
    UnionRankLine line;
    entry.read("rank", line.rank);
    entry.read("hpoint", line.hpoint);
    entry.read("lpoint", line.lpoint);
    entry.read("hname", line.hname);
    entry.read("lname", line.lname);
    return line;
}

_UMemberListItem ReadUnionMember(JsonView entry, int masterId)
{
    _UMemberListItem member;
    entry.read("index", member.index);
    // Needs the index read just above. Without hasIndex(), a member sent without an index would
    // match a masterId of 0 and be shown as master.
    member.isMaster = member.hasIndex() && member.index == masterId;
    entry.read("name", member.name);
    entry.read("introduce", member.introduce);
    entry.readTime("lastconnect", member.lastconnect);
    entry.read("level", member.level);
    entry.read("grade", member.grade);
    entry.read("givePoint", member.givePoint);
    entry.read("giveCoin", member.giveCoin);
    entry.read("giveAbp", member.giveAbp);
    entry.read("givePup", member.givePup);
    entry.read("nameColorR", member.nameColorR);
    entry.read("nameColorG", member.nameColorG);
    entry.read("nameColorB", member.nameColorB);
    return member;
}

// ---- Texts ---------------------------------------------------------------------------------------------------

namespace
{
// Both texts of a format pair receive the same arguments, so their placeholders must agree in type
// and order.
struct Pair
{
    const char* korean;
    const char* english;
    const char* get(bool korean) const { return korean ? this->korean : english; }
};

// The position is the buff type minus 1, so the order of the entries matters. "%%" prints a single
// percent sign.
constexpr Pair kBuffEffects[] = {
    {"공격 +%d%%", "Atk +%d%%"},     {"방어 +%d%%", "Def +%d%%"},   {"민첩 +%d%%", "Agi +%d%%"},
    {"운 +%d%%", "Luk +%d%%"},       {"경험치 +%d%%", "Exp +%d%%"}, {"Gold +%d%%", "Golds +%d%%"},
    {"크리티컬 +%d%%", "Cri +%d%%"},
};
constexpr Pair kNoBuff{"연맹 버프가 없습니다.", "No Guild Buff."};
constexpr Pair kHoursLeft{"%d시간 ", "%dhours "};
constexpr Pair kMinutesLeft{"%d분 ", "%dminute "};
constexpr Pair kSecondsLeft{" %d초 ", " %dseconds "};
constexpr Pair kConnectHours{"(최종 접속 : %d시간전)", "(Last Connect : %dHours ago)"};
constexpr Pair kConnectMinutes{"(최종 접속 : %d분전) ", "(Last Connect : %dmin ago)"};
constexpr Pair kRankWithNeighbour{"%d위 - (%d위 %s : %dP)", "Rank.%d - (Rank.%d %s : %dP)"};
constexpr Pair kRankAlone{"%d위 ", "Rank.%d "};
constexpr Pair kMasterCount{"맹원 : %d / %d", "Member : %d / %d"};
constexpr Pair kOpenCount{"맹원 : %d / %d (가입 가능)", "Member : %d / %d (can Signup)"};
constexpr Pair kClosedCount{"맹원 : %d / %d (가입 불가)", "Member : %d / %d (No Signup)"};
struct ErrorText
{
    int code;
    Text text;
};

constexpr ErrorText kErrorTexts[] = {
    {protocol::kResultNoUnion, {"연맹에 속해있지 않습니다.\n", "You don't belong to Guild. "}},
    {protocol::kResultUnionGone, {"존재하지 않는 연맹입니다.\n", "This Guild does not exist. "}},
    {protocol::kResultNotMaster, {"맹주만 가능합니다.\n", "It can be only Guild master."}},
    {protocol::kResultInUnion, {"이미 연맹에 소속되어 있습니다.\n", "You're already in the Guild."}},
    {protocol::kResultUnionNameTaken,
     {"이미 같은 이름의 연맹이 있습니다.\n", "There is a Guild of the same name already."}},
    {protocol::kResultUnionClosed, {"가입을 받지 않는 연맹입니다.\n", "Guild not allow sign in."}},
    {protocol::kResultUnionFull, {"연맹의 인원수가 최대입니다.\n", "The number of members of Guild is maximum."}},
    {protocol::kResultMasterStays,
     {"연맹주는 탈퇴할 수 없습니다.\n연맹을 해산해주세요.", "Guild master can't withdraw. Please Break up the Guild."}},
    {protocol::kResultUnionNoGold, {"소지금액이 부족합니다..\n", "Not enough golds you have."}},
    {protocol::kResultUnionFundsShort,
     {"연맹에 기부된 금액이 부족합니다.\n더 기부하고 다시 시도해주세요.",
      "Not enough donated golds\nPlease try again after donate."}},
    {protocol::kResultBuffInUse,
     {"이미 사용중인 버프입니다.\n버프가 끝난후에 다시 시두해주세요.",
      "Buff was already in use.\nPlease try again after finish buff."}},
};
constexpr Text kFailure{"작업에 실패했습니다.\n잠시 후 다시 시도해주세요.",
                        "An Error occured.\nPlease try again in a few minutes."};
constexpr int kHour = 3600;
constexpr int kMinute = 60;
constexpr int kRecentConnection = 120;
} // namespace

std::string UnionBuffEffectText(int type, int value, bool korean)
{
    if (type < 1 || type > static_cast<int>(std::size(kBuffEffects)))
        return {};
    return fmt::sprintf(kBuffEffects[type - 1].get(korean), value);
}

std::string UnionBuffRemainingText(int seconds, bool korean)
{
    // Both limits are exclusive and the divisions round down: 7199 seconds gives 1 hour, 3600
    // gives 60 minutes, 61 gives 1 minute and 60 stays 60 seconds.
    if (seconds > kHour)
        return fmt::sprintf(kHoursLeft.get(korean), seconds / kHour);
    if (seconds > kMinute)
        return fmt::sprintf(kMinutesLeft.get(korean), seconds / kMinute);
    return fmt::sprintf(kSecondsLeft.get(korean), seconds);
}

std::string UnionBuffTickerText(const std::array<UnionBuffSlot, kUnionBuffSlots>& buffs, int now, bool korean)
{
    std::string text;
    bool any = false;
    for (const UnionBuffSlot& buff : buffs)
    {
        // A buff whose end equals `now` counts as over, so the time passed on below is at least 1
        // second.
        if (buff.endTime <= now)
            continue;
        any = true;
        // The first running buff finds the text empty and gets no separator. Later ones find more
        // than 3 characters, because " : " and a time text have been added by then.
        if (text.size() > 3)
            text += " / ";
        text += UnionBuffEffectText(buff.type, buff.value, korean);
        text += " : ";
        // Widened: an end time far ahead must not wrap the difference.
        text +=
            UnionBuffRemainingText(static_cast<int>(std::min<int64_t>(int64_t{buff.endTime} - now, INT32_MAX)), korean);
    }
    return any ? text : kNoBuff.get(korean);
}

std::string UnionLastConnectText(int lastconnect, int now, bool ownRow, bool korean)
{
    const int64_t t = lastconnect;
    // Times in the future also pass the last test, so only ages of 121 seconds or more get beyond
    // this line.
    if (ownRow || t <= 0 || t >= int64_t{now} - kRecentConnection)
        return " ";
    const int64_t ago = int64_t{now} - t;
    // An age of exactly 3600 still reads as 60 minutes, 3601 as 1 hour. There is no larger unit,
    // so two days read as 48 hours.
    if (t < int64_t{now} - kHour)
        return fmt::sprintf(kConnectHours.get(korean), static_cast<int>(ago / kHour));
    return fmt::sprintf(kConnectMinutes.get(korean), static_cast<int>(ago / kMinute));
}

std::string UnionRankText(const UnionRankLine& line, bool korean)
{
    if (line.rank <= 0)
        return {};
    // The neighbour above goes first and hides the one below when both have points. Rank 3 with
    // hpoint 500 names rank 2; with hpoint 0 and lpoint 200 it names rank 4.
    if (line.hpoint >= 1)
        return fmt::sprintf(kRankWithNeighbour.get(korean), line.rank, line.rank - 1, line.hname, line.hpoint);
    if (line.lpoint >= 1)
        return fmt::sprintf(kRankWithNeighbour.get(korean), line.rank, line.rank + 1, line.lname, line.lpoint);
    return fmt::sprintf(kRankAlone.get(korean), line.rank);
}

std::string UnionMemberCountText(const _MyUnionInfo& info, bool master, bool korean)
{
    const Pair& format = master ? kMasterCount : (info.opened > 0 ? kOpenCount : kClosedCount);
    return fmt::sprintf(format.get(korean), info.nowMember, info.maxMember);
}

std::string UnionGoldText(int gold)
{
    std::string out = " G";
    return AddComma(gold, out);
}

Text UnionSignupText(bool open)
{
    return open ? Text{"가입가능 ", "can Signup"} : Text{"가입불가 ", "No Signup"};
}

Text UnionErrorText(int code)
{
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == code)
            return entry.text;
    return kFailure;
}
