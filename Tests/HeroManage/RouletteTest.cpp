/*
 * Checks the roulette in two parts: first the plain rules (resting angles, packs, texts, and the
 * painted board against the prize table), then the view on a running main menu whose server
 * replies are supplied by the test. In a menu test open() brings up the roulette, pressButton()
 * starts an action, held() shows the waiting request and answerRoulette() delivers its reply.
 * After a spin, time has to run before speech() holds the message, and closeSpeech() unlocks the
 * view for the next step. The shared user() record supplies gold and pockets, and the replies
 * update it.
 */
#include "Classes/HeroManage/RouletteRules.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/Shop/ShopView.h"
#include "Tests/HeroManage/HeroFixture.h"

#include "Classes/Support/AddComma.h"
#include "Protocol/Roulette.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace herotest;

// ---- Rules ------------------------------------------------------------------------------------------------------

TEST(RouletteRules, EachPrizeRestsTheBoardWithinItsSegment)
{
    // A segment spans 36 degrees, so the stops 5 and 31 lie 13 degrees either side of its middle.
    // Index 0 rests on segment 6, whose middle is 36 * 6 = 216, giving 203 and 229. The indexes -1
    // and 10 are out of range and fall back to segment 0, the same as index 2, where 0 - 13 wraps
    // to 347.
    const struct
    {
        int index;
        int lowest, highest; // for the stops 5 and 31
    } cases[] = {
        {0, 203, 229}, {1, 275, 301}, {2, 347, 13},  {3, 311, 337}, {4, 59, 85},   {5, 239, 265},
        {6, 131, 157}, {7, 23, 49},   {8, 167, 193}, {9, 95, 121},  {-1, 347, 13}, {10, 347, 13},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(RouletteRestingAngle(c.index, kRouletteStopMin), c.lowest) << c.index;
        EXPECT_EQ(RouletteRestingAngle(c.index, kRouletteStopMax), c.highest) << c.index;
        for (int r = kRouletteStopMin; r <= kRouletteStopMax; ++r)
        {
            const int angle = RouletteRestingAngle(c.index, r);
            ASSERT_GE(angle, 0);
            ASSERT_LT(angle, 360);
            // The pointer sits r degrees into the segment that starts 18 degrees before the segment's middle.
            const int segment = c.index >= 0 && c.index < 10 ? kRouletteSegments[static_cast<size_t>(c.index)] : 0;
            const int middle = 36 * segment;
            // Brings the difference into -180 to 179, so the segment that straddles 0 compares
            // like the others. For index 2 at stop 5 the angle is 347 and the middle 0: 347 + 540
            // = 887, 887 % 360 = 167, and 167 - 180 = -13, which is 5 - 18.
            const int offset = ((angle - middle) % 360 + 360 + 180) % 360 - 180;
            EXPECT_EQ(offset, r - 18) << c.index << " stop " << r;
        }
    }
    EXPECT_EQ(RouletteRestingAngle(2, 18), 0) << "a full turn rests at 0";
}

TEST(RouletteRules, PacksPrizesAndRefusals)
{
    // Packs are numbered from 1 to 4. The entries for 0 and 5 pin down the numbers just outside
    // that range, which give no pockets at price 0.
    const int counts[] = {0, 1, 6, 14, 30, 0};
    const int prices[] = {0, 100'000, 500'000, 1'000'000, 2'000'000, 0};
    for (int pack = 0; pack <= 5; ++pack)
    {
        EXPECT_EQ(PocketPackCount(pack), counts[pack]);
        EXPECT_EQ(PocketPackPrice(pack), prices[pack]);
    }
    EXPECT_EQ(PocketPackCount(-1), 0);

    // The rows fix which win is told when a prize holds several: gold comes before pockets,
    // pockets before anti-break potions, and those before prob-up potions. A negative count such
    // as -4 is treated as no win.
    const struct
    {
        RoulettePrize prize;
        const char* korean;
        const char* english;
    } prizes[] = {
        {{100, 2, 0, 0}, "Gold 100G를 받았습니다.", "You receive 100 Golds"},
        {{0, 2, 3, 0}, "복주머니 2개를 받았습니다.", "You receive 2 Roulette Pockets"},
        {{0, 0, 3, 1}, "깨짐방지포션 3개를 받았습니다.", "You receive 3 Anti-Broken Potions"},
        {{0, 0, 0, 1}, "강화확률 증가포션 1개를 받았습니다.", "You receive 1 Prob-Up Potions"},
        {{0, -4, 0, 0}, "아쉽게도 텅 빈 주머니네요.\n 아무것도 받지 못했습니다.", "Sorry. It's empty."},
    };
    for (const auto& p : prizes)
    {
        EXPECT_EQ(RoulettePrizeText(p.prize, true), p.korean);
        EXPECT_EQ(RoulettePrizeText(p.prize, false), p.english);
    }

    // The codes 960, 961 and 962 have texts of their own; other codes, here 0 and 401, share the
    // general roulette text.
    EXPECT_EQ(RouletteErrorText(960, false), "Not enough golds.");
    EXPECT_EQ(RouletteErrorText(961, true), "복주머니가 없습니다.\n복주머니를 구매한 후 다시 시도해주세요.");
    EXPECT_EQ(RouletteErrorText(962, false),
              "An Error occured to buy roulette pocket.\nPlease try again in a few minutes.");
    EXPECT_EQ(RouletteErrorText(0, false), "An Error occured to roulette.\nPlease try again in a few minutes.");
    EXPECT_EQ(RouletteErrorText(401, true), "룰렛 작동에 실패했습니다.\n잠시 후 다시 시도해주세요.");
}

TEST(RouletteRules, TheBoardPaintsWhatTheServerPays)
{
    std::ifstream table(std::string(KELVADORE_SOURCE_DIR) + "/Resources/Art/pictures/popups.tsv");
    std::map<std::string, std::string> board;
    for (std::string line; std::getline(table, line);)
    {
        // The tab is part of the match, so a picture whose name merely begins the same way is not
        // taken for the board.
        if (!line.starts_with("roulette_board.png\t"))
            continue;
        std::istringstream columns(line);
        // Columns of the form key=value go into the map, split at the first equals sign; a column
        // without one, such as the file name, is skipped.
        for (std::string column; std::getline(columns, column, '\t');)
            if (const auto equals = column.find('='); equals != std::string::npos)
                board[column.substr(0, equals)] = column.substr(equals + 1);
    }
    // If the table or its row cannot be read, operator[] yields an empty string and the size check
    // ends the test before kinds is indexed.
    const std::string& kinds = board["kinds"];
    ASSERT_EQ(kinds.size(), 10u) << "the board's row in the picture table";
    using Kind = protocol::RoulettePrizeKind;
    // The same position is read from three places: the server's prize table, the letter in kinds,
    // and the caption column t0 to t9.
    for (size_t segment = 0; segment < 10; ++segment)
    {
        const protocol::RoulettePrize& prize = protocol::kRouletteBoard[segment];
        const char kind = kinds[segment];
        const std::string caption = board["t" + std::to_string(segment)];
        switch (prize.kind)
        {
        case Kind::Gold:
            EXPECT_TRUE(kind == 'G' || kind == 'J') << segment;
            EXPECT_EQ(caption, AddComma(prize.amount)) << segment;
            break;
        case Kind::Nothing:
            EXPECT_EQ(kind, 'N') << segment;
            // Accepts an empty caption as well as one made of spaces, since the search finds
            // nothing in either.
            EXPECT_EQ(caption.find_first_not_of(' '), std::string::npos) << segment;
            break;
        default:
            EXPECT_EQ(kind, prize.kind == Kind::Pockets            ? 'P'
                            : prize.kind == Kind::AntiBreakPotions ? 'A'
                                                                   : 'U')
                << segment;
            EXPECT_EQ(caption, "x" + std::to_string(prize.amount)) << segment;
            break;
        }
    }
}

// ---- The roulette on the main menu ------------------------------------------------------------------------------

class RouletteTest : public HeroTest
{
protected:
    RouletteTest() { user().rouletteenable = true; }

    // Null when there is no main menu or the roulette has closed, which is how the tests recognise
    // that it is gone.
    RouletteView* roulette() const { return main() ? main()->childByTag<RouletteView>(kRouletteTag) : nullptr; }

    // Opens the roulette directly on the menu and runs one frame. The host calls recorded so far
    // are then fetched and dropped, so that a test sees just those caused by its own steps.
    RouletteView& open()
    {
        HeroLayer& menu = enter();
        menu.RouletteBox();
        run(1.0 / 60);
        EXPECT_NE(roulette(), nullptr);
        hostCalls();
        return *roulette();
    }

    // Searches the menus that are direct children of the roulette; the buttons of a message box
    // are reached through box()->buttons() instead. The frame after the tap lets a dialog or
    // request appear before the test looks for it.
    void pressButton(int tag)
    {
        ke::MenuItem* button = nullptr;
        for (const auto& child : roulette()->children())
            if (dynamic_cast<ke::Menu*>(child.get()))
                button = child->childByTag<ke::MenuItem>(tag);
        ASSERT_NE(button, nullptr) << tag;
        tapNode(*button);
        run(1.0 / 60);
    }

    QuestDialog* speech() const { return roulette() ? roulette()->childByTag<QuestDialog>(QuestDialogTag) : nullptr; }
    MessageDialog* box() const
    {
        return roulette() ? roulette()->childByTag<MessageDialog>(MessageDialogTag) : nullptr;
    }

    void closeSpeech()
    {
        ASSERT_NE(speech(), nullptr);
        tapNode(*speech());
        run(1.0 / 60);
    }

    // Takes the body before the status, unlike answerPage(), so that the status can default to
    // 200.
    void answerRoulette(const std::string& page, std::string body, long status = 200)
    {
        answerPage(page, status, std::move(body));
        run(1.0 / 60);
    }

    // The board may have made several turns, so whole turns are removed first. std::fmod keeps the
    // sign, hence the added 360: a rotation of -13 becomes 347.
    float restingAngle() const
    {
        const float angle = std::fmod(roulette()->board()->rotation(), 360.0f);
        return angle < 0 ? angle + 360 : angle;
    }
};

TEST_F(RouletteTest, ASpinTurnsTheBoardToThePrizeAndTellsIt)
{
    user().rouletteticket = 3;
    RouletteView& wheel = open();
    EXPECT_EQ(wheel.z(), 3);
    EXPECT_TRUE(main()->isBusy());
    EXPECT_EQ(wheel.pocketLabel()->string(), "3");

    pressButton(kRouletteSpinButton);
    const auto* request = held("/roulette_v2.php");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->request.body, "useridx=42&guestidx=guest-0001&price=0");
    EXPECT_EQ(request->request.tag, "roulette");
    EXPECT_EQ(wheel.pocketLabel()->string(), "3") << "the pocket goes when the wheel turns";
    stage_->backPressed();
    EXPECT_EQ(roulette(), &wheel) << "Back waits while the request is out";

    // Cleared so that the exact comparison below sees just the sound started by the reply.
    audio_->effects.clear();
    // The coin field is an object rather than a number, so the gold stays at 12'345 while abp and
    // rticket are still applied. The reply wins both gold and pockets (gcoin and gticket), and the
    // message must tell the gold.
    answerRoulette("/roulette_v2.php", R"({"result":100,"roulette":{"coin":{"big":1},"rresult":2,"rticket":2,)"
                                       R"("abp":9,"gcoin":1000,"gticket":2}})");
    EXPECT_EQ(wheel.pocketLabel()->string(), "2");
    EXPECT_EQ(user().coin, 12'345) << "a reply without a usable amount keeps the gold";
    EXPECT_EQ(user().abpotion, 9);
    EXPECT_EQ(user().rouletteticket, 2);
    EXPECT_EQ(audio_->effects, std::vector<std::string>{"Sound/Effects/roulette.wav"});
    const auto methods = hostMethods();
    EXPECT_TRUE(contains(methods, "GoogleAnalytics_Send"));
    EXPECT_TRUE(contains(methods, "GooglePlay_saveAchievement"));
    EXPECT_TRUE(contains(methods, "VibratePattern"));

    // The turn ends somewhere between 2.5 and 3.5 seconds after the reply, so the test looks once
    // before that window and once after it.
    run(2.5);
    EXPECT_EQ(speech(), nullptr) << "still turning";
    stage_->backPressed();
    EXPECT_EQ(roulette(), &wheel) << "Back does nothing while the wheel turns";
    run(1.0);
    ASSERT_NE(speech(), nullptr);
    EXPECT_EQ(speech()->message(), "You receive 1000 Golds") << "the gold, not the pockets";
    EXPECT_EQ(speech()->face(), kRouletteKeeperFace);
    const float angle = restingAngle();
    // Result 2 rests between 347 and 13 degrees, across 0, so the two bounds are joined with "or".
    // The extra 0.1 allows for float rounding.
    EXPECT_TRUE(angle >= 346.9f || angle <= 13.1f) << angle;
    EXPECT_TRUE(contains(hostMethods(), "ShowAdsBanner"));

    closeSpeech();
    EXPECT_FALSE(wheel.isBusy());
    EXPECT_TRUE(contains(hostMethods(), "HideAds"));
    stage_->backPressed();
    EXPECT_EQ(roulette(), nullptr);
    EXPECT_FALSE(main()->isBusy());
}

// With rresult missing the board goes to the default result, whose range of 95 to 121 degrees is
// the one listed for index 9 in the angle test.
TEST_F(RouletteTest, ASpinReplyWithoutAResultRestsOnItsDefaultAndWinsOnlyWhatItSays)
{
    user().rouletteticket = 5;
    RouletteView& wheel = open();
    pressButton(kRouletteSpinButton);
    answerRoulette("/roulette_v2.php", R"({"result":100,"roulette":{"coin":900,"gabpotion":4}})");
    EXPECT_EQ(user().coin, 900);
    run(3.5);
    EXPECT_EQ(wheel.resultIndex(), kRouletteDefaultResult);
    EXPECT_GE(restingAngle(), 94.9f);
    EXPECT_LE(restingAngle(), 121.1f);
    EXPECT_EQ(speech()->message(), "You receive 4 Anti-Broken Potions");
    EXPECT_EQ(main()->targetGoldAmount(), 900) << "the owner was refreshed";
    closeSpeech();

    pressButton(kRouletteSpinButton);
    // Here gabpotion is the string "4", which does not count as a number, so the prize stays empty
    // although the board goes to result 6.
    answerRoulette("/roulette_v2.php", R"({"result":100,"roulette":{"rresult":6,"gabpotion":"4"}})");
    // Neither reply carries rticket. The label drops from 5 to 4 while the board turns, then
    // returns to 5 because the player's record was not changed.
    EXPECT_EQ(wheel.pocketLabel()->string(), "4");
    run(3.5);
    EXPECT_EQ(wheel.prize().antiBreakPotions, 0);
    EXPECT_EQ(speech()->message(), "Sorry. It's empty.");
    EXPECT_GE(restingAngle(), 130.9f);
    EXPECT_LE(restingAngle(), 157.1f);
    EXPECT_EQ(wheel.pocketLabel()->string(), "5") << "at the end the label shows the player's pockets";
}

// The lack of pockets is noticed before anything is sent, and the message keeps the view busy
// until it is closed.
TEST_F(RouletteTest, WithoutPocketsNoSpinIsAsked)
{
    user().rouletteticket = 0;
    RouletteView& wheel = open();
    pressButton(kRouletteSpinButton);
    ASSERT_NE(speech(), nullptr);
    EXPECT_EQ(speech()->message(), "Not enough Roulette Pockets.");
    EXPECT_EQ(held("/roulette_v2.php"), nullptr);
    EXPECT_TRUE(wheel.isBusy());
    closeSpeech();
    EXPECT_FALSE(wheel.isBusy());
}

TEST_F(RouletteTest, APackIsConfirmedThenBoughtForGold)
{
    user().coin = 600'000;
    RouletteView& wheel = open();
    // The tag offset counts from 0 and the packs from 1, so + 1 is pack 2: 6 pockets for 500'000
    // gold.
    pressButton(kRoulettePackButton + 1);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->message(), "Would you buy \n 6 Roulette pockets?");
    tapNode(*box()->buttons()->childByTag(MessageDialog::kCancelButton));
    run(1.0 / 60);
    EXPECT_FALSE(wheel.isBusy());
    EXPECT_EQ(held("/rticketbuy.php"), nullptr);

    pressButton(kRoulettePackButton + 1);
    tapNode(*box()->buttons()->childByTag(MessageDialog::kOkButton));
    run(1.0 / 60);
    const auto* request = held("/rticketbuy.php");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->request.body, "useridx=42&guestidx=guest-0001&tcount=6&price=500000");
    EXPECT_TRUE(wheel.isBusy());
    EXPECT_FALSE(main()->childByTag(LoadingOverlayTag)) << "the roulette shows no overlay";

    // Without a coin field the gold is left at 600'000; the price is not subtracted locally. The
    // pockets and potions are taken from the reply.
    answerRoulette("/rticketbuy.php", R"({"result":100,"roulette":{"rticket":6,"abp":3,"pup":4}})");
    EXPECT_EQ(user().coin, 600'000) << "a reply without a usable amount keeps the gold";
    EXPECT_EQ(user().rouletteticket, 6);
    EXPECT_EQ(user().pupotion, 4);
    EXPECT_EQ(wheel.pocketLabel()->string(), "6");
    ASSERT_NE(speech(), nullptr);
    EXPECT_EQ(speech()->message(), "Success to buy Roulette Pocket.");
    closeSpeech();

    setKorean(true);
    // Exactly the price of pack 4, which shows that gold equal to the price is enough to buy.
    user().coin = 2'000'000;
    pressButton(kRoulettePackButton + 3);
    EXPECT_EQ(box()->message(), "정말 복주머니를\n 30개 구입하시겠습니까?");
    tapNode(*box()->buttons()->childByTag(MessageDialog::kOkButton));
    run(1.0 / 60);
    answerRoulette("/rticketbuy.php", R"({"result":100,"roulette":{"coin":100}})");
    EXPECT_EQ(user().coin, 100);
}

TEST_F(RouletteTest, TooLittleGoldHandsOverToTheCoinShop)
{
    // One short of the 100'000 that pack 1 costs. The gold is checked after the confirmation, so
    // the first OK leads to the refusal instead of a request.
    user().coin = 99'999;
    open();
    pressButton(kRoulettePackButton);
    tapNode(*box()->buttons()->childByTag(MessageDialog::kOkButton));
    run(1.0 / 60);
    EXPECT_EQ(held("/rticketbuy.php"), nullptr);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->message(), "Not enough golds.");
    ASSERT_EQ(box()->buttons()->children().size(), 1u);
    // The refusal has a single button. Pressing it closes the roulette and opens the shop, and the
    // menu stays busy because the shop now covers it.
    tapNode(*box()->buttons()->childByTag(MessageDialog::kOkButton));
    run(1.0 / 60);
    EXPECT_EQ(roulette(), nullptr);
    EXPECT_NE(dynamic_cast<ShopView*>(main()->popupInSlot(kPopupShop)), nullptr);
    EXPECT_TRUE(main()->isBusy());
}

TEST_F(RouletteTest, FailuresShowTheirTextAndUnlock)
{
    // A result of 100 without a roulette object, a body that is not JSON, and status 0 all end in
    // the general text, even when a purchase was asked for.
    const struct
    {
        const char* page;
        long status;
        const char* body;
        const char* text;
    } cases[] = {
        {"/roulette_v2.php", 200, R"({"result":961})",
         "You don't have Roulette Pockets.\nPlease try again after buy roulette pocket."},
        {"/rticketbuy.php", 200, R"({"result":962})",
         "An Error occured to buy roulette pocket.\nPlease try again in a few minutes."},
        {"/roulette_v2.php", 200, R"({"result":100})",
         "An Error occured to roulette.\nPlease try again in a few minutes."},
        {"/roulette_v2.php", 200, "%zz", "An Error occured to roulette.\nPlease try again in a few minutes."},
        {"/rticketbuy.php", 0, "", "An Error occured to roulette.\nPlease try again in a few minutes."},
    };
    // Enough pockets and gold that each round gets as far as its request. The rounds share one
    // view, so each also depends on the one before having unlocked it.
    user().rouletteticket = 9;
    user().coin = 5'000'000;
    RouletteView& wheel = open();
    for (const auto& c : cases)
    {
        // Wrapped in a string_view to compare the characters; two const char pointers would
        // compare addresses.
        if (std::string_view(c.page) == "/roulette_v2.php")
            pressButton(kRouletteSpinButton);
        else
        {
            pressButton(kRoulettePackButton);
            tapNode(*box()->buttons()->childByTag(MessageDialog::kOkButton));
            run(1.0 / 60);
        }
        answerRoulette(c.page, c.body, c.status);
        ASSERT_NE(speech(), nullptr) << c.body;
        EXPECT_EQ(speech()->message(), c.text);
        closeSpeech();
        EXPECT_FALSE(wheel.isBusy()) << c.body;
    }

    // Code 960 is the exception among the failures: it appears in the message box, not in the
    // keeper's speech.
    pressButton(kRouletteSpinButton);
    answerRoulette("/roulette_v2.php", R"({"result":960})");
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->message(), "Not enough golds.");
}
