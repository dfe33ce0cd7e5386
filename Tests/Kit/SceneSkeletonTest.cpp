/*
 * Checks the rolling gold counter, then what a scene gets from SceneSkeleton: dialogs, the pop-up
 * slot, Back, error messages, the advert after a close and the chain of rank requests. The counter
 * tests call RollGold directly with chosen or seeded draws and need no stage. The others put a
 * TestScene on the stage, call its openers and read its counters, its lock and the recorded host
 * calls. Opening a dialog or pop-up sets the scene busy, and the close has to undo that.
 */
#include "Classes/Kit/SceneSkeleton.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Kit/PopupView.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Support/Random.h"
#include "Tests/Kit/KitFixture.h"

using namespace kittest;

// ---- Rolling gold counter -----------------------------------------------------------------------------------------

TEST(GoldCounter, StepsComeFromTheBandOfTheGapAndNeverPassTheTarget)
{
    // Several gaps sit next to a band limit: a gap of 100 moves 5 to 9, a gap of 101 moves 30 to
    // 49, and above 1,000,000 the step stays at 300,005 to 499,999. A step that would pass the
    // target stops on it: from 7 to 0 the steps 5 and 9 give 2 and 0. The last row has a gap of
    // 4,000,000,000, more than a 32-bit int holds, so the gap needs a wider type.
    const struct
    {
        int shown, target;
        // For a falling counter lowest is the larger number, since the smallest draw moves least:
        // 5,000,000 ends at 4,699,995 or 4,500,001.
        int lowest, highest; // the result with the smallest and the largest draw
    } cases[] = {
        {1000, 1003, 1003, 1003},
        {1000, 1000, 1000, 1000},
        {0, 100, 5, 9},
        {0, 101, 30, 49},
        {0, 1000, 30, 49},
        {0, 1001, 305, 499},
        {0, 10'001, 3005, 4999},
        {0, 100'001, 30'005, 49'999},
        {0, 1'000'000, 30'005, 49'999},
        {0, 1'000'001, 300'005, 499'999},
        {5'000'000, 0, 5'000'000 - 300'005, 5'000'000 - 499'999},
        {7, 0, 2, 0},
        {0, 2'000'000'000, 300'005, 499'999},
        {-2'000'000'000, 2'000'000'000, -2'000'000'000 + 300'005, -2'000'000'000 + 499'999},
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<int, int>> asked;
        const auto lowest = [&](int lo, int hi)
        {
            asked.emplace_back(lo, hi);
            return lo;
        };
        EXPECT_EQ(RollGold(c.shown, c.target, lowest), c.lowest) << c.shown << " to " << c.target;
        EXPECT_EQ(RollGold(c.shown, c.target, [](int, int hi) { return hi; }), c.highest)
            << c.shown << " to " << c.target;
        EXPECT_EQ(asked.empty(), c.shown == c.target) << "no draw when there is nothing to move";
    }
}

TEST(GoldCounter, ABigDropRollsDownThroughTheBandsToExactlyTheTarget)
{
    RandomSeed(7);
    int shown = 5'000'000;
    int frames = 0;
    // The target is 0, so the shown amount is itself the gap, and it has to get strictly smaller
    // on each frame.
    int64_t lastGap = shown;
    while (shown != 0 && frames < 1000)
    {
        shown = RollGold(shown, 0, RandomInt);
        ASSERT_GE(shown, 0);
        ASSERT_LT(shown, lastGap);
        lastGap = shown;
        ++frames;
    }
    EXPECT_EQ(shown, 0);
    // 120 frames are two seconds at 60 a second. The fixed seed matters here: with the smallest
    // step each time the fall would take about 130 frames.
    EXPECT_LT(frames, 120) << "under two seconds";
}

// ---- The skeleton in a scene --------------------------------------------------------------------------------------

namespace
{
// Error codes index this table, so 0 is the one code with a text; the tests run as an English
// build and get the second string.
constexpr Text kTestErrors[] = {{"실패", "It failed."}};

struct Popup : BaseLayer
{
};

struct SharedPopupStandIn : PopupView
{
    SharedPopupStandIn() : PopupView(1.0f) {}
};

// The places differ from one another, so a test can tell which entry was used; the table in the
// last test repeats these numbers and has to change with them. Shop and roulette leave out the
// scale and open at 1.
constexpr SceneDescription kTestScene{
    .popupSlotTag = kScenePopupSlotTag,
    .swallowsTouches = false,
    .stageServices = false,
    .shop = {kPopupSceneShop, 15},
    .ranking = {kPopupSceneRanking, 26, 1.1f},
    .rankingStartTab = 2,
    .roulette = {1011, 24},
};

class TestScene : public SceneSkeleton
{
public:
    TestScene() : SceneSkeleton(kTestScene) { setErrorDialogTexts(kTestErrors); }

    void buildScene() override
    {
        setBackEnabled(true);
        auto* buttons = CreateMenu(2, 100);
        auto button = ke::Node::make<ke::MenuItem>();
        button->setContentSize({100, 100});
        button->setPosition(50, 50);
        button->setCallback([this](ke::Node*) { ++taps; });
        buttons->addItem(button);
    }

    void refreshFromState() override { ++refreshes; }
    void BackAction() override { ++backs; }
    void OnCustomOk(ke::Node* dialog)
    {
        ++customOks;
        RemovePopup(dialog);
        SetBusy(false);
    }

    // made counts runs of the maker, not calls of open, so a test can see that a refused pop-up
    // was never built.
    BaseLayer* open(int kind)
    {
        return OpenInPopupSlot(kind, 8, 1.1f,
                               [this]
                               {
                                   auto popup = make<Popup>();
                                   ++made;
                                   return popup;
                               });
    }

    using SceneSkeleton::closesWebviewFirst;
    using SceneSkeleton::MessageDialogBox;
    using SceneSkeleton::MessageDialogBoxWithCallback;
    using SceneSkeleton::MessageDialogBoxWithCallbackNone;
    using SceneSkeleton::OpenInPopupSlot;
    using SceneSkeleton::PrepareToLeave;
    using SceneSkeleton::QuestDialogBox;
    using SceneSkeleton::setClosesWebviewFirst;
    using SceneSkeleton::showErrorDialog;
    using SceneSkeleton::StartRankChain;

    int taps = 0;
    int refreshes = 0;
    int backs = 0;
    int customOks = 0;
    int made = 0;
};
} // namespace

class SceneSkeletonTest : public KitTest
{
protected:
    SceneSkeletonTest()
    {
        layer = ke::Node::make<TestScene>();
        scene().addChild(layer, 0, MainLayerTag);
        run(1.0 / 60);
    }

    ke::Node* dialog(int tag) const { return layer->childByTag(tag); }

    std::shared_ptr<TestScene> layer;
};

TEST_F(SceneSkeletonTest, EveryDialogLocksTheMenuUntilItsCloseUnlocksIt)
{
    struct Case
    {
        const char* name;
        std::function<void()> open;
        int tag;
        int z;
    };
    const Case cases[] = {
        {"message", [this] { layer->MessageDialogBox("Hello"); }, MessageDialogTag, 20},
        {"question",
         [this] {
             layer->MessageDialogBoxWithCallback("Sure?", {layer.get(), &TestScene::OnCustomOk});
         },
         MessageDialogTag, 20},
        {"one button",
         [this] {
             layer->MessageDialogBoxWithCallbackNone("Go", {layer.get(), &TestScene::OnCustomOk});
         },
         MessageDialogTag, 20},
        {"speech", [this] { layer->QuestDialogBox("Speak", 91); }, QuestDialogTag, 19},
    };
    for (const Case& c : cases)
    {
        c.open();
        run(1.0 / 60);
        ke::Node* box = dialog(c.tag);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->z(), c.z) << c.name;
        EXPECT_EQ(box->position(), (ke::Vec2{640, 360})) << c.name;
        EXPECT_TRUE(layer->isBusy()) << c.name;
        EXPECT_FALSE(layer->menu()->isEnabled()) << c.name;

        stage_->backPressed();
        EXPECT_EQ(layer->backs, 0) << c.name << ": only the dialog answers Back";
        run(1.0 / 60);
        EXPECT_EQ(dialog(c.tag), nullptr) << c.name << ": Back closed it";
        EXPECT_FALSE(layer->isBusy()) << c.name;
        EXPECT_TRUE(layer->menu()->isEnabled()) << c.name;
    }
    // Two rows carry OnCustomOk, the question and the one-button box. A total of 1 means that Back
    // on the question cancels without running it.
    EXPECT_EQ(layer->customOks, 1) << "the one-button box runs its callback on Back";

    stage_->backPressed();
    EXPECT_EQ(layer->backs, 1);
}

TEST_F(SceneSkeletonTest, TheQuestionsCancelOnlyClosesAndTheSpeechBoxHidesTheBanner)
{
    layer->MessageDialogBoxWithCallback("Sure?", {layer.get(), &TestScene::OnCustomOk});
    run(1.0 / 60);
    auto* box = layer->childByTag<MessageDialog>(MessageDialogTag);
    tapNode(*box->buttons()->childByTag(MessageDialog::kCancelButton));
    run(1.0 / 60);
    EXPECT_EQ(layer->customOks, 0);
    EXPECT_FALSE(layer->isBusy());
    EXPECT_EQ(dialog(MessageDialogTag), nullptr);

    host.takeCalls();
    layer->QuestDialogBox("Speak", 94);
    run(1.0 / 60);
    tap({640, 600});
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"HideAds"});
}

TEST_F(SceneSkeletonTest, BackClosesTheWebViewFirstWhereTheSceneSaysSo)
{
    kelvadore::Native::m_bIsOpenedWebview = true;
    host.takeCalls();
    stage_->backPressed();
    EXPECT_EQ(layer->backs, 1) << "this scene leaves the web view alone";

    layer->setClosesWebviewFirst(true);
    stage_->backPressed();
    // Still 1 from the press before, so this press was used up by the web view and never reached
    // BackAction.
    EXPECT_EQ(layer->backs, 1);
    const auto methods = hostMethods();
    EXPECT_NE(std::find(methods.begin(), methods.end(), "CloseWebView"), methods.end());
}

TEST_F(SceneSkeletonTest, TheSlotHoldsOnePopupAndOpensNothingTwice)
{
    BaseLayer* shop = layer->open(kPopupSceneShop);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(layer->popupInSlot(), shop);
    EXPECT_EQ(shop->popupKind(), kPopupSceneShop);
    EXPECT_EQ(shop->tag(), kScenePopupSlotTag);
    EXPECT_EQ(shop->z(), 8);
    EXPECT_FLOAT_EQ(shop->scale(), 1.1f);
    EXPECT_TRUE(layer->isBusy());

    EXPECT_EQ(layer->open(kPopupSceneShop), nullptr);
    EXPECT_EQ(layer->made, 1) << "the same kind again makes nothing";
    EXPECT_EQ(layer->popupInSlot(kPopupSceneShop), shop);

    // The raw pointer cannot tell whether the pop-up is gone, and a shared one would keep it
    // alive, so a weak pointer watches it.
    std::weak_ptr<ke::Node> first = shop->weak_from_this();
    BaseLayer* ranking = layer->open(kPopupSceneRanking);
    run(1.0 / 60);
    EXPECT_TRUE(first.expired()) << "another kind replaces it";
    EXPECT_EQ(layer->popupInSlot(), ranking);

    layer->CloseCallback(ranking);
    EXPECT_EQ(layer->popupInSlot(), nullptr);
    EXPECT_FALSE(layer->isBusy());
    EXPECT_TRUE(layer->menu()->isEnabled());

    // A pop-up that cannot be made leaves the scene unlocked.
    layer->open(kPopupSceneShop);
    // The shop is open at this point. The old pop-up has to go and the lock with it, even though
    // the failed maker puts nothing in its place.
    EXPECT_EQ(layer->OpenInPopupSlot(kPopupNotice, 16, 1.1f, [] { return nullptr; }), nullptr);
    EXPECT_EQ(layer->popupInSlot(), nullptr);
    EXPECT_FALSE(layer->isBusy());
}

TEST_F(SceneSkeletonTest, TheMailBoxCloseShowsAnAdvertAFifthOfASecondLater)
{
    kelvadore::Native::m_bIsLoadedAds = true;
    BaseLayer* popup = layer->open(kPopupSceneShop);
    host.takeCalls();
    layer->CloseCallbackWithAds(popup);
    run(0.1);
    EXPECT_TRUE(hostMethods().empty());
    // 0.1 s is 6 frames and this adds 9, so the checks fall at 0.1 s and 0.25 s, on either side of
    // the delay of 0.2 s.
    run(0.15);
    const auto calls = host.takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "ShowAdsFullWithId");
    EXPECT_EQ(calls[0].arguments.at(0), kelvadore::HostValue{2});
    // The fixture's constructor resets two other Native flags but not this one, so it is put back
    // here for the tests that follow.
    kelvadore::Native::m_bIsLoadedAds = false;
}

TEST_F(SceneSkeletonTest, ErrorDialogClicksRefreshesUnlocksAndSpeaksOnlyForKnownCodes)
{
    layer->open(kPopupSceneShop);
    // Code 4 lies outside the one-entry table, so no box opens, yet the click, the refresh and the
    // unlocking still happen, even with a pop-up in the slot.
    layer->showErrorDialog(4);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(layer->refreshes, 1);
    EXPECT_FALSE(layer->isBusy());
    EXPECT_EQ(dialog(QuestDialogTag), nullptr);

    layer->showErrorDialog(0);
    run(1.0 / 60);
    auto* box = layer->childByTag<QuestDialog>(QuestDialogTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), "It failed.");
    EXPECT_EQ(box->face(), 91);
    EXPECT_TRUE(layer->isBusy());
}

TEST_F(SceneSkeletonTest, GamesServiceRankChainAsksTheThreeBoardsHalfASecondApart)
{
    host.takeCalls();
    layer->StartRankChain();
    std::vector<int> boards;
    // 150 frames are 2.5 s, enough for three requests half a second apart and for a fourth to show
    // if the chain went on.
    for (int frame = 0; frame < 150; ++frame)
    {
        run(1.0 / 60);
        for (const auto& call : host.takeCalls())
            if (call.method == "GooglePlay_requestMyRank")
                boards.push_back(std::get<int32_t>(call.arguments.at(0)));
    }
    EXPECT_EQ(boards, (std::vector<int>{0, 1, 2}));

    layer->StartRankChain();
    // Nothing may have been sent even by StartRankChain itself, so the first request has to wait
    // for a later frame too.
    layer->PrepareToLeave();
    run(1.0);
    EXPECT_TRUE(hostMethods().empty()) << "leaving ends the chain";
}

// The shared pop-ups open where the scene's description puts them, with the owner's handlers; one that cannot be
// made opens nothing and leaves the scene unlocked.
TEST_F(SceneSkeletonTest, SharedPopupsOpenWhereTheDescriptionSaysOrNotAtAll)
{
    int startTab = -1;
    bool canMake = true;
    // Passes on the owner's close handler and notes the start tab. It captures the locals of this
    // test by reference, so it must not be called after the test ends.
    auto maker = [&](const SharedPopupOwner& owner) -> std::shared_ptr<BaseLayer>
    {
        if (!canMake)
            return nullptr;
        startTab = owner.startTab;
        auto popup = ke::Node::make<SharedPopupStandIn>();
        popup->SetCloseCallback(owner.close);
        return popup;
    };
    for (SharedPopup kind : {SharedPopup::Shop, SharedPopup::Ranking, SharedPopup::Roulette})
        RegisterSharedPopup(kind, maker);

    struct Case
    {
        const char* name;
        std::function<void()> open;
        int tag;
        int z;
        float scale;
        int startTab;
    };
    const Case cases[] = {
        {"shop", [this] { layer->CoinShopCallback(); }, kScenePopupSlotTag, 15, 1.0f, -1},
        {"boards", [this] { layer->RankingCallback(); }, kScenePopupSlotTag, 26, 1.1f, 2},
        {"boards at a tab", [this] { layer->RankingCallback(4); }, kScenePopupSlotTag, 26, 1.1f, 4},
        {"roulette", [this] { layer->RouletteBox(); }, 1011, 24, 1.0f, -1},
    };
    for (const Case& c : cases)
    {
        startTab = -1;
        canMake = false;
        c.open();
        EXPECT_EQ(layer->childByTag(c.tag), nullptr) << c.name;
        EXPECT_FALSE(layer->isBusy()) << c.name;

        canMake = true;
        c.open();
        auto* popup = layer->childByTag<PopupView>(c.tag);
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_EQ(popup->z(), c.z) << c.name;
        EXPECT_FLOAT_EQ(popup->scale(), c.scale) << c.name;
        // -1 in the table stands for a kind without a tab, where the maker gets 0. The boards get
        // 2 from rankingStartTab when called without an argument and 4 when called with 4.
        EXPECT_EQ(startTab, c.startTab < 0 ? 0 : c.startTab) << c.name;
        EXPECT_TRUE(layer->isBusy()) << c.name;

        popup->onBack();
        run(1.0 / 60);
        EXPECT_EQ(layer->childByTag(c.tag), nullptr) << c.name << ": its close reached the scene";
        EXPECT_FALSE(layer->isBusy()) << c.name;
    }
    // Replaces the makers registered above, whose references end with this test.
    RegisterSharedPopups();
}
