// Fights in the dungeon scene against a held transport: blows by touch, by the timer and by the monster, the
// reports and their replies (late ones too), healing, Back and the pause, defeat and the clear.

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Dungeon/DungeonResult.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/MessageDialog.h"
#include "Protocol/BattleToken.h"
#include "Protocol/UrlCoding.h"
#include "Tests/Kit/KitFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

using namespace kittest;

namespace
{
constexpr int kPlayer = 7;
constexpr int kCellar = 1;
// The replies and HUD texts below spell this maximum as 2300, so a change here has to be made in
// those strings too.
constexpr int kMaxHp = 2300;
constexpr const char* kReportPage = "/battle_v2.php";
constexpr const char* kWalkPage = "/dungeon_explorer.php";
constexpr const char* kHealPage = "/charge_hp.php";
// From the walk reply to a monster the player can strike: the rest of the walk step, then its fade-in.
constexpr double kUntilTheFight = 2.25 + 1.5 + 0.1;

// Splits a form-encoded body at each '&' and then at the first '=' of the field, so
// "useridx=7&dunidx=1" gives two entries. Values are percent-decoded and names are kept as sent. A
// value that cannot be decoded becomes "?", which then fails the comparison in the test. When a
// name is repeated, the last value stays.
std::map<std::string, std::string> fieldsOf(std::string_view body)
{
    std::map<std::string, std::string> fields;
    while (!body.empty())
    {
        const auto end = std::min(body.find('&'), body.size());
        const std::string_view field = body.substr(0, end);
        const auto equals = field.find('=');
        fields[std::string(field.substr(0, equals))] = protocol::urlDecode(field.substr(equals + 1)).value_or("?");
        // The last field has no '&' after it, so end equals the size, and remove_prefix past the
        // size is undefined. For "a=1&b=2" the first pass drops 4 characters; the second finds end
        // at 3 and the min holds the cut to 3, which empties the view and ends the loop.
        body.remove_prefix(std::min(end + 1, body.size()));
    }
    return fields;
}

// Collects texts in draw order. A hidden node cuts off its whole subtree, so a label whose own
// flag says visible is still left out when a parent is hidden. The tests rely on this to ask what
// the player would see.
void visibleTexts(const ke::Node& node, std::vector<std::string>& out)
{
    if (!node.isVisible())
        return;
    if (!node.text().empty())
        out.push_back(node.text());
    for (const ke::Node* child : node.drawOrder())
        visibleTexts(*child, out);
}

// Searches depth first, testing the node itself before its children, and returns the first match
// or null. Hidden nodes are searched as well.
const ke::Node* findKind(const ke::Node& node, std::string_view kind)
{
    if (node.kind() == kind)
        return &node;
    for (const ke::NodePtr& child : node.children())
        if (const ke::Node* found = findKind(*child, kind))
            return found;
    return nullptr;
}

// The user document of a battle reply: the cellar's state and its monster's HP.
std::string battleReply(int status, int64_t monsterHp, const std::string& extra = "")
{
    // Doubled braces are fmt's escape for single ones. The extra text lands after UserData has
    // been closed, at the top level of the reply, so it must start with a comma: ,"dexp":1500
    // becomes a neighbour of "result".
    return fmt::format(R"({{"result":100,"UserData":{{"Dungeon":[{{"index":1,"status":{},"progress":3}}],)"
                       R"("DungeonEnemy":[{{"dungeonIndex":1,"nowHP":{},"maxHP":1000}}]}}{}}})",
                       status, monsterHp, extra);
}
} // namespace

// Puts a known player and one monster into the shared UserData, then drives the real layer through
// taps, time and answers to held requests. A test adjusts user() or rat() first where the fight
// depends on it, calls startFight, and then alternates between run, which moves time, and
// answerPage, which delivers a reply. Nothing is answered unless the test does so, which is what
// makes late replies possible to stage.
class DungeonFightTest : public KitTest
{
protected:
    DungeonFightTest()
    {
        UserData& user = UserData::getInstance();
        user.serverAddress = "127.0.0.1:9";
        user.useridx = kPlayer;
        user.username = "Aria";
        user.coin = 100'000;
        user.tutorial_mode = 5;
        user.level = 12;
        // Hits of 96 to 101 that never miss; the monster's blows of 8 to 12 always land.
        user.cacheBaseAtk = 1000;
        user.cacheBaseDef = 100'000;
        user.cacheBaseHp = kMaxHp;
        user.nowHP = 1840;
        user.hpChangedTime = user.getTime();
        user.autoheal = 0;
        _DungeonBaseInfo& cellar = user.dungeons[kCellar];
        cellar.index = kCellar;
        cellar.length = 10;
        cellar.type = 1;
        _DungeonMobState& rat = user.dungeonMobs[kCellar];
        rat.enemyIndex = 1;
        rat.nowHP = rat.maxHP = 1000;
        // Keeps the monster from striking in tests that run for only a few seconds. The tests
        // about its blows lower the delay to 1 or 2 before startFight.
        rat.atkdelay = 100;
        // Defeat leads back to the main menu, so that scene needs a target. A bare BaseLayer is
        // enough, since the test only asks that the running layer is no longer a DungeonLayer.
        RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<BaseLayer>(); });
    }

    UserData& user() { return UserData::getInstance(); }
    // HP as of now, so that regeneration adds nothing until the next second.
    void setHp(int hp)
    {
        user().nowHP = hp;
        user().hpChangedTime = user().getTime();
    }
    _DungeonMobState& rat() { return user().dungeonMobs[kCellar]; }

    // Answers the list request first, which marks dungeon 1 as shown and playable, and only then
    // opens it. Afterwards the first walk request is held, and the caller decides how it ends: a
    // monster in startFight, a closed dungeon in the time-over test.
    void enterCellar()
    {
        layer = runMainLayer<DungeonLayer>();
        answerPage("/dungeon.php", 200,
                   R"({"result":100,"UserData":{"Dungeon":[{"index":1,"progress":3,"status":0,"show_enabled":1,)"
                   R"("play_enabled":1}]}})");
        layer->openDungeon(kCellar);
        run(1.0 / 60);
    }

    // In the cellar, with its monster faded in and the menu live.
    void startFight(double aadelay = 0)
    {
        // A dresult of 10 is the step that meets a monster. The aadelay is the automatic attack's
        // delay in seconds; with the default of 0 the hero strikes only when tapped, so a test can
        // count its hits exactly.
        enterCellar();
        answerPage(kWalkPage, 200, fmt::format(R"({{"result":100,"dresult":10,"aadelay":{}}})", aadelay));
        run(kUntilTheFight);
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_NE(layer->enemy(), nullptr);
        ASSERT_FALSE(layer->isBusy());
    }

    std::map<std::string, std::string> heldFields(std::string_view page, int nth = 0)
    {
        // Finds the nth held request whose address ends with the page, counting from 0. The count
        // goes down only on a matching page because && skips its right side otherwise, so requests
        // to other pages in between do not matter.
        for (auto& h : transport_->held)
            if (h.request.url.ends_with(page) && nth-- == 0)
                return fieldsOf(h.request.body);
        ADD_FAILURE() << "no request for " << page;
        return {};
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        visibleTexts(*layer, out);
        return out;
    }
    // Compares whole labels, not parts of them: "500 / 1000" is found only if a visible node
    // carries exactly that text.
    bool shows(const std::string& text) const
    {
        const auto all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    // Taps the dialog button with that tag.
    void pressDialogButton(int tag)
    {
        const ke::Node* dialog = layer->childByTag(MessageDialogTag);
        ASSERT_NE(dialog, nullptr);
        // The menu is looked up by kind because it may sit at any depth in the dialog, while the
        // button must be a direct child of the menu.
        const ke::Node* menu = findKind(*dialog, "menu");
        ASSERT_NE(menu, nullptr);
        const ke::Node* button = menu->childByTag(tag);
        ASSERT_NE(button, nullptr);
        tapNode(*button);
        run(1.0 / 60);
    }

    void pressButton(int tag)
    {
        const ke::Node* item = layer->menu()->childByTag(tag);
        ASSERT_NE(item, nullptr);
        // Checked before the tap, so that a hidden button fails here and not later as a tap that
        // seemed to do nothing.
        ASSERT_TRUE(item->isVisibleOnScreen());
        tapNode(*item);
        run(1.0 / 60);
    }

    int calls(std::string_view method)
    {
        const auto all = hostCalls();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [method](const auto& c) { return c.method == method; }));
    }

    // Counts since the audio list began, not since the last question, so a test that plays an
    // effect twice has to expect 2.
    int played(std::string_view effect) const
    {
        return static_cast<int>(std::count(audio_->effects.begin(), audio_->effects.end(), std::string(effect)));
    }

    void tapTheMonster() { tap({640, 324}); }

    DungeonLayer* layer = nullptr;
};

// ---- Hero blows -------------------------------------------------------------------------------------------------

TEST_F(DungeonFightTest, ATouchStrikesAndTheHitsAreReportedWithinThreeSeconds)
{
    startFight();
    tapTheMonster();
    // The client takes the damage off its own copy of the monster at once, before any report is
    // sent. That makes the HP difference the exact value the report has to carry.
    const int64_t dealt = 1000 - rat().nowHP;
    EXPECT_GE(dealt, 96);
    EXPECT_LE(dealt, 101);
    EXPECT_EQ(played("Sound/Effects/sword.wav"), 1);
    EXPECT_EQ(layer->targetGoldAmount(), 100'001) << "a gold a hit";
    EXPECT_TRUE(shows(fmt::format("{} / 1000", rat().nowHP)));

    // The two runs bracket the three-second timer: nothing is sent by 2.9 s, and one report is
    // held by 3.1 s.
    run(2.9);
    EXPECT_EQ(heldCount(kReportPage), 0);
    run(0.2);
    ASSERT_EQ(heldCount(kReportPage), 1);
    auto report = heldFields(kReportPage);
    EXPECT_EQ(report["useridx"], "7");
    EXPECT_EQ(report["dunidx"], "1");
    EXPECT_EQ(report["hatkcount"], "1");
    EXPECT_EQ(report["hatkdmg"], std::to_string(dealt));
    EXPECT_EQ(report["earned"], "1");
    EXPECT_EQ(report["eatkcount"], "0");
    // The damage travels twice, as a plain field and inside the token. Decoding the token with the
    // same key has to give the same number back.
    const auto token = protocol::readHeroToken(report["check"], UserData::scrambleSettings().key);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->hatkdmg, dealt);

    // The server's HP of the monster stands over the client's.
    answerPage(kReportPage, 200, battleReply(1, 500));
    EXPECT_EQ(rat().nowHP, 500);
    EXPECT_TRUE(shows("500 / 1000"));
    EXPECT_NE(layer->enemy(), nullptr);

    // Only the server ends the fight: then the monster fades, the reward shows and the walk goes on.
    tapTheMonster();
    run(3.1);
    // Drops the host calls gathered so far, so that the count after the reply covers only what the
    // reply causes.
    hostCalls();
    answerPage(kReportPage, 200, battleReply(0, 0, R"(,"dexp":1500,"dcoin":300)"));
    EXPECT_EQ(layer->enemy(), nullptr);
    EXPECT_EQ(calls("GoogleAnalytics_Send"), 1);
    EXPECT_TRUE(shows("EXP 1,500"));
    EXPECT_EQ(heldCount(kWalkPage), 0);
    // The next walk request waits while the reward is on show: it is not there right after the
    // reply, but it is 1.1 s later.
    run(1.1);
    EXPECT_EQ(heldCount(kWalkPage), 1);
}

TEST_F(DungeonFightTest, BelowElevenHpTheHeroCannotStrike)
{
    startFight();
    // 10 and 11 are the two sides of the limit: at 10 a tap neither hurts the monster nor plays
    // the sword, and at 11 it strikes.
    setHp(10);
    tapTheMonster();
    EXPECT_EQ(rat().nowHP, 1000);
    EXPECT_EQ(played("Sound/Effects/sword.wav"), 0);
    // Runs past the three-second timer to show that with no blow on either side the timer sends
    // nothing.
    run(3.1);
    EXPECT_EQ(heldCount(kReportPage), 0);

    setHp(11);
    tapTheMonster();
    EXPECT_LT(rat().nowHP, 1000);
}

TEST_F(DungeonFightTest, TheAutomaticAttackStrikesOnItsOwn)
{
    startFight(0.5);
    // The wait in startFight ends 0.1 s after the fade-in, so this run reaches about 0.4 s, short
    // of the 0.5 s delay. The next 0.2 s passes it, and another 0.5 s brings the second strike,
    // which shows that the attack repeats.
    run(0.3);
    EXPECT_EQ(rat().nowHP, 1000);
    run(0.2);
    EXPECT_LT(rat().nowHP, 1000);
    const int64_t once = rat().nowHP;
    run(0.5);
    EXPECT_LT(rat().nowHP, once);
}

TEST_F(DungeonFightTest, ASkillFiresItsBannerAndIsReportedAtOnce)
{
    UserData& u = user();
    u.heroCount = 1;
    u.heroes[0].index = 31;
    u.heroes[0].skill[0] = {combat::kSkillSword, 1, 0, 40, 0, 0, 250'000};
    u.heroes[0].skillName[0] = "Blade Storm";
    u.heroes[0].skillNamekr[0] = "검풍";
    u.activeHero[0] = 31;
    startFight();
    tapTheMonster();
    // No time runs between the tap and this check, so the report cannot have come from the
    // three-second timer.
    ASSERT_EQ(heldCount(kReportPage), 1);
    const int64_t dealt = 1000 - rat().nowHP;
    // The skill's 40 comes on top of a plain hit, so at least 98 + 40 - 2 = 136 is expected. A
    // plain hit reaches 101 at most, so this also proves that the skill fired.
    EXPECT_GE(dealt, 98 + 40 - 2);
    EXPECT_EQ(heldFields(kReportPage)["hatkdmg"], std::to_string(dealt));
    EXPECT_TRUE(shows("Blade Storm"));
    // The banner holds touches back while it runs.
    const int64_t after = rat().nowHP;
    run(0.5);
    tapTheMonster();
    EXPECT_EQ(rat().nowHP, after);
    run(1.5);
    EXPECT_FALSE(shows("Blade Storm"));
}

// ---- The monster's blows ----------------------------------------------------------------------------------------

TEST_F(DungeonFightTest, TheMonsterStrikesOnItsTimerAndEachBlowIsReportedAtOnce)
{
    rat().atkdelay = 2;
    startFight();
    // With the 0.1 s left over from startFight this is about 1.8 s of the monster's 2 s delay. The
    // later 0.3 s carries it over.
    run(1.7);
    EXPECT_EQ(heldCount(kReportPage), 0);
    // Resets the HP and its regeneration clock shortly before the blow. Without this, the HP
    // regained during the first 1.7 s would blur the check on the damage taken.
    setHp(1840);
    run(0.3);
    ASSERT_EQ(heldCount(kReportPage), 1);
    auto report = heldFields(kReportPage);
    EXPECT_EQ(report["eatkcount"], "1");
    const int taken = std::stoi(report["eatkdmg"]);
    EXPECT_GE(taken, 8);
    EXPECT_LE(taken, 12);
    EXPECT_GE(user().nowHP, 1840 - taken);
    EXPECT_LE(user().nowHP, 1840 - taken + 1) << "a second's regeneration at most";
    EXPECT_EQ(played("Sound/Effects/failure.wav"), 1);
    const auto token = protocol::readMonsterToken(report["echeck"], UserData::scrambleSettings().key);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->eatkdmg, taken);
    // The first report is still unanswered here, so the second blow shows that a new report does
    // not wait for the reply to the last one.
    run(2);
    EXPECT_EQ(heldCount(kReportPage), 2) << "the next blow";
}

TEST_F(DungeonFightTest, ABlowThatLeavesTheHeroBelowThreeLosesTheRun)
{
    rat().atkdelay = 1;
    startFight();
    // The weakest blow is 8, so with 5 HP left any blow that lands brings the hero below 3.
    setHp(5);
    run(1.05);
    EXPECT_LT(user().nowHP, 3);
    run(1.4);
    // Defeat holds the scene before it explains itself: 1.4 s after the blow the layer is busy
    // with no dialog yet, and the message is up after a further 2.2 s.
    EXPECT_TRUE(layer->isBusy());
    EXPECT_EQ(layer->childByTag(MessageDialogTag), nullptr);
    run(2.2);
    ASSERT_NE(layer->childByTag(MessageDialogTag), nullptr);
    EXPECT_TRUE(shows("▶ You must upgrade heroes.\n▶ HP will be recovered automatically.\n▶ Return to the hero "
                      "management screen."));
    EXPECT_EQ(heldCount(kWalkPage), 0);
    pressDialogButton(MessageDialog::kOkButton);
    run(0.1);
    EXPECT_EQ(dynamic_cast<DungeonLayer*>(RunningMainLayer()), nullptr) << "back to the main menu";
}

TEST_F(DungeonFightTest, WithLowHpTheAutomaticHealIsSent)
{
    rat().atkdelay = 1;
    user().autoheal = 1;
    startFight();
    // A third of 2300 is about 767. One blow takes at most 12, which leaves 688 or more, so the
    // hero is low enough to heal but far from defeat.
    setHp(700); // below a third of 2300
    run(1.05);
    // The heal does not go out with the blow itself; the request appears within the next 1.4 s.
    EXPECT_EQ(heldCount(kHealPage), 0);
    run(1.4);
    ASSERT_EQ(heldCount(kHealPage), 1);
    EXPECT_EQ(transport_->held.back().request.body, "useridx=7");
    EXPECT_TRUE(shows("자동회복 (9)"));
    answerPage(kHealPage, 200, R"({"result":100,"UserData":{"nowHP":2300}})");
    EXPECT_TRUE(shows("2300 / 2300"));
    EXPECT_FALSE(layer->isBusy());
}

// ---- The heal button --------------------------------------------------------------------------------------------

TEST_F(DungeonFightTest, TheHealButtonOffersWhatTheGoldAllows)
{
    startFight();
    // With 9 HP missing the button only says that no charge is needed, and no gold is asked for.
    setHp(kMaxHp - 9);
    pressButton(kDungeonHeal);
    EXPECT_TRUE(shows("You do not need to charge HP"));
    pressDialogButton(MessageDialog::kOkButton);
    EXPECT_FALSE(layer->isBusy());

    // 1300 HP are missing and the price is 6,500 gold, 5 for each point. One gold less, 6499,
    // leads to the shop, and exactly 6500 gets the offer.
    setHp(1000);
    user().coin = 6499;
    pressButton(kDungeonHeal);
    EXPECT_TRUE(shows("Not enough golds."));
    pressDialogButton(MessageDialog::kOkButton);
    EXPECT_EQ(layer->childByTag(MessageDialogTag), nullptr);
    ASSERT_NE(layer->popupInSlot(kPopupSceneShop), nullptr) << "the OK opens the coin shop";
    stage_->backPressed();
    EXPECT_FALSE(layer->isBusy());

    user().coin = 6500;
    pressButton(kDungeonHeal);
    EXPECT_TRUE(shows("Gold : 6,500G  \nDo you want charge HP 1300?"));
    pressDialogButton(MessageDialog::kOkButton);
    ASSERT_EQ(heldCount(kHealPage), 1);
    EXPECT_TRUE(layer->isBusy()) << "until the reply";
    // The button stays hidden from the request to the reply, so a second heal cannot be started
    // from it in the meantime.
    EXPECT_FALSE(layer->menu()->childByTag(kDungeonHeal)->isVisible());
    answerPage(kHealPage, 200, R"({"result":100,"UserData":{"nowHP":2300,"coin":0}})");
    EXPECT_FALSE(layer->isBusy());
    EXPECT_TRUE(layer->menu()->childByTag(kDungeonHeal)->isVisible());
    EXPECT_TRUE(shows("2300 / 2300"));
}

// ---- Back and the pause -----------------------------------------------------------------------------------------

TEST_F(DungeonFightTest, CancellingTheStopQuestionLetsTheMonsterStrikeAgain)
{
    rat().atkdelay = 2;
    startFight();
    // About half of the monster's 2 s delay has passed when Back is pressed. The 5 s under the
    // question must not count. After Cancel, 1.1 s is enough to finish the old delay, but would be
    // too short if the delay had started afresh.
    run(1);
    stage_->backPressed();
    run(1.0 / 60);
    EXPECT_TRUE(layer->isPaused());
    ASSERT_EQ(heldCount(kReportPage), 1) << "Back reports even nothing";
    EXPECT_EQ(heldFields(kReportPage)["hatkcount"], "0");
    EXPECT_TRUE(shows("Would you like to stop the fight and go into a dungeon list?"));
    run(5);
    EXPECT_EQ(heldCount(kReportPage), 1) << "no blow while the question is up";

    pressDialogButton(MessageDialog::kCancelButton);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FALSE(layer->isBusy());
    run(1.1);
    EXPECT_EQ(heldCount(kReportPage), 2) << "the monster strikes again where it stopped";
}

TEST_F(DungeonFightTest, BackAgainCancelsTheQuestionAndOkGoesToTheList)
{
    startFight();
    stage_->backPressed();
    run(1.0 / 60);
    // The question takes the second Back as its Cancel: the pause closes with it and the fight goes on.
    stage_->backPressed();
    run(1.0 / 60);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_EQ(layer->childByTag(MessageDialogTag), nullptr);
    EXPECT_NE(layer->enemy(), nullptr);

    stage_->backPressed();
    run(1.0 / 60);
    pressDialogButton(MessageDialog::kOkButton);
    // OK drops the monster and leaves the fight at once, while the reports that Back sent are
    // still waiting for their replies.
    EXPECT_TRUE(layer->inListMode());
    EXPECT_FALSE(layer->isPaused());
    EXPECT_EQ(layer->enemy(), nullptr);
    hostCalls();

    // The report's reply, arriving in the list, ends nothing and brings no heal button back.
    answerPage(kReportPage, 200, battleReply(0, 0, R"(,"dexp":10)"));
    EXPECT_EQ(calls("GoogleAnalytics_Send"), 0);
    EXPECT_FALSE(layer->menu()->childByTag(kDungeonHeal)->isVisible());
}

TEST_F(DungeonFightTest, ComingBackFromTheBackgroundAsksWithoutAReport)
{
    startFight();
    // Sets the flag that marks a return from the background; the layer picks it up on the next
    // frame. It pauses and asks as Back does, but sends no report.
    user().wasPaused = true;
    run(1.0 / 60);
    EXPECT_TRUE(layer->isPaused());
    EXPECT_NE(layer->childByTag(MessageDialogTag), nullptr);
    EXPECT_EQ(heldCount(kReportPage), 0);
}

// ---- Late replies -----------------------------------------------------------------------------------------------

TEST_F(DungeonFightTest, RepliesOfAFightThatIsOverEndNothingAndStartNothing)
{
    rat().atkdelay = 2;
    startFight();
    tapTheMonster();
    run(2.05); // the monster's blow sends the hit along
    tapTheMonster();
    run(3.05); // the timer sends the second hit
    ASSERT_EQ(heldCount(kReportPage), 2);

    // Ends the first fight with one reply and leaves the other report unanswered, so that its
    // reply can be delivered once a second monster stands there.
    answerPage(kReportPage, 200, battleReply(0, 0, R"(,"dexp":20)"));
    EXPECT_EQ(layer->enemy(), nullptr);
    run(2.4); // the banner, the fade-out and the next walk
    ASSERT_EQ(heldCount(kWalkPage), 1);
    answerPage(kWalkPage, 200,
               R"({"result":100,"dresult":10,"aadelay":0,"UserData":{"Dungeon":[{"index":1,"status":1}],)"
               R"("DungeonEnemy":[{"dungeonIndex":1,"nowHP":1000,"maxHP":1000}]}})");
    run(kUntilTheFight);
    ASSERT_NE(layer->enemy(), nullptr);
    // Kept to compare by pointer later: a monster that had been removed and replaced would also be
    // non-null.
    ke::Sprite* second = layer->enemy();
    hostCalls();

    // The older report says the cellar's fight is over: it belongs to the first monster.
    answerPage(kReportPage, 200, battleReply(0, 0, R"(,"dexp":20)"));
    EXPECT_EQ(layer->enemy(), second);
    EXPECT_EQ(calls("GoogleAnalytics_Send"), 0) << "no second win";
    EXPECT_EQ(rat().nowHP, 1000) << "nor the first monster's HP";
}

// ---- HP ---------------------------------------------------------------------------------------------------------

TEST_F(DungeonFightTest, RegenerationStopsAtTheMaximum)
{
    startFight();
    // Sets the fields directly, since setHp would restart the clock. Only 5 HP are missing and 100
    // s have passed, so the regeneration due would overshoot the maximum if it were not capped.
    user().nowHP = kMaxHp - 5;
    user().hpChangedTime = user().getTime() - 100;
    run(1.0 / 60);
    EXPECT_EQ(user().nowHP, kMaxHp);
    EXPECT_TRUE(shows("2300 / 2300"));
}

// ---- The clear --------------------------------------------------------------------------------------------------

TEST_F(DungeonFightTest, AClearShowsTheResultAndAsksWhetherToGoOn)
{
    startFight();
    tapTheMonster();
    run(3.05);
    hostCalls();
    // The cellar is 10 steps long, so progress 10 makes this the clear and not just a won fight.
    // The dgate of -1 means no gate was gained.
    answerPage(kReportPage, 200,
               R"({"result":100,"dcoin":1200,"dexp":30,"dgate":-1,"UserData":{"Dungeon":[{"index":1,"status":0,)"
               R"("progress":10}]}})");
    EXPECT_EQ(layer->enemy(), nullptr);
    // The result comes up between 3.0 s and 3.4 s after the reply; until then only the fight has
    // ended.
    run(3.0);
    EXPECT_EQ(layer->childByTag(kDungeonResultTag), nullptr);
    run(0.4);
    const ke::Node* result = layer->childByTag(kDungeonResultTag);
    ASSERT_NE(result, nullptr);
    const auto rows = textsUnder(*result);
    // Only gold and experience have rows. The gate of -1 and the potions the reply does not name
    // add none.
    EXPECT_EQ(rows, (std::vector<std::string>{"1200 G", "30"}));
    EXPECT_EQ(calls("GooglePlay_saveAchievement"), 2) << "ranks above 1 and above 9";
    EXPECT_EQ(heldCount(kWalkPage), 0) << "the clear holds the walk";

    tap({100, 100});
    run(1.0 / 60);
    EXPECT_EQ(layer->childByTag(kDungeonResultTag), nullptr);
    EXPECT_TRUE(shows("You've completed the dungeon. Will you continue exploring?"));
    pressDialogButton(MessageDialog::kCancelButton);
    EXPECT_TRUE(layer->inListMode());
}

// ---- Time-over --------------------------------------------------------------------------------------------------

TEST_F(DungeonFightTest, TimeOverShowsItsWordAndItsMessageThenTheList)
{
    enterCellar();
    // dclosed turns the reply into a time-over, and no monster or reward step follows.
    answerPage(kWalkPage, 200, R"({"result":100,"dresult":0,"dclosed":1})");
    run(1.0 / 60);
    EXPECT_TRUE(layer->isBusy());
    run(2.0);
    EXPECT_EQ(layer->childByTag(MessageDialogTag), nullptr);
    run(0.2);
    EXPECT_TRUE(shows("Dungeon time has ended."));
    // A heal reply that comes now starts nothing: the scene stays held.
    layer->RequestDungeonHeal();
    answerPage(kHealPage, 200, R"({"result":100})");
    EXPECT_TRUE(layer->isBusy());
    EXPECT_FALSE(layer->menu()->childByTag(kDungeonHeal)->isVisible());
    pressDialogButton(MessageDialog::kOkButton);
    EXPECT_TRUE(layer->inListMode());
    EXPECT_FALSE(layer->isWalking());
    EXPECT_EQ(heldCount(kWalkPage), 0);
}

// ---- Every picture ----------------------------------------------------------------------------------------------

class DungeonFightPicturesTest : public DungeonFightTest, public ::testing::WithParamInterface<bool>
{
};

// Runs once in English and once in Korean. It walks through the effects of a fight in a single
// session and ends by comparing the engine's assertion count with the one taken before the fight.
TEST_P(DungeonFightPicturesTest, EveryEffectOfAFightDrawsFromPackagedPictures)
{
    setKorean(GetParam());
    UserData& u = user();
    u.heroCount = 1;
    u.heroes[0].index = 31;
    u.heroes[0].skillName[0] = "Blade Storm";
    u.heroes[0].skillNamekr[0] = "검풍";
    u.activeHero[0] = 31;
    rat().atkdelay = 1;
    const int before = ke::assertionCount();
    startFight();

    // Each skill, then a plain hit and a critical one.
    for (const int type :
         {combat::kSkillSword, combat::kSkillSpear, combat::kSkillAxe, combat::kSkillArrow, combat::kSkillHeal})
    {
        // Only the skill's type changes from round to round. Each run of 5.1 s outlasts the
        // banner, which would otherwise hold back the next tap. One monster can take all these
        // blows because a fight ends only on a reply, whatever HP the client has counted down to.
        u.heroes[0].skill[0] = {type, 1, 0, 110, 0, 0, 250'000};
        tapTheMonster();
        run(5.1);
    }
    // With no chance for the skill to fire, the next tap is a plain hit. The luck raised
    // afterwards makes the one after it critical.
    u.heroes[0].skill[0].prob = 0;
    tapTheMonster();
    run(0.6);
    u.cacheBaseLuk = 100'000;
    tapTheMonster();
    run(1.5);
    // A blow avoided shows its word.
    u.cacheBaseSpd = 5000;
    run(1.5);

    // The pause, the reward and rank-up banners, then the clear and its result.
    stage_->backPressed();
    run(0.1);
    pressDialogButton(MessageDialog::kCancelButton);
    answerPage(kReportPage, 200, battleReply(0, 0, R"(,"dresult":1,"dvalue":120,"dexp":30,"lvupcoin":400)"));
    run(4);
    ASSERT_EQ(heldCount(kWalkPage), 1);
    answerPage(kWalkPage, 200,
               R"({"result":100,"dresult":10,"aadelay":0,"UserData":{"Dungeon":[{"index":1,"status":1}],)"
               R"("DungeonEnemy":[{"dungeonIndex":1,"nowHP":1000,"maxHP":1000}]}})");
    run(kUntilTheFight);
    tapTheMonster();
    run(1.5);
    // Fails all held reports but one, so that the clear answers a report from the second monster's
    // fight. A reply to a report from the first fight would end nothing, as the late-reply test
    // shows.
    while (heldCount(kReportPage) > 1)
        answerPage(kReportPage, 0, "");
    answerPage(kReportPage, 200,
               R"({"result":100,"dcoin":1200,"dexp":30,"dabpotion":1,"dpupotion":2,"dgate":7,"UserData":{"Dungeon":)"
               R"([{"index":1,"status":0,"progress":10}]}})");
    run(4);
    const ke::Node* result = layer->childByTag(kDungeonResultTag);
    ASSERT_NE(result, nullptr);
    // Gold, experience, two kinds of potion and a gate: five rewards named in the reply, five
    // rows.
    EXPECT_EQ(textsUnder(*result).size(), 5u);
    stage_->draw();
    EXPECT_EQ(ke::assertionCount(), before);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DungeonFightPicturesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Korean" : "English"; });
