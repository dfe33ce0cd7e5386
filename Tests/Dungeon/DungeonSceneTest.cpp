// The dungeon scene against a held transport: the list, the walk and its step events, and the walks that end
// without one.

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Dungeon/DungeonListView.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Story/CutsceneView.h"
#include "Classes/Story/ScriptsceneView.h"
#include "Engine/Log.h"
#include "Tests/Kit/KitFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

using namespace kittest;

namespace
{
// The walk and list requests send it as useridx, and one entry of the damage list carries it as
// its userindex.
constexpr int kPlayer = 7;
constexpr int kCellar = 1;
// Seconds from one step's end to the next while the character walks. A reply's event plays at the
// first such end after the reply arrives: one that comes at 1.0 s plays at 2.25, one that comes at
// 3.0 s at 4.5. The waits below are sums of this value with a small margin either way.
constexpr double kWalkStep = 2.25;

// Every node under `node` whose picture is `picture`.
int countPictures(const ke::Node& node, const std::string& picture)
{
    // A hidden node does not count, but its children are still searched, and each answers for its
    // own visibility.
    int found = node.picture() == picture && node.isVisibleOnScreen() ? 1 : 0;
    for (const ke::NodePtr& child : node.children())
        found += countPictures(*child, picture);
    return found;
}

// Builds the body of an accepted walk (result 100). The extra text is spliced in just before the
// closing brace, so it has to begin with a comma or the JSON breaks. walkReply(10) gives
// {"result":100,"dresult":10,"dvalue":0,"aadelay":0.8}; the doubled braces in the format are fmt's
// escape for single ones.
std::string walkReply(int dresult, int dvalue = 0, const std::string& extra = "")
{
    return fmt::format(R"({{"result":100,"dresult":{},"dvalue":{},"aadelay":0.8{}}})", dresult, dvalue, extra);
}
} // namespace

// Fills the shared player state first, then builds the dungeon scene on it. Requests stay held
// until a test answers them, so a test decides at which moment of a step a reply arrives. The
// helpers build on each other: enter() shows the scene, enterList() also answers the list,
// enterCellar() also opens the dungeon and leaves its first walk unanswered.
class DungeonSceneTest : public KitTest
{
protected:
    DungeonSceneTest()
    {
        // UserData is a singleton that the scene reads while it is built, so it must be complete
        // before enter(). A test that needs another value sets it before the step that reads it.
        UserData& user = UserData::getInstance();
        user.serverAddress = "127.0.0.1:9";
        user.useridx = kPlayer;
        user.username = "Aria";
        user.coin = 5000;
        // With 2 here the scene would open on a tutorial. Likewise a full set of gate pieces
        // together with gate_ending 1 would open it on the ending, so these values let the list
        // come up.
        user.tutorial_mode = 5;
        user.cacheBaseHp = 2300;
        user.nowHP = 1840;
        user.aadelay = 0.8f;
        user.gate_ending = 0;
        user.total_piece = 3;
        // The battle screen prints this state as "88 / 88" once a walk reply with dresult 10
        // brings the monster.
        _DungeonMobState& rat = user.dungeonMobs[kCellar];
        rat.enemyIndex = 1;
        rat.nowHP = rat.maxHP = 88;
        rat.atkdelay = 3;
        // Leaving the list asks for this target by its id. A bare layer is enough, since the tests
        // look at where the way out leads and not at the menu itself.
        RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<BaseLayer>(); });
    }

    // The stored pointer does not own the layer. It holds only while that scene lives, and another
    // call to enter() points it at the new one.
    DungeonLayer& enter()
    {
        layer = runMainLayer<DungeonLayer>();
        return *layer;
    }

    void answerWalk(std::string body) { answerPage("/dungeon_explorer.php", 200, std::move(body)); }
    // Status 0 with an empty body is a request that got no answer at all, unlike a refusal, which
    // arrives as 200 with another result code.
    void loseWalk() { answerPage("/dungeon_explorer.php", 0, ""); }

    // Null once a dungeon is open, because opening one removes the list from the layer.
    DungeonListView* list() const { return layer->childByTag<DungeonListView>(kDungeonListTag); }

    // The list answered with the cellar open and nothing else.
    void enterList()
    {
        enter();
        answerPage("/dungeon.php", 200,
                   R"({"result":100,"UserData":{"Dungeon":[{"index":1,"progress":0,"status":0,"show_enabled":1,)"
                   R"("play_enabled":1}]}})");
        // One frame, in which the scene takes up the reply.
        run(1.0 / 60);
    }

    // In the cellar, with the first walk out.
    void enterCellar()
    {
        enterList();
        layer->openDungeon(kCellar);
        run(1.0 / 60);
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call would still run and fail in their turn.
        ASSERT_EQ(heldCount("/dungeon_explorer.php"), 1);
    }

    DungeonLayer* layer = nullptr;
};

// ---- The list ---------------------------------------------------------------------------------------------------

TEST_F(DungeonSceneTest, TheListAsksTheServerAndShowsWhatItLetsThePlayerSee)
{
    // Belonging to a guild adds nothing to the list request; the body below still holds the
    // player's index alone.
    UserData::getInstance().guild = 4;
    enter();
    const auto* request = held("/dungeon.php");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->request.body, "useridx=7");
    EXPECT_TRUE(layer->inListMode());
    // The overlay covers the screen from the request until its reply, whether that succeeds or
    // fails.
    EXPECT_NE(RunningMainLayer()->childByTag(LoadingOverlayTag), nullptr);

    // Sent as 3, 501, 1, 2, 4 and expected as rows 1, 3, 4. The rows are sorted by index, 2 is
    // dropped for show_enabled 0, and 501 gets no row here although it is enabled. Number 4 can be
    // seen but not played, so its row gives the reason instead.
    answerPage("/dungeon.php", 200,
               R"({"result":100,"UserData":{"Dungeon":[)"
               R"({"index":3,"progress":2,"show_enabled":1,"play_enabled":1},)"
               R"({"index":501,"show_enabled":1,"play_enabled":1},)"
               R"({"index":1,"progress":4,"show_enabled":1,"play_enabled":1},)"
               R"({"index":2,"show_enabled":0,"play_enabled":1},)"
               R"({"index":4,"show_enabled":1,"play_enabled":0,"play_enabled_reason":2,"play_enabled_value":30}]}})");
    run(1.0 / 60);
    EXPECT_EQ(RunningMainLayer()->childByTag(LoadingOverlayTag), nullptr);
    // The games-service button comes only with the roulette.
    EXPECT_EQ(layer->menu()->childByTag(kDungeonAchievements), nullptr);

    std::vector<int> rows;
    for (const auto& item : list()->items())
        rows.push_back(item.index);
    EXPECT_EQ(rows, (std::vector<int>{1, 3, 4}));
    const auto texts = textsUnder(*list());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Mossy Cellar"), texts.end());
    // The progress of 4 from the entry for dungeon 1.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "4 / 10"), texts.end());
    // Reason 2 with the value 30, from the entry for dungeon 4.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Rank.30 over"), texts.end());
    // The table gives only the cells in view, so each cell is asked for its own item instead of
    // being matched to a row by position.
    for (const auto& cell : list()->table()->cellsInView())
    {
        const auto& row = dynamic_cast<DungeonListViewCell&>(*cell);
        EXPECT_EQ(row.exploreButton()->isVisible(), row.item().play_enabled != 0) << row.item().index;
    }
}

TEST_F(DungeonSceneTest, AFailedListStaysEmptyAndBackStillLeaves)
{
    enter();
    answerPage("/dungeon.php", 500, "");
    run(1.0 / 60);
    EXPECT_TRUE(list()->items().empty());
    EXPECT_EQ(RunningMainLayer()->childByTag(LoadingOverlayTag), nullptr);
    stage_->backPressed();
    run(1.0 / 60);
    // Leaving may still be queued or may already have happened within that frame, and either one
    // counts. In the second case the layer pointer is only compared, not followed.
    EXPECT_TRUE(stage_->hasPendingScene() || stage_->runningScene()->childByTag(MainLayerTag) != layer);
}

TEST_F(DungeonSceneTest, BackFromTheListGoesHomeOrToTheUnionItCameFrom)
{
    // Both passes run in one test, so each enters the scene afresh after setting the flag that
    // says where the player came from.
    for (const bool fromUnion : {false, true})
    {
        SCOPED_TRACE(fromUnion ? "from the union" : "from the main menu");
        UserData::getInstance().guildDungeonEntry = fromUnion;
        enterList();
        stage_->backPressed();
        run(1.0 / 60);
        // The way out leads through a loading scene, whose target id tells the two destinations
        // apart.
        auto* loading = dynamic_cast<LoadingScene*>(stage_->runningScene());
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->targetId(), fromUnion ? kSceneUnion : kSceneMainMenu);
    }
}

TEST_F(DungeonSceneTest, AListThatComesAfterTheScreenIsGoneLeavesTheNextScreenAlone)
{
    enter();
    auto next = ke::Node::make<ke::Scene>();
    auto main = ke::Node::make<BaseLayer>();
    // The tag makes this layer the one RunningMainLayer() finds. A late reply that cleared the
    // overlay through that lookup would therefore take it from the wrong screen.
    next->addChild(main, 0, MainLayerTag);
    stage_->replaceScene(next);
    run(1.0 / 60);
    // The dungeon scene has been replaced, so the pointer must not be used from here on.
    layer = nullptr;
    main->EnableLoadingOnTop(); // the next screen waits for a reply of its own
    // The counter runs on across the program, so only its change over the late reply says
    // anything.
    const int assertions = ke::assertionCount();

    answerPage("/dungeon.php", 200,
               R"({"result":100,"UserData":{"Dungeon":[{"index":1,"progress":0,"status":0,"show_enabled":1,)"
               R"("play_enabled":1}]}})");
    run(1.0 / 60);
    EXPECT_EQ(ke::assertionCount(), assertions);
    EXPECT_NE(main->childByTag(LoadingOverlayTag), nullptr);
}

TEST_F(DungeonSceneTest, RemovingTheLastRowSaysNoDungeonIsLeft)
{
    enterList();
    // Set beforehand, so that the false checked below can only come from the removal.
    UserData::getInstance().unreadMessage = true;
    list()->removeDungeonListFromList(kCellar);
    EXPECT_TRUE(list()->items().empty());
    EXPECT_EQ(list()->childByTag<ke::Label>(kDungeonListMessageTag)->string(), "No playable dungeon.");
    EXPECT_FALSE(UserData::getInstance().unreadMessage);
}

TEST_F(DungeonSceneTest, ExploreOpensTheDungeonAndWalks)
{
    // The auto-heal caption checked below is the Korean one.
    setKorean(true);
    enterList();
    const auto& cells = list()->table()->cellsInView();
    ASSERT_EQ(cells.size(), 1u);
    // Goes through the row's own button, where most tests call openDungeon() directly, so this
    // covers the path from the cell to the layer.
    tapNode(*dynamic_cast<DungeonListViewCell&>(*cells.front()).exploreButton());
    run(1.0 / 60);

    EXPECT_FALSE(layer->inListMode());
    EXPECT_EQ(layer->openDungeonIndex(), kCellar);
    // The list is taken off the layer, not merely hidden.
    EXPECT_EQ(list(), nullptr);
    const auto* walk = held("/dungeon_explorer.php");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->request.body, "useridx=7&dunidx=1&ah=0");
    EXPECT_EQ(audio_->music, "Sound/main_dungeon_1.ogg");
    const auto texts = textsUnder(*layer);
    for (const char* shown : {"Aria", "1840 / 2300", "DPS  1.25 /s", "자동회복 (10)"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    EXPECT_TRUE(layer->childByTag(kStepCounterTag)->isVisible());
    EXPECT_EQ(layer->childByTag<ke::DigitLabel>(kStepCounterTag)->string(), "0:10");
}

TEST_F(DungeonSceneTest, DungeonsWithoutStepsHideTheCounter)
{
    enterList();
    // The type is changed after the list's reply and before the dungeon opens, which is when the
    // counter's visibility is decided.
    UserData::getInstance().dungeons[kCellar].type = 3;
    layer->openDungeon(kCellar);
    run(1.0 / 60);
    EXPECT_FALSE(layer->childByTag(kStepCounterTag)->isVisible());
    EXPECT_FALSE(layer->childByTag(kStepCaptionTag)->isVisible());
}

// The list shows its way out, the boards, sharing and the games service; a dungeon its pause and auto-heal (and heal
// between walks); the shop shows in both.
TEST_F(DungeonSceneTest, EachModeShowsItsOwnButtons)
{
    // Without the roulette the list has no achievements button, and the expected tags would not
    // match.
    UserData::getInstance().rouletteenable = true;
    const auto shown = [this]
    {
        std::vector<int> tags;
        for (const ke::NodePtr& item : layer->menu()->children())
            if (item->isVisible())
                tags.push_back(item->tag());
        // Sorting makes the result independent of the order in which the items were added. In
        // return the expected vectors must be written in ascending tag order.
        std::ranges::sort(tags);
        return tags;
    };
    const std::vector<int> list{kDungeonClose, kDungeonShop, kDungeonRank, kDungeonAchievements, kDungeonShare};
    enterList();
    EXPECT_EQ(shown(), list);
    layer->openDungeon(kCellar);
    run(1.0 / 60);
    EXPECT_EQ(shown(), (std::vector<int>{kDungeonShop, kDungeonPause, kDungeonAutoHeal}));
    // No frame runs before the check, so the buttons must have switched by the time the call
    // returns.
    layer->CreateDungeonSelect();
    EXPECT_EQ(shown(), list);
}

// ---- Step events ------------------------------------------------------------------------------------------------

TEST_F(DungeonSceneTest, TheEventWaitsForTheEndOfTheRunningStep)
{
    enterCellar();
    // The reply comes in the middle of the step. The first check falls about 0.1 s before the
    // step's end at 2.25 s and the second about 0.1 s after it.
    run(1.0);
    answerWalk(walkReply(10));
    run(kWalkStep - 1.0 - 0.1);
    EXPECT_EQ(layer->enemy(), nullptr);
    run(0.2);
    ASSERT_NE(layer->enemy(), nullptr);
    EXPECT_TRUE(layer->isBusy());
    // Time for the monster's entrance. The layer stays busy until that has played out.
    run(1.6);
    EXPECT_FALSE(layer->isBusy());
    const auto texts = textsUnder(*layer);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Cellar Rat"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "88 / 88"), texts.end());
}

TEST_F(DungeonSceneTest, ASlowReplyAddsWholeSteps)
{
    enterCellar();
    // The end of the first step at 2.25 s passes without a reply, so the walk goes on for a second
    // whole step. The event is due at 4.5 s, and the checks look at about 4.4 and 4.6.
    run(3.0);
    answerWalk(walkReply(10));
    run(2 * kWalkStep - 3.0 - 0.1);
    EXPECT_EQ(layer->enemy(), nullptr);
    run(0.2);
    EXPECT_NE(layer->enemy(), nullptr);
}

TEST_F(DungeonSceneTest, EmptyAndRewardStepsWalkOnByThemselves)
{
    enterCellar();
    answerWalk(walkReply(0));
    run(kWalkStep + 0.1);
    // An empty step has nothing to show, so the next walk goes out as soon as the step ends.
    ASSERT_EQ(heldCount("/dungeon_explorer.php"), 1);

    answerWalk(walkReply(1, 500, R"(,"dcoin":500,"UserData":{"coin":5500})"));
    // The reward plays in stages after the step: the closed chest at once, the gold with its
    // amount about 0.7 s later. The next walk goes out only when the picture has been cleared
    // away, which is why no request is held in between.
    run(kWalkStep + 0.1);
    EXPECT_EQ(countPictures(*layer, "Images/effect/battle_box_close.png"), 1);
    run(0.7);
    EXPECT_EQ(countPictures(*layer, "Images/effect/gold_1.png"), 1);
    const auto texts = textsUnder(*layer);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "500"), texts.end());
    EXPECT_EQ(heldCount("/dungeon_explorer.php"), 0);
    run(2.0);
    EXPECT_EQ(heldCount("/dungeon_explorer.php"), 1);
    EXPECT_EQ(countPictures(*layer, "Images/effect/gold_1.png"), 0);

    // The chest without a reward of its own ends the same way.
    answerWalk(walkReply(6));
    run(kWalkStep + 1.6);
    EXPECT_EQ(heldCount("/dungeon_explorer.php"), 1);
}

TEST_F(DungeonSceneTest, AStepWithAutoExploreOffWaitsForATouch)
{
    enterCellar();
    // This result ends automatic exploring and puts up a quest dialog, which is how the test gets
    // to walking by touch.
    answerWalk(R"({"result":999})");
    run(kWalkStep + 0.1);
    ASSERT_FALSE(layer->isAutoExploring());
    EXPECT_NE(layer->childByTag(QuestDialogTag), nullptr);
    tapNode(*layer->childByTag(QuestDialogTag));
    run(0.1);
    EXPECT_EQ(layer->childByTag(QuestDialogTag), nullptr);

    // The middle of the screen, which starts a walk. With automatic exploring off, this touch is
    // what sends the request.
    tap({640, 360});
    run(1.0 / 60);
    answerWalk(walkReply(0));
    run(kWalkStep + 0.5);
    // The empty step has ended and the layer is free, yet no walk follows by itself.
    EXPECT_EQ(heldCount("/dungeon_explorer.php"), 0);
    EXPECT_FALSE(layer->isBusy());
    // The outer quarter is no walk.
    tap({100, 100});
    run(1.0 / 60);
    EXPECT_EQ(heldCount("/dungeon_explorer.php"), 0);
    tap({640, 360});
    run(1.0 / 60);
    EXPECT_EQ(heldCount("/dungeon_explorer.php"), 1);
}

// ---- Walks that end without a step ------------------------------------------------------------------------------

TEST_F(DungeonSceneTest, ALostReplyPlaysNothingAndThePlayerWalksOnByTouch)
{
    enterCellar();
    // A gold step comes first, so that there is an earlier reward which the lost reply could
    // wrongly play again. The counts of chest and gold pictures below rule that out.
    answerWalk(walkReply(1, 500));
    run(kWalkStep + 2.6);
    ASSERT_EQ(heldCount("/dungeon_explorer.php"), 1);

    loseWalk();
    // Longer than a step and a whole reward together, so a late event would have shown by now.
    run(kWalkStep + 3.0);
    EXPECT_EQ(countPictures(*layer, "Images/effect/battle_box_close.png"), 0);
    EXPECT_EQ(countPictures(*layer, "Images/effect/gold_1.png"), 0);
    EXPECT_EQ(heldCount("/dungeon_explorer.php"), 0);
    EXPECT_FALSE(layer->isBusy());
    EXPECT_FALSE(layer->isWalking());

    tap({640, 360});
    run(1.0 / 60);
    EXPECT_EQ(heldCount("/dungeon_explorer.php"), 1);
}

TEST_F(DungeonSceneTest, RefusedWalksShowTheirDialogAndPlayNoStep)
{
    const struct
    {
        int result;
        const char* text; // null: no dialog
        bool autoExplore;
    } cases[] = {
        {500, nullptr, true},
        {941, nullptr, true},
        {501, "HP is too low.\nPlease try again in a few minutes.", false},
        {777, "An Error occured to battle.\nPlease try again in a few minutes.", false},
    };
    // The body names a monster (dresult 10) in each case, so a scene that looked at the step
    // before the result would bring up an enemy. 500 and 941 pass silently and leave automatic
    // exploring on; 501 and 777 put up a dialog and switch it off. No further walk goes out by
    // itself in either group.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.result);
        // enterCellar() counts the held walks and expects exactly one, so nothing may remain from
        // the pass before.
        transport_->held.clear();
        enterCellar();
        answerWalk(fmt::format(R"({{"result":{},"dresult":10}})", c.result));
        run(kWalkStep + 2.0);
        EXPECT_EQ(layer->enemy(), nullptr);
        EXPECT_EQ(heldCount("/dungeon_explorer.php"), 0);
        EXPECT_EQ(layer->isAutoExploring(), c.autoExplore);
        auto* dialog = layer->childByTag<QuestDialog>(QuestDialogTag);
        if (!c.text)
        {
            EXPECT_EQ(dialog, nullptr);
            EXPECT_FALSE(layer->isBusy());
            continue;
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->message(), c.text);
        // An open dialog keeps the layer busy. Back then closes the dialog and frees the layer.
        EXPECT_TRUE(layer->isBusy());
        stage_->backPressed();
        run(0.1);
        EXPECT_EQ(layer->childByTag(QuestDialogTag), nullptr);
        EXPECT_FALSE(layer->isBusy());
    }
}

TEST_F(DungeonSceneTest, TimeOverEndsTheRunEvenWhenTheStepNamesAMonster)
{
    enterCellar();
    // dclosed takes precedence over dresult: the monster does not appear, and no further walk is
    // sent.
    answerWalk(walkReply(10, 0, R"(,"dclosed":1)"));
    run(kWalkStep + 4.0);
    EXPECT_EQ(layer->enemy(), nullptr);
    EXPECT_EQ(heldCount("/dungeon_explorer.php"), 0);
}

TEST_F(DungeonSceneTest, TheUnionsDamageListShowsTenRows)
{
    enterCellar();
    std::string entries = R"({"cacheName":"a very long member name","damage":5})";
    // Twelve entries in all: the long name, then Member0 to Member10. Ten rows hold the long name
    // and Member0 to Member8, so Member9 is the first one left out. Member2 is the player, with
    // 1000 * 3 = 3,000 damage.
    for (int i = 0; i < 11; ++i)
        entries += fmt::format(R"(,{{"cacheName":"Member{}","damage":{},"userindex":{}}})", i, 1000 * (i + 1),
                               i == 2 ? kPlayer : 100 + i);
    answerWalk(walkReply(0, 0, R"(,"GuildDamage":[)" + entries + "]"));
    // Much shorter than a step, so the damage list has to appear with the reply and not wait for
    // the step's end.
    run(0.1);
    const auto texts = textsUnder(*layer);
    // The first 18 bytes of the name, "a very long member", followed by two dots.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "a very long member.."), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Member8"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Member9"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3,000"), texts.end());
    EXPECT_EQ(countPictures(*layer, "Images/battle_damage.png"), 1);
}

TEST_F(DungeonSceneTest, ALongNameInTheDamageListEndsBeforeItsDamage)
{
    enterCellar();
    answerWalk(walkReply(0, 0, R"(,"GuildDamage":[{"cacheName":"Brassmarrow Vanguard","damage":912000}])"));
    run(0.1);
    const ke::Label* name = nullptr;
    const ke::Label* damage = nullptr;
    // A std::function, because a plain lambda cannot call itself by name. The name label is looked
    // for by its beginning, since its end may be cut off.
    std::function<void(const ke::Node&)> find = [&](const ke::Node& node)
    {
        if (const auto* label = dynamic_cast<const ke::Label*>(&node))
        {
            if (label->string().starts_with("Brass"))
                name = label;
            if (label->string() == "912,000")
                damage = label;
        }
        for (const ke::NodePtr& child : node.children())
            find(*child);
    };
    find(*layer);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(damage, nullptr);
    // Compared in world coordinates, because the two labels need not share a parent.
    EXPECT_LT(name->worldBox().maxX(), damage->worldBox().minX());
    // The list cuts a name at 18 bytes; what is still too wide is cut again rather than drawn too small to read.
    EXPECT_TRUE(name->string().ends_with("..")) << name->string();
    EXPECT_GE(name->scale(), kReadableTextShare);
}

// ---- The gate's ending ------------------------------------------------------------------------------------------

TEST_F(DungeonSceneTest, TheLastGatePiecePlaysTheEndingOnceAndBackWaits)
{
    // The ending needs both the full number of pieces and gate_ending 1. Entering moves the latter
    // on to 2, which records that it has been played.
    UserData::getInstance().total_piece = kGatePieces;
    UserData::getInstance().gate_ending = 1;
    enter();
    EXPECT_NE(layer->childByTag<CutsceneView>(kDungeonStoryTag), nullptr);
    EXPECT_EQ(UserData::getInstance().gate_ending, 2);
    EXPECT_EQ(layer->openDungeonIndex(), -100);
    // While the ending is on screen, back must not queue another scene.
    stage_->backPressed();
    run(1.0 / 60);
    EXPECT_FALSE(stage_->hasPendingScene());
}

TEST_F(DungeonSceneTest, TheFirstTutorialOfTheDungeonOpensOnEntry)
{
    // The tutorial opens within enter() itself, before the list's reply has been answered.
    UserData::getInstance().tutorial_mode = 2;
    enter();
    EXPECT_NE(layer->childByTag<ScriptsceneView>(kDungeonStoryTag), nullptr);
    EXPECT_TRUE(layer->isBusy());
}

TEST_F(DungeonSceneTest, ComingBackFromTheBackgroundPausesOnlyARunWithNoDialogUp)
{
    enterList();
    UserData& user = UserData::getInstance();
    // The flag is used up within one frame in all three situations, but only the last one pauses:
    // the list has no run to pause, and an open dialog already holds the run up. A flag that
    // stayed set would pause the game later, when the dialog closes.
    user.wasPaused = true;
    run(1.0 / 60);
    EXPECT_FALSE(user.wasPaused);
    EXPECT_TRUE(layer->inListMode());
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FALSE(layer->isBusy());

    layer->openDungeon(kCellar);
    run(1.0 / 60);
    layer->MessageDialogBox("HP");
    user.wasPaused = true;
    run(1.0 / 60);
    EXPECT_FALSE(user.wasPaused);
    EXPECT_FALSE(layer->isPaused());

    layer->removeChildByTag(MessageDialogTag);
    user.wasPaused = true;
    run(1.0 / 60);
    EXPECT_TRUE(layer->isPaused());
    // Pausing puts up a dialog under the same tag as the message box, so the old one had to be
    // removed for this check to mean anything.
    EXPECT_NE(layer->childByTag(MessageDialogTag), nullptr);
}
