/*
 * Opens the main menu's pop-ups for skills, gate pieces, the mission, the starter kit and the
 * reserve page, and checks what they show, send and play. A test sets up the player's data, builds
 * the menu, presses an entry and, for skills, feeds a hand-written reply to the waiting request.
 * Time moves on by explicit run calls, so delayed sounds, boxes and rebuilds can be checked both
 * before and after they are due. The pop-ups all hang on the menu under tag 1014, so a null lookup
 * is also the proof that one has closed.
 */
#include "ReinforceFixture.h"

#include "Classes/HeroManage/GatePieceView.h"
#include "Classes/HeroManage/HeroSkillView.h"
#include "Classes/HeroManage/MissionView.h"
#include "Classes/HeroManage/ReserveView.h"
#include "Classes/HeroManage/StarterkitView.h"
#include "Engine/DigitLabel.h"
#include "Engine/Label.h"

using namespace reinforcetest;
using Strings = std::vector<std::string>;

namespace
{
constexpr const char* kSkillList = "/skill_list_v2.php";
constexpr const char* kSkillUp = "/skill_lvup_v2.php";

// The first menu item with the tag anywhere under a node.
ke::MenuItem* itemOf(const ke::Node& node, int tag)
{
    // Depth first: a child is tested before its own children, and its whole subtree before the
    // next sibling.
    for (const auto& child : node.children())
    {
        // The cast matters because tags are not unique across node kinds. A sprite or label with
        // the same number is passed over, but its children are still searched.
        if (auto* item = dynamic_cast<ke::MenuItem*>(child.get()); item && item->tag() == tag)
            return item;
        if (ke::MenuItem* found = itemOf(*child, tag))
            return found;
    }
    // Null also tells the recursive caller to go on with the next sibling.
    return nullptr;
}

// Matches whole strings, so a trailing blank counts: "Price : 5,000G " is found only with its last
// space.
bool contains(const Strings& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
} // namespace

class MenuPopupsTest : public MenuTest
{
protected:
    // The view type has to be named by the caller, because every pop-up looked up this way uses
    // the same tag.
    template <typename View> View* popup() const { return menu_->childByTag<View>(kHeroMenuPopupTag); }
    static constexpr int kHeroMenuPopupTag = 1014;

    // Starts from a newly opened menu. An empty list leaves the request unanswered, so that the
    // test can reply itself, for example with a 500.
    HeroSkillView* openSkills(const std::string& list)
    {
        openMenu();
        press(MenuTag::Skill);
        HeroSkillView* view = popup<HeroSkillView>();
        // An ASSERT would return without a value, which a function that returns a pointer cannot
        // do; hence EXPECT here and the null check after it.
        EXPECT_NE(view, nullptr);
        if (view && !list.empty())
            answerPage(kSkillList, 200, list);
        return view;
    }

    // The overlay is looked up on the main layer, not on the pop-up, and needs a running scene
    // that holds that layer.
    bool overlayOn() const
    {
        return stage_->runningScene()->childByTag(MainLayerTag)->childByTag(LoadingOverlayTag) != nullptr;
    }
};

// ---- Skills -----------------------------------------------------------------------------------------------------

constexpr const char* kList = R"({"result":100,"icon":3,"name":"Blade Storm","namekr":"칼날 폭풍",
    "message":"Strikes twice.","messagekr":"두 번 벤다.",
    "now":[{"level":1,"text":"Lv.1"},{"level":2,"text":"Lv.2 ATK +10"}],
    "next":[{"level":3,"coin":5000,"upprob":550,"text":"Lv.3 ATK +20"}]})";

TEST_F(MenuPopupsTest, TheSkillPopupShowsTheSteps)
{
    openMenu();
    press(MenuTag::Skill);
    HeroSkillView* view = popup<HeroSkillView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->z(), 10);
    EXPECT_TRUE(menuLocked());
    EXPECT_TRUE(overlayOn());
    const ke::HttpRequest* request = requestFor(kSkillList);
    ASSERT_NE(request, nullptr);
    // The body is compared as a whole, so the order of the fields is fixed along with their
    // values.
    EXPECT_EQ(request->body, "useridx=7&language=en&usertype=31&verm=3&vern=0&verb=1&heroidx=0&slotidx=0");
    EXPECT_EQ(request->tag, "notice");
    EXPECT_EQ(view->infoLabel()->string(), "Loading now.\nPlease wait a minute.");

    answerPage(kSkillList, 200, kList);
    EXPECT_FALSE(overlayOn());
    EXPECT_FALSE(view->infoLabel()->isVisible());
    // The "now" list holds levels 1 and 2; the last entry is the current step.
    EXPECT_EQ(view->currentStep().level, 2);
    const Strings texts = kittest::textsUnder(*view);
    // Numbers from kList appear formatted: coin 5000 becomes 5,000G, and upprob 550 becomes 5.5%,
    // as 100 units make one percent.
    for (const char* shown : {"Blade Storm", "Strikes twice.", "Lv.2 ATK +10", "Lv.3 ATK +20", "Price : 5,000G ",
                              "Success Rate : 5.5%", "Prob-Up 10% Potion", "2 ea"})
        EXPECT_TRUE(contains(texts, shown)) << shown;
    EXPECT_TRUE(view->trainButton()->isVisible());

    // The switch adds ten points and is the game's own switch.
    view->probUpToggle()->activate();
    // 550 + 1000 = 1550 units, shown as 15.5%.
    EXPECT_EQ(view->rateLabel()->string(), "Success Rate : 15.5%");
    EXPECT_TRUE(UserData::getInstance().pupOn);

    // Back closes it, and the main menu goes on with its entry notices.
    stage_->backPressed();
    EXPECT_EQ(popup<HeroSkillView>(), nullptr);
    EXPECT_FALSE(menuLocked());
}

TEST_F(MenuPopupsTest, TheSkillListCanFail)
{
    HeroSkillView* view = openSkills("");
    answerPage(kSkillList, 500, "");
    // An HTTP error leaves the waiting text in place; the failure text below needs a reply that
    // arrives with a result other than 100.
    EXPECT_EQ(view->infoLabel()->string(), "Loading now.\nPlease wait a minute.");
    EXPECT_TRUE(view->infoLabel()->isVisible());
    EXPECT_FALSE(view->trainButton()->isVisible());

    view = openSkills(R"({"result":300})");
    EXPECT_EQ(view->infoLabel()->string(), "Loading failed.");
    EXPECT_TRUE(view->infoLabel()->isVisible());

    // No next step, no training.
    view = openSkills(R"({"result":100,"next":[{"coin":10}]})");
    // An entry in "next" is not enough: this one has neither level nor upprob, and the button
    // stays hidden.
    EXPECT_FALSE(view->trainButton()->isVisible());
    view = openSkills(R"({"result":100,"next":[{"level":4,"upprob":10000}]})");
    EXPECT_TRUE(view->trainButton()->isVisible());
    view->probUpToggle()->activate();
    // 10000 units are already 100%, so the ten points of the potion must not push the label to
    // 110%.
    EXPECT_EQ(view->rateLabel()->string(), "Success Rate : 100%");
}

TEST_F(MenuPopupsTest, NoProbUpPotionNoSwitch)
{
    player().pupotion = 0;
    HeroSkillView* view = openSkills(kList);
    view->probUpToggle()->activate();
    // Index 1 is the off position: the tap is undone when there is no potion to use.
    EXPECT_EQ(view->probUpToggle()->selectedIndex(), 1);
    EXPECT_FALSE(UserData::getInstance().pupOn);
    auto* box = view->childByTag<MessageDialog>(MessageDialogTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), "You don't have Prob-up Potion");
    EXPECT_TRUE(view->isBusy());
    // Back belongs to the box now; its OK builds the pop-up again and asks anew.
    view->onBack();
    EXPECT_NE(popup<HeroSkillView>(), nullptr);
    view->OnMessageBoxOkButton(box);
    EXPECT_FALSE(view->isBusy());
    // openSkills already had its list request answered, so one found here is new and comes from
    // the rebuild.
    EXPECT_NE(requestFor(kSkillList), nullptr);
}

TEST_F(MenuPopupsTest, TrainingPlaysTheOutcomeAndBuildsAgain)
{
    HeroSkillView* view = openSkills(kList);
    view->probUpToggle()->activate();
    view->trainButton()->activate();
    // The button is off while the request is under way, so a second tap cannot send another.
    EXPECT_FALSE(view->trainButton()->isEnabled());
    const ke::HttpRequest* request = requestFor(kSkillUp);
    ASSERT_NE(request, nullptr);
    // Same fields as the list request, plus pup=1 because the switch was turned on.
    EXPECT_EQ(request->body, "useridx=7&language=en&usertype=31&verm=3&vern=0&verb=1&heroidx=0&slotidx=0&pup=1");
    // Drops the clicks and host calls recorded so far, leaving just what the reply sets off.
    audio_->effects.clear();
    host.takeCalls();
    answerPage(kSkillUp, 200, R"({"result":100,"success":4,"UserData":{"coin":45000,"pupotion":1}})");
    EXPECT_EQ(UserData::getInstance().coin, 45'000);
    // The player's coins change as soon as the reply is handled; the menu's gold, the sounds and
    // the vibration are checked once the 1.45 seconds have run.
    run(1.45);
    // The main menu heard of the change; the success is seen, heard and felt.
    EXPECT_EQ(menu_->targetGoldAmount(), 45'000);
    EXPECT_EQ(audio_->effects, (Strings{"Sound/Effects/enforce.wav", "Sound/Effects/success.wav"}));
    const auto calls = host.takeCalls();
    EXPECT_EQ(callsOf(calls, "VibratePattern"), Strings{"0,100,50,75,50,50,50"});
    bool lettering = false;
    for (const auto& child : view->children())
        lettering |= child->picture() == "Images/Text/success_en.png";
    EXPECT_TRUE(lettering);
    // Null although the first list was requested, as requestFor finds only requests still waiting
    // for an answer. The rebuild has not started at 1.45 seconds but has by 2.5.
    EXPECT_EQ(requestFor(kSkillList), nullptr);
    run(1.05);
    EXPECT_NE(requestFor(kSkillList), nullptr);
    // The rebuilt pop-up hides the button until its list arrives, so the list is answered before
    // training again.
    EXPECT_FALSE(view->trainButton()->isVisible());

    // Without a "success" the attempt failed.
    answerPage(kSkillList, 200, kList);
    // Cleared before the press this time, so the button's click heads the expected sounds below.
    audio_->effects.clear();
    view->trainButton()->activate();
    answerPage(kSkillUp, 200, R"({"result":100})");
    run(1.45);
    EXPECT_EQ(audio_->effects,
              (Strings{"Sound/Effects/button_click.wav", "Sound/Effects/enforce.wav", "Sound/Effects/failure.wav"}));
}

// The outcome is read from two fields: "result" tells whether the call worked, "success" how the
// training went. Each case opens the pop-up anew, since the one before leaves a box or a disabled
// button behind.
TEST_F(MenuPopupsTest, TrainingRefusals)
{
    HeroSkillView* view = openSkills(kList);
    view->trainButton()->activate();
    answerPage(kSkillUp, 200, R"({"result":100,"success":6})");
    // Longer than the 0.55 seconds in which the box of the next case appears, so a missing box is
    // not merely late.
    run(2);
    EXPECT_FALSE(view->trainButton()->isEnabled());
    EXPECT_EQ(view->childByTag(MessageDialogTag), nullptr);

    view = openSkills(kList);
    view->trainButton()->activate();
    answerPage(kSkillUp, 200, R"({"result":555})");
    // After a failed call the button is free at once, while the box comes only after a short
    // delay; both moments are checked.
    EXPECT_TRUE(view->trainButton()->isEnabled());
    EXPECT_EQ(view->childByTag(MessageDialogTag), nullptr);
    run(0.55);
    auto* box = view->childByTag<MessageDialog>(MessageDialogTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), "Failed to Skill Level up.");

    view = openSkills(kList);
    view->trainButton()->activate();
    answerPage(kSkillUp, 200, R"({"result":100,"success":-2})");
    // No time is run here: this refusal, like the one for gold, shows its box as the reply is
    // handled.
    box = view->childByTag<MessageDialog>(MessageDialogTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), "Skill level is maximum");

    // Not enough gold: OK closes the pop-up for the coin shop.
    view = openSkills(kList);
    view->trainButton()->activate();
    answerPage(kSkillUp, 200, R"({"result":100,"success":-1})");
    box = view->childByTag<MessageDialog>(MessageDialogTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), "Not enough golds.");
    view->OnMessageBoxShopButton(box);
    EXPECT_EQ(popup<HeroSkillView>(), nullptr);
}

// ---- Gate pieces, missions, the starter kit ---------------------------------------------------------------------

TEST_F(MenuPopupsTest, GatePiecesShowWhatThePlayerHolds)
{
    UserData& user = player();
    user.gate_ending = 0;
    // The array counts from 0 and the pictures from 1: index 1 is gate_2.png and index 6 is
    // gate_7.png.
    user.gatePieces[1] = 1;
    user.gatePieces[6] = 12;
    openMenu();
    press(MenuTag::GatePieces);
    auto* view = popup<GatePieceView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->z(), 3);
    EXPECT_TRUE(menuLocked());

    std::map<std::string, const ke::Node*> pieces;
    std::vector<const ke::Node*> numbers;
    std::vector<const ke::Label*> counts;
    // Pieces are looked up by picture name, while numbers and counts keep the order of the
    // children, so numbers[0] belongs to piece 1.
    for (const auto& child : view->children())
    {
        if (child->picture().starts_with("gate_"))
            pieces[child->picture()] = child.get();
        if (child->tag() == GatePieceView::kNumberTag)
            numbers.push_back(child.get());
        // The length limit keeps longer labels with the same tag out of the list. It would also
        // drop a count of 100 or more, so the test data stays below that.
        if (auto* label = dynamic_cast<const ke::Label*>(child.get());
            label && child->tag() == GatePieceView::kCountTag && label->string().size() <= 2)
            counts.push_back(label);
    }
    ASSERT_EQ(pieces.size(), 36u);
    ASSERT_EQ(numbers.size(), 36u);
    // A piece the player lacks is faded to 50 and its number to 125; a held one has both at 255.
    EXPECT_EQ(pieces["gate_1.png"]->opacity(), 50);
    EXPECT_EQ(numbers[0]->opacity(), 125);
    EXPECT_EQ(numbers[0]->text(), "1");
    EXPECT_EQ(pieces["gate_2.png"]->opacity(), 255);
    EXPECT_EQ(numbers[1]->opacity(), 255);
    // Piece 7 stands below piece 1; piece 36 at the bottom right.
    EXPECT_FLOAT_EQ(pieces["gate_7.png"]->position().x, pieces["gate_1.png"]->position().x);
    // y grows upwards, so a smaller y is lower. Six pieces make a row: 7 starts the second, and 31
    // to 36 form the last.
    EXPECT_LT(pieces["gate_7.png"]->position().y, pieces["gate_1.png"]->position().y);
    EXPECT_GT(pieces["gate_36.png"]->position().x, pieces["gate_31.png"]->position().x);
    EXPECT_LT(pieces["gate_36.png"]->position().y, pieces["gate_6.png"]->position().y);

    // Only held pieces get a count, here two of the 36.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0]->string(), "1");
    EXPECT_EQ(counts[1]->string(), "12");
    EXPECT_EQ(counts[1]->color(), (ke::Color3{255, 0, 0}));
    EXPECT_FLOAT_EQ(counts[1]->position().x, pieces["gate_7.png"]->position().x + 39);

    itemOf(*view, MenuPopup::kCloseButton)->activate();
    EXPECT_EQ(popup<GatePieceView>(), nullptr);
    EXPECT_FALSE(menuLocked());
}

TEST_F(MenuPopupsTest, TheMissionShowsTheUnsealedPart)
{
    struct Case
    {
        int64_t open;
        int64_t max;
        const char* rate;
        float shown; // part of the seal's width still drawn
    };
    // The last case has a maximum of 0, which must read as 0% with the seal whole instead of
    // dividing by it.
    const Case cases[] = {
        {0, 1000, "Unseal Rate : 0%", 1},
        {500, 1000, "Unseal Rate : 50%", 0.5f},
        {1000, 1000, "Unseal Rate : 100%", 0},
        {5, 0, "Unseal Rate : 0%", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        UserData& user = player();
        user.gate_ending = 1;
        user.ep2_open = c.open;
        user.ep2_max = c.max;
        openMenu();
        press(MenuTag::Missions);
        auto* view = popup<MissionView>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(contains(kittest::textsUnder(*view), c.rate));
        auto* sword = view->childByTag<ke::Sprite>(MissionView::kSwordTag);
        auto* cover = view->childByTag<ke::Sprite>(MissionView::kCoverTag);
        ASSERT_TRUE(sword && cover);
        ASSERT_FALSE(cover->empty());
        const float full = static_cast<float>(cover->texture()->width());
        // The seal is cut from the left: at 500 of 1000 the drawn part is half the texture's width
        // and starts at its middle. Half a pixel is allowed for rounding.
        EXPECT_NEAR(cover->textureRect().size.width, full * c.shown, 0.5);
        EXPECT_NEAR(cover->textureRect().origin.x, full * (1 - c.shown), 0.5);
        // The seal keeps to the sword's right end.
        EXPECT_NEAR(cover->worldBox().maxX(), sword->worldBox().maxX(), 0.5);
        stage_->backPressed();
        EXPECT_EQ(popup<MissionView>(), nullptr);
    }
}

TEST_F(MenuPopupsTest, TheStarterKitIsOfferedOnceAndBuysThroughTheShop)
{
    UserData& user = player();
    user.starterkit = 1;
    user.launch_total = 3;
    // Both the kit and the mail notice are due, which lets the test see that the kit comes first
    // and the notice waits for it to close.
    user.unreadMessage = true;
    openMenu();
    auto* kit = popup<StarterkitView>();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->z(), 3);
    EXPECT_TRUE(menuLocked());
    EXPECT_TRUE(user.starterkitShown);
    bool picture = false;
    for (const auto& child : kit->children())
        picture |= child->picture() == "Images/starterkit_en.png";
    EXPECT_TRUE(picture);

    // Closing it goes on with the entry notices: the mail notice.
    stage_->backPressed();
    EXPECT_EQ(popup<StarterkitView>(), nullptr);
    EXPECT_EQ(dialogText(), "You received a mail.\nPlease confirm in a [POST] menu");

    // Once a run of the game only.
    user.unreadMessage = false;
    // With the mail flag down as well, no notice is due, so the menu must end up unlocked.
    openMenu();
    EXPECT_EQ(popup<StarterkitView>(), nullptr);
    EXPECT_FALSE(menuLocked());

    // Showing the kit set this flag; clearing it by hand brings the offer back for the purchase.
    user.starterkitShown = false;
    openMenu();
    kit = popup<StarterkitView>();
    ASSERT_NE(kit, nullptr);
    audio_->effects.clear();
    itemOf(*kit, StarterkitView::kBuyButton)->activate();
    EXPECT_EQ(audio_->effects, Strings{"Sound/Effects/button_click.wav"});
    EXPECT_EQ(popup<StarterkitView>(), nullptr);
}

TEST_F(MenuPopupsTest, TheReservePageOpensInTheBrowser)
{
    openMenu();
    auto view = ke::Node::make<ReserveView>();
    ASSERT_TRUE(view->initWithLayer(menu_));
    // The view is put together by hand here, so the close callback must be set too; the close
    // button at the end relies on it to take the view off the menu.
    view->SetCloseCallback(menu_, &HeroLayer::CloseCallback);
    // Taken before the move below, which leaves the owning pointer empty.
    ReserveView* shown = view.get();
    menu_->addChild(std::move(view), 53, 1014);
    itemOf(*shown, ReserveView::kPageButton)->activate();
    EXPECT_EQ(callsOf(host.takeCalls(), "OpenWebBrowser").size(), 1u);
    itemOf(*shown, MenuPopup::kCloseButton)->activate();
    EXPECT_EQ(menu_->childByTag(1014), nullptr);
}
