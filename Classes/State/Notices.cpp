// User notices: the server's news of players' deeds, turned into one Korean ticker line for the field war.

#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"

#include <fmt/printf.h>

namespace
{

// Fixed sizes of a notice's texts; longer ones are cut at a whole character.
constexpr size_t kNameBytes = 64;
// Also the size of cut's buffer, so it has to stay the larger of the two limits.
constexpr size_t kSubnameBytes = 512;

std::string cut(std::string_view text, size_t size)
{
    char buffer[kSubnameBytes];
    protocol::copyFixedText(buffer, std::min(size, sizeof buffer), text);
    return buffer;
}

// The enchanted statistic of a type-4 notice, by its sub-type.
constexpr const char* kEnchantFormats[] = {
    "%s[%s]를 인챈트 Atk +%d에 성공했습니다.", "%s[%s]를 인챈트 Def +%d에 성공했습니다.",
    "%s[%s]를 인챈트 Agi +%d에 성공했습니다.", "%s[%s]를 인챈트 Luk +%d에 성공했습니다.",
    "%s[%s]를 인챈트 HP +%d에 성공했습니다.",
};

constexpr int kPiecesCollected = 1;
constexpr int kWeeklyRank = 2;
constexpr int kUpgraded = 3;
constexpr int kEnchanted = 4;
// Types 90 to 99, both ends included, take their wording from the subname.
constexpr int kFirstFreeText = 90;
constexpr int kLastFreeText = 99;

} // namespace

void UserData::setUserNotice(int id, std::string_view name, std::string_view subname, int type, int sub, int value, int)
{
    // Ids must rise: a repeated or older notice is dropped.
    if (id <= lastNoticeId)
        return;
    // Recorded before the notice is judged, so the next request's `lastid` moves past it even when
    // it yields no line.
    lastNoticeId = id;
    lastNoticeTime = deviceTime();
    if (type != 0 && value > 0)
        FormatUserNotice(*this, cut(name, kNameBytes), cut(subname, kSubnameBytes), type, sub, value);
}

void FormatUserNotice(UserData& user, std::string_view name, std::string_view subname, int type, int sub, int value)
{
    // Sizes are in bytes: a name of three or fewer, such as one Hangul syllable in UTF-8, counts
    // as missing, and the sentence starts without it.
    const std::string who = name.size() > 3 ? fmt::sprintf("[%s]님이 ", name) : std::string();
    const bool hasSubname = subname.size() > 3;
    std::string line;
    if (type == kPiecesCollected)
        line = fmt::sprintf("%s악을 봉인하는 조각 %d개를 모았습니다.", who, value);
    else if (type == kWeeklyRank)
        line = fmt::sprintf("%s주간랭킹전에서 %d위를 했습니다.", who, value);
    else if (type == kUpgraded && hasSubname)
        line = fmt::sprintf("%s[%s]를 %d 강화에 성공했습니다.", who, subname, value);
    else if (type == kEnchanted && hasSubname && sub >= 1 && sub <= 5)
        line = fmt::sprintf(kEnchantFormats[sub - 1], who, subname, value);
    else if (type >= kFirstFreeText && type <= kLastFreeText && hasSubname)
        line = fmt::sprintf("%s %s", who, subname);
    // When no case matches, the line is empty and the notice set earlier stays. Free text can also
    // fall short: without a name, "abcd" makes " abcd", five bytes, and is dropped.
    if (line.size() < 6)
        return;
    user.noticeType = type;
    user.noticeText = std::move(line);
}

void UserData::RequestUserNotice()
{
    ServerCall(protocol::kPageUserNotice, "userNotice")
        .field("lastid", lastNoticeId)
        .send(this, &UserData::OnUserNoticeCompleted);
}

void UserData::OnUserNoticeCompleted(const ke::HttpResponse& response)
{
    const Reply reply = Reply::decoded(response);
    // A failed reply changes nothing here, so the last id stays as it was for the next request.
    if (!reply.succeeded())
        return;
    const JsonView notice = reply.root();
    const int id = notice["unidx"].toInt().value_or(-1);
    const int type = notice["untype"].toInt().value_or(-1);
    // Missing texts become empty and missing numbers -1. A new notice without a value is thus
    // recorded by id but makes no line, whatever its type.
    if (id > 0 && type > 0)
        setUserNotice(id, notice["unname"].toString().value_or(""), notice["unsubname"].toString().value_or(""), type,
                      notice["unsub"].toInt().value_or(-1), notice["unvalue"].toInt().value_or(-1), 0);
}
