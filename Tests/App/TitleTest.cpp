/*
 * Tests the title screen from its server-list request through the choice of a server, the login
 * and the opening story to the main menu. The fixture puts a TitleLayer in a scene, leaves its
 * requests held in a fake transport until a test answers them, and records what is asked of the
 * host and the audio. A test sets the client type before entering, answers the list, runs frames,
 * then taps buttons and checks dialogs, requests and host calls. Time moves only when a test runs
 * frames or advances the clock, so the order of those steps decides what has happened at each
 * check.
 */
#include "Classes/App/TitleLayer.h"
#include "Classes/Bridge/Settings.h"
#include "Classes/Kit/LoadingScene.h"
#include "Engine/Label.h"
#include "Tests/Kit/KitFixture.h"

#include <fmt/format.h>

#include <ctime>

using namespace kittest;
using kelvadore::HostValue;

namespace
{
// An empty layer used as the main menu, so that arrival there can be recognised by its type
// without building the real menu.
struct MainMenuStandIn : BaseLayer
{
};

std::string serverEntry(int i, int status, int limittime = 0)
{
    return fmt::format(R"({{"serverId":"s{0}","name":"World {0}","namekr":"월드 {0}","address":"10.0.0.{0}:80",)"
                       R"("status":{1},"limittime":{2}}})",
                       i + 1, status, limittime);
}

// Wraps one entry for each status in a successful reply. Members passed in extra land in front of
// "server", so they must end with their own comma, as in "wnidx":7, and so on.
std::string serverList(const std::vector<int>& statuses, std::string extra = "")
{
    std::string entries;
    for (size_t i = 0; i < statuses.size(); ++i)
        entries += (i ? "," : "") + serverEntry(static_cast<int>(i), statuses[i]);
    return R"({"result":100,)" + extra + R"("server":[)" + entries + "]}";
}

// Gives the timestamp of a local date, so the expected texts hold in whatever time zone the tests
// run.
int localTimeOf(int year, int month, int day, int hour, int minute)
{
    std::tm broken{};
    // std::tm counts years from 1900 and months from 0: March 2026 becomes 126 and 2.
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies on that date; 0 would
    // claim that it does not.
    broken.tm_isdst = -1;
    return static_cast<int>(std::mktime(&broken));
}
} // namespace

class TitleTest : public KitTest
{
protected:
    TitleTest()
    {
        // Leaving the title now builds the empty layer, which onMainMenu looks for.
        RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<MainMenuStandIn>(); });
        setClient(1);
    }

    // 1 is a Korean build, 31 an English one, 0 follows the device (English here).
    void setClient(int type)
    {
        host.setAnswer("GetClientTarget", HostValue{std::int32_t{type}});
        // Types 31 to 39 are English, like type 0; the rest are Korean. The language is set along
        // with the host's answer so that the two agree.
        setKorean(type != 0 && (type < 31 || type > 39));
    }

    // Starts a new title scene with the list request still unanswered. It may be called again in
    // one test; the new scene then takes the place of the former.
    TitleLayer& enter()
    {
        auto scene = ke::Node::make<ke::Scene>();
        auto layer = ke::Node::make<TitleLayer>();
        layer->init();
        scene->addChild(layer, 0, MainLayerTag);
        stage_->runWithScene(scene);
        run(1.0 / 60);
        // A plain pointer: the scene owns the layer, so it may be used only while that scene is
        // alive. Tests read it before they move on to the main menu.
        title = layer.get();
        return *layer;
    }

    // The title with its server list answered and the sounds preloaded.
    TitleLayer& enterWithServers(const std::vector<int>& statuses, std::string extra = "")
    {
        enter();
        answer(200, serverList(statuses, std::move(extra)));
        // One second is more than the preloading needs; the preloading test finds it finished
        // after 0.7 seconds.
        run(1);
        // Drops the calls made while entering, so a test sees just those its own steps cause. A
        // web notice opened by this reply is dropped as well.
        host.takeCalls();
        return *title;
    }

    // Null when the menu or the button does not exist, which tests also use to check that a button
    // is absent.
    ke::MenuItem* serverButton(int i) const
    {
        ke::Node* menu = title->childByTag(TitleLayer::kMenuTag);
        return menu ? menu->childByTag<ke::MenuItem>(TitleLayer::kServerButtonTag + i) : nullptr;
    }

    // Reads the first label among the button's children. The button itself must exist, as it is
    // not checked here; "(none)" makes a missing label plain in the failure message.
    std::string buttonLabel(int i) const
    {
        for (const auto& child : serverButton(i)->children())
            if (auto* label = dynamic_cast<ke::Label*>(child.get()))
                return label->string();
        return "(none)";
    }

    MessageDialog* dialog() const { return title->childByTag<MessageDialog>(MessageDialogTag); }

    // Null when there is no dialog, no button menu or no such button, so a test can check that a
    // dialog offers no cancel.
    ke::MenuItem* dialogButton(int tag) const
    {
        MessageDialog* d = dialog();
        return d && d->buttons() ? d->buttons()->childByTag<ke::MenuItem>(tag) : nullptr;
    }

    // Runs three frames before it looks, to let a scene change take place. It therefore moves time
    // on with each call, even when the answer is false.
    bool onMainMenu()
    {
        run(3.0 / 60);
        ke::Node* running = stage_->runningScene();
        return running && running->childByTag<MainMenuStandIn>(MainLayerTag) != nullptr;
    }

    // Compares the first argument with the id; the second must be there, but its value is left
    // open.
    bool achieved(const std::vector<kelvadore::RecordingHost::Call>& calls, int id) const
    {
        for (const auto& call : calls)
            if (call.method == "GooglePlay_saveAchievement" && call.arguments.size() == 2 &&
                call.arguments[0] == HostValue{std::int32_t{id}})
                return true;
        return false;
    }

    TitleLayer* title = nullptr;
};

TEST_F(TitleTest, TheServerListRequestNamesTheBuildAndTheLanguage)
{
    struct Case
    {
        int client;
        const char* url;
        const char* body;
    };
    // Hides the fixture's host inside this test. setClient still reaches the member, since it is a
    // method of the fixture.
    const std::string host = "http://" + kelvadore::settings().loginHost;
    for (const Case& c : {
             Case{1, "/kelvdorlogin/getServList_r.php",
                  "userid=EMPTY&guestid=guest-0001&usertype=1&verm=3&vern=0&verb=1&ctype=1&language=kr"},
             Case{31, "/kelvdorlogin_mol/getServList_r.php",
                  "userid=EMPTY&guestid=guest-0001&usertype=31&verm=3&vern=0&verb=1&ctype=31&language=en"},
         })
    {
        setClient(c.client);
        // The first case's request is never answered, so it has to be cleared for the second case
        // to count exactly one.
        transport_->held.clear();
        enter();
        ASSERT_EQ(transport_->held.size(), 1u);
        EXPECT_EQ(transport_->held[0].request.url, host + c.url);
        EXPECT_EQ(transport_->held[0].request.body, c.body);
        EXPECT_EQ(transport_->held[0].request.tag, "ServerList");
    }
}

TEST_F(TitleTest, EnteringPreloadsEverySoundUnderTheOverlayAndPlaysTheTitleMusic)
{
    enter();
    // After one frame the music has started, but the overlay still covers the preloading.
    EXPECT_NE(title->childByTag(LoadingOverlayTag), nullptr);
    EXPECT_EQ(audio_->music, "Sound/main_title.ogg");
    run(0.7);
    EXPECT_EQ(title->childByTag(LoadingOverlayTag), nullptr);
    // The number of sounds is fixed along with the first two and the last; the order of those
    // between is left open.
    ASSERT_EQ(audio_->preloaded.size(), 13u);
    EXPECT_EQ(audio_->preloaded.front(), "Sound/main_title.ogg");
    EXPECT_EQ(audio_->preloaded[1], "Sound/Effects/opening.mp3");
    EXPECT_EQ(audio_->preloaded.back(), "Sound/Effects/roulette.wav");
    // The list request is still unanswered here, so readiness for a touch depends on the
    // preloading and not on the servers.
    EXPECT_TRUE(title->touchToStart());
}

// One to three servers share a row at height 100. Four make two rows, the first two at 200 and the
// next two at 100. With a width of 1280 the thirds lie at about 426.7 and 853.3 and the fifths at
// 256 and 1024.
TEST_F(TitleTest, ServerButtonsArePlacedByTheirCountAndOnlyFourAreShown)
{
    const float w = 1280;
    struct Case
    {
        int count;
        std::vector<ke::Vec2> places;
    };
    for (const Case& c : {
             Case{1, {{w / 2, 100}}},
             Case{2, {{w / 3, 100}, {2 * w / 3, 100}}},
             Case{3, {{w / 5, 100}, {w / 2, 100}, {4 * w / 5, 100}}},
             Case{4, {{w / 3, 200}, {2 * w / 3, 200}, {w / 3, 100}, {2 * w / 3, 100}}},
             Case{6, {{w / 3, 200}, {2 * w / 3, 200}, {w / 3, 100}, {2 * w / 3, 100}}},
             Case{10, {{w / 3, 200}, {2 * w / 3, 200}, {w / 3, 100}, {2 * w / 3, 100}}},
         })
    {
        transport_->held.clear();
        enterWithServers(std::vector<int>(static_cast<size_t>(c.count), 1));
        // The title keeps up to eight servers although it shows four: a list of 6 counts 6, a list
        // of 10 counts 8.
        EXPECT_EQ(title->serverCount(), std::min(c.count, 8));
        for (size_t i = 0; i < c.places.size(); ++i)
        {
            ke::MenuItem* button = serverButton(static_cast<int>(i));
            ASSERT_NE(button, nullptr) << c.count << " servers, button " << i;
            // Thirds of the width have no exact float value, so x is compared with a tolerance and
            // y exactly.
            EXPECT_NEAR(button->position().x, c.places[i].x, 0.01) << c.count << " servers, button " << i;
            EXPECT_EQ(button->position().y, c.places[i].y);
            EXPECT_FLOAT_EQ(button->scale(), 1.7f);
        }
        // The button after the last expected one must be missing; with 6 servers that is button 4.
        EXPECT_EQ(serverButton(static_cast<int>(c.places.size())), nullptr);
    }
}

TEST_F(TitleTest, AServerInMaintenanceSaysSoAndStartsNoLogin)
{
    for (const int client : {1, 31})
    {
        setClient(client);
        const bool korean = client == 1;
        transport_->held.clear();
        // A negative status is labelled as maintenance, and is answered as one.
        enterWithServers({1, korean ? 0 : -1, 1});
        EXPECT_EQ(buttonLabel(0), korean ? "월드 1" : "World 1");
        // The labels are compared letter for letter, including the space at the end of the Korean
        // one.
        EXPECT_EQ(buttonLabel(1), korean ? "점검중 " : "maintanance");

        tapNode(*serverButton(1));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->message(), korean ? "서버가 점검중입니다.\n점검이 끝난후에 다시 시도해주세요."
                                              : "The server is currently under maintenance.\nPlease try again in "
                                                "a few minutes.");
        // The list request has been answered, so anything held now would be a login.
        EXPECT_TRUE(transport_->held.empty());
        EXPECT_FALSE(title->loginPending());
        tapNode(*dialogButton(MessageDialog::kOkButton));
        EXPECT_EQ(dialog(), nullptr);
        // OK on this box just closes it, whereas the dialogs that end the game call Terminate on
        // the host.
        EXPECT_TRUE(hostMethods().empty()) << "the message box ends nothing";
    }
}

// A server row of the title's table answers through the title, as its buttons do.
TEST_F(TitleTest, TheServerTableListsTheServersInRowsThatLogInLikeTheButtons)
{
    setClient(31);
    enterWithServers({1, 0});
    title->CreateTableView();
    ke::TableView& table = *title->childByTag<ke::TableView>(TitleLayer::kServerTableTag);
    EXPECT_EQ(table.contentSize(), ke::Size(420, 190));
    ASSERT_EQ(table.cellCount(), 2u);
    EXPECT_EQ(title->cellSize(table, 0), ke::Size(220, 80));
    // Only the title's own table gets the servers.
    auto other = ke::TableView::create(title, {420, 190});
    EXPECT_EQ(title->numberOfCells(*other), 0u);

    auto* closed = dynamic_cast<ServListCell*>(table.cellAtIndex(1));
    ASSERT_NE(closed, nullptr);
    // Row 1 is the second server of the list, whose ids count from 1.
    EXPECT_EQ(closed->server().serverId, "s2");
    // Called without a sender, as the row knows its own server. The dialog opens on the title,
    // which is where dialog() looks.
    closed->OnEnterButton(nullptr);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->message(), "The server is currently under maintenance.\nPlease try again in a few minutes.");
    EXPECT_FALSE(title->loginPending());
    tapNode(*dialogButton(MessageDialog::kOkButton));

    dynamic_cast<ServListCell*>(table.cellAtIndex(0))->OnEnterButton(nullptr);
    EXPECT_TRUE(title->loginPending());
    ASSERT_EQ(transport_->held.size(), 1u);
    // The login goes to the address that the list gave for this row, not to the host the list came
    // from.
    EXPECT_EQ(transport_->held[0].request.url, "http://10.0.0.1:80/userinfo_v2.php");
}

TEST_F(TitleTest, AMaintenanceWithAnEndNamesIt)
{
    setClient(31);
    enter();
    const int now = UserData::deviceTime();
    // Status 0 with a limittime one hour ahead: the end is known, so the dialog names it instead
    // of using the general text.
    answer(200, R"({"result":100,"server":[)" + serverEntry(0, 0, now + 3600) + "]}");
    run(1);
    tapNode(*serverButton(0));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->message(), MaintenanceUntilText(now + 3600, now));
    // Checks the wording on its own, since the line above takes its expected text from the same
    // function the title uses.
    EXPECT_NE(dialog()->message().find("until"), std::string::npos);
}

TEST_F(TitleTest, TheMaintenanceEndIsToldByWhatDiffersFromToday)
{
    // The reference moment is 10 March 2026, 9:00; each expectation below moves the end further
    // away from it.
    const int now = localTimeOf(2026, 3, 10, 9, 0);
    const auto until = "\n점검이 끝난후에 다시 시도해주세요.";
    setKorean(true);
    // Ends the same day, so the hour and minute are enough.
    EXPECT_EQ(MaintenanceUntilText(localTimeOf(2026, 3, 10, 15, 30), now),
              std::string("서버가 15시 30분까지 점검입니다.") + until);
    // Another day of the same month adds the day. Numbers are not padded: 8:05 is written as hour
    // 8, minute 5.
    EXPECT_EQ(MaintenanceUntilText(localTimeOf(2026, 3, 20, 8, 5), now),
              std::string("서버가 20일 8시 5분까지 점검입니다.") + until);
    // Another month adds the month as well.
    EXPECT_EQ(MaintenanceUntilText(localTimeOf(2026, 4, 2, 1, 2), now),
              std::string("서버가 4월 2일 1시 2분까지 점검입니다.") + until);
    setKorean(false);
    // The English text gives month and day even when the maintenance ends today.
    EXPECT_EQ(MaintenanceUntilText(localTimeOf(2026, 3, 10, 15, 30), now),
              "The server is under maintenance\nuntil 3-10 15:30\nPlease try again after maintanance.");
}

TEST_F(TitleTest, ATapOnAServerStoresItAndStartsTheLogin)
{
    enter();
    // The second server also carries a player, index 42, as the list does for someone who already
    // plays there. Tapping that one shows that the values come from the tapped entry and not from
    // the first.
    answer(200, R"({"result":100,"server":[)" + serverEntry(0, 1) +
                    R"(,{"serverId":"s2","name":"World 2","namekr":"월드 2","address":"10.0.0.2:80","status":1,)"
                    R"("useridx":42,"username":"Aria"}]})");
    run(1);
    tapNode(*serverButton(1));
    const UserData& user = UserData::getInstance();
    EXPECT_EQ(user.serverId, "s2");
    EXPECT_EQ(user.serverAddress, "10.0.0.2:80");
    // The fixture starts as a Korean build, so the stored name is taken from "namekr".
    EXPECT_EQ(user.serverName, "월드 2");
    EXPECT_EQ(user.useridx, 42);
    EXPECT_TRUE(title->loginPending());
    ASSERT_EQ(transport_->held.size(), 1u);
    EXPECT_EQ(transport_->held[0].request.url, "http://10.0.0.2:80/userinfo_v2.php");
    // The player index from the list is sent on with the login.
    EXPECT_NE(transport_->held[0].request.body.find("useridx=42"), std::string::npos);
}

// Every way the list or the login can go wrong, with the dialog it opens and what its button does.
TEST_F(TitleTest, RefusalsAndFailuresOpenTheirDialogs)
{
    enum Kind
    {
        None,
        Exit,         // one button: ends the game
        ExitWithCafe, // exit, and the community page in the cancel place
        Update,       // one button: the store page, then the end
    };
    struct Case
    {
        const char* what;
        int client;
        long status;      // of the server list's reply
        std::string body; // of the server list's reply
        long loginStatus; // of the login's reply, when the list has a server to tap
        std::string loginBody;
        Kind kind;
        // "(until)" is a marker for a text that must be worked out when the case runs.
        std::string text;
    };
    const std::string connectKr = "접속에 실패하였습니다.\n네트워크 연결 상태를 확인하신후\n잠시후 다시 시도해주세요.";
    const std::string maintenanceKr = "서버가 점검중입니다.\n점검이 끝난후에 다시 시도해주세요.";
    const std::string maintenanceEn = "The server is currently under maintenance.\nPlease try again in a few minutes.";
    const std::string updateKr = "게임이 업데이트 되었습니다.\n마켓에서 업데이트를 먼저 해주세요.";
    const std::string updateEn = "This game has been updated.\nPlease update from the market first.";
    // Two hours after the start of the test clock, so still ahead when the case runs; the 100 in
    // "maintenance over" lies long past.
    const int later = static_cast<int>(kStartTime) + 7200;
    // Doubles as a marker: a case whose list body equals this one goes on to tap the server and
    // answer the login.
    const std::string one = serverList({1});
    // A status of 0 means that no reply came. An empty or unparsable body with status 200 opens no
    // dialog, while a JSON object with a missing or unexpected result is treated as maintenance.
    // For the same list failure the Korean build offers the community page next to the exit, and
    // the English one just the exit.
    const Case cases[] = {
        {"no reply", 1, 0, "", 0, "", ExitWithCafe, connectKr},
        {"no reply", 31, 0, "", 0, "", Exit,
         "Can't connect\nPlease check network connection\nand try again in a few minutes."},
        {"an error page", 1, 503, "busy", 0, "", ExitWithCafe, maintenanceKr},
        {"an error page", 31, 404, "", 0, "", Exit, maintenanceEn},
        {"an empty body", 1, 200, "", 0, "", None, ""},
        {"no JSON", 1, 200, "<html>", 0, "", None, ""},
        {"no result", 1, 200, R"({"server":[]})", 0, "", ExitWithCafe, maintenanceKr},
        {"another result", 31, 200, R"({"result":101})", 0, "", Exit, maintenanceEn},
        {"no server array", 1, 200, R"({"result":100,"server":{}})", 0, "", ExitWithCafe, maintenanceKr},
        {"maintenance over", 1, 200, R"({"result":500,"mttime":100})", 0, "", ExitWithCafe, maintenanceKr},
        {"maintenance ahead", 1, 200, fmt::format(R"({{"result":500,"mttime":{}}})", later), 0, "", Exit, "(until)"},
        {"an old client", 1, 200, R"({"result":998})", 0, "", Update, updateKr},
        {"an old client", 31, 200, R"({"result":998})", 0, "", Update, updateEn},
        {"login: maintenance", 1, 200, one, 200, R"({"result":900})", ExitWithCafe, "서버 점검중입니다.."},
        {"login: maintenance", 31, 200, one, 200, R"({"result":900})", Exit, "Server is under maintanance."},
        {"login: refused", 1, 200, one, 200, R"({"result":300})", Exit, connectKr},
        {"login: no reply", 31, 200, one, 0, "", Exit,
         "An error has occurred.\nPlease check the network connection status\nPlease try again in a few minutes."},
        {"login: an old client", 1, 200, one, 200, R"({"result":910})", Update, updateKr},
    };
    const std::string community = kelvadore::settings().communityPage;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(fmt::format("{} (client type {})", c.what, c.client));
        setClient(c.client);
        transport_->held.clear();
        enter();
        answer(c.status, c.body);
        run(1);
        if (c.body == one)
        {
            tapNode(*serverButton(0));
            answer(c.loginStatus, c.loginBody);
            run(1.0 / 60);
        }
        // Forgets the calls made up to the dialog, so that those checked below come from its
        // buttons.
        host.takeCalls();
        if (c.kind == None)
        {
            EXPECT_EQ(dialog(), nullptr);
            continue;
        }
        ASSERT_NE(dialog(), nullptr);
        // Worked out now, because the wording depends on the current date as well as on the end.
        if (c.text == "(until)")
            EXPECT_EQ(dialog()->message(), MaintenanceUntilText(later, UserData::deviceTime()));
        else
            EXPECT_EQ(dialog()->message(), c.text);

        ke::MenuItem* ok = dialogButton(MessageDialog::kOkButton);
        ke::MenuItem* cancel = dialogButton(MessageDialog::kCancelButton);
        ASSERT_NE(ok, nullptr);
        // Both ways at once: the cancel button must be there for ExitWithCafe and missing for the
        // other kinds.
        EXPECT_EQ(cancel != nullptr, c.kind == ExitWithCafe);
        // Korean pictures carry the language inside the name: "btn_ok_kr_normal.png" against
        // "btn_ok_normal.png".
        const std::string lang = c.client == 1 ? "_kr" : "";
        if (c.kind == ExitWithCafe)
        {
            EXPECT_EQ(ok->picture(), "message_dialog/btn_exit" + lang + "_normal.png");
            EXPECT_EQ(cancel->picture(), "message_dialog/btn_notice" + lang + "_normal.png");
            // Back takes the community way out (and asks the host to quit, as Back on the title always does).
            stage_->backPressed();
            auto calls = hostCalls();
            // Takes out the quit request that Back makes, leaving the calls of the dialog. Their
            // order counts: the page opens before the game ends.
            std::erase_if(calls, [](const auto& call) { return call.method.starts_with("ExitGame"); });
            EXPECT_EQ(calls, (std::vector<kelvadore::RecordingHost::Call>{{"OpenWebBrowser", {community}},
                                                                          {"Terminate", {}}}));
        }
        else
        {
            EXPECT_EQ(ok->picture(), "message_dialog/btn_ok" + lang + "_normal.png");
            tapNode(*ok);
            std::vector<std::string> expected{"Terminate"};
            // The Korean build opens a page before it ends; for the English one the end alone is
            // expected.
            if (c.kind == Update && c.client == 1)
                expected.insert(expected.begin(), "OpenWebBrowser");
            EXPECT_EQ(hostMethods(), expected);
        }
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_TRUE(stage_->isPaused()) << "nothing of the game runs after the end";
        // Ending the game paused the stage, which the cases share. Without this the next case
        // would start paused and its frames would not run.
        stage_->resume();
    }
}

TEST_F(TitleTest, AWebNoticeOpensOncePerReplyUntilHiddenAndNeedsARealAddress)
{
    const std::string address = "notice.example.com/7";
    // Guards the premise of the test: this address is long enough to count as a page, while the
    // five characters of "a.b/c" further down are not.
    ASSERT_EQ(address.size(), 20u);
    enterWithServers({1}, R"("wnidx":7,"wnadr":")" + address + R"(",)");
    // The first frame after the reply opened it, before the calls were taken.
    UserData& user = UserData::getInstance();
    // The stored number is what shows that the notice was opened, as enterWithServers has already
    // thrown the host calls away.
    EXPECT_EQ(user.last_webnotice, 7);

    transport_->held.clear();
    enter();
    // Set before the reply is answered, since the reply is what makes the title decide whether to
    // open the notice.
    user.last_webnoticeHide = user.getTime() + 3600;
    answer(200, serverList({1}, R"("wnidx":7,"wnadr":")" + address + R"(",)"));
    run(1);
    EXPECT_TRUE(hostMethods().empty()) << "hidden for now";

    // The hiding time has now been reached. The same notice opens again although its number is
    // already stored, so the number alone does not hold it back.
    clock_.advance(3600);
    title->RequestServerList();
    answer(200, serverList({1}, R"("wnidx":7,"wnadr":")" + address + R"(",)"));
    run(1);
    const auto calls = hostCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (kelvadore::RecordingHost::Call{"OpenWebViewWithPos", {address, 0.f, 0.f, 1.f, 1.f}}));

    title->RequestServerList();
    // A new number, so nothing but the short address can be the reason that no page opens.
    answer(200, serverList({1}, R"("wnidx":8,"wnadr":"a.b/c",)"));
    run(1);
    EXPECT_TRUE(hostMethods().empty()) << "five characters are no page";
}

TEST_F(TitleTest, APlayerWhoSawTheOpeningGoesStraightToTheMainMenu)
{
    enterWithServers({1});
    UserData& user = UserData::getInstance();
    // Set after the list has arrived and before the tap, so the login finds a player who has seen
    // the opening and has a guild. Both achievements, 1 and 4, are expected from that login.
    user.is_seen_opening = true;
    user.guild = 3;
    tapNode(*serverButton(0));
    answer(200, R"({"result":100})");
    run(1.0 / 60);
    const auto calls = host.takeCalls();
    EXPECT_TRUE(achieved(calls, 1));
    EXPECT_TRUE(achieved(calls, 4));
    // Checked before onMainMenu, which runs the frames that replace the title's scene.
    EXPECT_FALSE(title->loginPending());
    EXPECT_TRUE(onMainMenu());
}

TEST_F(TitleTest, TheFirstLoginPlaysTheOpeningToItsEndAndATouchThenMovesOn)
{
    setClient(31);
    enterWithServers({1});
    tapNode(*serverButton(0));
    answer(200, R"({"result":100})");
    run(1.0 / 60);
    EXPECT_EQ(audio_->music, "Sound/main_opening.ogg");
    EXPECT_EQ(serverButton(0), nullptr) << "the title's own children are gone";
    auto* story = title->childByTag<ke::Label>(TitleLayer::kStoryTextTag);
    ASSERT_NE(story, nullptr);

    // Each caption's first line, as they come.
    std::vector<std::string> captions;
    // Adds a caption's first line when it differs from the last one noted, so many frames of the
    // same caption leave one entry. For a caption without a line break, find gives npos and substr
    // takes the whole text.
    const auto noteCaption = [&]
    {
        const std::string first = story->string().substr(0, story->string().find('\n'));
        if (captions.empty() || captions.back() != first)
            captions.push_back(first);
    };
    // Allows 55 seconds of frames. The limit keeps the test from running forever if the opening
    // never ends.
    for (int frame = 0; frame < 60 * 55 && !title->openingDone(); ++frame)
    {
        noteCaption();
        // Taps at frame 300 and every 600 frames after it, so about 5, 15 and 25 seconds in and so
        // on. onMainMenu runs three further frames each time, so the count falls slightly behind
        // the time played.
        if (frame % 600 == 300)
        {
            tap({640, 360});
            EXPECT_FALSE(onMainMenu()) << "touches wait for the end of the opening";
        }
        run(1.0 / 60);
    }
    // The loop stops as soon as the opening is done, before it could note a caption that came with
    // the last frame.
    noteCaption();
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "One day of peaceful Zari kingdom in B.C. 17th century...",
                            "The evil invaded Zari kingom and dominated the world.",
                            "Although many heroes resisted the evil for a number of centuries,",
                            "Now, a new hero comes on.",
                            "The hero is ...",
                            "The hero is right you!",
                            "Put together evil-absorbing gate pieces",
                            "Touch the screen. ",
                        }));
    EXPECT_NE(story->string().find("Touch the screen. "), std::string::npos);
    EXPECT_EQ(story->position(), (ke::Vec2{640, 144}));
    EXPECT_TRUE(std::count(audio_->effects.begin(), audio_->effects.end(), "Sound/Effects/opening.mp3"));

    ASSERT_TRUE(title->openingDone());
    EXPECT_TRUE(UserData::getInstance().is_seen_opening);
    // The seen mark is also written to disk by the end of the opening, without waiting for the
    // main menu.
    EXPECT_TRUE(std::filesystem::exists(writable_ / "userinfo.json"));
    // The skip button is still a child of the menu here, but hidden.
    EXPECT_FALSE(title->childByTag(TitleLayer::kMenuTag)->childByTag(TitleLayer::kSkipButtonTag)->isVisible());
    EXPECT_TRUE(achieved(host.takeCalls(), 1));
    tap({640, 360});
    EXPECT_TRUE(onMainMenu());
}

TEST_F(TitleTest, TheGateOfTheLastCaptionStandsInTheMiddleBehindIt)
{
    enterWithServers({1});
    tapNode(*serverButton(0));
    answer(200, R"({"result":100})");
    // Into the caption of the gate pieces.
    run(6.3 + 7.3 + 6 + 5.3 + 6.3 + 4 + 4.3 + 4);
    ke::Sprite* gate = nullptr;
    // The gate is looked up by its picture among the title's direct children.
    for (const auto& child : title->children())
        if (child->picture() == "gate_all.png")
            gate = dynamic_cast<ke::Sprite*>(child.get());
    ASSERT_NE(gate, nullptr);
    // The box in world coordinates gives the true middle whatever the sprite's anchor: half of
    // 1280 and half of 720.
    const ke::Rect box = gate->worldBox();
    EXPECT_FLOAT_EQ(box.minX() + box.size.width / 2, 640);
    EXPECT_FLOAT_EQ(box.minY() + box.size.height / 2, 360);
    // A lower z is drawn first, so the caption stays readable in front of the gate.
    EXPECT_LT(gate->z(), title->childByTag(TitleLayer::kStoryTextTag)->z());
    // Brings the story to 52.5 seconds, by when the sprite has been removed. The gate pointer must
    // not be used after this.
    run(9);
    for (const auto& child : title->children())
        EXPECT_NE(child->picture(), "gate_all.png") << "removed once it faded";
}

TEST_F(TitleTest, SkippingTheOpeningMarksItSeenAndMovesOnAtOnce)
{
    enterWithServers({1});
    tapNode(*serverButton(0));
    answer(200, R"({"result":100})");
    // Two seconds in, the first caption is still running, so the skip is what ends the opening.
    run(2);
    ke::Node* skip = title->childByTag(TitleLayer::kMenuTag)->childByTag(TitleLayer::kSkipButtonTag);
    ASSERT_NE(skip, nullptr);
    tapNode(*skip);
    EXPECT_TRUE(UserData::getInstance().is_seen_opening);
    // Covers all calls since the list was answered, from the login as well as from the skip.
    EXPECT_TRUE(achieved(host.takeCalls(), 1));
    // No further touch is needed, unlike after an opening that was played to its end.
    EXPECT_TRUE(onMainMenu());
}

TEST_F(TitleTest, AListThatArrivesAfterTheTitleWasLeftTouchesNothing)
{
    enter();
    title->MoveToMainMenu();
    ASSERT_TRUE(onMainMenu());
    // No reply would open the connection dialog on a title that is still there, as the failure
    // cases show. Here the request outlives its title, so neither a dialog nor a pause may follow.
    answer(0, "");
    run(1.0 / 60);
    // Looks at the running scene rather than through title, whose layer left with its scene.
    ke::Node* main = stage_->runningScene()->childByTag(MainLayerTag);
    EXPECT_EQ(main->childByTag(MessageDialogTag), nullptr);
    EXPECT_FALSE(stage_->isPaused());
}

// The menu answers tags that none of its items carries.
TEST_F(TitleTest, TheUnofferedTagsOpenTheOtherGamesPagesAndTheMainMenu)
{
    enterWithServers({1});
    const auto& pages = kelvadore::settings().otherGamePages;
    // Pairs each tag with its place in the configured pages: 1021 opens the first, 1031 to 1034
    // the second to fifth.
    const std::pair<int, size_t> links[] = {{1021, 0}, {1031, 1}, {1032, 2}, {1033, 3}, {1034, 4}};
    for (const auto& [tag, page] : links)
    {
        // A bare node is enough, since the callback goes by the sender's tag.
        auto item = ke::Node::make<ke::Node>();
        item->setTag(tag);
        title->MenuCallback(item.get());
        const auto calls = host.takeCalls();
        ASSERT_EQ(calls.size(), 1u) << tag;
        EXPECT_EQ(calls[0].method, "OpenWebBrowser");
        EXPECT_EQ(calls[0].arguments, std::vector<HostValue>{HostValue{pages[page]}}) << tag;
    }

    // Puts the player past the opening before the main menu is asked for.
    UserData::getInstance().is_seen_opening = true;
    auto mainMenu = ke::Node::make<ke::Node>();
    mainMenu->setTag(TitleLayer::kMainMenuButtonTag);
    title->MenuCallback(mainMenu.get());
    EXPECT_TRUE(onMainMenu());
}
