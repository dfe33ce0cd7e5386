#pragma once

#include "Classes/State/Text.h"
#include "Protocol/Json.h"

#include <array>
#include <cstdint>
#include <string>

// What the union scene keeps of the own union, the members and the buffs, and the texts it makes of them. Plain
// values in, text out: the scene only shows them.

inline constexpr int kUnionBuffSlots = 7;

struct UnionBuffSlot
{
    int endTime = 0; // server seconds
    int type = 0;    // 1 to 7
    int value = 0;   // percent
};

// The own union, as the last list reply that carried it left it.
struct _MyUnionInfo
{
    int index = 0;
    std::string name;
    std::string masterName;
    bool isMaster = false;
    int level = 0; // as the server counts it; shown plus 1
    int point = 0;
    int nowMember = 0;
    int maxMember = 0;
    int avrLevel = 0;
    int avrGrade = 0;
    int stCoin = 0;
    int stAbp = 0;
    int stPup = 0;
    int opened = 0; // above 0: the union takes sign-ups
    std::string introduce;
    std::array<UnionBuffSlot, kUnionBuffSlots> buffs{};
};

// Where the union stands on the board, and its neighbours there.
struct UnionRankLine
{
    int rank = 0;
    int hpoint = 0;
    int lpoint = 0;
    std::string hname;
    std::string lname;
};

// One member of the own union.
struct _UMemberListItem
{
    bool hasIndex() const { return index > kNoIndex; }

    // Player indices start at 1: a member sent without an index reads as 0, is nobody's own row, nobody's master
    // and cannot be expelled.
    static constexpr int kNoIndex = 0;

    int index = kNoIndex;
    std::string name;
    std::string introduce;
    int level = 1;
    int grade = 0;
    bool isMaster = false;
    int givePoint = 0;
    int giveCoin = 0;
    int giveAbp = 0;
    int givePup = 0;
    int lastconnect = 0;
    int nameColorR = -1;
    int nameColorG = -1;
    int nameColorB = -1;
};

// ---- Reading the list reply ----------------------------------------------------------------------------------

// The own union from an entry of "Guilds"; keys that are missing or of another type keep the field as it was, the
// buffs start again from nothing. `masterId` becomes the entry's "master" when it has one.
void ReadMyUnion(protocol::JsonView entry, int playerIndex, _MyUnionInfo& info, int& masterId, bool& hasMaster);
UnionRankLine ReadUnionRankLine(protocol::JsonView entry);
// One entry of "GuildMembers".
_UMemberListItem ReadUnionMember(protocol::JsonView entry, int masterId);

// ---- Texts ---------------------------------------------------------------------------------------------------

// The one-line ticker of the buffs still running at `now`.
std::string UnionBuffTickerText(const std::array<UnionBuffSlot, kUnionBuffSlots>& buffs, int now, bool korean);
// One buff's effect, empty for a type outside 1 to 7.
std::string UnionBuffEffectText(int type, int value, bool korean);
// What is left of a buff: hours, minutes or seconds.
std::string UnionBuffRemainingText(int seconds, bool korean);
// A member's last connection as the member rows show it; " " for the player's own row and for recent ones.
std::string UnionLastConnectText(int lastconnect, int now, bool ownRow, bool korean);
// The rank line of the panel; empty when rank is 0 or less (the label then keeps its text).
std::string UnionRankText(const UnionRankLine& line, bool korean);
std::string UnionMemberCountText(const _MyUnionInfo& info, bool master, bool korean);
// The caption beside the master's sign-up box, as a list reply leaves it; until the first one it reads
// kSignupCaptionAtStart.
Text UnionSignupText(bool open);
inline constexpr Text kSignupCaptionAtStart{"가입불가 ", "No Signup "};
// The speech box's text for a refusal code; every code the table lacks gets the general failure.
Text UnionErrorText(int code);
// Donated gold: the grouped digits followed by "G ".
std::string UnionGoldText(int gold);
