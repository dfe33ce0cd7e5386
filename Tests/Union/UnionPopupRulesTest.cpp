/*
 * Checks the plain functions behind the union pop-ups, the ones that read replies and build texts,
 * amounts and row positions, without a scene or a server. JSON text goes through parsed() into a
 * protocol::JsonView, and the function under test turns that view into a value whose fields are
 * compared; the other functions take numbers or strings directly. The tests share no state, so
 * they can run in any order. Tables of cases sit on both sides of a limit where a rule has one,
 * and each case prints its input when it fails.
 */
#include "Classes/union/UnionPopupRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <rapidjson/document.h>

namespace
{
// A parse failure is recorded together with the text but does not stop the test, and the document
// is returned regardless. Passed straight into a call, the returned document lives until the end
// of that whole statement, which covers the read.
rapidjson::Document parsed(std::string_view text)
{
    rapidjson::Document document;
    EXPECT_TRUE(protocol::parseJson(text, document)) << text;
    return document;
}
} // namespace

// ---- The browser ------------------------------------------------------------------------------------------------

TEST(UnionBrowserRules, ReadsTheUnionsAndClosesFullOnes)
{
    // Each row tests another rule: the first is full yet says opened 1, the second has room, an
    // odd opened value and one negative colour channel, and the third has strings where numbers
    // belong and no colours at all.
    const auto doc = parsed(R"({"Guilds":[
        {"index":3,"name":"Red \"Keep\" %s","masterName":"검은늑대","introduce":"100% & more","level":0,"point":9,
         "nowMember":20,"maxMember":20,"opened":1,"avrLevel":4,"avrGrade":2,"nameColorR":0,"nameColorG":0,"nameColorB":0},
        {"index":4,"nowMember":5,"maxMember":20,"opened":-1,"nameColorR":10,"nameColorG":-1,"nameColorB":10},
        {"index":"5","level":"2","opened":0,"nowMember":1,"maxMember":20}]})");
    const auto items = ReadUnionList(protocol::JsonView(doc));
    // A missing list is a false result, so it has to be ruled out before the rows are read through
    // the pointer.
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    const _UnionListItem& full = (*items)[0];
    EXPECT_EQ(full.name, "Red \"Keep\" %s");
    EXPECT_EQ(full.masterName, "검은늑대");
    EXPECT_EQ(full.introduce, "100% & more");
    EXPECT_EQ(full.opened, 0) << "a full union takes no sign-ups";
    EXPECT_EQ(UnionNameColour(full), (ke::Color3{0, 0, 0})) << "black is a colour of its own";
    EXPECT_EQ((*items)[1].opened, -1) << "any non-zero with room left takes sign-ups";
    // One channel below zero is enough to drop the whole colour: 10, -1, 10 gives the default,
    // while 0, 0, 0 above is kept as black.
    EXPECT_EQ(UnionNameColour((*items)[1]), kUnionNameColour);
    // What is not an integer reads as 0.
    EXPECT_EQ((*items)[2].index, 0);
    EXPECT_EQ((*items)[2].level, 0);
    // A colour that is absent reads as -1, not as 0, since 0 would turn a union without a colour
    // black.
    EXPECT_EQ((*items)[2].nameColorR, -1);
}

TEST(UnionBrowserRules, AReplyWithoutUnionsLeavesTheRowsAndAnEmptyListEmptiesThem)
{
    // A missing key and a value that is not an array both give no result, which differs from the
    // true but empty result of [].
    EXPECT_FALSE(ReadUnionList(protocol::JsonView(parsed(R"({"result":100})"))));
    EXPECT_FALSE(ReadUnionList(protocol::JsonView(parsed(R"({"Guilds":{}})"))));
    const auto empty = ReadUnionList(protocol::JsonView(parsed(R"({"Guilds":[]})")));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(UnionBrowserRules, TheJoinQuestionNamesTheFee)
{
    EXPECT_EQ(UnionJoinQuestion(0, true), "연맹에 가입하시겠습니까?");
    // A fee below zero is treated like no fee: the question comes without the price sentence.
    EXPECT_EQ(UnionJoinQuestion(-5, false), "Would sign up to Guild?");
    EXPECT_EQ(UnionJoinQuestion(10000, true),
              "연맹에 가입하시겠습니까?\n \n가입비 10,000G  가 연맹에 기부되며, 탈퇴시에는 다시 돌려받을 수 없습니다.");
    EXPECT_EQ(UnionJoinQuestion(10000, false),
              "Would sign up to Guild?\n \nSign-up Fee 10,000G  will be donate to Guild, and You can't get it back.");
}

// ---- Founding ---------------------------------------------------------------------------------------------------

TEST(UnionFoundingRules, TheNameIsMeasuredInBytes)
{
    // Lengths are UTF-8 bytes, and a Korean syllable takes three: one syllable is 3 and too short,
    // two are 6 and fit, eleven are 33 and too long. In plain letters 4 is too short, 5 is the
    // least that fits and 30 still fits.
    const struct
    {
        std::string name;
        UnionNameCheck check;
    } cases[] = {
        {"", UnionNameCheck::Empty},
        {"연", UnionNameCheck::TooShort},
        {"Dawn", UnionNameCheck::TooShort},
        {"연맹", UnionNameCheck::Ready},
        {"Dawns", UnionNameCheck::Ready},
        {std::string(30, 'a'), UnionNameCheck::Ready},
        {"가나다라마바사아자차카", UnionNameCheck::TooLong},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckUnionName(c.name), c.check) << c.name;
    // The name is put into the question as it stands, so percent signs and quotes in it must come
    // out unchanged and not act as a format.
    EXPECT_EQ(UnionNameCheckText(UnionNameCheck::Ready, "50% \"&\" %s", true),
              "50% \"&\" %s\n연맹을 창설하시겠습니까?");
    EXPECT_EQ(UnionNameCheckText(UnionNameCheck::Ready, "Dawn%d", false), "Would you found the Guild\nDawn%d?");
    EXPECT_EQ(UnionNameCheckText(UnionNameCheck::Empty, "", false), "Please input the name of Guild.");
}

TEST(UnionFoundingRules, ThePriceSentenceOnlyWhenFoundingCosts)
{
    // At price 0 the sentence goes together with its blank line, so the notice starts with the
    // naming rule.
    EXPECT_EQ(UnionFoundingNotice(0, false),
              "Use the name between 5~20 characters.\nThe inappropriate name can be changed by force.");
    EXPECT_EQ(UnionFoundingNotice(100000, false),
              "Guild Making use 100,000G . You can't get it back.\n \nUse the name between 5~20 characters.\nThe "
              "inappropriate name can be changed by force.");
}

TEST(UnionFoundingRules, AnswersByResult)
{
    EXPECT_EQ(UnionMakeAnswerFor(100, true).kind, UnionMakeAnswer::Founded);
    EXPECT_EQ(UnionMakeAnswerFor(611, true).message, "이미 존재하는 이름입니다.\n다른 이름을 사용해주세요.");
    const UnionMakeAnswer noGold = UnionMakeAnswerFor(630, false);
    EXPECT_EQ(noGold.kind, UnionMakeAnswer::NoGold);
    EXPECT_EQ(noGold.message, "Not enough Golds.");
    // No result at all, an unknown code and 0 share one answer, so a caller always has a kind and
    // a text to act on.
    for (const std::optional<int> other : {std::optional<int>(), std::optional<int>(400), std::optional<int>(0)})
    {
        const UnionMakeAnswer answer = UnionMakeAnswerFor(other, false);
        EXPECT_EQ(answer.kind, UnionMakeAnswer::Refused);
        EXPECT_EQ(answer.message, "An Error occured.\nPlease try again in a few minutes.");
    }
}

// ---- Donating ---------------------------------------------------------------------------------------------------

TEST(UnionDonationRules, AmountsStartAndStepFromTheGoldHeld)
{
    // Small holdings are offered whole, larger ones as a round amount: 5000 gives 5000, 50000
    // gives 10000 and 500000 gives 100000.
    EXPECT_EQ(DefaultDonation(5000), 5000);
    EXPECT_EQ(DefaultDonation(10001), 10000);
    EXPECT_EQ(DefaultDonation(50000), 10000);
    EXPECT_EQ(DefaultDonation(500000), 100000);
    // Only the low word of the gold counts.
    EXPECT_EQ(DefaultDonation((int64_t{1} << 32) + 700), 700);

    // A step adds 100000 and is capped at the gold held: 100000 + 100000 would be 200000, so
    // 150000 comes back. From INT_MAX the sum does not fit an int, and the cap has to hold there
    // too.
    EXPECT_EQ(DonationPlus(100000, 150000), 150000);
    EXPECT_EQ(DonationPlus(1000, 150000), 101000);
    EXPECT_EQ(DonationPlus(INT_MAX, 150000), 150000);
    // A step takes 100000 off but never goes under 1000: 100500 would leave 500 and becomes 1000,
    // while 150000 leaves 50000. INT_MIN checks that the subtraction does not wrap round to a
    // large amount.
    EXPECT_EQ(DonationMinus(100500), 1000);
    EXPECT_EQ(DonationMinus(150000), 50000);
    EXPECT_EQ(DonationMinus(INT_MIN), 1000);
}

TEST(UnionDonationRules, TypedTextReadsAsItsLeadingNumber)
{
    // Reading skips leading space, takes a sign and stops at the first character that is not a
    // digit, so "500&type=999" is 500. Text without a leading number is 0, and a number too large
    // for an int stays at INT_MAX.
    const struct
    {
        const char* text;
        int amount;
    } cases[] = {{"", 0},        {"abc", 0},  {"12345", 12345},        {" 70", 70}, {"500&type=999", 500},
                 {"-300", -300}, {"+40", 40}, {"99999999999", INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(TypedDonation(c.text), c.amount) << c.text;
}

TEST(UnionDonationRules, QuestionAndAnswers)
{
    EXPECT_EQ(DonationQuestion("5000", true), "5000 G를\n기부하시겠습니까?");
    // The question repeats the typed text, not the number read from it, and "%s" shows that the
    // text is not used as a format.
    EXPECT_EQ(DonationQuestion("%s", false), "Would you like to donate\n%s G?");
    EXPECT_EQ(UnionGiveAnswerFor(100, false), "Gold donated.");
    EXPECT_EQ(UnionGiveAnswerFor(630, true), "Gold가 부족해서 기부할 수 없습니다.");
    EXPECT_EQ(UnionGiveAnswerFor(std::nullopt, false), "An error occured\nPlease try again a few minutes");
}

// ---- The level-up -----------------------------------------------------------------------------------------------

TEST(UnionLevelRules, TextsOfTheNextLevel)
{
    // The parsed document is gone once this statement ends, so the texts compared below have to
    // own their characters and not point into it.
    const UnionLevelTexts up = UnionLevelTextsFor(
        protocol::JsonView(
            parsed(R"({"result":110,"level":3,"coin":5000,"message":"Up to 30","messagekr":"최대 인원 30명"})")),
        true);
    EXPECT_TRUE(up.pair);
    // The reply names the level to be reached: 3 reads as going from 2 to 3.
    EXPECT_EQ(up.from, "연맹 레벨 2 --->");
    EXPECT_EQ(up.to, "연맹 레벨 3");
    EXPECT_EQ(up.price, "레벨UP 비용 5,000G ");
    EXPECT_EQ(up.message, "최대 인원 30명");
    EXPECT_TRUE(up.levelUpButton);

    const UnionLevelTexts english = UnionLevelTextsFor(
        protocol::JsonView(parsed(
            R"({"result":110,"level":3,"coin":0,"abp":0,"pup":0,"message":"Up to","messagekr":"최대 인원 30명"})")),
        false);
    EXPECT_EQ(english.from, "Guild Lv 2 --->");
    // Five bytes are dropped here, while the six of "123456" in the next test are shown.
    EXPECT_EQ(english.message, "") << "five bytes are too short to show";
    EXPECT_FALSE(english.levelUpButton) << "nothing to pay, nothing to level";
}

TEST(UnionLevelRules, NoLevelAndFailures)
{
    const auto texts = [](const char* json, bool korean)
    { return UnionLevelTextsFor(protocol::JsonView(parsed(json)), korean); };
    EXPECT_EQ(texts(R"({"result":110,"level":-1,"message":"12345"})", true).from, "연맹 레벨업을 할 수 없습니다.");
    // With level -1 there is no pair of levels, and a message that is long enough takes the place
    // of the first label.
    EXPECT_EQ(texts(R"({"result":110,"level":-1,"message":"123456"})", false).from, "123456");
    EXPECT_EQ(texts(R"({"result":110,"coin":900})", false).from, "Can't level-up") << "no level is no level-up";
    EXPECT_FALSE(texts(R"({"result":110,"level":0,"coin":900})", false).levelUpButton);
    // The level and the price in this reply would make a button, but a result other than 110 is a
    // failure whatever else comes with it.
    const UnionLevelTexts failed = texts(R"({"result":631,"level":3,"coin":900})", false);
    EXPECT_EQ(failed.from, "An Error occured.\nPlease try again\nin a few minutes.");
    EXPECT_FALSE(failed.levelUpButton);
    EXPECT_FALSE(failed.pair);
    // An empty view stands for a reply that could not be read, and it gets the failure text as
    // well.
    EXPECT_EQ(UnionLevelTextsFor(protocol::JsonView(), true).from,
              "오류가 발생했습니다.\n잠시후에 다시 시도해주세요..");
}

// ---- The buff shop ----------------------------------------------------------------------------------------------

TEST(UnionBuffRules, ListsSevenOffersOfARealType)
{
    // Entries of type 0 are left out: index 0, and by i % 4 also 4 and 8. That leaves 1, 2, 3, 5,
    // 6, 7 and 9. The closing entry has no type and also ends the list without a trailing comma.
    std::string json = R"({"buff":[{"idx":0,"type":0},)";
    for (int i = 1; i <= 9; ++i)
        json += R"({"idx":)" + std::to_string(i) + R"(,"type":)" + std::to_string(i % 4 == 0 ? 0 : i) +
                R"(,"value":5,"coin":1000,"enable":1,"length":24,"message":"m","messagekr":"k","endtime":4294967396},)";
    json += R"({"idx":"x"}]})";
    const auto doc = parsed(json);
    const UnionBuffOffers read = ReadUnionBuffOffers(protocol::JsonView(doc).array("buff"));
    ASSERT_EQ(read.count, 7);
    const int expected[] = {1, 2, 3, 5, 6, 7, 9};
    for (int k = 0; k < read.count; ++k)
        EXPECT_EQ(read.offers[k].idx, expected[k]) << k;
    // 4294967396 is 2^32 + 100, so its low 32 bits hold 100.
    EXPECT_EQ(read.offers[0].endtime, 100) << "the low word of a 64-bit time";
    EXPECT_EQ(read.offers[0].messagekr, "k");

    EXPECT_EQ(ReadUnionBuffOffers(protocol::JsonView()).count, 0);
}

TEST(UnionBuffRules, DurationsInWeeksDaysAndHours)
{
    // Hours split into weeks of 168 and days of 24, and parts that are zero are left out: 170 is
    // one week and 2 hours with no days, 193 is 168 + 24 + 1. Only a length of 0 prints its zero.
    const struct
    {
        int hours;
        const char* korean;
        const char* english;
    } cases[] = {
        {0, "(0시간)", "(0Hours)"},    {5, "(5시간)", "(5Hours)"},
        {24, "(1일)", "(1Days)"},      {25, "(1일 1시간)", "(1D 1Hours"},
        {168, "(1주)", "(1Weeks)"},    {170, "(1주 2시간)", "(1W 2Hours)"},
        {192, "(1주 1일)", "(1W 1D)"}, {193, "(1주 1일 1시간)", "(1W 1D 1Hours)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UnionBuffDuration(c.hours, true), c.korean) << c.hours;
        EXPECT_EQ(UnionBuffDuration(c.hours, false), c.english) << c.hours;
    }
}

TEST(UnionBuffRules, CountdownAndPrice)
{
    // A larger unit is used only when the time is more than one of it, so exactly 3600 shows as 60
    // minutes and exactly 60 as 60 seconds. With hours shown the seconds are dropped: 3661 is 1
    // hour 1 minute. At zero or below the text is empty.
    const struct
    {
        int remaining;
        const char* text;
    } cases[] = {{3661, "1시간 1분 "}, {7200, "2시간 "}, {3600, "60분 "}, {61, "1분 1초 "}, {120, "2분 "},
                 {60, " 60초 "},       {1, " 1초 "},     {0, ""},         {-5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(UnionBuffCountdown(c.remaining), c.text) << c.remaining;
    EXPECT_EQ(UnionBuffPrice(1500000), "1,500,000G  ");
}

TEST(UnionBuffRules, RowsSpreadByTheirCount)
{
    // The offset and the step are looked up by the number of rows and do not grow steadily: six
    // rows start at 220 with step 90, seven at 185 with step 70. These are whole numbers a float
    // holds exactly, so they are compared for equality.
    const struct
    {
        int count;
        float first;
        float step;
    } cases[] = {{1, 0, 80}, {3, 0, 80}, {4, 120, 90}, {5, 170, 80}, {6, 220, 90}, {7, 185, 70}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(UnionBuffFirstRowOffset(c.count), c.first) << c.count;
        EXPECT_EQ(UnionBuffRowStep(c.count), c.step) << c.count;
    }
}
