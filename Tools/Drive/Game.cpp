/*
 * Builds a whole game off screen in one process and exposes it as the Session that driver commands
 * work on. Game::start() puts the harness, the host that records calls, the application and,
 * without a login host, a local server into one Parts, in an order that later steps depend on. It
 * then fills the Session with callbacks that point back into that Parts, so the Session must not
 * be used once its Game is gone. The run callback steps the frames, and between them it answers
 * purchases and moves the server's clock along.
 */
#include "Tools/Drive/Game.h"

#include "Classes/Bridge/Application.h"
#include "Classes/Bridge/GuestKey.h"
#include "Classes/Bridge/HostInbox.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Support/Random.h"
#include "Hosts/Headless/Harness.h"
#include "Hosts/Headless/RecordingHost.h"
#include "Protocol/Sandbox.h"
#include "Server/LocalServer.h"
#include "Social/HostCallbacks.h"

#include <atomic>
#include <cmath>
#include <fmt/format.h>

namespace drive
{
namespace
{
// The server reads the time on its own thread; the game moves it one frame at a time.
class SharedClock final : public kvs::Clock
{
public:
    // Keeps whole seconds, rounded down: 99.9 is stored as 99. The value is atomic because the
    // game's thread writes it while the server's reads it.
    void set(double wallSeconds) { seconds_ = static_cast<std::int64_t>(std::floor(wallSeconds)); }
    std::int64_t now() override { return seconds_.load(); }

private:
    std::atomic<std::int64_t> seconds_{0};
};

std::string describe(const kelvadore::HostValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string
        {
            using T = std::decay_t<decltype(v)>;
            // A void value becomes an empty string, so it still holds its place among the
            // arguments.
            if constexpr (std::is_same_v<T, kelvadore::Void>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        value);
}
} // namespace

// In the order they are made; they go in the reverse order.
struct Game::Parts
{
    std::unique_ptr<ke::headless::Harness> harness;
    SharedClock serverClock;
    kvs::LocalServer server;
    kelvadore::RecordingHost host;
    std::unique_ptr<kelvadore::Application> application;
    Session session;
    // Index of the first recorded call that payPurchases() has not looked at. It counts into
    // host.calls(), so it must go back to 0 whenever that list is emptied.
    size_t callsSeen = 0;

    // The store pays every purchase with a sandbox receipt, as the desktop's does.
    void payPurchases()
    {
        const auto& calls = host.calls();
        for (; callsSeen < calls.size(); ++callsSeen)
        {
            const kelvadore::RecordingHost::Call& call = calls[callsSeen];
            if ((call.method != "PurchaseItem" && call.method != "PurchaseItemEasy2Pay") || call.arguments.empty())
                continue;
            // The receipt is posted to the inbox, not delivered here; it arrives when run next
            // drains the inbox. A purchase whose first argument is not a 32-bit integer gets no
            // receipt, yet still counts as seen.
            if (const auto* code = std::get_if<std::int32_t>(&call.arguments[0]))
                kelvadore::HostInbox::post(
                    [code = *code, txid = std::string(protocol::kSandboxReceiptPrefix) +
                                          kelvadore::RandomHex(protocol::kSandboxReceiptDigits)] {
                        kelvadore::hostcallbacks::sendChargeResultSuccess(code, txid, protocol::sandboxSignature(code));
                    });
        }
    }

    ~Parts()
    {
        // The application goes first, while the harness and the host are still there. It is null
        // when start() gave up early, and then this does nothing.
        application.reset();
        // The client goes before the server, so that no connection it keeps open holds the server's stop.
        harness.reset();
        // `host` is destroyed after this body, so the global pointer to it is cleared first.
        kelvadore::setHost(nullptr);
    }
};

std::unique_ptr<Game> Game::start(GameOptions options, std::uint32_t seed, std::string* error,
                                  std::unique_ptr<ke::HttpTransport> http)
{
    if (options.dataDir.empty())
        options.dataDir = DefaultDataDir();
    const std::filesystem::path resources = kvs::packagedResources();

    auto parts = std::make_unique<Parts>();
    ke::headless::HarnessOptions harnessOptions;
    harnessOptions.resources = resources;
    harnessOptions.writable = options.dataDir;
    if (http)
    {
        harnessOptions.http = std::move(http);
        harnessOptions.replyWaitSeconds = 0;
    }
    parts->harness = ke::headless::Harness::create(std::move(harnessOptions), error);
    if (!parts->harness)
        return nullptr;
    ke::headless::Harness& harness = *parts->harness;

    // Without its guest key kept, the next start would be another player: nothing is played that would be lost.
    std::string guestKeyProblem;
    const std::string guestKey = kelvadore::KeptGuestKey(options.dataDir, &guestKeyProblem);
    if (!guestKeyProblem.empty())
    {
        if (error)
            *error = guestKeyProblem;
        return nullptr;
    }
    // Set before the server starts, which would otherwise read 0 as the time until the first
    // frame.
    parts->serverClock.set(harness.clock().wallSeconds());
    if (options.loginHost.empty())
    {
        if (const std::string failed = parts->server.start(options.dataDir, resources, &parts->serverClock, seed);
            !failed.empty())
        {
            if (error)
                *error = failed;
            return nullptr;
        }
        // The login host becomes the local server's own address, so this has to come before
        // ApplyGameOptions().
        options.loginHost = parts->server.address();
    }
    ApplyGameOptions(options);

    kelvadore::RecordingHost& host = parts->host;
    host.setAnswer("GetClientTarget", std::int32_t{options.clientType});
    host.setAnswer("GetGuestKey", guestKey);
    // The host and its answers are in place before the launch, for whatever the application asks
    // while starting.
    kelvadore::setHost(&host);
    parts->application = kelvadore::launchApplication();
    // Seeding after the launch means that random numbers drawn during it do not shift the sequence
    // play begins with.
    RandomSeed(seed);

    // A plain pointer will do for the callbacks: they live inside this Parts, and handing it to
    // the Game below moves its ownership, not its address.
    Parts* p = parts.get();
    Session& session = p->session;
    session.stage = &harness.stage();
    session.run = [p](double seconds)
    {
        // Rounds to the nearest whole frame but runs at least one, so "run 0" still steps a frame.
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / ke::headless::Harness::kFrameSeconds)));
        for (int i = 0; i < frames; ++i)
        {
            // The order matters: purchases recorded in the last frame are paid, the inbox delivers
            // the receipts, and only then does the game step. A purchase made in the final frame
            // of a run is answered at the start of the next run. The server's clock follows after
            // each step, so it does not lag over a long run.
            p->payPurchases();
            kelvadore::HostInbox::drain();
            p->harness->stepFrame();
            p->serverClock.set(p->harness->clock().wallSeconds());
        }
    };
    session.drawFrame = [p] { p->harness->draw(); };
    session.shot = [p](const std::string& path) { return p->harness->shot(path); };
    session.takeCalls = [p]
    {
        // Purchases are paid before the calls are taken, or those not yet looked at would leave
        // the list without a receipt. The index then restarts with the new list.
        p->payPurchases();
        p->callsSeen = 0;
        std::vector<std::vector<std::string>> calls;
        for (const auto& call : p->host.takeCalls())
        {
            // Each line is the method's name followed by its arguments as text.
            std::vector<std::string> line{call.method};
            for (const auto& argument : call.arguments)
                line.push_back(describe(argument));
            calls.push_back(std::move(line));
        }
        return calls;
    };
    session.background = [p] { p->application->didEnterBackground(kelvadore::kDidEnterBackground); };
    session.foreground = [p] { p->application->willEnterForeground(kelvadore::kWillEnterForeground); };
    session.scene = [p](int id)
    {
        // A refused id leaves the stage as it is; an accepted one goes through the loading scene,
        // not straight to the target.
        if (!IsSceneTarget(id))
            return false;
        p->harness->stage().replaceScene(LoadingScene::sceneWithTargetScene(id));
        return true;
    };
    session.type = [p](const std::string& text) { return p->harness->textEntry().type(text); };
    return std::unique_ptr<Game>(new Game(std::move(parts)));
}

Game::Game(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

// Defaulted here and not in the header, because destroying the unique_ptr needs the full
// definition of Parts.
Game::~Game() = default;

Session& Game::session()
{
    return parts_->session;
}

ke::headless::Harness& Game::harness()
{
    return *parts_->harness;
}

std::string Game::execute(const std::string& line)
{
    return drive::execute(parts_->session, line);
}

} // namespace drive
