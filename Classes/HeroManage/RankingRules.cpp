/*
 * Reads the leader boards' reply into fixed boards of ten and turns one board into the strings its
 * header and rows show. ReadRanking fills the four boards, leaving -1 wherever the reply has no
 * number, and MakeRankListTexts later tests for those marks to decide what stays blank. Reading
 * goes on from `filled`, so the boards have to be new when a reply is read.
 */
#include "Classes/HeroManage/RankingRules.h"

#include "Classes/Support/urlstring.h"

#include <fmt/printf.h>

using protocol::JsonView;

std::string DecodedForShow(std::string_view text)
{
    std::optional<std::string> decoded = urlstring::urlDecode(text);
    return decoded ? std::move(*decoded) : std::string(text);
}

void ReadRankBoard(JsonView entries, RankBoard& board)
{
    for (const JsonView entry : entries)
    {
        if (board.filled >= kRankRows)
            return;
        // An element passed over takes no slot and the next moves up: with ranks 1, none and 3,
        // the third element lands in slot 1 and is shown as place 2.
        if (!entry["rank"].toInt())
            continue;
        // The slot is taken whatever the fields hold; without a score it stays at -1 and the row
        // is not shown.
        const int slot = board.filled++;
        entry.read("name", board.names[slot]);
        entry.read("grade", board.grades[slot]);
        entry.read("score", board.scores[slot]);
    }
}

void ReadRanking(JsonView ranking, RankingBoards& out)
{
    RankBoard& power = out.boards[kListPower];
    RankBoard& level = out.boards[kListLevel];
    RankBoard& weekly = out.boards[kListWeekly];
    RankBoard& guild = out.boards[kListUnion];
    ranking.read("myrank_power", power.myRank);
    ranking.read("myrank_level", level.myRank);
    ranking.read("myrank_weekly", weekly.myRank);
    // The union list's header shows the player's place over all unions.
    ranking.read("myrank_total", guild.myRank);
    ranking.read("myscore_power", power.myScore);
    ranking.read("myscore_level", level.myScore);
    ranking.read("myscore_weekly", weekly.myScore);
    ranking.read("myscore_guild", guild.myScore);
    ranking.read("myguild_name", out.myUnionName);
    // Unlike the reads above, this one writes even when the key is missing: level 1.
    out.myUnionLevel = ranking["myguild_level"].toInt().value_or(1);
    if (const auto notice = ranking["notice"].toString())
        out.notice = DecodedForShow(*notice);
    ReadRankBoard(ranking.array("power"), power);
    ReadRankBoard(ranking.array("level"), level);
    ReadRankBoard(ranking.array("weekly"), weekly);
    ReadRankBoard(ranking.array("guild"), guild);
}

std::string RankHeaderPlace(int myRank, bool korean)
{
    if (myRank <= 0)
        return "-";
    return fmt::sprintf(korean ? "%d위 " : "%d", myRank);
}

std::string RankRowPlace(int row, bool korean)
{
    return fmt::sprintf(korean ? "%d위 " : "Rank.%d", row);
}

std::string RankScoreText(int myScore)
{
    // The -1 that marks a missing score shows as 0.
    return myScore > 0 ? fmt::sprintf("%d", myScore) : "0";
}

RankListTexts MakeRankListTexts(const RankingBoards& boards, int list, const RankPlayer& player, bool korean,
                                const std::function<std::string(int)>& gradeName)
{
    // `list` must be 0 to 3 here; SetRankerList turns other values away before it calls.
    const RankBoard& board = boards.boards[list];
    const bool unionList = list == kListUnion;
    RankListTexts out;
    out.header.rank = RankHeaderPlace(board.myRank, korean);
    if (unionList)
    {
        out.header.second = player.inUnion ? fmt::sprintf("Lv. %d ", boards.myUnionLevel) : " ";
        out.header.name = player.inUnion ? fmt::sprintf("%s ", static_cast<const char*>(boards.myUnionName))
                                         : std::string(korean ? "소속된 연맹 없음 " : "Not have guild ");
    }
    else
    {
        out.header.second = fmt::sprintf("%s ", player.gradeName);
        out.header.name = fmt::sprintf("%s ", player.name);
    }
    out.header.score = RankScoreText(board.myScore);
    out.header.shown = true;

    for (int i = 0; i < kRankRows; ++i)
    {
        // A skipped row keeps its place: scores 500, -1 and 300 give rows 1 and 3, with empty
        // strings between them.
        if (board.scores[i] <= 0)
            continue;
        RankLine& row = out.rows[i];
        row.rank = RankRowPlace(i + 1, korean);
        row.second =
            unionList ? fmt::sprintf("Lv. %d ", board.grades[i]) : fmt::sprintf("%s ", gradeName(board.grades[i]));
        row.name = fmt::sprintf("%s ", static_cast<const char*>(board.names[i]));
        row.score = fmt::sprintf("%d", board.scores[i]);
        row.shown = true;
        out.anyRow = true;
    }
    return out;
}
