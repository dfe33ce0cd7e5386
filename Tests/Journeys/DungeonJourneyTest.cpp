// A new player goes down into the dungeons: the real application off screen against the game server in the same
// process, over HTTP, played by a bot that only touches the screen and presses keys on the stepped clock. It clears
// the first dungeons, reinforcing its items on the main menu in between, pauses, leaves for the background and comes
// back, and falls where its heroes are still too weak.

#include "Classes/App/TitleLayer.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Dungeon/DungeonListView.h"
#include "Classes/Dungeon/DungeonResult.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/MenuPopup.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Story/CutsceneView.h"
#include "Classes/Story/ScriptsceneView.h"
#include "Engine/Log.h"
#include "Tests/Harness/GameFixture.h"

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>

namespace
{

constexpr int kCellar = 1;
constexpr int kWarren = 2;
constexpr int kWoods = 3;
constexpr int kChapel = 4;
constexpr int kFort = 5;
constexpr int kMine = 6;

// What the dungeon asks and says, in either language.
struct Said
{
    const char* ko;
    const char* en;
    bool is(const std::string& text) const { return text == ko || text == en; }
};
constexpr Said kDefeatMessage{
    "▶ 영웅의 능력치를 강화해야합니다.\n▶ HP는 시간이 지나면 자동으로 회복됩니다.\n▶ 영웅 관리로 돌아갑니다.",
    "▶ You must upgrade heroes.\n▶ HP will be recovered automatically.\n▶ Return to the hero "
    "management screen."};
constexpr Said kStopQuestion{"전투를 중지하고 나가시겠습니까?",
                             "Would you like to stop the fight and go into a dungeon list?"};
constexpr Said kContinueQuestion{"던전을 완료했습니다.\n계속 탐사하시겠습니까?",
                                 "You've completed the dungeon. Will you continue exploring?"};
constexpr Said kTimeOverMessage{"던전 시간이 종료되었습니다.", "Dungeon time has ended."};

// How a run in a dungeon ended.
enum class RunEnd
{
    Cleared,  // the result was shown and the player went back to the list
    Defeated, // the heroes fell and the game went back to the main menu
    TimeOver, // the dungeon closed and the game went back to the list
    Stuck,    // nothing of the above within the time allowed
};

const char* nameOf(RunEnd end)
{
    switch (end)
    {
    case RunEnd::Cleared:
        return "cleared";
    case RunEnd::Defeated:
        return "defeated";
    case RunEnd::TimeOver:
        return "time-over";
    case RunEnd::Stuck:
        return "stuck";
    }
    return "?";
}

template <typename Found> Found* findUnder(ke::Node* node)
{
    if (!node || !node->isVisible())
        return nullptr;
    if (auto* found = dynamic_cast<Found*>(node))
        return found;
    for (const auto& child : node->children())
        if (Found* found = findUnder<Found>(child.get()))
            return found;
    return nullptr;
}

void visibleTexts(const ke::Node& node, std::string& out)
{
    if (!node.isVisible())
        return;
    if (!node.text().empty())
        out += "[" + node.text() + "] ";
    for (const ke::Node* child : node.drawOrder())
        visibleTexts(*child, out);
}

// The real transport, one request at a time: each is answered before the next frame, or held back while `hold`
// says so and let go later, in the order the test chooses.
class HoldingTransport final : public ke::HttpTransport
{
public:
    std::function<bool(const ke::HttpRequest&)> hold;

    void start(ke::HttpRequest request, std::function<void(ke::HttpResponse)> done) override
    {
        const bool held = hold && hold(request);
        // Shared, since the worker may still be inside set_value when get returns.
        auto answered = std::make_shared<std::promise<ke::HttpResponse>>();
        std::future<ke::HttpResponse> answer = answered->get_future();
        inner_->start(std::move(request),
                      [answered](ke::HttpResponse response) { answered->set_value(std::move(response)); });
        ke::HttpResponse response = answer.get();
        if (held)
            held_.push_back({std::move(response), std::move(done)});
        else
            done(std::move(response));
    }

    void shutdown() override
    {
        inner_->shutdown();
        for (Held& held : std::exchange(held_, {}))
            held.done(ke::HttpResponse{held.response.tag, false, 0, "", "shut down"});
    }

    size_t heldCount() const { return held_.size(); }

    // The held replies arrive, the last one first.
    void releaseNewestFirst()
    {
        std::vector<Held> held = std::exchange(held_, {});
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            it->done(std::move(it->response));
    }

private:
    struct Held
    {
        ke::HttpResponse response;
        std::function<void(ke::HttpResponse)> done;
    };
    std::unique_ptr<ke::HttpTransport> inner_ = ke::makeCurlTransport();
    std::vector<Held> held_;
};

class DungeonJourney : public gametest::GameTest
{
protected:
    // Normal play writes no assertion line: every picture and frame it asks for is there.
    void TearDown() override { EXPECT_EQ(ke::assertionCount(), assertionsBefore_); }
    const int assertionsBefore_ = ke::assertionCount();

    bool sawCutscene = false;
    // Off, the bot leaves a cut-scene on screen for the test to look at.
    bool skipCutscenes = true;

    DungeonLayer* dungeon() { return mainLayer<DungeonLayer>(); }
    template <typename Found> Found* onScreen() { return findUnder<Found>(runningScene()); }

    void answer(MessageDialog& box, MessageDialog::ButtonTag button)
    {
        ke::Node* found = box.buttons()->childByTag(button);
        ASSERT_NE(found, nullptr) << box.message();
        tapNode(*found);
        step(0.1);
    }

    // Scripted tutorials and cut-scenes, skipped or tapped through as a player in a hurry does.
    bool passStory()
    {
        if (auto* script = onScreen<ScriptsceneView>())
        {
            if (auto* box = findUnder<MessageDialog>(script))
                answer(*box, MessageDialog::kOkButton);
            else if (script->isAskingName() && harness().textEntry().isOpen())
                harness().textEntry().type("Arden");
            else if (script->isAskingName())
                tapCentre();
            else if (!press(kScriptSkipButtonTag) && !press(QuestMessageDialog::kSkipButton))
                tapCentre();
            step(0.5);
            return true;
        }
        if (auto* cutscene = onScreen<CutsceneView>())
        {
            sawCutscene = true;
            if (!skipCutscenes)
                return false;
            if (auto* box = findUnder<MessageDialog>(cutscene))
            {
                answer(*box, MessageDialog::kOkButton);
                return true;
            }
            if (!press(kCutsceneSkipButtonTag))
                tapCentre();
            step(0.5);
            return true;
        }
        return false;
    }

    // From the title to a main menu that is free to act: server, opening, the first tutorial and the name.
    void logIn()
    {
        reachMainMenu();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(settleMenu());
    }

    // What a player would read on the screen now.
    std::string screen()
    {
        std::string texts;
        if (runningScene())
            visibleTexts(*runningScene(), texts);
        return texts;
    }

    // Closes what the main menu shows until it is free to act.
    bool settleMenu()
    {
        const bool settled = stepUntil(
            [&]
            {
                if (!menu())
                    return false;
                if (passStory())
                    return false;
                if (auto* box = onScreen<MessageDialog>())
                {
                    answer(*box, MessageDialog::kOkButton);
                    return false;
                }
                if (auto* speech = onScreen<QuestDialog>())
                {
                    tapNode(*speech);
                    step(0.1);
                    return false;
                }
                // The starter kit and the other small offers: not now.
                if (onScreen<MenuPopup>())
                {
                    harness().back();
                    step(0.1);
                    return false;
                }
                if (!press(QuestMessageDialog::kSkipButton) && onScreen<QuestMessageDialog>())
                    tapCentre();
                return !menu()->isBusy() && !menu()->childByTag(LoadingOverlayTag) && !onScreen<QuestMessageDialog>();
            },
            60);
        if (!settled)
            ADD_FAILURE() << "the main menu stays busy: " << screen();
        return settled;
    }

    // From the main menu to the dungeon list, with its rows in.
    bool toDungeonList()
    {
        if (!press(static_cast<int>(MenuTag::Battle)))
            return false;
        return stepUntil(
            [&]
            {
                if (passStory())
                    return false;
                DungeonLayer* layer = dungeon();
                auto* list = layer ? layer->childByTag<DungeonListView>(kDungeonListTag) : nullptr;
                return list && !list->items().empty() && !layer->isBusy() && !layer->childByTag(LoadingOverlayTag);
            },
            10);
    }

    DungeonListViewCell* row(int index)
    {
        DungeonLayer* layer = dungeon();
        auto* list = layer ? layer->childByTag<DungeonListView>(kDungeonListTag) : nullptr;
        if (!list || !list->isVisible())
            return nullptr;
        for (const auto& cell : list->table()->cellsInView())
            if (auto* row = dynamic_cast<DungeonListViewCell*>(cell.get()); row && row->item().index == index)
                return row;
        return nullptr;
    }

    // The explore button of the dungeon's row, scrolled into view by a drag when it is below the table.
    bool explore(int index)
    {
        for (int tries = 0; tries < 6; ++tries)
        {
            DungeonListViewCell* cell = row(index);
            if (cell && cell->exploreButton()->isVisible())
            {
                const ke::Rect box = cell->exploreButton()->worldBox();
                if (box.minY() > 50 && box.maxY() < 600)
                {
                    tapNode(*cell->exploreButton());
                    step(0.1);
                    return dungeon()->openDungeonIndex() == index;
                }
            }
            harness().drag(640, 150, 640, 450);
            step(0.5);
        }
        return false;
    }

    // Plays the open dungeon until the run ends: strikes a monster four times a second, walks on by touch when
    // the heroes stand still, and answers what the game asks as a player who wants to go on.
    RunEnd playRun(double limitSeconds, const std::function<void()>& duringFight = {},
                   const std::function<bool()>& goOn = {})
    {
        RunEnd end = RunEnd::Stuck;
        bool sawResult = false;
        double sinceTouch = 0;
        stepUntil(
            [&]
            {
                if (passStory())
                    return false;
                if (menu())
                {
                    end = RunEnd::Defeated;
                    return true;
                }
                DungeonLayer* layer = dungeon();
                if (!layer)
                    return false;
                if (auto* result = layer->childByTag<DungeonResult>(kDungeonResultTag))
                {
                    sawResult = true;
                    tapNode(*result);
                    step(0.1);
                    return false;
                }
                if (auto* box = layer->childByTag<MessageDialog>(MessageDialogTag))
                {
                    const std::string message = box->message();
                    if (kContinueQuestion.is(message))
                    {
                        if (goOn && goOn())
                        {
                            sawResult = false;
                            answer(*box, MessageDialog::kOkButton);
                            return false;
                        }
                        answer(*box, MessageDialog::kCancelButton);
                        end = RunEnd::Cleared;
                        return true;
                    }
                    answer(*box, MessageDialog::kOkButton);
                    if (kDefeatMessage.is(message))
                        return false; // on to the main menu
                    if (kTimeOverMessage.is(message))
                    {
                        end = RunEnd::TimeOver;
                        return true;
                    }
                    return false;
                }
                if (auto* speech = layer->childByTag<QuestDialog>(QuestDialogTag))
                {
                    // Too little HP to walk on: wait for it to come back.
                    tapNode(*speech);
                    step(20);
                    return false;
                }
                if (layer->inListMode())
                {
                    end = sawResult ? RunEnd::Cleared : RunEnd::Stuck;
                    return sawResult;
                }
                sinceTouch += ke::headless::Harness::kFrameSeconds;
                if (layer->enemy() && !layer->isBusy() && sinceTouch >= 0.25)
                {
                    if (duringFight)
                        duringFight();
                    sinceTouch = 0;
                    tapCentre();
                }
                else if (!layer->enemy() && !layer->isWalking() && !layer->isBusy() && sinceTouch >= 1)
                {
                    sinceTouch = 0;
                    tapCentre();
                }
                return false;
            },
            limitSeconds);
        return end;
    }

    RunEnd run(int index, double limitSeconds = 15 * 60, const std::function<void()>& duringFight = {},
               const std::function<bool()>& goOn = {})
    {
        if (!explore(index))
            return RunEnd::Stuck;
        return playRun(limitSeconds, duringFight, goOn);
    }

    // Back on the list, Back again to the main menu.
    bool backToMenu()
    {
        const bool home = stepUntil(
            [&]
            {
                if (menu())
                    return true;
                if (DungeonLayer* layer = dungeon(); layer && layer->inListMode() && !layer->isBusy())
                    harness().back();
                return false;
            },
            10);
        if (!home)
            ADD_FAILURE() << "list " << (dungeon() && dungeon()->inListMode()) << " busy "
                          << (dungeon() && dungeon()->isBusy());
        return home && settleMenu();
    }

    // A copy of the packaged resources in the data folder, linked but for the dungeon table, which `change` edits;
    // the next launch reads it, game and server alike.
    void withDungeons(const std::function<void(rapidjson::Value& dungeon, rapidjson::Document& table)>& change)
    {
        namespace fs = std::filesystem;
        const fs::path packaged = KELVADORE_TEST_RESOURCES;
        const fs::path copy = dataDir() / "resources";
        fs::remove_all(copy);
        fs::create_directories(copy / "Json");
        for (const fs::directory_entry& entry : fs::directory_iterator(packaged))
            if (entry.path().filename() != "Json")
                fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(packaged / "Json"))
            if (entry.path().filename() != "dungeon_list.json")
                fs::create_symlink(entry.path(), copy / "Json" / entry.path().filename());

        std::ifstream in(packaged / "Json" / "dungeon_list.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document table;
        table.Parse(text.str().c_str());
        ASSERT_TRUE(table.IsObject());
        for (rapidjson::Value& dungeon : table["DungeonBase"].GetArray())
            change(dungeon, table);
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        table.Accept(writer);
        std::ofstream(copy / "Json" / "dungeon_list.json", std::ios::binary) << out.GetString();
        useResources(copy);
    }

    // Upgrades and enchants the first hero's six items, in turn, while the gold lasts above a reserve kept for
    // healing.
    int reinforce(int64_t reserve, int rounds)
    {
        UserData& user = UserData::getInstance();
        int done = 0;
        for (int round = 0; round < rounds; ++round)
            for (int slot = 1; slot <= 6; ++slot)
                for (const MenuTag kind : {MenuTag::Upgrade, MenuTag::Enchant})
                {
                    if (user.coin <= reserve)
                        return done;
                    if (!press(slot) || !press(static_cast<int>(kind)))
                        continue;
                    ++done;
                    step(0.2);
                    if (!settleMenu())
                        return done;
                }
        return done;
    }
};

TEST_F(DungeonJourney, ANewPlayerClearsTheFirstDungeonsReinforcingInBetweenAndFallsWhereTooWeak)
{
    launch("en");
    logIn();
    UserData& user = UserData::getInstance();
    const int64_t goldAtStart = user.coin;

    // The cellar with nothing bought: through in a few minutes.
    ASSERT_TRUE(toDungeonList());
    ASSERT_NE(row(kCellar), nullptr);
    ASSERT_NE(row(kWarren), nullptr) << "the next dungeon is listed, locked";
    EXPECT_FALSE(row(kWarren)->exploreButton()->isVisible());
    const double cellarStart = harness().clock().wallSeconds();
    const RunEnd cellar = run(kCellar);
    const double cellarMinutes = (harness().clock().wallSeconds() - cellarStart) / 60;
    ASSERT_EQ(cellar, RunEnd::Cleared) << nameOf(cellar);
    EXPECT_LT(cellarMinutes, 6);
    EXPECT_GT(user.coin, goldAtStart) << "the run paid";
    ASSERT_NE(row(kWarren), nullptr);
    EXPECT_TRUE(row(kWarren)->exploreButton()->isVisible()) << "the cleared cellar opens the warren";

    // Reinforced on the main menu with what the cellar paid.
    ASSERT_TRUE(backToMenu());
    EXPECT_GT(reinforce(300, 2), 0);

    // The warren, paused in a fight: nothing moves until the question is cancelled, and the fight goes on.
    ASSERT_TRUE(toDungeonList());
    bool paused = false;
    const RunEnd warren = run(kWarren, 15 * 60,
                              [&]
                              {
                                  if (paused)
                                      return;
                                  paused = true;
                                  ASSERT_TRUE(press(kDungeonPause));
                                  step(0.1);
                                  ASSERT_TRUE(dungeon()->isPaused());
                                  auto* box = dungeon()->childByTag<MessageDialog>(MessageDialogTag);
                                  ASSERT_NE(box, nullptr);
                                  EXPECT_TRUE(kStopQuestion.is(box->message())) << box->message();
                                  const int hp = user.nowHP;
                                  step(10);
                                  EXPECT_EQ(user.nowHP, hp) << "nothing moves while paused";
                                  answer(*box, MessageDialog::kCancelButton);
                                  EXPECT_FALSE(dungeon()->isPaused());
                              });
    ASSERT_TRUE(paused);
    ASSERT_EQ(warren, RunEnd::Cleared) << nameOf(warren);

    ASSERT_TRUE(backToMenu());
    EXPECT_GT(reinforce(500, 3), 0);

    // The woods, left for the background in mid-fight: back in the game, the fight waits behind the question.
    ASSERT_TRUE(toDungeonList());
    bool wentAway = false;
    const RunEnd woods = run(
        kWoods, 20 * 60,
        [&]
        {
            if (wentAway)
                return;
            wentAway = true;
            background();
            step(0.5);
            foreground();
            step(0.1);
            EXPECT_TRUE(dungeon()->isPaused());
            auto* box = dungeon()->childByTag<MessageDialog>(MessageDialogTag);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(kStopQuestion.is(box->message())) << box->message();
            answer(*box, MessageDialog::kCancelButton);
        },
        // The woods can be hunted again at once: until the chapel's rank.
        [&] { return user.level < 5; });
    ASSERT_TRUE(wentAway);
    ASSERT_EQ(woods, RunEnd::Cleared) << nameOf(woods);
    EXPECT_GE(user.level, 5);

    // Further down, the chapel and the fort still give way to what the first dungeons' gold bought; the mine does
    // not: the heroes fall and the game goes back to the main menu.
    for (const int further : {kChapel, kFort})
    {
        ASSERT_NE(row(further), nullptr);
        ASSERT_TRUE(row(further)->exploreButton()->isVisible()) << further;
        const RunEnd end = run(further, 20 * 60);
        ASSERT_EQ(end, RunEnd::Cleared) << further << " " << nameOf(end);
    }
    ASSERT_NE(row(kMine), nullptr);
    const RunEnd mine = run(kMine, 20 * 60);
    EXPECT_EQ(mine, RunEnd::Defeated) << nameOf(mine);
    ASSERT_NE(menu(), nullptr);
    EXPECT_LT(user.nowHP, MaxHp(user) / 3);
}

} // namespace

namespace
{

TEST_F(DungeonJourney, TheCellarClosesInTheMiddleOfARunAndTheGameGoesBackToTheList)
{
    launch("en");
    logIn();
    const double restart = harness().clock().wallSeconds() + 60;
    quit();

    // The cellar keeps hours that end half a minute after the next start.
    const int64_t closes = static_cast<int64_t>(restart) % 86400 + 30;
    withDungeons(
        [&](rapidjson::Value& dungeon, rapidjson::Document& table)
        {
            if (dungeon["index"].GetInt() != kCellar)
                return;
            dungeon.RemoveMember("openTime");
            dungeon.RemoveMember("closeTime");
            dungeon.AddMember("openTime", 0, table.GetAllocator());
            dungeon.AddMember("closeTime", closes, table.GetAllocator());
        });
    launch("en");
    logIn();
    ASSERT_TRUE(toDungeonList());
    ASSERT_NE(row(kCellar), nullptr);
    ASSERT_TRUE(row(kCellar)->exploreButton()->isVisible()) << "open for now";
    const RunEnd cellar = run(kCellar, 10 * 60);
    ASSERT_EQ(cellar, RunEnd::TimeOver) << nameOf(cellar);
    EXPECT_GE(harness().clock().wallSeconds(), restart + 30) << "not before the hour";
    ASSERT_TRUE(stepUntil([&] { return dungeon() && dungeon()->inListMode() && row(kCellar); }, 5));
    EXPECT_FALSE(row(kCellar)->exploreButton()->isVisible()) << "shut for the hour";
    ASSERT_TRUE(backToMenu());
}

TEST_F(DungeonJourney, ReportsThatComeBackLateAndOutOfOrderEndEachFightOnce)
{
    HoldingTransport* wire = nullptr;
    transport = [&]
    {
        auto made = std::make_unique<HoldingTransport>();
        wire = made.get();
        return made;
    };
    launch("en");
    logIn();
    ASSERT_NE(wire, nullptr);
    ASSERT_TRUE(toDungeonList());
    host.takeCalls();

    // In each fight the reports of a few seconds of blows are held, then come back the newest first: the one that
    // may end the fight comes before the older ones, which must neither end it again nor bring its monster back.
    const auto events = [&](const char* name)
    {
        int count = 0;
        for (const auto& call : host.calls())
            count += call.method == "GoogleAnalytics_Send" && call.arguments.size() == 4 &&
                     std::get<std::string>(call.arguments[2]) == name;
        return count;
    };
    int fights = 0;
    const RunEnd cellar =
        run(kCellar, 10 * 60,
            [&]
            {
                // Once an encounter.
                if (events("Battle Start") == fights)
                    return;
                ++fights;
                wire->hold = [](const ke::HttpRequest& request) { return request.url.ends_with("/battle_v2.php"); };
                for (int blow = 0; blow < 20; ++blow)
                {
                    tapCentre();
                    step(0.25);
                }
                wire->hold = nullptr;
                EXPECT_GE(wire->heldCount(), 2u)
                    << "fight " << fights << " hp " << UserData::getInstance().nowHP << " enemy "
                    << (dungeon()->enemy() != nullptr) << " busy " << dungeon()->isBusy();
                wire->releaseNewestFirst();
                step(0.1);
            });
    ASSERT_EQ(cellar, RunEnd::Cleared) << nameOf(cellar);
    ASSERT_GT(fights, 2);

    EXPECT_EQ(events("Battle Win"), events("Battle Start")) << "every fight ended, once";
    EXPECT_EQ(events("Battle Start"), fights);
}

TEST_F(DungeonJourney, TheLastGatePieceBringsTheEndingOnceAndTheListWaitsForIt)
{
    launch("ko");
    logIn();
    const int player = UserData::getInstance().useridx;
    quit();

    // Every piece but the cellar's first is home, and the cellar's boss is the next step.
    {
        SQLite::Database db((dataDir() / "server.db").string(), SQLite::OPEN_READWRITE);
        for (int piece = 2; piece <= 36; ++piece)
            db.exec(fmt::format("INSERT INTO gate_pieces (player, piece, found_at) VALUES ({}, {}, 0)", player, piece));
        db.exec(fmt::format("UPDATE players SET total_piece = 35 WHERE idx = {}", player));
        db.exec(
            fmt::format("INSERT INTO dungeon_runs (player, dungeon, progress) VALUES ({}, {}, 9)", player, kCellar));
    }
    launch("ko");
    logIn();
    UserData& user = UserData::getInstance();
    ASSERT_EQ(user.total_piece, 35);
    ASSERT_TRUE(toDungeonList());
    EXPECT_FALSE(sawCutscene);

    // The boss, the last piece in the result, and the ending as the list comes back; Back waits for it.
    ASSERT_TRUE(explore(kCellar));
    skipCutscenes = false;
    const RunEnd cellar = playRun(10 * 60);
    ASSERT_EQ(cellar, RunEnd::Cleared) << nameOf(cellar);
    EXPECT_EQ(user.total_piece, 36);
    ASSERT_NE(onScreen<CutsceneView>(), nullptr) << "the ending plays";
    step(3);
    harness().back();
    step(1);
    ASSERT_NE(dungeon(), nullptr) << "Back waits while the ending plays";
    EXPECT_NE(onScreen<CutsceneView>(), nullptr);
    skipCutscenes = true;
    ASSERT_TRUE(stepUntil([&] { return !passStory() && dungeon() && !dungeon()->isBusy(); }, 120)) << screen();
    EXPECT_EQ(dungeon()->openDungeonIndex(), -1);
    EXPECT_TRUE(dungeon()->inListMode());
    EXPECT_EQ(user.gate_ending, 2) << "seen";
    {
        SQLite::Database db((dataDir() / "server.db").string(), SQLite::OPEN_READONLY);
        EXPECT_EQ(db.execAndGet(fmt::format("SELECT gate_ending FROM players WHERE idx = {}", player)).getInt(), 2)
            << "the server has it seen too";
    }

    // Once only: the next visit to the list plays nothing.
    sawCutscene = false;
    ASSERT_TRUE(backToMenu());
    ASSERT_TRUE(toDungeonList());
    step(2);
    EXPECT_FALSE(sawCutscene);
    EXPECT_EQ(onScreen<CutsceneView>(), nullptr);
}

} // namespace
