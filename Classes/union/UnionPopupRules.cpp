/*
 * Turns server replies, typed text and gold amounts into the values and wording that the union
 * screens display. The functions keep no state: language, balance and reply come in as arguments,
 * so the same input gives the same answer. Reply readers replace missing fields with defaults
 * instead of failing, and the later choices build on those defaults. The founding and donating
 * parts check or step the input first and then word the matching question or answer. The buff part
 * reads the offers, formats each one and spaces the rows by how many were listed.
 */
#include "Classes/union/UnionPopupRules.h"

#include "Classes/Support/AddComma.h"
#include "Protocol/Results.h"

#include <fmt/printf.h>

#include <charconv>
#include <climits>

namespace
{
const char* pick(bool korean, const char* kr, const char* en)
{
    return korean ? kr : en;
}

// "5,000G ": the way the union screens write an amount of gold.
std::string goldText(int amount)
{
    std::string out = " G";
    return AddComma(amount, out);
}

// A missing key and one that is not an integer both end as 0. Callers for whom 0 is a real value
// need another default, as with the level in UnionLevelTextsFor.
int intOr0(protocol::JsonView entry, std::string_view key)
{
    return entry[key].toInt().value_or(0);
}

std::string textOrEmpty(protocol::JsonView entry, std::string_view key)
{
    return std::string(entry[key].toString().value_or(std::string_view()));
}
} // namespace

// ---- The browser ------------------------------------------------------------------------------------------------

std::optional<std::vector<_UnionListItem>> ReadUnionList(protocol::JsonView root)
{
    const protocol::JsonView guilds = root.array("Guilds");
    // A missing array and an empty one differ: the first gives nullopt, the second an empty list
    // that replaces the rows.
    if (!guilds.exists())
        return std::nullopt;
    std::vector<_UnionListItem> items;
    items.reserve(guilds.size());
    for (const protocol::JsonView entry : guilds)
    {
        _UnionListItem item;
        item.index = intOr0(entry, "index");
        item.name = textOrEmpty(entry, "name");
        item.masterName = textOrEmpty(entry, "masterName");
        item.introduce = textOrEmpty(entry, "introduce");
        item.level = intOr0(entry, "level");
        item.point = intOr0(entry, "point");
        item.nowMember = intOr0(entry, "nowMember");
        item.maxMember = intOr0(entry, "maxMember");
        item.avrLevel = intOr0(entry, "avrLevel");
        item.avrGrade = intOr0(entry, "avrGrade");
        item.opened = intOr0(entry, "opened");
        // With 30 of 30 members an opened of 1 becomes 0. Missing counts read as 0 of 0 and so
        // close the union as well.
        if (item.opened > 0 && item.nowMember >= item.maxMember)
            item.opened = 0;
        // Read without the default of 0 used above, because 0 is a valid colour channel. The -1
        // set in the struct is what marks an absent one.
        entry.read("nameColorR", item.nameColorR);
        entry.read("nameColorG", item.nameColorG);
        entry.read("nameColorB", item.nameColorB);
        items.push_back(std::move(item));
    }
    return items;
}

ke::Color3 UnionNameColour(const _UnionListItem& item)
{
    if (item.nameColorR < 0 || item.nameColorG < 0 || item.nameColorB < 0)
        return kUnionNameColour;
    // Only the upper end needs a limit, since negative values have returned already. Without it
    // the cast would wrap, turning 300 into 44 instead of 255.
    const auto channel = [](int v) { return static_cast<uint8_t>(v > 255 ? 255 : v); };
    return {channel(item.nameColorR), channel(item.nameColorG), channel(item.nameColorB)};
}

std::string UnionJoinQuestion(int fee, bool korean)
{
    if (fee <= 0)
        return pick(korean, "연맹에 가입하시겠습니까?", "Would sign up to Guild?");
    return fmt::sprintf(pick(korean,
                             "연맹에 가입하시겠습니까?\n \n가입비 %s 가 연맹에 기부되며, 탈퇴시에는 다시 돌려받을 수 "
                             "없습니다.",
                             "Would sign up to Guild?\n \nSign-up Fee %s will be donate to Guild, and You can't get "
                             "it back."),
                        goldText(fee));
}

// ---- Founding ---------------------------------------------------------------------------------------------------

UnionNameCheck CheckUnionName(std::string_view name)
{
    if (name.empty())
        return UnionNameCheck::Empty;
    if (name.size() < kUnionNameShortest)
        return UnionNameCheck::TooShort;
    if (name.size() > kUnionNameLongest)
        return UnionNameCheck::TooLong;
    return UnionNameCheck::Ready;
}

std::string UnionNameCheckText(UnionNameCheck check, std::string_view name, bool korean)
{
    switch (check)
    {
    case UnionNameCheck::Empty:
        return pick(korean, "연맹의 이름을 입력해주세요.", "Please input the name of Guild.");
    case UnionNameCheck::TooShort:
        return pick(korean, "이름이 너무 짧습니다.", "The Name is too short.");
    case UnionNameCheck::TooLong:
        return pick(korean, "이름이 너무 깁니다.", "The Name is too long.");
    // Ready has no notice of its own; it leaves the switch for the question below. The name is
    // passed as an argument, not as part of the format, so a percent sign in it is printed as
    // typed.
    case UnionNameCheck::Ready:
        break;
    }
    return fmt::sprintf(pick(korean, "%s\n연맹을 창설하시겠습니까?", "Would you found the Guild\n%s?"),
                        std::string(name));
}

std::string UnionFoundingNotice(int price, bool korean)
{
    if (price < 1)
        return pick(korean, "5~10자 사이의 이름을 써주세요.\n적절하지 못한 이름의 경우 강제로 변경될 수도 있습니다.",
                    "Use the name between 5~20 characters.\nThe inappropriate name can be changed by force.");
    return fmt::sprintf(pick(korean,
                             "연맹창설에는 %s가 소모되며 해산시에도 반환되지 않습니다.\n \n5~10자 사이의 이름을 "
                             "써주세요.\n적절하지 못한 이름의 경우 강제로 변경될 수도 있습니다.",
                             "Guild Making use %s. You can't get it back.\n \nUse the name between 5~20 "
                             "characters.\nThe inappropriate name can be changed by force."),
                        goldText(price));
}

UnionMakeAnswer UnionMakeAnswerFor(std::optional<int> result, bool korean)
{
    // A reply without a result is looked up as 0. Codes with no case of their own share the
    // general error, and its kind, Refused, does not lead to the shop.
    switch (result.value_or(0))
    {
    case protocol::kResultOk:
        return {UnionMakeAnswer::Founded, pick(korean, "연맹이 창설되었습니다.", "The Guild has been founded")};
    case protocol::kResultInUnion:
        return {UnionMakeAnswer::Refused, pick(korean, "이미 연맹에 가입된 상태입니다.\n연맹을 만들 수 없습니다.",
                                               "You're already in the Guild.")};
    case protocol::kResultUnionNameTaken:
        return {UnionMakeAnswer::Refused, pick(korean, "이미 존재하는 이름입니다.\n다른 이름을 사용해주세요.",
                                               "There is a federation of the same name already")};
    case protocol::kResultUnionNoGold:
        return {UnionMakeAnswer::NoGold, pick(korean, "골드가 부족합니다.", "Not enough Golds.")};
    default:
        return {UnionMakeAnswer::Refused, pick(korean, "연맹생성중에 오류가 발생했습니다.\n잠시후 다시 시도해주세요.",
                                               "An Error occured.\nPlease try again in a few minutes.")};
    }
}

// ---- Donating ---------------------------------------------------------------------------------------------------

int DefaultDonation(int64_t coin)
{
    const auto held = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(coin)));
    if (held > 100000)
        return 100000;
    if (held > 10000)
        return 10000;
    return held;
}

int TypedDonation(std::string_view text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over by hand.
    // A minus it reads itself.
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first != last && *first == '+')
        ++first;
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // On overflow from_chars leaves value untouched, so the direction has to come from the first
    // character: a long run of digits gives INT_MAX, and the same with a minus gives INT_MIN.
    if (error == std::errc::result_out_of_range)
        return first != last && *first == '-' ? INT_MIN : INT_MAX;
    // What remains is text that does not start with a number, such as "abc". Something like "12a"
    // is no error: reading stops at the letter and gives 12.
    if (error != std::errc())
        return 0;
    // long long holds more than int, so 3,000,000,000 is parsed without error and must be limited
    // here before the cast.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int DonationPlus(int amount, int64_t coin)
{
    const int held = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(coin)));
    // The sum is made in 64 bits so that an amount near INT_MAX cannot overflow before the
    // comparison. With 120,000 held, 50,000 would rise to 150,000 and becomes 120,000; an amount
    // already above the gold held comes down to it.
    const int64_t raised = int64_t{amount} + kDonationStep;
    return raised < held ? static_cast<int>(raised) : held;
}

int DonationMinus(int amount)
{
    const int64_t lowered = int64_t{amount} - kDonationStep;
    // 150,000 steps down to 50,000; from there another step would give -50,000, so the floor of
    // 1,000 is returned.
    return lowered >= kDonationFloor ? static_cast<int>(lowered) : kDonationFloor;
}

std::string DonationQuestion(std::string_view typed, bool korean)
{
    return fmt::sprintf(pick(korean, "%s G를\n기부하시겠습니까?", "Would you like to donate\n%s G?"),
                        std::string(typed));
}

std::string UnionGiveAnswerFor(std::optional<int> result, bool korean)
{
    switch (result.value_or(0))
    {
    case protocol::kResultOk:
        return pick(korean, "Gold를 기부했습니다.", "Gold donated.");
    case protocol::kResultUnionNoGold:
        return pick(korean, "Gold가 부족해서 기부할 수 없습니다.", "Not enough Golds to donated.");
    default:
        return pick(korean, "기부중에 발생했습니다.\n잠시후 다시 시도해주세요.",
                    "An error occured\nPlease try again a few minutes");
    }
}

// ---- The level-up -----------------------------------------------------------------------------------------------

UnionLevelTexts UnionLevelTextsFor(protocol::JsonView root, bool korean)
{
    UnionLevelTexts texts;
    // An empty optional is unequal to any number, so a null view or a reply without a result takes
    // this failure path too. The text goes into from, and pair stays false.
    if (root["result"].toInt() != kUnionLevelInfoOk)
    {
        texts.from = pick(korean, "오류가 발생했습니다.\n잠시후에 다시 시도해주세요..",
                          "An Error occured.\nPlease try again\nin a few minutes.");
        return texts;
    }
    // A missing level becomes -1 and falls into the "cannot level up" branch below, the same as a
    // level of 0.
    const int level = root["level"].toInt().value_or(-1);
    const int coin = intOr0(root, "coin");
    const int abp = intOr0(root, "abp");
    const int pup = intOr0(root, "pup");
    std::string message;
    // The Korean text is used only when the reply carries one; otherwise Korean players get the
    // general message too.
    if (korean && root["messagekr"].toString())
        message = textOrEmpty(root, "messagekr");
    else
        message = textOrEmpty(root, "message");

    if (level <= 0)
    {
        // A server message shorter than 6 bytes counts as none, and the built-in sentence takes
        // its place. The same limit below leaves the message empty.
        texts.from = message.size() >= 6 ? message : pick(korean, "연맹 레벨업을 할 수 없습니다.", "Can't level-up");
        return texts;
    }
    const char* prefix = pick(korean, "연맹 레벨 ", "Guild Lv ");
    texts.pair = true;
    // The level in the reply is the one to be reached: 5 gives "Guild Lv 4 --->" and "Guild Lv 5".
    texts.from = prefix + fmt::sprintf("%d --->", level - 1);
    texts.to = prefix + std::to_string(level);
    texts.price = pick(korean, "레벨UP 비용 ", "LvUp Price ") + goldText(coin);
    texts.message = message.size() > 5 ? message : std::string();
    // A cost in any one of the three is enough for the button. The price line above states only
    // coin.
    texts.levelUpButton = coin > 0 || abp > 0 || pup > 0;
    return texts;
}

// ---- The buff shop ----------------------------------------------------------------------------------------------

UnionBuffOffers ReadUnionBuffOffers(protocol::JsonView buff)
{
    UnionBuffOffers read;
    for (const protocol::JsonView element : buff)
    {
        // Must come before the slot is taken: with seven listed, count is 7 and one past the last
        // index.
        if (read.count >= kUnionBuffRows)
            break;
        // An element that is not listed leaves its slot to the next one.
        _UnionBuffItem& slot = read.offers[read.count];
        // The slot may still hold the idx and type of a rejected element, so it is reset before
        // each reading. Only a listed offer moves count on.
        slot = {};
        slot.idx = intOr0(element, "idx");
        slot.type = intOr0(element, "type");
        if (slot.type <= 0)
            continue;
        slot.value = intOr0(element, "value");
        slot.coin = intOr0(element, "coin");
        slot.abp = intOr0(element, "abp");
        slot.pup = intOr0(element, "pup");
        slot.length = intOr0(element, "length");
        slot.enable = intOr0(element, "enable");
        slot.messagekr = textOrEmpty(element, "messagekr");
        slot.message = textOrEmpty(element, "message");
        slot.endtime = element["endtime"].toTime().value_or(0);
        ++read.count;
    }
    // If the last element read was rejected, its idx and type are still in the first free slot.
    // Clearing it leaves every slot from count on at its defaults.
    if (read.count < kUnionBuffRows)
        read.offers[read.count] = {};
    return read;
}

std::string UnionBuffDuration(int hours, bool korean)
{
    // Splits the hours so that each part excludes the larger ones: 200 hours are 1 week, 8 - 7 = 1
    // day and 200 - 192 = 8 hours, shown as "(1W 1D 8Hours)". Parts that are zero are left out.
    const int weeks = hours / 168;
    const int days = hours / 24 - 7 * weeks;
    const int rest = hours - 24 * (hours / 24);
    const bool w = weeks > 0;
    const bool d = days > 0;
    const bool h = rest > 0;
    // Also takes a length of 0, which shows as "(0Hours)" and not as empty brackets.
    if (!w && !d)
        return fmt::sprintf(pick(korean, "(%d시간)", "(%dHours)"), rest);
    if (!w && !h)
        return fmt::sprintf(pick(korean, "(%d일)", "(%dDays)"), days);
    if (!w)
        return fmt::sprintf(pick(korean, "(%d일 %d시간)", "(%dD %dHours"), days, rest);
    if (!d && !h)
        return fmt::sprintf(pick(korean, "(%d주)", "(%dWeeks)"), weeks);
    if (!d)
        return fmt::sprintf(pick(korean, "(%d주 %d시간)", "(%dW %dHours)"), weeks, rest);
    if (!h)
        return fmt::sprintf(pick(korean, "(%d주 %d일)", "(%dW %dD)"), weeks, days);
    return fmt::sprintf(pick(korean, "(%d주 %d일 %d시간)", "(%dW %dD %dHours)"), weeks, days, rest);
}

std::string UnionBuffCountdown(int remaining)
{
    // At most two units are shown, so above an hour the seconds are dropped: 3,700 gives 1 hour
    // and 61 - 60 = 1 minute. The comparisons are strict, so exactly 3,600 still reads as 60
    // minutes, and exactly 60 as 60 seconds.
    if (remaining > 3600)
    {
        const int hours = remaining / 3600;
        const int minutes = remaining / 60 - 60 * hours;
        return minutes > 0 ? fmt::sprintf("%d시간 %d분 ", hours, minutes) : fmt::sprintf("%d시간 ", hours);
    }
    if (remaining > 60)
    {
        const int minutes = remaining / 60;
        const int seconds = remaining - 60 * minutes;
        return seconds > 0 ? fmt::sprintf("%d분 %d초 ", minutes, seconds) : fmt::sprintf("%d분 ", minutes);
    }
    if (remaining > 0)
        return fmt::sprintf(" %d초 ", remaining);
    return {};
}

std::string UnionBuffPrice(int coin)
{
    std::string out = "  G";
    return AddCommaC(std::to_string(coin), out);
}

// Goes together with UnionBuffRowStep, and the two must be changed as a pair. Four rows start at
// 120 and, 90 apart, end at -150; five start at 170 and, 80 apart, also end at -150; seven start
// at 185 and, 70 apart, end at -235.
float UnionBuffFirstRowOffset(int count)
{
    if (count >= 7)
        return 185;
    if (count >= 4)
        return 50.0f * count - 80;
    // Up to three rows begin at the centre and run downwards from it.
    return 0;
}

float UnionBuffRowStep(int count)
{
    if (count >= 7)
        return 70;
    if (count == 4 || count == 6)
        return 90;
    return 80;
}
