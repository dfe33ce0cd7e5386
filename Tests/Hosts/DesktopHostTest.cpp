/*
 * Tests the desktop host through the static Native calls that the game makes, with the host
 * installed by setHost(). Quitting, opening an address and copying text are callbacks in the
 * options, and the fixture records them instead of acting on the real desktop. Results that belong
 * to the next frame wait in HostInbox, so a test calls HostInbox::drain() to deliver them and can
 * look at the state before and after.
 */
#include "Hosts/Desktop/DesktopHost.h"
#include "Classes/Bridge/GuestKey.h"
#include "Classes/Bridge/HostInbox.h"
#include "Classes/Bridge/Native.h"
#include "Social/fbResponseHandler.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace kelvadore
{
namespace
{

class DesktopHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test name and process id keep the folders of parallel runs apart. The folder is
        // emptied first because an earlier run may have left one of the same name.
        dir = std::filesystem::temp_directory_path() /
              fmt::format("kelvadore-desktop-{}-{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                          ::getpid());
        std::filesystem::remove_all(dir);
        host = makeHost(dir);
        setHost(host.get());
        // These flags are static and outlive a test, so they are reset to keep one test's state
        // out of the next.
        Native::m_bIsOpenedWebview = false;
        Native::m_bIsLoadedAds = false;
    }
    void TearDown() override
    {
        HostInbox::drain();
        setHost(nullptr);
        // The handler is a singleton, and a test may have given it a callback that refers to its
        // own local variables, as the purchase test does.
        fbResponseHandler::getInstance().fbResetHandler();
        std::filesystem::remove_all(dir);
    }
    // Builds a host without installing it. A second one on the same folder stands for a later
    // start of the game. The callbacks capture this, so they must not be called after the fixture
    // is gone.
    std::unique_ptr<DesktopHost> makeHost(const std::filesystem::path& data)
    {
        DesktopHostOptions options;
        options.clientType = 31;
        options.dataDir = data;
        options.quit = [this] { ++quits; };
        options.openUrl = [this](const std::string& url) { opened.push_back(url); };
        options.copyText = [this](const std::string& text) { copied.push_back(text); };
        return std::make_unique<DesktopHost>(std::move(options));
    }

    std::filesystem::path dir;
    std::unique_ptr<DesktopHost> host;
    int quits = 0;
    std::vector<std::string> opened;
    std::vector<std::string> copied;
};

TEST_F(DesktopHostTest, TheGuestKeyIsKeptForTheOwnerOnly)
{
    const std::string key = Native::getGuestKey();
    EXPECT_EQ(key.size(), 32u);
    struct stat info
    {
    };
    ASSERT_EQ(::stat((dir / kGuestKeyFile).c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds. 0600
    // means that the owner may read and write and others may do nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A later start reads the same key, and narrows a copy that others could read.
    ::chmod((dir / kGuestKeyFile).c_str(), 0644);
    EXPECT_EQ(makeHost(dir)->guestKey(), key);
    ASSERT_EQ(::stat((dir / kGuestKeyFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The key belongs to the data folder, so a fresh folder gets a new one.
    EXPECT_NE(makeHost(dir / "other")->guestKey(), key);
    std::filesystem::remove_all(dir / "other");
}

TEST_F(DesktopHostTest, ItAnswersTheClientTypeAndQuitsOnTheExitCalls)
{
    EXPECT_EQ(Native::GetClientType(), 31);
    Native::ExitGame();
    Native::Terminate();
    EXPECT_EQ(quits, 2);
}

TEST_F(DesktopHostTest, OnlyWebAddressesAreOpened)
{
    const struct
    {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://community.example.com/board?id=1", true},
        {"http://127.0.0.1:8080/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.example.com/ x", false},
        {"https://a.example.com/\nx", false},
        {"HTTPS://a.example.com/", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        opened.clear();
        Native::openWebbrowser(c.url);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST_F(DesktopHostTest, WhatRaisesTheWebViewFlagIsReportedClosedByTheNextFrame)
{
    Native::shareWith("연맹으로 뭉쳐라! 🎉");
    EXPECT_EQ(copied, std::vector<std::string>{"연맹으로 뭉쳐라! 🎉"});
    EXPECT_TRUE(Native::m_bIsOpenedWebview);
    // Draining stands for the next frame: the flag stays up until then, so the game can see the
    // web view as open before it is reported closed.
    HostInbox::drain();
    EXPECT_FALSE(Native::m_bIsOpenedWebview);

    Native::sendGoogleAnalytics("Dungeon", "Battle", "Battle Start", "Dungeon Battle Start");
    HostInbox::drain();
    EXPECT_FALSE(Native::m_bIsOpenedWebview);
    Native::openWebview(0, 0, 1, 1, "http://127.0.0.1/notice");
    HostInbox::drain();
    EXPECT_FALSE(Native::m_bIsOpenedWebview);
}

TEST_F(DesktopHostTest, APurchaseSucceedsWithAFreshSandboxReceiptAtTheNextFrame)
{
    std::vector<std::string> receipts;
    // The callback runs inside drain(), not inside the purchase call, which is why receipts is
    // still empty after both calls below.
    fbResponseHandler::getInstance().purchaseSuccess = [&](int code, const std::string& txid, const std::string& sign)
    {
        EXPECT_EQ(code, 5000);
        EXPECT_EQ(sign, "sandbox:5000") << "signed for the product bought";
        receipts.push_back(txid);
    };
    Native::PurchaseItem(5000);
    Native::PurchaseItem2(5000);
    EXPECT_TRUE(receipts.empty());
    HostInbox::drain();
    ASSERT_EQ(receipts.size(), 2u);
    EXPECT_TRUE(receipts[0].starts_with("sandbox-"));
    // Both calls buy the same product, yet each must get its own receipt id, so that two purchases
    // can be told apart.
    EXPECT_NE(receipts[0], receipts[1]);
}

TEST_F(DesktopHostTest, ItHasNoAdvertsOrGamesService)
{
    Native::loadAdsFull();
    Native::showTapjoyAdWall();
    EXPECT_EQ(Native::getGooglePlayUserId(), "");
    EXPECT_FALSE(Native::getGooglePlaySigned());
    EXPECT_FALSE(Native::m_bIsLoadedAds);
    // A call the host has no answer for comes back as false, although the signature names a String
    // result.
    EXPECT_FALSE(host->call("com/tolvaran/Facebook/FacebookConnectPlugin", "getStatus", "(I)Ljava/lang/String;",
                            std::vector<HostValue>{3}));
}

} // namespace
} // namespace kelvadore
