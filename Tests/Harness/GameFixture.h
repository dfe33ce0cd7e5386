#pragma once

#include "Classes/App/GameOptions.h"
#include "Classes/App/TitleLayer.h"
#include "Classes/Bridge/Application.h"
#include "Classes/Bridge/Host.h"
#include "Classes/Bridge/HostInbox.h"
#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/Settings.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/StateHost.h"
#include "Classes/State/UserData.h"
#include "Engine/Http.h"
#include "Engine/Menu.h"
#include "Hosts/Headless/Harness.h"
#include "Hosts/Headless/RecordingHost.h"
#include "Server/LocalServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace gametest
{

// The server reads the time on its own thread; the game's clock moves it one frame at a time.
class FollowingClock final : public kvs::Clock
{
public:
    void set(double wallSeconds) { seconds_ = static_cast<std::int64_t>(std::floor(wallSeconds)); }
    std::int64_t now() override { return seconds_.load(); }

private:
    std::atomic<std::int64_t> seconds_{0};
};

// Every request the game sends, in order, on its way to the real transport.
class RequestLog
{
public:
    void add(const ke::HttpRequest& request)
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    // What was sent since the last look.
    std::vector<ke::HttpRequest> take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(requests_, {});
    }

private:
    std::mutex mutex_;
    std::vector<ke::HttpRequest> requests_;
};

class LoggingTransport final : public ke::HttpTransport
{
public:
    LoggingTransport(RequestLog& log, std::unique_ptr<ke::HttpTransport> inner) : log_(log), inner_(std::move(inner)) {}
    void start(ke::HttpRequest request, std::function<void(ke::HttpResponse)> done) override
    {
        log_.add(request);
        inner_->start(std::move(request), std::move(done));
    }
    void shutdown() override { inner_->shutdown(); }

private:
    RequestLog& log_;
    std::unique_ptr<ke::HttpTransport> inner_;
};

// The visible, enabled menu item with the tag that is drawn last.
inline ke::MenuItem* findItem(ke::Node& node, int tag, ke::MenuItem* found = nullptr)
{
    if (!node.isVisible())
        return found;
    const auto& order = node.drawOrder();
    size_t i = 0;
    for (; i < order.size() && order[i]->z() < 0; ++i)
        found = findItem(*order[i], tag, found);
    if (auto* item = dynamic_cast<ke::MenuItem*>(&node); item && item->tag() == tag && item->isEnabled())
    {
        const auto* menu = dynamic_cast<const ke::Menu*>(item->parent());
        if (!menu || menu->isEnabled())
            found = item;
    }
    for (; i < order.size(); ++i)
        found = findItem(*order[i], tag, found);
    return found;
}

// The real game off screen on a stepped clock, against the game server in this process over loopback HTTP, wired
// as the driver wires them. The data folder, and with it the save and the server's database, lasts for the whole
// test: `quit` and `launch` again are the next start of the program.
class GameTest : public ::testing::Test
{
protected:
    static constexpr const char* kGuestKey = "0123456789abcdef0123456789abcdef";

    GameTest()
    {
        static int serial = 0;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("kelvadore-game-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dataDir_);
        savedLoginHost_ = kelvadore::settings().loginHost;
        host.setAnswer("GetGuestKey", std::string(kGuestKey));
        host.setAnswer("GetClientTarget", std::int32_t{0});
    }

    ~GameTest() override
    {
        quit();
        kelvadore::settings().loginHost = savedLoginHost_;
        setDeviceLanguage(0);
        std::filesystem::remove_all(dataDir_);
    }

    // Starts the program: its server on the data folder, the stage, the application up to its first scene.
    void launch(const std::string& language = "en")
    {
        ASSERT_FALSE(application_) << "already running";
        const std::filesystem::path resources = resources_;
        ke::headless::HarnessOptions options;
        options.resources = resources;
        options.writable = dataDir_;
        options.http = std::make_unique<LoggingTransport>(requests, transport ? transport() : ke::makeCurlTransport());
        // The test's own transport answers at once or not at all: frames need not wait for it.
        if (transport)
            options.replyWaitSeconds = 0;
        std::string error;
        harness_ = ke::headless::Harness::create(std::move(options), &error);
        ASSERT_NE(harness_, nullptr) << error;
        // Each start comes a minute after the last one ended.
        if (lastWall_ > 0)
            harness_->clock().setWall(lastWall_ + 60);
        serverClock_.set(harness_->clock().wallSeconds());
        server_ = std::make_unique<kvs::LocalServer>();
        const std::string failed = server_->start(dataDir_, resources, &serverClock_, 7);
        ASSERT_EQ(failed, "");

        GameOptions game;
        game.language = language;
        game.dataDir = dataDir_;
        game.loginHost = server_->address();
        ApplyGameOptions(game);
        // A new process: nothing of the last run's game state is left.
        UserData::discardInstance();
        kelvadore::Native::m_bIsOpenedWebview = false;
        kelvadore::Native::m_bIsNeverSeenNotice = false;
        kelvadore::setHost(&host);
        application_ = kelvadore::launchApplication();
    }

    // Ends the program as closing it does.
    void quit()
    {
        if (!harness_)
            return;
        lastWall_ = harness_->clock().wallSeconds();
        application_.reset();
        UserData::discardInstance();
        harness_.reset();
        server_.reset();
        kelvadore::setHost(nullptr);
    }

    // Frames of 1/60 s, each after the host's callbacks and the replies that are out.
    void step(double seconds)
    {
        const long frames = std::max(1L, std::lround(seconds / ke::headless::Harness::kFrameSeconds));
        for (long i = 0; i < frames; ++i)
            stepFrame();
    }

    // Steps until the condition holds, for at most the given game time; false if it never did.
    bool stepUntil(const std::function<bool()>& condition, double seconds)
    {
        const long frames = std::lround(seconds / ke::headless::Harness::kFrameSeconds);
        for (long i = 0; i < frames; ++i)
        {
            if (condition())
                return true;
            stepFrame();
        }
        return condition();
    }

    ke::Node* runningScene() { return harness_ ? harness_->stage().runningScene() : nullptr; }

    ke::MenuItem* item(int tag)
    {
        ke::Node* scene = runningScene();
        return scene ? findItem(*scene, tag) : nullptr;
    }

    // Taps the middle of the item, as a player who sees it does.
    bool press(int tag)
    {
        ke::MenuItem* found = item(tag);
        if (!found)
            return false;
        tapNode(*found);
        return true;
    }

    // Taps the middle of a node wherever it is drawn.
    void tapNode(const ke::Node& node)
    {
        const ke::Rect box = node.worldBox();
        harness_->tap(box.minX() + box.size.width / 2, box.minY() + box.size.height / 2);
    }
    void tapCentre() { harness_->tap(640, 360); }

    // The running scene's main layer when it is a `Layer`, or null.
    template <typename Layer> Layer* mainLayer()
    {
        ke::Node* scene = runningScene();
        return scene ? scene->childByTag<Layer>(MainLayerTag) : nullptr;
    }
    HeroLayer* menu() { return mainLayer<HeroLayer>(); }

    // The first `Dialog` under `node`, itself included, shown or not; null when there is none.
    template <typename Dialog> static Dialog* dialogUnder(ke::Node* node)
    {
        if (!node)
            return nullptr;
        if (auto* dialog = dynamic_cast<Dialog*>(node))
            return dialog;
        for (const auto& child : node->children())
            if (Dialog* found = dialogUnder<Dialog>(child.get()))
                return found;
        return nullptr;
    }
    // The message box or speech box open anywhere on the main menu, or null.
    MessageDialog* box() { return dialogUnder<MessageDialog>(menu()); }
    QuestDialog* speech() { return dialogUnder<QuestDialog>(menu()); }

    // From the title, by its server button, through the opening when there is one, up to the main menu.
    void reachMainMenu()
    {
        ASSERT_TRUE(stepUntil(
            [&]
            {
                auto* title = mainLayer<TitleLayer>();
                return title && !title->childByTag(LoadingOverlayTag) && item(TitleLayer::kServerButtonTag);
            },
            5));
        ASSERT_TRUE(press(TitleLayer::kServerButtonTag));
        ASSERT_TRUE(stepUntil(
            [&]
            {
                auto* title = mainLayer<TitleLayer>();
                if (title && title->openingDone())
                    tapCentre();
                return menu() != nullptr;
            },
            90));
    }

    // The host sends the program to the background and brings it back, as the driver's commands do.
    void background() { application_->didEnterBackground(kelvadore::kDidEnterBackground); }
    void foreground() { application_->willEnterForeground(kelvadore::kWillEnterForeground); }

    // When set, the next launch speaks to its server through the transport this makes.
    std::function<std::unique_ptr<ke::HttpTransport>()> transport;

    // The next launch, game and server alike, reads its resources from this folder.
    void useResources(std::filesystem::path folder) { resources_ = std::move(folder); }

    ke::headless::Harness& harness() { return *harness_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    kelvadore::RecordingHost host;
    RequestLog requests;

private:
    void stepFrame()
    {
        kelvadore::HostInbox::drain();
        harness_->stepFrame();
        serverClock_.set(harness_->clock().wallSeconds());
    }

    std::filesystem::path dataDir_;
    std::filesystem::path resources_ = KELVADORE_TEST_RESOURCES;
    std::string savedLoginHost_;
    double lastWall_ = 0;
    FollowingClock serverClock_;
    std::unique_ptr<kvs::LocalServer> server_;
    std::unique_ptr<ke::headless::Harness> harness_;
    std::unique_ptr<kelvadore::Application> application_;
};

} // namespace gametest
