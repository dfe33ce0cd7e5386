// The field war against a held transport: the poll, the map, attacks and their replies, the campaign and the
// week's end, the pop-up slot and the ticker.

#include "Classes/Field/FieldLayer.h"
#include "Classes/Field/FieldPageLayer.h"
#include "Classes/Field/FieldRules.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Shop/ShopView.h"
#include "Engine/Log.h"
#include "Social/fbResponseHandler.h"
#include "Tests/Field/FieldFixture.h"
#include "Tests/Kit/KitFixture.h"

#include <algorithm>

using namespace kittest;
using namespace fieldtest;

namespace
{
constexpr const char* kProcess = "/field_process.php";
constexpr const char* kBattle = "/field_battle.php";

// The line of the speech box that is open, or empty.
std::string speech(ke::Node& layer)
{
    // A closed box and an open box with an empty line both give an empty string. A test that needs
    // the difference counts the boxes instead.
    auto* dialog = layer.childByTag<QuestDialog>(QuestDialogTag);
    return dialog ? dialog->message() : std::string();
}

std::string message(ke::Node& layer)
{
    auto* dialog = layer.childByTag<MessageDialog>(MessageDialogTag);
    return dialog ? dialog->message() : std::string();
}
} // namespace

// Drives a real FieldLayer over seated player data. Requests stay held until a test answers them,
// so each test decides when a reply arrives and what it says. The usual order is to adjust the
// user data, enter, and then alternate between touches, replies and frames.
class FieldSceneTest : public KitTest
{
protected:
    FieldSceneTest()
    {
        SeatField(UserData::getInstance());
        // Leaving the field needs a scene to go to. A plain BaseLayer is enough, because the tests
        // only check that the FieldLayer is no longer there.
        RegisterSceneTarget(kSceneDungeon, [] { return ke::Node::make<BaseLayer>(); });
    }

    FieldLayer& enter()
    {
        layer = runMainLayer<FieldLayer>();
        return *layer;
    }

    // Entered, with the title over and the first poll answered with nothing new.
    FieldLayer& enterAndSettle()
    {
        enter();
        // The title holds back touches and is over after 2.1 seconds; without this wait a test's
        // first touch would be lost.
        run(2.1);
        answerProcess(R"({"result":100})");
        // Notice requests sent so far are removed, so that later counts see only new ones.
        dropNotices();
        // One more frame lets the layer act on the reply before the test looks at it.
        run(1.0 / 60);
        return *layer;
    }

    void answerProcess(std::string body) { answerPage(kProcess, 200, std::move(body)); }
    void answerBattle(std::string body) { answerPage(kBattle, 200, std::move(body)); }
    void dropNotices()
    {
        // The requests are erased without a reply, so their callbacks do not run. Only the end of
        // the address is compared, because the full one starts with the server.
        std::erase_if(transport_->held, [](const auto& h) { return h.request.url.ends_with("/notice_user.php"); });
    }

    void touchTerritory(int slot)
    {
        // The number picks a record in the user data, not a slot of the page. The tap lands at
        // that record's position even when the page shows another field, which the campaign tests
        // rely on.
        const _TerritoryBaseInfo& t = UserData::getInstance().territories[slot];
        tap({static_cast<float>(t.posx), static_cast<float>(t.posy)});
        run(1.0 / 60);
    }

    void pressOk()
    {
        // A failed ASSERT leaves only this helper; the calling test goes on after it.
        auto* dialog = layer->childByTag<QuestDialog>(QuestDialogTag);
        ASSERT_NE(dialog, nullptr);
        // The back action stands in for the OK button: it moves the script to its next line, or
        // closes the box after the last one.
        dialog->onBack();
        run(1.0 / 60);
    }

    // Taps the OK button of the message box.
    void pressMessageOk()
    {
        auto* dialog = layer->childByTag<MessageDialog>(MessageDialogTag);
        ASSERT_NE(dialog, nullptr);
        // The button is found by its tag, so a box opened without an OK button fails here and not
        // in a later check.
        ke::Node* ok = dialog->buttons()->childByTag(MessageDialog::kOkButton);
        ASSERT_NE(ok, nullptr);
        tapNode(*ok);
        run(1.0 / 60);
    }

    // Filled by enter and not owned here. Once a test has left the field scene, this pointer must
    // not be followed; ask the running scene instead.
    FieldLayer* layer = nullptr;
};

// ---- Entering and the poll --------------------------------------------------------------------------------------

TEST_F(FieldSceneTest, EnteringPollsAtOnceAndShowsTheTitleThenTheOpeningOnce)
{
    UserData& user = UserData::getInstance();
    // Zero means that the opening of this field has not been told yet.
    user.fields[0].readScript = 0;
    enter();
    const auto* request = held(kProcess);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->request.body, "useridx=7&guestidx=guest-0001&fieldidx=0");
    // The next due time is set when the poll is sent, not when its reply comes.
    EXPECT_EQ(user.fieldnext, user.getTime() + kFieldPollSeconds);
    // A poll runs in the background without the loading overlay; a battle request does show it.
    EXPECT_EQ(layer->childByTag(LoadingOverlayTag), nullptr);
    EXPECT_EQ(audio_->music, "Sound/main_dungeon_1.ogg");

    // Touches wait for the title.
    EXPECT_TRUE(layer->titleShowing());
    touchTerritory(kVillage);
    EXPECT_EQ(heldCount(kBattle), 0);
    run(2.1);
    EXPECT_FALSE(layer->titleShowing());
    EXPECT_EQ(speech(*layer), "The plains burn.");
    // The opening counts as read as soon as its first line is up, before the player has tapped
    // through it.
    EXPECT_EQ(user.fields[0].readScript, 1);
    EXPECT_EQ(heldCount("/notice_user.php"), 1);
    pressOk();
    EXPECT_EQ(speech(*layer), "Touch an enemy territory next to ours.");
    pressOk();
    EXPECT_EQ(speech(*layer), "");
    EXPECT_FALSE(layer->isBusy());
}

TEST_F(FieldSceneTest, OnePollInFlightAndOneAboutEveryThirtySeconds)
{
    UserData& user = UserData::getInstance();
    enter();
    ASSERT_EQ(heldCount(kProcess), 1);
    // Asked again while the first is out: it only waits.
    layer->RequestProcess();
    EXPECT_EQ(heldCount(kProcess), 1);
    // The second request is remembered, not dropped: it goes out once the first has been answered
    // and the due time allows it.
    EXPECT_TRUE(layer->processPending());

    // The reply clears the due time: the very next frame sends the waiting poll.
    answerProcess(R"({"result":100,"UserData":{"fieldnext":0}})");
    EXPECT_FALSE(layer->processInFlight());
    run(1.0 / 60);
    EXPECT_EQ(heldCount(kProcess), 1);
    EXPECT_FALSE(layer->processPending());
    EXPECT_EQ(user.fieldnext, user.getTime() + kFieldPollSeconds);

    // A failed poll says nothing and the polls go on.
    answerPage(kProcess, 0, "");
    // 29 seconds stay just short of the due time and 1.1 more pass it. A failed poll therefore
    // keeps the usual pace, with no quick retry.
    run(29);
    EXPECT_EQ(heldCount(kProcess), 0);
    run(1.1);
    EXPECT_EQ(heldCount(kProcess), 1);
}

// ---- The map ----------------------------------------------------------------------------------------------------

TEST_F(FieldSceneTest, TheMapShowsWhoseEachTerritoryIsWithGaugesAndCounterattacks)
{
    UserData& user = UserData::getInstance();
    // Entering and settling take a little over 2 seconds, so 125 shows as about 02:03 at the end.
    // That is why only the start of the text is compared.
    user.territories[kVillage].next_attack_time = user.getTime() + 125;
    enterAndSettle();
    FieldPageLayer* page = layer->page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->highestSlot(), kMarsh);
    EXPECT_EQ(page->background()->picture(), "Images/fieldbg/fieldbg1.png");
    EXPECT_EQ(page->slotPicture(kCastle)->picture(), "Images/field/99.png");

    EXPECT_EQ(page->focusType(kCastle), kFocusStronghold);
    EXPECT_EQ(page->focusType(kVillage), kFocusFront);
    EXPECT_EQ(page->focusType(kTower), kFocusFront);
    // The marsh is nobody's and gets the quiet look: its cell frame is hidden and only the mark
    // remains.
    EXPECT_EQ(page->focusType(kMarsh), kFocusQuiet);
    EXPECT_FALSE(page->cellFrame(kMarsh)->isVisible());
    EXPECT_TRUE(page->focusMark(kMarsh)->isVisible());

    // The hurt tower recovers, half full.
    EXPECT_TRUE(page->enemyBar(kTower)->isVisible());
    EXPECT_FALSE(page->ownBar(kTower)->isVisible());
    EXPECT_FLOAT_EQ(page->enemyBar(kTower)->contentSize().width, 50);
    EXPECT_TRUE(page->timer(kTower)->string().starts_with("Recover after\n 09:5"));
    // A counter-attack on the castle alone is not counted down; one on the marsh, once it is ours, is.
    EXPECT_EQ(page->timer(kVillage)->string(), " ");
    EXPECT_EQ(page->timer(kCastle)->string(), " ");
    EXPECT_FALSE(page->gaugeBox(kVillage)->isVisible());
    // The owner is changed directly in the user data, with no reply from the server; the next
    // frame has to pick it up.
    user.territories[kMarsh].owner = 1;
    run(1.0 / 60);
    EXPECT_TRUE(page->timer(kVillage)->string().starts_with("Attack after\n 02:0"));
}

TEST_F(FieldSceneTest, ATerritoryWithoutHitPointsDividesNothing)
{
    UserData& user = UserData::getInstance();
    // With hp at zero the fill would be a division by zero, and -5 lies below empty. Neither the
    // box nor the bar may be drawn from such values.
    user.territories[kTower].hp = 0;
    user.territories[kTower].nowHP = -5;
    enterAndSettle();
    EXPECT_FALSE(layer->page()->gaugeBox(kTower)->isVisible());
    EXPECT_FALSE(layer->page()->enemyBar(kTower)->isVisible());
}

TEST_F(FieldSceneTest, ThePageShowsTwentySlotsAndIgnoresSlotsItDoesNotHave)
{
    UserData& user = UserData::getInstance();
    // Indices 10 to 34 are seated, five more than the page has slots. Slot 19 therefore holds
    // index 29, and slot 20 answers -1.
    for (int i = 0; i < 25; ++i)
        SeatTerritory(user, {10 + i, 2, 1, 100 + i * 40, 300, {}, 0, 100, 100});
    // The page stands here without its FieldLayer, so the test loads the sprite sheet itself,
    // before the page is made.
    ASSERT_TRUE(stage_->frames().addSheet("Images/field_object.plist"));
    auto page = ke::Node::make<FieldPageLayer>();
    scene().addChild(page);
    ASSERT_TRUE(page->Init(0));
    // Territories alone are not enough: field 2 is refused until its record is filled in and
    // fieldTop reaches it.
    ASSERT_FALSE(page->Init(2));
    user.fields[2].index = 2;
    user.fieldTop = 2;
    // The same page is set up a second time, so the slots of field 0 have to give way to those of
    // field 2.
    ASSERT_TRUE(page->Init(2));
    EXPECT_EQ(page->highestSlot(), 19);
    EXPECT_EQ(page->territoryIndex(19), 29);
    EXPECT_EQ(page->territoryIndex(20), -1);

    page->ChangeGage(3, 99);
    EXPECT_FLOAT_EQ(page->enemyBar(3)->contentSize().width, 99);
    page->ChangeGage(3, 0.1);
    EXPECT_FLOAT_EQ(page->enemyBar(3)->contentSize().width, 1);
    // The gauge has three states. From just above zero up to 99 it shows a box with a fill at
    // least 1 wide, at zero the box stays without a fill, and at 101 the box goes too.
    page->ChangeGage(3, 0);
    EXPECT_TRUE(page->gaugeBox(3)->isVisible());
    EXPECT_FALSE(page->enemyBar(3)->isVisible());
    page->ChangeGage(3, 101);
    EXPECT_FALSE(page->gaugeBox(3)->isVisible());
    page->ChangeFocusType(3, 7);
    EXPECT_FALSE(page->focusMark(3)->isVisible());
    EXPECT_FALSE(page->cellFrame(3)->isVisible());

    // A negative slot, or a page whose field has no record, reads nothing.
    page->ChangeFocusType(-1, 2);
    page->ChangeGage(-1, 50);
    page->ChangeTimer(-1, 0, 30);
    // Lowering fieldTop takes field 2 out of range again. The refused Init also empties the page,
    // so the calls on slot 0 find nothing and its type stays -1. A highestSlot of 0 thus does not
    // prove that slot 0 is in use.
    user.fieldTop = 1;
    EXPECT_FALSE(page->Init(2));
    page->ChangeFocusType(0, 2);
    page->ChangeGage(0, 50);
    page->ChangeTimer(0, 0, 30);
    EXPECT_EQ(page->highestSlot(), 0);
    EXPECT_EQ(page->focusType(0), -1);
}

// ---- Attacks ----------------------------------------------------------------------------------------------------

TEST_F(FieldSceneTest, OnlyAnEnemyOrNobodysTerritoryNextToAnOwnOneIsAttacked)
{
    UserData& user = UserData::getInstance();
    // An enemy's territory whose one neighbour is the marsh, which is nobody's. Without an own
    // neighbour it is out of reach, and touching it gives neither a request nor a message.
    SeatTerritory(user, {kFrontier, 0, 7, 900, 300, {kMarsh}, 0, 100, 100});
    enterAndSettle();
    touchTerritory(kCastle);
    touchTerritory(kFrontier);
    EXPECT_EQ(heldCount(kBattle), 0);
    EXPECT_EQ(speech(*layer), "");

    // Nobody's marsh borders the village, not the castle; once the village is ours it can be attacked.
    user.territories[kVillage].owner = 1;
    touchTerritory(kMarsh);
    const auto* request = held(kBattle);
    ASSERT_NE(request, nullptr);
    // Force is 0 because no cooldown runs, so nothing had to be paid or confirmed.
    EXPECT_EQ(request->request.body, "useridx=7&guestidx=guest-0001&fieldidx=0&teridx=3&force=0");
    EXPECT_NE(layer->childByTag(LoadingOverlayTag), nullptr);
}

TEST_F(FieldSceneTest, DuringTheCooldownTheInstantBattleIsOfferedOrRefused)
{
    UserData& user = UserData::getInstance();
    // With item_used0 at 2 the instant battle costs 30000 instead of the first price of 10000. The
    // 10000 coins below would cover only that first price.
    user.fields[0].item_used0 = 2;
    user.coin = 10000;
    enterAndSettle();
    user.battletimefield = user.getTime() + 45;
    run(1.0 / 60);
    EXPECT_EQ(layer->cooldownLabel()->string(), "Battle : 45 s");
    EXPECT_EQ(layer->instantPriceLabel()->string(), "InstanceBattle : 30000 Golds");
    touchTerritory(kVillage);
    EXPECT_EQ(speech(*layer),
              "Cannot battle yet.\n45seconds left to Battle.\nYou need more money for Instant Attack (30000 Golds)");
    pressOk();

    // Gold equal to the price is enough to be asked.
    user.coin = 30000;
    touchTerritory(kVillage);
    EXPECT_NE(message(*layer).find("Do you want Instant Attack \n by use 30000 Golds?"), std::string::npos);
    pressMessageOk();
    const auto* request = held(kBattle);
    ASSERT_NE(request, nullptr);
    // The confirmation reaches the server as force=1; the same attack outside a cooldown carries
    // 0.
    EXPECT_TRUE(request->request.body.ends_with("&teridx=1&force=1"));
    // Code 940 ends the attack quietly: no text opens and the layer is free again.
    answerBattle(R"({"result":940})");
    EXPECT_EQ(speech(*layer), "");
    EXPECT_FALSE(layer->isBusy());

    // The gold is spent before the answer to the question.
    touchTerritory(kVillage);
    // The gold is checked again when OK is tapped, not only when the question opens. With 100 left
    // no request goes out, and the refusal keeps the layer busy until it is closed.
    user.coin = 100;
    pressMessageOk();
    EXPECT_EQ(heldCount(kBattle), 0);
    EXPECT_EQ(speech(*layer), "Not enough Gold.");
    EXPECT_TRUE(layer->isBusy());
}

TEST_F(FieldSceneTest, BattleRepliesPlayTheAttackOrSayWhy)
{
    UserData& user = UserData::getInstance();
    enterAndSettle();
    touchTerritory(kVillage);
    // The reply carries new player data along with its result. The entry's index 1 picks the
    // village, which becomes the player's before any frame runs.
    answerBattle(R"({"result":100,"UserData":{"weekly_score":1300,"Territory":[{"index":1,"owner":1}]}})");
    EXPECT_EQ(layer->childByTag(LoadingOverlayTag), nullptr);
    EXPECT_EQ(user.territories[kVillage].owner, 1);
    EXPECT_NE(std::find(audio_->effects.begin(), audio_->effects.end(), "Sound/Effects/battle.wav"),
              audio_->effects.end());
    run(1.0 / 60);
    // The marsh keeps its quiet look although the village beside it is now won and it may be
    // attacked. Quiet does not mean out of reach.
    EXPECT_EQ(layer->page()->focusType(kMarsh), kFocusQuiet);
    run(1.5);
    EXPECT_EQ(layer->weekScoreLabel()->string(), "Week Score : 1300 ");

    // Not yet, without the time left: no seconds and the first price.
    touchTerritory(kTower);
    answerBattle(R"({"result":930})");
    EXPECT_EQ(speech(*layer),
              "Cannot battle yet.\n0seconds left to Battle.\nYou need more money for Instant Attack (10000 Golds)");
    pressOk();
    // An empty body, text that is not JSON, a result given as a string and an unknown code all end
    // in the same error text. Even "100" in quotes does not count as success.
    for (const char* failed : {"", "not json", R"({"result":"100"})", R"({"result":977})"})
    {
        touchTerritory(kTower);
        answerBattle(failed);
        EXPECT_EQ(speech(*layer), "An Error occured to battle.\nPlease try again in a few minutes.") << failed;
        // Closing the box each time gives the next touch an idle layer to start from.
        pressOk();
    }
}

TEST_F(FieldSceneTest, EveryAttackKindPlaysOverItsTerritoryAndGoes)
{
    enterAndSettle();
    const size_t before = layer->children().size();
    // Both counts are taken before the calls, so the kinds 0 to 2 and the slot -1 are all covered.
    // Only the three calls with a real slot may add a child, and each child has to be gone a
    // second later.
    const int assertions = ke::assertionCount();
    for (int kind : {0, 1, 2})
        layer->playEffect_attack(kind, kTower);
    layer->playEffect_attack(0, -1);
    EXPECT_EQ(ke::assertionCount(), assertions);
    EXPECT_EQ(layer->children().size(), before + 3);
    run(1.0);
    EXPECT_EQ(layer->children().size(), before);
}

// ---- The campaign -----------------------------------------------------------------------------------------------

TEST_F(FieldSceneTest, ATakenFieldTellsItsEndAndOpensTheNextWhenTheGradeAllows)
{
    UserData& user = UserData::getInstance();
    enterAndSettle();
    touchTerritory(kVillage);
    // A fieldidx above the page's field tells the layer that the player has moved on. The page
    // itself changes only after the last line of the end story.
    answerBattle(R"({"result":100,"UserData":{"fieldidx":1}})");
    EXPECT_TRUE(layer->endScriptPending());
    EXPECT_EQ(speech(*layer), "The keep has fallen!");
    pressOk();
    EXPECT_EQ(speech(*layer), "The Frostmarch waits.");
    pressOk();
    EXPECT_EQ(layer->pageField(), 1);
    EXPECT_EQ(layer->page()->territoryIndex(0), kFrontier);
    EXPECT_EQ(layer->page()->background()->picture(), "Images/fieldbg/fieldbg2.png");
    // Opening the next field polls at once for that field, although the due time from entering is
    // still ahead.
    EXPECT_EQ(heldCount(kProcess), 1);
    EXPECT_TRUE(held(kProcess)->request.body.ends_with("&fieldidx=1"));
    EXPECT_FALSE(layer->isBusy());

    // A player who moved on again, with too low a grade for the third field.
    user.fields[2] = user.fields[1];
    user.fields[2].index = 2;
    user.fields[2].open_grade = 12;
    // Above 1 the scripts of this field count as told, so the end story is skipped and the grade
    // text comes up directly.
    user.fields[1].readScript = 2;
    user.fieldTop = 2;
    answerProcess(R"({"result":100,"UserData":{"fieldidx":2}})");
    EXPECT_EQ(speech(*layer), "You must over [" + user.getGradeName(12) +
                                  "] Grade when Enter Next World.\nUpgrade more equipments in Smithy");
    EXPECT_EQ(layer->pageField(), 1);
}

// Once the last territory falls, every later poll still shows the player on the next field. Whether the next field
// opens at once, waits for a higher grade, or was reached in a past week, the end of the field is told once and the
// map, its colours and its touches stay with the field on the page.
struct TakenField
{
    const char* name;
    int nextGrade;  // the second field's grade; the player's is 6
    int readScript; // the first field's; above 1 its scripts were told in a past week
    int lines;      // speech boxes to tap through: the end story, then the grade text
    int pageAfter;
};

// GoogleTest finds this function by its name and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const TakenField& taken, std::ostream* out)
{
    *out << taken.name;
}

// Runs one campaign end with several settings, and adds helpers that tell a repeated story box or
// a map mixed from two fields from the right result.
class FieldTakenTest : public FieldSceneTest, public ::testing::WithParamInterface<TakenField>
{
protected:
    // Lets the next poll go out and answers it with `body`.
    void nextPoll(const std::string& body)
    {
        // Time stops as soon as a poll is held, and a poll already waiting is answered without any
        // delay. 31 steps cover one full interval.
        for (int second = 0; second < 31 && heldCount(kProcess) == 0; ++second)
            run(1.0);
        answerProcess(body);
        run(1.0 / 60);
    }

    int speechBoxes() const
    {
        // Counts every box with the tag, because a lookup by tag returns one child and would miss
        // a second box stacked on the first.
        return static_cast<int>(
            std::ranges::count_if(layer->children(), [](const auto& c) { return c->tag() == QuestDialogTag; }));
    }

    // Slot 0 as its field shows it: the first field's castle, or the second field's hurt frontier on its border.
    void expectFirstSlotOf(int field, const std::string& when)
    {
        FieldPageLayer* page = layer->page();
        // The field number, the colour and the timer are checked together, since a page drawn for
        // one field but filled from the other would still get some of them right.
        EXPECT_EQ(page->field(), field) << when;
        EXPECT_EQ(page->focusType(0), field == 0 ? kFocusStronghold : kFocusFront) << when;
        EXPECT_EQ(page->timer(0)->string().starts_with("Recover after"), field == 1) << when;
    }
};

TEST_P(FieldTakenTest, TheEndIsToldOnceAndTheMapStaysWithItsField)
{
    const TakenField& taken = GetParam();
    UserData& user = UserData::getInstance();
    user.fields[0].readScript = taken.readScript;
    user.fields[1].open_grade = taken.nextGrade;
    constexpr int kCamp = 5;
    SeatTerritory(user, {kFrontier, 1, 9, 600, 360, {kCamp}, 0, 6000, 12000});
    // An own castle on the second field. It borders the frontier, so the frontier can be attacked
    // once that map is drawn.
    SeatTerritory(user, {kCamp, 1, 99, 900, 360, {kFrontier}, 1, 3000, 3000});
    user.territories[kFrontier].hp_full_time = user.getTime() + 600;
    const std::string movedOn = R"({"result":100,"UserData":{"fieldidx":1}})";

    enterAndSettle();
    touchTerritory(kVillage);
    // The last battle of the field, with a short cooldown that runs out while the end is told.
    answerBattle(R"({"result":100,"UserData":{"fieldidx":1,"battletimefield":)" + std::to_string(user.getTime() + 5) +
                 R"(,"Territory":[{"index":1,"owner":1},{"index":2,"owner":1},{"index":3,"owner":1}]}})");
    // Each reply repeats that the player has moved on while the box is still open. None may add a
    // second box or recolour the first field's map.
    for (int poll = 0; poll < 3; ++poll)
    {
        nextPoll(movedOn);
        EXPECT_EQ(speechBoxes(), 1) << "poll " << poll;
        expectFirstSlotOf(0, "before the boxes are tapped");
    }

    // The limit of 10 ends the loop if boxes keep opening. The end story has two lines and the
    // grade text one: two boxes when the next field opens, three when the grade is too low, and
    // one when only the grade text is left.
    int lines = 0;
    for (; lines < 10 && speechBoxes() > 0; ++lines)
        pressOk();
    EXPECT_EQ(lines, taken.lines);
    EXPECT_EQ(layer->pageField(), taken.pageAfter);

    for (int poll = 0; poll < 3; ++poll)
    {
        nextPoll(movedOn);
        EXPECT_EQ(speechBoxes(), 0) << "poll " << poll;
    }
    EXPECT_FALSE(layer->isBusy());
    expectFirstSlotOf(taken.pageAfter, "after the polls");
    // The second field's frontier is fought for only when its map is the one drawn.
    touchTerritory(kFrontier);
    EXPECT_EQ(heldCount(kBattle), taken.pageAfter == 1 ? 1 : 0);
}

// Against the player's grade of 6, a field that asks for 5 opens and one that asks for 12 does
// not. The names become part of the test names, so they have to be unique and plain.
INSTANTIATE_TEST_SUITE_P(Campaign, FieldTakenTest,
                         ::testing::Values(TakenField{"NextFieldOpens", 5, 1, 2, 1},
                                           TakenField{"GradeTooLow", 12, 1, 3, 0},
                                           TakenField{"ToldInAPastWeekGradeTooLow", 12, 2, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldSceneTest, ScriptsEndAtTheirFirstMissingLine)
{
    UserData& user = UserData::getInstance();
    SeatLine(user, 5, "Five.", "다섯.", 1);
    SeatLine(user, 9, "Nine.", "아홉.", 2);
    SeatScript(user, 6, {5, 9, -1, 4});
    enterAndSettle();
    ASSERT_TRUE(layer->StartQuestDialogBox(6));
    EXPECT_EQ(speech(*layer), "Five.");
    pressOk();
    EXPECT_EQ(speech(*layer), "Nine.");
    pressOk();
    EXPECT_EQ(speech(*layer), "");
    EXPECT_EQ(layer->runningScript(), -1);
    // A number without a script is refused with false and opens no box.
    EXPECT_FALSE(layer->StartQuestDialogBox(-1));
    EXPECT_FALSE(layer->StartQuestDialogBox(40));
}

TEST_F(FieldSceneTest, AFieldWithoutEnemiesWaitsForTheGradeOrForTheNextWorld)
{
    UserData& user = UserData::getInstance();
    // Taking these two leaves no enemy on the field. The marsh is nobody's and does not hold up
    // the end.
    for (int slot : {kVillage, kTower})
        user.territories[slot].owner = 1;
    user.fields[0].open_grade = 8;
    user.battletimefield = user.getTime() + 300;
    enter();
    EXPECT_EQ(speech(*layer), "You must over [" + user.getGradeName(8) +
                                  "] Grade when Enter Next World.\nUpgrade more equipments in Smithy");
    EXPECT_EQ(layer->pageField(), 0);
    // While the grade is too low the running cooldown of 300 seconds is kept. It is cleared only
    // when the page is set up with the grade reached.
    EXPECT_GT(user.getRemainBattleTimeField(), 0);
    pressOk();

    user.fields[0].open_grade = 1;
    layer->InitPageLayer();
    EXPECT_LE(user.getRemainBattleTimeField(), 0);
    EXPECT_EQ(layer->page()->field(), 0);

    // Field 5 lies beyond the seated fields, so there is no next stage to open and the text about
    // a coming world appears.
    user.fieldidx = 5;
    layer->openNextStage();
    EXPECT_NE(speech(*layer).find("Next World Update will coming soon."), std::string::npos);
}

TEST_F(FieldSceneTest, TheWeeksEndStartsTheNextWeekOrLeavesForTheDungeon)
{
    enterAndSettle();
    // Enough time for the next regular poll to go out, as its reply brings the week's end.
    run(30);
    answerProcess(R"({"result":950})");
    EXPECT_NE(message(*layer).find("The weekly ranking battle time has ended."), std::string::npos);
    EXPECT_TRUE(layer->isBusy());
    pressMessageOk();
    EXPECT_EQ(layer->childByTag(MessageDialogTag), nullptr);
    EXPECT_FALSE(layer->isBusy());
    // OK after code 950 starts the new week with a poll at once, without waiting for the due time.
    EXPECT_EQ(heldCount(kProcess), 1);

    answerProcess(R"({"result":951})");
    EXPECT_NE(message(*layer).find("You go back to the dungeon choice."), std::string::npos);
    // Back must not get around the box: the scene stays until OK is tapped.
    layer->onBack();
    EXPECT_EQ(stage_->runningScene()->childByTag<FieldLayer>(MainLayerTag), layer);
    pressMessageOk();
    run(2.0 / 60);
    EXPECT_EQ(stage_->runningScene()->childByTag<FieldLayer>(MainLayerTag), nullptr);
    // Leaving empties the rank slot it filled.
    EXPECT_FALSE(kelvadore::fbResponseHandler::getInstance().ranking);
}

// ---- The screen -------------------------------------------------------------------------------------------------

TEST_F(FieldSceneTest, TheCooldownCountsDownAndThePriceBlinksWithoutRestarting)
{
    UserData& user = UserData::getInstance();
    enterAndSettle();
    user.battletimefield = user.getTime() + 61;
    run(1.0 / 60);
    EXPECT_EQ(layer->cooldownLabel()->string(), "Battle : 1:01");
    ke::Label* price = layer->instantPriceLabel();
    // The opacity is read at 0.6 and at 1.6 seconds while the countdown text changes beside it.
    // The blink has to run on through those changes.
    run(0.6);
    const uint8_t blinking = price->opacity();
    EXPECT_GT(blinking, 0);
    run(1.0);
    EXPECT_EQ(price->opacity(), 255);
    run(0.5);
    // About 2.1 seconds have passed since 61 was set, which leaves 59 and so the form in seconds.
    EXPECT_EQ(layer->cooldownLabel()->string(), "Battle : 59 s");
    run(60);
    EXPECT_EQ(layer->cooldownLabel()->string(), "");
    EXPECT_EQ(price->string(), "");
    // The cooldown's end arranges the map again and asks the server.
    EXPECT_TRUE(layer->isArranged());
    EXPECT_GE(heldCount(kProcess), 1);

    // A second cooldown at the same price blinks again.
    user.battletimefield = user.getTime() + 30;
    run(1.0 / 60);
    EXPECT_EQ(price->string(), "InstanceBattle : 10000 Golds");
    // Exactly one action means that the blink of the first cooldown was ended and does not run
    // alongside the new one.
    EXPECT_EQ(price->runningActionCount(), 1u);
}

TEST_F(FieldSceneTest, FreshNoticesRunOnTheTickerAndStaleOnesDoNot)
{
    UserData& user = UserData::getInstance();
    enterAndSettle();
    EXPECT_EQ(layer->noticeShown(), -1);
    user.lastNoticeId = 4;
    // Ten seconds by the device's clock is already too old. The new id alone does not bring a
    // notice onto the ticker.
    user.lastNoticeTime = UserData::deviceTime() - 10;
    user.noticeText = "Old news";
    run(1.0 / 60);
    EXPECT_EQ(layer->tickerLabel()->string(), "");

    user.lastNoticeId = 5;
    user.lastNoticeTime = UserData::deviceTime();
    user.noticeText = "Valkyrie took the Warlord's Keep!";
    user.noticeType = 98;
    run(1.0 / 60);
    EXPECT_EQ(layer->tickerLabel()->string(), "Valkyrie took the Warlord's Keep! ");
    EXPECT_EQ(layer->tickerLabel()->color(), (ke::Color3{255, 100, 100}));
    run(11.5);
    // The text has run and faded out, and the layer has asked for the next notice once.
    EXPECT_EQ(layer->tickerLabel()->opacity(), 0);
    EXPECT_EQ(heldCount("/notice_user.php"), 1);

    // The same text again only changes the colour, and the next ask waits a minute.
    dropNotices();
    user.lastNoticeId = 6;
    user.lastNoticeTime = UserData::deviceTime();
    user.noticeType = 99;
    run(1.0 / 60);
    EXPECT_EQ(layer->tickerLabel()->color(), (ke::Color3{251, 232, 135}));
    // The opacity stays at 0: the same text is not run a second time, even under a new id.
    EXPECT_EQ(layer->tickerLabel()->opacity(), 0);
    // Nothing goes out for 59 seconds, and the 2 after that pass the minute.
    run(59);
    EXPECT_EQ(heldCount("/notice_user.php"), 0);
    run(2);
    EXPECT_EQ(heldCount("/notice_user.php"), 1);
}

TEST_F(FieldSceneTest, ThePopupsShareOneSlot)
{
    enterAndSettle();
    layer->CoinShopCallback();
    auto* shop = layer->childByTag<ShopView>(kScenePopupSlotTag);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(layer->isBusy());
    layer->CoinShopCallback();
    // A second call while the shop is open keeps the same view and does not build another.
    EXPECT_EQ(layer->childByTag<ShopView>(kScenePopupSlotTag), shop);

    // A different pop-up takes the shop's place under the same tag, so two of them are not open
    // together.
    layer->NoticeCallback();
    run(1.0 / 60);
    auto* notice = layer->childByTag<NoticeView>(kScenePopupSlotTag);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->popupKind(), kPopupNotice);
    layer->RankingCallback();
    run(1.0 / 60);
    auto* boards = layer->childByTag<RankingView>(kScenePopupSlotTag);
    ASSERT_NE(boards, nullptr);
    // Opened from the field, the boards start on tab 3.
    EXPECT_EQ(boards->currentTab(), 3);
    layer->CloseCallback(boards);
    run(1.0 / 60);
    EXPECT_EQ(layer->childByTag(kScenePopupSlotTag), nullptr);
    EXPECT_FALSE(layer->isBusy());
}
