// A player whose party the dungeons have made strong fights the weekly field war: the real application off
// screen against the game server in the same process, over HTTP. The war's only way in is the scene switcher's
// target, as the driver's `scene 1002` uses it; the clock jumps over cooldowns and to the next week.

#include "Classes/App/TitleLayer.h"
#include "Classes/Field/FieldLayer.h"
#include "Classes/Field/FieldPageLayer.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Protocol/FieldMap.h"
#include "Tests/Harness/GameFixture.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <cmath>

namespace
{

// Monday 5 January 2026, when the second week of the game's clock begins.
constexpr double kNextWeek = 1'767'571'200.0;

class FieldJourney : public gametest::GameTest
{
protected:
    FieldLayer* field()
    {
        ke::Node* scene = runningScene();
        return scene ? scene->childByTag<FieldLayer>(MainLayerTag) : nullptr;
    }

    template <typename Dialog> Dialog* dialog(int tag) { return field() ? field()->childByTag<Dialog>(tag) : nullptr; }

    // Title, server, and the opening when there is one, up to the main menu.
    void logIn()
    {
        reachMainMenu();
        step(0.5);
    }

    void enterField()
    {
        harness().stage().replaceScene(LoadingScene::sceneWithTargetScene(kSceneField));
        ASSERT_TRUE(stepUntil([&] { return field() && !field()->titleShowing(); }, 5));
    }

    // Taps every speech box away; how many there were.
    int readSpeech()
    {
        int lines = 0;
        for (; lines < 40 && dialog<QuestDialog>(QuestDialogTag); ++lines)
        {
            harness().tap(640, 200);
            step(2.0 / 60);
        }
        return lines;
    }

    void tapOk()
    {
        auto* box = dialog<MessageDialog>(MessageDialogTag);
        ASSERT_NE(box, nullptr);
        ke::Node* ok = box->buttons()->childByTag(MessageDialog::kOkButton);
        ASSERT_NE(ok, nullptr);
        const ke::Rect b = ok->worldBox();
        harness().tap(b.minX() + b.size.width / 2, b.minY() + b.size.height / 2);
        step(2.0 / 60);
    }

    void jumpClock(double seconds)
    {
        harness().clock().setWall(harness().clock().wallSeconds() + seconds);
        step(1.0 / 60);
    }

    // The first enemy's or nobody's territory of the current field that borders the player's land.
    const _TerritoryBaseInfo* target()
    {
        UserData& user = UserData::getInstance();
        const auto find = [&](int index) -> const _TerritoryBaseInfo*
        { return user.GetTerritoryBaseByIndex(user.fieldidx, index); };
        for (int slot = 0; slot < kFieldPageSlots; ++slot)
        {
            const _TerritoryBaseInfo* t = user.GetTerritoryBaseInfo(user.fieldidx, slot);
            if (!t)
                break;
            if (protocol::canAttack(*t, find))
                return t;
        }
        return nullptr;
    }

    // Touches the territory and waits for the battle's answer.
    void attack(const _TerritoryBaseInfo& t)
    {
        harness().tap(static_cast<float>(t.posx), static_cast<float>(t.posy));
        step(1.0 / 60);
        ASSERT_TRUE(stepUntil([&] { return !field() || !field()->childByTag(LoadingOverlayTag); }, 5));
        step(2.0 / 60);
    }

    // The party the first dungeons would have made, and their gold.
    void strengthen(int player)
    {
        SQLite::Database db((dataDir() / "server.db").string(), SQLite::OPEN_READWRITE);
        db.exec("UPDATE items SET level = 12 WHERE player = " + std::to_string(player));
        db.exec("UPDATE players SET coin = 900000 WHERE idx = " + std::to_string(player));
    }
};

TEST_F(FieldJourney, TakesAFieldOpensTheNextAndStartsTheNextWeek)
{
    launch("en");
    logIn();
    const int player = UserData::getInstance().useridx;
    quit();
    strengthen(player);
    launch("en");
    logIn();
    UserData& user = UserData::getInstance();
    ASSERT_EQ(user.fieldidx, 0);

    // In, with the field's opening told once.
    enterField();
    EXPECT_GT(readSpeech(), 0);
    EXPECT_EQ(user.fields[0].readScript, 1);
    FieldLayer* war = field();
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->page()->field(), 0);

    // The poll: one at a time, about every 30 seconds.
    int sends = 0;
    bool wasInFlight = war->processInFlight();
    for (int frame = 0; frame < 95 * 60; ++frame)
    {
        step(1.0 / 60);
        const bool inFlight = war->processInFlight();
        if (inFlight && !wasInFlight)
            ++sends;
        wasInFlight = inFlight;
        if (inFlight)
        {
            war->RequestProcess();
            EXPECT_TRUE(war->processPending());
        }
    }
    EXPECT_GE(sends, 3);
    EXPECT_LE(sends, 4);

    // Battle by battle, one of them paid for during the cooldown, until the field is taken.
    bool instant = false;
    int battles = 0;
    for (int round = 0; round < 60 && user.fieldidx == 0; ++round)
    {
        const _TerritoryBaseInfo* t = target();
        ASSERT_NE(t, nullptr);
        if (user.getRemainBattleTimeField() > 0)
        {
            if (instant)
                jumpClock(user.getRemainBattleTimeField() + 1);
            else
            {
                harness().tap(static_cast<float>(t->posx), static_cast<float>(t->posy));
                step(2.0 / 60);
                ASSERT_NE(dialog<MessageDialog>(MessageDialogTag), nullptr);
                tapOk();
                ASSERT_TRUE(stepUntil([&] { return !field()->childByTag(LoadingOverlayTag); }, 5));
                step(2.0 / 60);
                if (user.fieldidx == 0)
                {
                    EXPECT_EQ(user.fields[0].item_used0, 1);
                }
                instant = true;
                ++battles;
                continue;
            }
        }
        const int index = t->index;
        attack(*t);
        ++battles;
        if (user.fieldidx != 0)
            break;
        readSpeech();
        // The map on screen may be behind the server's, which then refuses quietly: the next poll shows it.
        if (const _TerritoryBaseInfo* same = target(); same && same->index == index)
        {
            ASSERT_TRUE(stepUntil([&] { return war->processInFlight(); }, 35));
            ASSERT_TRUE(stepUntil([&] { return !war->processInFlight(); }, 5));
            step(2.0 / 60);
        }
    }
    ASSERT_EQ(user.fieldidx, 1) << battles << " battles";
    EXPECT_TRUE(instant);

    // The field's end is told, then the next field opens on the page. The script may start a few frames after the
    // battle's reply, when the field was taken by the instant battle.
    EXPECT_TRUE(stepUntil([&] { return dialog<QuestDialog>(QuestDialogTag) != nullptr; }, 3));
    EXPECT_GT(readSpeech(), 0);
    ASSERT_TRUE(stepUntil([&] { return war->pageField() == 1 && !war->isBusy(); }, 3));
    EXPECT_EQ(war->page()->territoryIndex(0), user.GetTerritoryBaseInfo(1, 0)->index);
    readSpeech();

    // Everyone's ticker tells of the taken field.
    ASSERT_TRUE(stepUntil([&] { return war->tickerLabel()->string().size() > 1; }, 75));

    // A new week starts again on the first field.
    harness().clock().setWall(kNextWeek + 10);
    ASSERT_TRUE(stepUntil([&] { return dialog<MessageDialog>(MessageDialogTag) != nullptr; }, 35));
    EXPECT_NE(dialog<MessageDialog>(MessageDialogTag)->message().find("The weekly ranking battle time has ended."),
              std::string::npos);
    tapOk();
    ASSERT_TRUE(stepUntil([&] { return user.fieldidx == 0 && war->pageField() == 0; }, 35));
    readSpeech();
    EXPECT_EQ(user.weekly_score, 0);
    EXPECT_FALSE(war->isBusy());

    // In the week's last hour the scores are final, and the war sends the player back to the dungeons.
    harness().clock().setWall(kNextWeek + 7 * 86400 - 1800);
    ASSERT_TRUE(stepUntil([&] { return dialog<MessageDialog>(MessageDialogTag) != nullptr; }, 35));
    EXPECT_NE(dialog<MessageDialog>(MessageDialogTag)->message().find("You go back to the dungeon choice."),
              std::string::npos);
    tapOk();
    ASSERT_TRUE(stepUntil([&] { return !field() && runningScene() && runningScene()->childByTag(MainLayerTag); }, 3));
}

} // namespace
