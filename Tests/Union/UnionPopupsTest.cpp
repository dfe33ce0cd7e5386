// The union browser and the union pop-ups on the union scene, with a transport that holds each request until the
// test answers it: what each sends, byte for byte, and what each reply shows.

#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/union/UnionBuffView.h"
#include "Classes/union/UnionGiveView.h"
#include "Classes/union/UnionLayer.h"
#include "Classes/union/UnionLevelView.h"
#include "Classes/union/UnionListView.h"
#include "Classes/union/UnionMakeView.h"
#include "Engine/Label.h"
#include "Tests/HeroManage/HeroFixture.h"

#include <fmt/format.h>

namespace
{
// heldFor() compares the end of the address with these, and the leading slash keeps a longer file
// name with the same ending from matching.
constexpr const char* kListPage = "/guild_list.php";
constexpr const char* kManagePage = "/guild_manage.php";
constexpr const char* kMakePage = "/guild_make.php";

// The first union is full although it says opened 1, and the second has room. The second also
// carries Korean text, quotes, "%s" and level 0, so that one reply covers the sign-up rule and how
// the texts are shown.
constexpr const char* kBrowserReply = R"({"result":100,"Guilds":[
    {"index":3,"name":"Red Keep","masterName":"Valkyrie","introduce":"All welcome","level":2,"point":900,
     "nowMember":20,"maxMember":20,"opened":1,"avrLevel":9,"avrGrade":4},
    {"index":5,"name":"바람의 언덕","masterName":"검은늑대","introduce":"50% \"&\" %s","level":0,"point":40,
     "nowMember":3,"maxMember":20,"opened":1,"avrLevel":5,"avrGrade":2}]})";
} // namespace

// A test enters the union scene with enter(), opens a pop-up, and answers its request with
// answerPage(); until then the request waits in transport_->held. Entering the scene sends
// requests too, so a test that counts or compares requests first answers those or drops them with
// forgetHeld(). Dialogs are found by tag on the node that owns them, which is the scene for some
// questions and the pop-up for others.
class UnionPopupsTest : public kittest::KitTest
{
protected:
    // The scene has to be registered before enter() asks for it by kSceneUnion. The prices are set
    // after SeatPlayer() so that nothing it fills in replaces them; the 10000 comes back as
    // "10,000G" in the join question.
    UnionPopupsTest()
    {
        RegisterSceneTarget(kSceneUnion, [] { return ke::Node::make<UnionLayer>(); });
        herotest::SeatPlayer(user());
        user().guildregistprice = 10000;
        user().guildprice = 100000;
    }

    UserData& user() { return UserData::getInstance(); }

    // The guild index is set before the scene is built, because the scene is entered for it: 0 is
    // a player without a union, who gets the browser. The short run lets the loading scene hand
    // over to the union layer before that is looked up.
    UnionLayer& enter(int guild)
    {
        user().guild = guild;
        stage_->runWithScene(LoadingScene::sceneWithTargetScene(kSceneUnion));
        run(2.0 / 60);
        auto* layer = stage_->runningScene()->childByTag<UnionLayer>(MainLayerTag);
        EXPECT_NE(layer, nullptr);
        return *layer;
    }

    // The bodies of the requests still held for a page, oldest first.
    std::vector<std::string> heldFor(std::string_view page) const
    {
        // Bodies are copied and the requests stay held, so a test can look and still answer
        // afterwards. Answered requests no longer show up here, which is what lets later checks
        // count only new ones.
        std::vector<std::string> bodies;
        for (const auto& held : transport_->held)
            if (held.request.url.ends_with(page))
                bodies.push_back(held.request.body);
        return bodies;
    }

    // Drops what the scene asked for on entering, so that a test sees only what its pop-up sends.
    void forgetHeld() { transport_->held.clear(); }

    // The text "(none)" stands for no dialog, so a test can check with the same call that none is
    // up yet.
    static std::string boxText(const ke::Node& owner)
    {
        auto* box = owner.childByTag<MessageDialog>(MessageDialogTag);
        return box ? box->message() : "(none)";
    }

    // The ASSERT macros need a function that returns nothing, and they leave only this helper:
    // after a failure here the test itself goes on.
    static void tapDialogButton(ke::Node& owner, int button)
    {
        auto* box = owner.childByTag<MessageDialog>(MessageDialogTag);
        ASSERT_NE(box, nullptr);
        auto* item = box->buttons()->childByTag<ke::MenuItem>(button);
        ASSERT_NE(item, nullptr);
        item->activate();
    }

    // Looks through the menus directly under the node and returns the first item with the tag, or
    // null when there is none.
    static ke::MenuItem* item(ke::Node& under, int tag)
    {
        for (ke::Node* child : under.drawOrder())
            if (auto* menu = dynamic_cast<ke::Menu*>(child))
                if (auto* found = menu->childByTag<ke::MenuItem>(tag))
                    return found;
        return nullptr;
    }

    // The panel is recognised by its picture. Without one the failure is recorded and the pop-up
    // itself is returned, so that callers can still measure something.
    static const ke::Node* panelOf(const ke::Node& popup)
    {
        for (const ke::NodePtr& child : popup.children())
            if (child->picture() == kLargePopupPanel)
                return child.get();
        ADD_FAILURE() << "no panel";
        return &popup;
    }
    // Needs a scene that is already running with its main layer, so it can only be called after
    // enter().
    bool overlayOn() const
    {
        return stage_->runningScene()->childByTag(MainLayerTag)->childByTag(LoadingOverlayTag) != nullptr;
    }
};

// ---- The browser ------------------------------------------------------------------------------------------------

TEST_F(UnionPopupsTest, TheBrowserListsUnionsAndOffersSignUpOnlyWhereThereIsRoom)
{
    UnionLayer& scene = enter(0);
    auto* browser = scene.browserLayer()->childByTag<UnionListView>(kUnionBrowserTag);
    ASSERT_NE(browser, nullptr);
    // Without a search the body has no keyword field, and entering sends exactly one list request.
    ASSERT_EQ(heldFor(kListPage), std::vector<std::string>{"useridx=42"});
    EXPECT_TRUE(overlayOn());
    answerPage(kListPage, 200, kBrowserReply);
    EXPECT_FALSE(overlayOn());
    ASSERT_EQ(browser->items().size(), 2u);

    // Cells follow the order of the reply, so row 0 is the full union and row 1 the one with room.
    auto* full = dynamic_cast<UnionListViewCell*>(browser->table()->cellAtIndex(0));
    auto* open = dynamic_cast<UnionListViewCell*>(browser->table()->cellAtIndex(1));
    ASSERT_TRUE(full && open);
    EXPECT_FALSE(full->signupButton()->isVisible());
    EXPECT_TRUE(open->signupButton()->isVisible());
    // Levels count from 0 in the reply and from 1 on screen, so level 0 reads "Lv. 1". The name
    // gets the Korean word for union after it, and the introduction appears with its "%s"
    // untouched.
    const std::vector<std::string> texts = kittest::textsUnder(*open);
    for (const char* shown : {"바람의 언덕 연맹", "Lv. 1", "검은늑대", "3 / 20", "50% \"&\" %s"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;

    // Joining asks first, with the fee, and the scene sends the join for this union.
    open->OnUnionListButton(nullptr);
    EXPECT_EQ(boxText(scene), "Would sign up to Guild?\n \nSign-up Fee 10,000G  will be donate to Guild, and You "
                              "can't get it back.");
    // The target is the union's index from the reply, 5, and not its row number, 1.
    EXPECT_EQ(scene.joinTargetIndex(), 5);
    // While the question is up the scene is busy: another row's button does nothing.
    scene.setJoinTarget(0);
    // The target was put to 0 so that a second press would be noticed: had it been taken, 5 would
    // be back.
    open->OnUnionListButton(nullptr);
    EXPECT_EQ(scene.joinTargetIndex(), 0);

    // The row's own join, which no button reaches, asks for its union.
    forgetHeld();
    open->OnOkButton(nullptr);
    EXPECT_EQ(heldFor("/guild_member.php"), std::vector<std::string>{"useridx=42&type=300&target=5"});
}

TEST_F(UnionPopupsTest, ASearchSendsItsKeywordAsOneFieldAndOnlyAListChangesTheRows)
{
    enter(0);
    // These two rows are the state that the replies below must leave alone until an empty list
    // arrives.
    answerPage(kListPage, 200, kBrowserReply);
    UnionListView* browser = UnionListView::instance();
    ASSERT_NE(browser, nullptr);

    browser->RequestUnionFind("a&b=1 %");
    // Each character that could end or split a field is escaped: "&" as %26, "=" as %3d, the space
    // as %20 and "%" as %25. Without that, "b=1" would arrive as a field of its own.
    ASSERT_EQ(heldFor(kListPage), std::vector<std::string>{"useridx=42&keyword=a%26b%3d1%20%25"});
    answerPage(kListPage, 200, R"({"result":100})");
    EXPECT_EQ(browser->items().size(), 2u) << "a reply without unions leaves the rows";

    browser->RequestUnionFind("");
    // A failed request still has to take the loading overlay down, or the scene would stay
    // covered.
    answerPage(kListPage, 500, "");
    EXPECT_FALSE(overlayOn());
    EXPECT_EQ(browser->items().size(), 2u);

    browser->RequestUnionFind("zzz");
    answerPage(kListPage, 200, R"({"result":100,"Guilds":[]})");
    EXPECT_TRUE(browser->items().empty());
}

// ---- Founding ---------------------------------------------------------------------------------------------------

TEST_F(UnionPopupsTest, FoundingChecksTheNameAndSendsItEncoded)
{
    UnionLayer& scene = enter(0);
    scene.UnionMakeBox();
    auto* make = scene.childByTag<UnionMakeView>(kUnionMakeTag);
    ASSERT_NE(make, nullptr);
    // The scene's own list request is dropped after this frame, so whatever is held later comes
    // from the pop-up.
    run(1.0 / 60);
    forgetHeld();

    // An empty name brings a notice instead of the question, and its OK only closes it: nothing
    // may have been sent by then.
    make->editBox()->setString("");
    make->ConfirmUnionMake();
    EXPECT_EQ(boxText(*make), "Please input the name of Guild.");
    make->onBack();
    EXPECT_NE(scene.childByTag(kUnionMakeTag), nullptr) << "Back waits for the dialog";
    tapDialogButton(*make, MessageDialog::kOkButton);
    EXPECT_TRUE(heldFor(kMakePage).empty());

    // Eleven bytes, so the name passes the length check, with a space, "&" and "%" to show the
    // encoding below.
    make->editBox()->setString("Dawn & 50%");
    make->ConfirmUnionMake();
    EXPECT_EQ(boxText(*make), "Would you found the Guild\nDawn & 50%?");
    tapDialogButton(*make, MessageDialog::kOkButton);
    EXPECT_EQ(heldFor(kMakePage), std::vector<std::string>{"useridx=42&guestidx=guest-0001&name=Dawn%20%26%2050%25"});

    // Not enough gold: the notice comes half a second later, and its OK trades the pop-up for the coin shop.
    answerPage(kMakePage, 200, R"({"result":630})");
    EXPECT_EQ(boxText(*make), "(none)");
    run(0.5);
    EXPECT_EQ(boxText(*make), "Not enough Golds.");
    tapDialogButton(*make, MessageDialog::kOkButton);
    // The pop-up is gone only after a frame has run, so the check for it has to wait.
    run(1.0 / 60);
    EXPECT_EQ(scene.childByTag(kUnionMakeTag), nullptr);
    EXPECT_NE(dynamic_cast<ShopView*>(scene.popupInSlot(kPopupSceneShop)), nullptr);
}

TEST_F(UnionPopupsTest, AFoundedUnionClosesThePopupAndRefreshesOnce)
{
    UnionLayer& scene = enter(0);
    // Answering the list request from entering leaves none held, so the single one counted below
    // is the refresh after founding.
    answerPage(kListPage, 200, kBrowserReply);
    scene.UnionMakeBox();
    auto* make = scene.childByTag<UnionMakeView>(kUnionMakeTag);
    ASSERT_NE(make, nullptr);
    run(1.0 / 60);
    // Calls the request directly, without the name check and the question, because only the
    // handling of the reply matters here.
    make->RequestUnionMake("연맹이다");
    answerPage(kMakePage, 200, R"({"result":100,"UserData":{"coin":2345,"guild":9}})");
    run(1.0 / 60);
    EXPECT_EQ(scene.childByTag(kUnionMakeTag), nullptr);
    // The index comes from the UserData inside the reply, not from a later list.
    EXPECT_EQ(user().guild, 9);
    EXPECT_EQ(heldFor(kListPage).size(), 1u);
    // The scene must count itself free again, since it ignores its buttons while something is
    // open.
    EXPECT_FALSE(scene.isPopupOpen());
}

// ---- Donating ---------------------------------------------------------------------------------------------------

TEST_F(UnionPopupsTest, TheDonationAmountStepsAndGoesAsOneEncodedField)
{
    // The gold has to be set before the pop-up opens, because the first amount is worked out from
    // it: 150000 held gives 100000.
    user().coin = 150000;
    UnionLayer& scene = enter(3);
    scene.UnionGiveBox();
    auto* give = scene.childByTag<UnionGiveView>(kUnionGiveTag);
    ASSERT_NE(give, nullptr);
    run(1.0 / 60);
    forgetHeld();
    EXPECT_EQ(give->editBox()->string(), "100000");

    ke::MenuItem* plus = item(*give, UnionGiveView::kPlusButtonTag);
    ke::MenuItem* minus = item(*give, UnionGiveView::kMinusButtonTag);
    ASSERT_TRUE(plus && minus);
    // The steps are 100000 each: up to 200000 but capped at the 150000 held, down to 50000, then
    // down again to the least amount, 1000.
    plus->activate();
    EXPECT_EQ(give->editBox()->string(), "150000");
    minus->activate();
    EXPECT_EQ(give->editBox()->string(), "50000");
    minus->activate();
    EXPECT_EQ(give->editBox()->string(), "1000");

    // What was typed goes as typed, but cannot add fields of its own.
    give->editBox()->setString("500&type=999");
    // The question shows the raw text, while the request escapes it to 500%26type%3d999, so the
    // real type=200 stays the only type field.
    item(*give, UnionGiveView::kDonateButtonTag)->activate();
    EXPECT_EQ(boxText(*give), "Would you like to donate\n500&type=999 G?");
    tapDialogButton(*give, MessageDialog::kOkButton);
    EXPECT_EQ(heldFor(kManagePage), std::vector<std::string>{"useridx=42&guestidx=guest-0001&type=200&gcoin=500%"
                                                             "26type%3d999&gabp=0&gpup=0"});
    // Any refusal must leave the gold as it was; the notice appears only after the half second run
    // below.
    answerPage(kManagePage, 200, R"({"result":400})");
    run(0.5);
    EXPECT_EQ(boxText(*give), "An error occured\nPlease try again a few minutes");
    EXPECT_EQ(user().coin, 150000);
    EXPECT_TRUE(heldFor(kListPage).empty()) << "a refusal refreshes nothing";
}

TEST_F(UnionPopupsTest, ADonationReadsTheGoldRefreshesOnceAndStaysOpen)
{
    // 5000 is small enough to be offered whole, which the edit box shows below.
    user().coin = 5000;
    UnionLayer& scene = enter(3);
    // Clears the list request from entering, so that exactly one refresh can be counted after the
    // donation.
    answerPage(kListPage, 200, R"({"result":100})");
    scene.UnionGiveBox();
    auto* give = scene.childByTag<UnionGiveView>(kUnionGiveTag);
    ASSERT_NE(give, nullptr);
    run(1.0 / 60);
    EXPECT_EQ(give->editBox()->string(), "5000");

    give->RequestUnionGive("5000", "0", "0");
    // The new amount of gold is taken from the reply and not worked out here, so the stored 5000
    // becomes the 0 that the server sent.
    answerPage(kManagePage, 200, R"({"result":100,"UserData":{"coin":0}})");
    EXPECT_EQ(user().coin, 0);
    // The refresh goes out with the reply itself and does not wait for the notice, which comes
    // half a second later.
    EXPECT_EQ(heldFor(kListPage).size(), 1u);
    run(0.5);
    EXPECT_EQ(boxText(*give), "Gold donated.");
    // The amount box keeps its text even though the gold is now 0: the pop-up does not work out a
    // new default after a donation.
    EXPECT_EQ(give->editBox()->string(), "5000");

    // Back closes the pop-up even with its dialog open.
    give->onBack();
    // This differs from the founding pop-up, where Back does nothing until the dialog is closed.
    run(1.0 / 60);
    EXPECT_EQ(scene.childByTag(kUnionGiveTag), nullptr);
}

// ---- The level-up -----------------------------------------------------------------------------------------------

TEST_F(UnionPopupsTest, TheLevelPopupShowsThePriceAndHandsTheLevelUpToTheScene)
{
    // The language is set before the pop-up opens because it goes out in the request as
    // language=kr and also picks messagekr over message in the reply.
    setKorean(true);
    UnionLayer& scene = enter(3);
    answerPage(kListPage, 200, R"({"result":100})");
    scene.UnionLevelBox();
    auto* level = scene.childByTag<UnionLevelView>(kUnionLevelTag);
    ASSERT_NE(level, nullptr);
    run(1.0 / 60);
    // The meaning of type depends on the page: 300 asks this page for the level-up price, but on
    // /guild_member.php it joins a union. The level-up itself is 301.
    ASSERT_EQ(heldFor(kManagePage),
              std::vector<std::string>{"useridx=42&language=kr&usertype=1&verm=3&vern=0&verb=1&type=300"});
    EXPECT_EQ(level->status()->string(), "레벨 정보를 불러오는 중입니다.");

    answerPage(kManagePage, 200,
               R"({"result":110,"level":3,"coin":250000,"messagekr":"최대 인원 30명","message":"x"})");
    EXPECT_EQ(level->levelFrom()->string(), "연맹 레벨 2 --->");
    EXPECT_EQ(level->levelTo()->string(), "연맹 레벨 3");
    EXPECT_EQ(level->price()->string(), "레벨UP 비용 250,000G ");
    EXPECT_EQ(level->message()->string(), "최대 인원 30명");
    EXPECT_FALSE(level->status()->isVisible());
    // The pair is centred on the pop-up with a gap between.
    const float left = level->levelFrom()->worldBox().minX();
    // The two labels are measured together in world coordinates, because their widths change with
    // the language and the numbers.
    const float right = level->levelTo()->worldBox().maxX();
    const float gap = level->levelTo()->worldBox().minX() - level->levelFrom()->worldBox().maxX();
    // The gap is 20 in the pop-up's own units, so it is multiplied by the scale before it is
    // compared with world distances.
    EXPECT_NEAR(gap, 20 * level->scaleX(), 1);
    // 640 is the middle in the pop-up's own coordinates and has to be converted to world space
    // like the label edges.
    EXPECT_NEAR((left + right) / 2, level->toWorldSpace({640, 0}).x, 1);

    ASSERT_TRUE(level->levelUpButton()->isVisible());
    // The button closes the pop-up and the scene sends the request, so its answer does not depend
    // on a node that is gone.
    level->levelUpButton()->activate();
    run(1.0 / 60);
    EXPECT_EQ(scene.childByTag(kUnionLevelTag), nullptr);
    EXPECT_EQ(heldFor(kManagePage), std::vector<std::string>{"useridx=42&type=301"});
}

TEST_F(UnionPopupsTest, ALevelFailureShowsItsTextAndNoButton)
{
    UnionLayer& scene = enter(3);
    scene.UnionLevelBox();
    auto* level = scene.childByTag<UnionLevelView>(kUnionLevelTag);
    ASSERT_NE(level, nullptr);
    run(1.0 / 60);
    answerPage(kManagePage, 200, R"({"result":601})");
    EXPECT_EQ(level->levelFrom()->string(), "An Error occured.\nPlease try again\nin a few minutes.");
    EXPECT_FALSE(level->levelUpButton()->isVisible());
    // On failure the status label stays visible next to the error text, whereas a successful reply
    // hides it.
    EXPECT_TRUE(level->status()->isVisible());
}

TEST_F(UnionPopupsTest, AMessageAloneStaysWithinTheLevelPanel)
{
    // Level -1 means there is no next level, so the reply's message stands alone in the first
    // label with no second one beside it.
    constexpr const char* kTopLevel = R"({"result":110,"level":-1,"coin":0,"abp":0,"pup":0,
        "message":"The guild is at its highest level.","messagekr":"연맹이 최고 레벨입니다."})";
    const struct
    {
        bool korean;
        const char* reply;
    } cases[] = {{false, kTopLevel}, {true, kTopLevel}, {false, R"({"result":601})"}, {true, R"({"result":601})"}};
    // Both replies run in both languages, since each combination gives a text of another width
    // that has to fit.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.korean ? "Korean " : "English ") + c.reply);
        setKorean(c.korean);
        UnionLayer& scene = enter(3);
        // Drops the requests left from entering and from the pass before, so that the answer below
        // goes to this pass's pop-up.
        forgetHeld();
        scene.UnionLevelBox();
        auto* level = scene.childByTag<UnionLevelView>(kUnionLevelTag);
        ASSERT_NE(level, nullptr);
        run(1.0 / 60);
        answerPage(kManagePage, 200, c.reply);
        const ke::Rect panel = panelOf(*level)->worldBox();
        const ke::Rect text = level->levelFrom()->worldBox();
        // An empty label would pass the edge checks below without showing anything, so a real
        // width is required first.
        EXPECT_GT(text.size.width, 0);
        EXPECT_GE(text.minX(), panel.minX());
        EXPECT_LE(text.maxX(), panel.maxX());
        // With no second label the text must be centred on the panel itself; the pair's placement
        // would leave it off to one side.
        EXPECT_NEAR(text.minX() + text.size.width / 2, panel.minX() + panel.size.width / 2, 1);
        EXPECT_FALSE(level->levelUpButton()->isVisible());
    }
}

// ---- The buff shop ----------------------------------------------------------------------------------------------

TEST_F(UnionPopupsTest, TheLongestCountdownStaysClearOfThePriceAndWithinThePanel)
{
    // Both languages are tried because the labels around the countdown change with them, and each
    // pass builds a new scene and pop-up.
    for (const bool korean : {false, true})
    {
        SCOPED_TRACE(korean ? "Korean" : "English");
        setKorean(korean);
        UnionLayer& scene = enter(3);
        forgetHeld();
        scene.UnionBuffBox();
        auto* buffs = scene.childByTag<UnionBuffView>(kUnionBuffTag);
        ASSERT_NE(buffs, nullptr);
        run(1.0 / 60);
        // A week-long buff just bought.
        answerPage(kManagePage, 200,
                   fmt::format(R"({{"result":120,"buff":[{{"idx":6,"type":7,"value":10,"message":"Critical +10",
                   "messagekr":"크리티컬 +10","enable":0,"endtime":{},"coin":100000,"length":168}}]}})",
                               user().getTime() + 168 * 3600 - 1));
        // The end time is 168 * 3600 - 1 = 604799 seconds ahead, which is 167 hours, 59 minutes
        // and 59 seconds. One second more would be a bare 168 hours and a shorter text, so this is
        // the widest countdown for a week. The frame lets the label fill in before it is measured.
        run(1.0 / 60);
        auto* countdown = buffs->childByTag<ke::Label>(UnionBuffView::kInUseTag);
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->string(), "167시간 59분 ");
        const ke::Label* price = nullptr;
        // The price is found by its text, whose two trailing spaces are part of it and have to
        // match.
        for (const ke::NodePtr& child : buffs->children())
            if (auto* label = dynamic_cast<const ke::Label*>(child.get()); label && label->string() == "100,000G  ")
                price = label;
        ASSERT_NE(price, nullptr);
        const ke::Rect clock = countdown->worldBox();
        // The clock must start beyond the price's right edge, so even touching counts as a
        // failure.
        EXPECT_GT(clock.minX(), price->worldBox().maxX());
        EXPECT_LE(clock.maxX(), panelOf(*buffs)->worldBox().maxX());
    }
}

TEST_F(UnionPopupsTest, TheBuffShopListsOffersCountsDownAndBuysThroughTheScene)
{
    UnionLayer& scene = enter(3);
    answerPage(kListPage, 200, R"({"result":100})");
    scene.UnionBuffBox();
    auto* buffs = scene.childByTag<UnionBuffView>(kUnionBuffTag);
    ASSERT_NE(buffs, nullptr);
    run(1.0 / 60);
    // Type 310 asks for the offers and type 311 further down buys one; the language decides
    // nothing but the language field here.
    ASSERT_EQ(heldFor(kManagePage),
              std::vector<std::string>{"useridx=42&language=en&usertype=31&verm=3&vern=0&verb=1&type=310"});

    // The time is read once, so the end time is counted from a fixed moment. At 3661 seconds one
    // second can pass without changing the text, because 3660 is still 1 hour 1 minute. In the
    // format string a doubled brace gives one JSON brace, and the single pair takes the end time.
    const int now = user().getTime();
    answerPage(kManagePage, 200,
               fmt::format(R"({{"result":120,"buff":[
        {{"idx":1,"type":1,"value":5,"message":"Attack +5%","messagekr":"공격","enable":0,"endtime":{},"coin":50000,"length":24}},
        {{"idx":2,"type":0}},
        {{"idx":4,"type":6,"value":10,"message":"Gold +10%","messagekr":"골드","enable":1,"endtime":0,"coin":1500000,"length":193}}]}})",
                           now + 3661));
    // Three entries were sent, but the one of type 0 is not an offer, so two remain.
    ASSERT_EQ(buffs->offers().count, 2);
    EXPECT_FALSE(buffs->status()->isVisible());
    // Length 24 is shown as one day, and 193 = 168 + 24 + 1 as a week, a day and an hour.
    const std::vector<std::string> texts = kittest::textsUnder(*buffs);
    for (const char* shown :
         {"Attack +5%", "(1Days)", "50,000G  ", "in Use", "Gold +10%", "(1W 1D 1Hours)", "1,500,000G  "})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;

    run(1.0 / 60);
    auto* inUse = buffs->childByTag<ke::Label>(UnionBuffView::kInUseTag);
    ASSERT_NE(inUse, nullptr);
    EXPECT_EQ(inUse->string(), "1시간 1분 ");
    // A buy button's tag is 300 plus the offer's idx: the running buff, idx 1, has no 301, while
    // idx 4 has 304.
    EXPECT_EQ(buffs->menu()->childByTag(300 + 1), nullptr) << "a running buff cannot be bought";

    auto* buy = buffs->menu()->childByTag<ke::MenuItem>(304);
    ASSERT_NE(buy, nullptr);
    buy->activate();
    // The pop-up leaves within this frame, and the request carries the offer's idx, 4, and not its
    // place in the list.
    run(1.0 / 60);
    EXPECT_EQ(scene.childByTag(kUnionBuffTag), nullptr);
    EXPECT_EQ(heldFor(kManagePage), std::vector<std::string>{"useridx=42&type=311&bidx=4"});
    // The answer is the scene's, after the pop-up has gone.
    answerPage(kManagePage, 200, R"({"result":640})");
    // The dialog hangs on the scene, because the pop-up that started the purchase no longer exists
    // when the reply comes.
    EXPECT_NE(scene.childByTag(QuestDialogTag), nullptr);
}

TEST_F(UnionPopupsTest, ABuffFailureSaysSoAndListsNothing)
{
    UnionLayer& scene = enter(3);
    scene.UnionBuffBox();
    auto* buffs = scene.childByTag<UnionBuffView>(kUnionBuffTag);
    ASSERT_NE(buffs, nullptr);
    run(1.0 / 60);
    // The reply carries an offer that would be listed under result 120, so an empty list shows
    // that the result is looked at before the offers.
    answerPage(kManagePage, 200, R"({"result":601,"buff":[{"idx":1,"type":1,"enable":1}]})");
    EXPECT_EQ(buffs->offers().count, 0);
    EXPECT_EQ(buffs->status()->string(), "Loading failed.");
    EXPECT_TRUE(buffs->status()->isVisible());
}
