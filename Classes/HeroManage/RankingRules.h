#pragma once

#include "Protocol/Json.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The rules of the leader boards and the weekly notice: the reply read into boards, a board made into the texts
// of its header and rows. Values in, values out.

inline constexpr int kRankRows = 10;

// The tabs of the leader boards; the weekly list has no button and is only ever a start tab.
enum RankingTab
{
    kTabPower = 0,
    kTabLevel = 1,
    kTabNotice = 2,
    kTabUnion = 3,
    kTabWeekly = 4,
};

// The lists behind the tabs.
enum RankList
{
    kListPower = 0,
    kListLevel = 1,
    kListUnion = 2,
    kListWeekly = 3,
    kRankListCount = 4,
};

// One list: the player's own place and score, and the ten best. -1 marks what the reply did not give.
struct RankBoard
{
    int myRank = -1;
    int myScore = -1;
    char names[kRankRows][64]{};
    int grades[kRankRows]{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int scores[kRankRows]{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int filled = 0; // slots taken so far
};

struct RankingBoards
{
    RankBoard boards[kRankListCount];
    char myUnionName[64]{};
    int myUnionLevel = 1;
    std::optional<std::string> notice; // as it is to be shown
};

// A reply's text as it is shown: percent-decoded, or as it came when decoding refuses it.
std::string DecodedForShow(std::string_view text);

// Fills the next slots of a board from a reply's array: an element counts only with an integer "rank" (rows are
// numbered by position, not by it), and at most ten are taken.
void ReadRankBoard(protocol::JsonView entries, RankBoard& board);
// Reads the "ranking" object of the leader boards' reply; every key only when present with its type.
void ReadRanking(protocol::JsonView ranking, RankingBoards& out);

// One line of a list: place, the second column (grade or union level), name and score.
struct RankLine
{
    std::string rank;
    std::string second;
    std::string name;
    std::string score;
    bool shown = false;
};

// What the header and rows of a list show.
struct RankListTexts
{
    RankLine header;
    std::array<RankLine, kRankRows> rows;
    bool anyRow = false;
};

// The player as the header shows them.
struct RankPlayer
{
    std::string name;
    std::string gradeName;
    bool inUnion = false;
};

// `gradeName` turns a grade into its name in the language of the moment.
RankListTexts MakeRankListTexts(const RankingBoards& boards, int list, const RankPlayer& player, bool korean,
                                const std::function<std::string(int)>& gradeName);
