/*
 * Checks the static calls of Native, the client type table, the callback inbox and the descriptor
 * check of callHost, with a recording host in place of a device. A test calls Native and then
 * reads what arrived: takeCalls() hands over the record and empties it, while methods() and
 * calls() only look. Messages from the platform are played by calling hostcallbacks directly,
 * which changes the state the next Native call consults. The plain TEST suites at the end get no
 * host from the fixture, so the one that needs a host sets and clears its own.
 */
#include "BridgeFixture.h"

#include "Classes/Bridge/ClientType.h"
#include "Classes/Bridge/HostInbox.h"
#include "Engine/Log.h"
#include "Social/HostCallbacks.h"

#include <functional>
#include <thread>

namespace kelvadore::testing
{
namespace
{
using NativeTest = BridgeTest;

TEST_F(NativeTest, EachCallReachesItsHostMethodWithItsArguments)
{
    const struct
    {
        // Held as a function so that each call runs inside the loop, after the record of the row
        // before was emptied.
        std::function<void()> call;
        Call expected;
    } cases[] = {
        {[] { Native::Vibrate(300); }, {"Vibrate", {300}}},
        {[] { Native::VibratePattern("0,100,50"); }, {"VibratePattern", {std::string("0,100,50")}}},
        {[] { Native::openWebview(0, 0, 1, 1, "http://a.example.com/n"); },
         {"OpenWebViewWithPos", {std::string("http://a.example.com/n"), 0.0f, 0.0f, 1.0f, 1.0f}}},
        {[] { Native::sendGoogleAnalytics("Dungeon", "Battle", "Battle Start", "Dungeon Battle Start"); },
         {"GoogleAnalytics_Send",
          {std::string("Dungeon"), std::string("Battle"), std::string("Battle Start"),
           std::string("Dungeon Battle Start")}}},
        {[] { Native::saveScoreGooglePlay(2, std::int64_t{1} << 40); },
         {"GooglePlay_saveScore", {2, std::int64_t{1} << 40}}},
        {[] { Native::saveAchievementGooglePlay(7, 3); }, {"GooglePlay_saveAchievement", {7, 3}}},
        {[] { Native::PurchaseItem(19000); }, {"PurchaseItem", {19000}}},
        {[] { Native::PurchaseItem2(5000); }, {"PurchaseItemEasy2Pay", {5000}}},
        {[] { Native::requestMyRankGooglePlay(1); }, {"GooglePlay_requestMyRank", {1}}},
        {[] { Native::shareWith("연맹으로 뭉쳐라! 🎉"); }, {"ShareWith", {std::string("연맹으로 뭉쳐라! 🎉")}}},
    };
    for (const auto& c : cases)
    {
        c.call();
        // Comparing with a list of exactly one call also fails a method that sends something
        // extra. Argument order counts too: openWebview takes the address last but the host gets
        // it first.
        EXPECT_EQ(host.takeCalls(), std::vector<Call>{c.expected}) << c.expected.method;
    }
}

// The host reports when an advert is ready and when it was closed; between those two reports a
// show goes through and a further load is dropped. Outside them a show is dropped silently.
TEST_F(NativeTest, AFullScreenAdvertShowsOnlyWhileOneIsLoaded)
{
    Native::showAdsFullWithId(0);
    Native::loadAdsFull();
    EXPECT_EQ(host.methods(), std::vector<std::string>{"LoadAdsFull"});
    host.takeCalls();

    hostcallbacks::onAdsLoaded();
    Native::loadAdsFull();
    Native::showAdsFullWithId(0);
    EXPECT_EQ(host.takeCalls(), (std::vector<Call>{{"ShowAdsFullWithId", {0}}}));

    hostcallbacks::onAdsClosed();
    Native::showAdsFullWithId(0);
    EXPECT_TRUE(host.calls().empty());
}

// Sharing and sending analytics count as opening something, just as openWebview does, so each of
// them arms one later close.
TEST_F(NativeTest, TheWebViewClosesOnlyWhenSomethingWasOpenedOverTheGame)
{
    Native::closeWebview();
    EXPECT_TRUE(host.calls().empty());

    for (const auto& open :
         std::vector<std::function<void()>>{[] { Native::shareWith("x"); },
                                            [] { Native::sendGoogleAnalytics("a", "b", "c", "d"); },
                                            [] { Native::openWebview(0, 0, 1, 1, "http://a.example.com/"); }})
    {
        open();
        // Drops the opening call itself, leaving only the close to compare.
        host.takeCalls();
        Native::closeWebview();
        // The first close disarms the second, so one CloseWebView is expected from two calls.
        Native::closeWebview();
        EXPECT_EQ(host.methods(), std::vector<std::string>{"CloseWebView"});
        host.takeCalls();
    }

    // When the host reports that the view has closed by itself, a later close from the game must
    // send nothing.
    Native::shareWith("x");
    hostcallbacks::OnWebviewClosed();
    host.takeCalls();
    Native::closeWebviewWithoutAnimation();
    EXPECT_TRUE(host.calls().empty());

    Native::shareWith("x");
    host.takeCalls();
    Native::openWebbrowser("https://community.example.com/");
    // Opening the browser first closes what is still open, hence two calls in this order.
    EXPECT_EQ(host.methods(), (std::vector<std::string>{"CloseWebView", "OpenWebBrowser"}));
}

TEST_F(NativeTest, HidingTheNoticeForADayRaisesItsFlagAndHandsOverToTheGameState)
{
    int handled = 0;
    hostcallbacks::setNeverSeenHandler([&] { ++handled; });
    Native::m_bIsOpenedWebview = true;
    hostcallbacks::OnWebviewClosedWithNeverSeen();
    EXPECT_FALSE(Native::m_bIsOpenedWebview);
    EXPECT_TRUE(Native::m_bIsNeverSeenNotice);
    EXPECT_EQ(handled, 1);
    // An ordinary close lowers the flag again, so it describes only the latest closing.
    hostcallbacks::OnWebviewClosed();
    EXPECT_FALSE(Native::m_bIsNeverSeenNotice);
    // The handler refers to a local counter and would outlive it, so it must be removed before the
    // test returns.
    hostcallbacks::setNeverSeenHandler(nullptr);
}

TEST_F(NativeTest, MissingMethodsGiveTheDefaults)
{
    for (const char* method : {"GetClientTarget", "GetGuestKey", "isInstalledApp", "GooglePlay_getRank"})
        host.setMissing(method);
    EXPECT_EQ(Native::GetClientType(), 0);
    EXPECT_EQ(Native::getGuestKey(), "");
    EXPECT_FALSE(Native::getInstalledApp("com.example.other"));
    EXPECT_EQ(Native::GetMyRankGooglePlay(1), 0);
    // A call to a missing method leaves no record either.
    EXPECT_TRUE(host.calls().empty());

    // With no host at all, calls do nothing and getters still return their defaults.
    setHost(nullptr);
    Native::Vibrate(10);
    EXPECT_EQ(Native::getPushKey(), "");
}

TEST_F(NativeTest, ResultsComeBackAsTheHostGaveThem)
{
    host.setAnswer("GetClientTarget", std::int32_t{31});
    // Hangul and an emoji check that text beyond ASCII comes back unchanged.
    host.setAnswer("GetGuestKey", std::string("손님🎮"));
    host.setAnswer("GooglePlay_getSigninState", true);
    // A host that answers with the wrong type is read as the default.
    host.setAnswer("GetPushKey", std::int32_t{5});
    EXPECT_EQ(Native::GetClientType(), 31);
    EXPECT_EQ(Native::getGuestKey(), "손님🎮");
    EXPECT_TRUE(Native::getGooglePlaySigned());
    EXPECT_EQ(Native::getPushKey(), "");
    EXPECT_EQ(Native::hashUserId("abc"), "abc");
}

// For client type 1 the advert appears for draws from 25 to 75, both ends included: 24 and 76 give
// the plain exit. Type 0 gets it even at 0 and 100, while type 20 gets none at 50.
TEST_F(NativeTest, QuittingShowsAnAdvertByClientTypeAndDraw)
{
    const struct
    {
        int clientType, draw;
        std::string_view method;
    } cases[] = {
        {0, 0, "ExitGameWithAds"},  {0, 100, "ExitGameWithAds"}, {20, 50, "ExitGame"}, {1, 24, "ExitGame"},
        {1, 25, "ExitGameWithAds"}, {1, 75, "ExitGameWithAds"},  {1, 76, "ExitGame"},  {99, 50, "ExitGameWithAds"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Native::ExitMethod(c.clientType, c.draw), c.method) << c.clientType << " " << c.draw;

    host.setAnswer("GetClientTarget", std::int32_t{2});
    // Replaces chance with a fixed draw of 80 for the range 0 to 100, so the method chosen for
    // type 2 is repeatable.
    Native::SetRandomInt([](int low, int high) { return low == 0 && high == 100 ? 80 : -1; });
    Native::ExitGame();
    EXPECT_EQ(host.methods(), (std::vector<std::string>{"GetClientTarget", "ExitGame"}));
}

// Types 31 and 39 are the English rows and use their own server list. Numbers such as 40 and -1
// still get an answer: Korean, the common server list and the plain receipt page.
TEST(ClientTypeTest, TheTableDecidesLanguageServerListAndReceiptPage)
{
    const struct
    {
        int type;
        ClientLanguage language;
        std::string_view serverList, receipt;
    } cases[] = {
        {0, ClientLanguage::Device, "/kelvdorlogin/getServList_r.php", "/charge_coin_v2.php"},
        {21, ClientLanguage::Korean, "/kelvdorlogin/getServList_r.php", "/charge_coin_naver_v2.php"},
        {2, ClientLanguage::Korean, "/kelvdorlogin/getServList_r.php", "/charge_coin_sktstore_v2.php"},
        {23, ClientLanguage::Korean, "/kelvdorlogin/getServList_r.php", "/charge_coin_lguplus.php"},
        {5, ClientLanguage::Korean, "/kelvdorlogin/getServList_r.php", "/charge_coin_global.php"},
        {29, ClientLanguage::Korean, "/kelvdorlogin/getServList_r.php", "/charge_coin_apple.php"},
        {20, ClientLanguage::Korean, "/kelvdorlogin/getServList_r.php", "/charge_coin_gpaid_v2.php"},
        {31, ClientLanguage::English, "/kelvdorlogin_mol/getServList_r.php", "/charge_coin_v2.php"},
        {39, ClientLanguage::English, "/kelvdorlogin_mol/getServList_r.php", "/charge_coin_v2.php"},
        {99, ClientLanguage::Korean, "/kelvdorlogin/getServList_r.php", "/charge_coin_test_v2.php"},
        {40, ClientLanguage::Korean, "/kelvdorlogin/getServList_r.php", "/charge_coin_v2.php"},
        {-1, ClientLanguage::Korean, "/kelvdorlogin/getServList_r.php", "/charge_coin_v2.php"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(clientLanguage(c.type), c.language) << c.type;
        EXPECT_EQ(serverListPage(c.type), c.serverList) << c.type;
        EXPECT_EQ(receiptPage(c.type), c.receipt) << c.type;
    }
    // Store links are compared with each other, so the test holds which types share a link without
    // repeating the links.
    EXPECT_NE(shareStoreLink(1), shareStoreLink(2));
    EXPECT_EQ(shareStoreLink(0), shareStoreLink(31));
    EXPECT_EQ(updateStorePage(3), updateStorePage(22));
    EXPECT_EQ(updateStorePage(31), "");
}

TEST(HostInboxTest, CallbacksFromAnyThreadRunOnTheDrainingThreadInOrder)
{
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread other(
        [&]
        {
            // The index is copied because the callback runs after this loop has ended; the list
            // and thread id are captured by reference and must live until the drain.
            for (int i = 0; i < 3; ++i)
                HostInbox::post([&, i] { order.push_back(i), ranOn = std::this_thread::get_id(); });
        });
    other.join();
    // Posting only queues: nothing has run although the other thread has finished.
    EXPECT_TRUE(order.empty());
    // A callback posted while draining waits for the next drain, so 9 is absent after the first
    // one and last after the second.
    HostInbox::post([&] { HostInbox::post([&] { order.push_back(9); }); });
    HostInbox::drain();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    HostInbox::drain();
    EXPECT_EQ(order.back(), 9);
}

TEST(HostDescriptorTest, ArgumentsThatDoNotMatchTheDescriptorNeverReachTheHost)
{
    RecordingHost host;
    setHost(&host);
    // The count runs on through the whole process, so only its growth is compared.
    const int before = ke::assertionCount();
    const HostValue wrong[] = {std::string("300")};
    // The descriptor asks for an int and gets text; the next call names one object parameter and
    // passes none. Each adds one assertion and returns false.
    EXPECT_FALSE(callHost(kActivityClass, "Vibrate", "(I)V", wrong));
    EXPECT_FALSE(callHost(kActivityClass, "Vibrate", "(Ljava/lang/Object;)V"));
    EXPECT_EQ(ke::assertionCount(), before + 2);
    EXPECT_TRUE(host.calls().empty());
    // The host is a local here, so the global pointer must be cleared before it goes out of scope.
    setHost(nullptr);
}

} // namespace
} // namespace kelvadore::testing
