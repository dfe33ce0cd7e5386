#pragma once

#include "Engine/Math.h"
#include "Protocol/Json.h"
#include "Protocol/Results.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules behind the union browser and the union pop-ups: what their replies hold, what their texts say, and the
// amounts the donate buttons step through. The screens only show what these return.

// ---- The browser ------------------------------------------------------------------------------------------------

// One union of the browser.
struct _UnionListItem
{
    int index = 0;
    std::string name;
    std::string masterName;
    std::string introduce;
    int level = 0;
    int point = 0;
    int nowMember = 0;
    int maxMember = 0;
    // Not 0: the union takes sign-ups. A full union takes none, whatever the server says.
    int opened = 0;
    int avrGrade = 0;
    int avrLevel = 0;
    // -1 in any of them: the standard name colour.
    int nameColorR = -1;
    int nameColorG = -1;
    int nameColorB = -1;
};

inline constexpr ke::Color3 kUnionNameColour{251, 232, 135};

// The unions of a browser reply, or nullopt when it has no array "Guilds" (the rows then stay as they were). An
// entry without one of its integers reads it as 0.
std::optional<std::vector<_UnionListItem>> ReadUnionList(protocol::JsonView root);
ke::Color3 UnionNameColour(const _UnionListItem& item);
// The question before joining: with the sign-up fee when there is one.
std::string UnionJoinQuestion(int fee, bool korean);

// ---- Founding ---------------------------------------------------------------------------------------------------

// Name lengths in bytes, as the server counts them: a Korean syllable is three.
inline constexpr size_t kUnionNameShortest = 5;
inline constexpr size_t kUnionNameLongest = 30;

enum class UnionNameCheck
{
    Empty,
    TooShort,
    Ready,
    TooLong,
};

UnionNameCheck CheckUnionName(std::string_view name);
// The notice for a name that cannot be sent, or the question for one that can.
std::string UnionNameCheckText(UnionNameCheck check, std::string_view name, bool korean);
// What the found pop-up says under its button: the founding price, when there is one, and the name's rules.
std::string UnionFoundingNotice(int price, bool korean);

struct UnionMakeAnswer
{
    enum Kind
    {
        Founded,
        Refused,
        // The player lacks the gold: the notice leads to the coin shop.
        NoGold,
    };
    Kind kind = Refused;
    std::string message;
};

// The founding reply by its "result" (none when the reply has no integer "result").
UnionMakeAnswer UnionMakeAnswerFor(std::optional<int> result, bool korean);

// ---- Donating ---------------------------------------------------------------------------------------------------

// Taken by each tap of plus or minus.
inline constexpr int kDonationStep = 100000;
// Minus goes no lower than this.
inline constexpr int kDonationFloor = 1000;

// What the amount field starts with: the gold held, up to 10,000 or 100,000 by how much is held.
int DefaultDonation(int64_t coin);
// The typed text as a decimal number: its leading digits (after an optional sign), 0 when it starts with none.
int TypedDonation(std::string_view text);
// Plus and minus: a step up, but never past the gold held, and a step down, but never below the floor.
int DonationPlus(int amount, int64_t coin);
int DonationMinus(int amount);
std::string DonationQuestion(std::string_view typed, bool korean);
// The donation reply's notice by its "result".
std::string UnionGiveAnswerFor(std::optional<int> result, bool korean);

// ---- The level-up -----------------------------------------------------------------------------------------------

inline constexpr int kUnionLevelInfoOk = protocol::kResultUnionInfo;

// What the level pop-up shows after its reply.
struct UnionLevelTexts
{
    std::string from;
    std::string to;
    std::string price;
    std::string message;
    // The two level texts are a pair to centre; otherwise `from` alone holds a message.
    bool pair = false;
    bool levelUpButton = false;
};

// The texts for a reply (a null view for one that did not come as JSON reads as a failure).
UnionLevelTexts UnionLevelTextsFor(protocol::JsonView root, bool korean);

// ---- The buff shop ----------------------------------------------------------------------------------------------

inline constexpr int kUnionBuffOffersOk = protocol::kResultUnionOffers;
inline constexpr int kUnionBuffRows = 7;

// One buff offer.
struct _UnionBuffItem
{
    int idx = 0;
    // 0 or less: not listed.
    int type = 0;
    int value = 0;
    std::string message;
    std::string messagekr;
    // Above 0: the offer can be bought; otherwise the buff is running.
    int enable = 0;
    // Server time at which the running buff ends.
    int endtime = 0;
    int coin = 0;
    int abp = 0;
    int pup = 0;
    // Hours.
    int length = 0;
};

struct UnionBuffOffers
{
    std::array<_UnionBuffItem, kUnionBuffRows> offers{};
    int count = 0;
};

// The listed offers of a reply's "buff" array: those of a type above 0, in order, at most seven. A missing integer
// reads as 0, so an element without a type is not listed.
UnionBuffOffers ReadUnionBuffOffers(protocol::JsonView buff);
// An offer's length in weeks, days and hours, as its row shows it.
std::string UnionBuffDuration(int hours, bool korean);
// The time left of a running buff; empty once it has run out.
std::string UnionBuffCountdown(int remaining);
// The price of a row: the grouped digits, then "G" and two spaces.
std::string UnionBuffPrice(int coin);
// Where the rows go for `count` of them: the first row's height above the centre, and the drop to each next one.
float UnionBuffFirstRowOffset(int count);
float UnionBuffRowStep(int count);
