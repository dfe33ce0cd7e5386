// kelvadore-drive: reads one command a line and answers each with one line of JSON; the log goes to stderr.

#include "Classes/App/GameOptions.h"
#include "Classes/Bridge/Application.h"
#include "Classes/Bridge/GuestKey.h"
#include "Classes/Bridge/HostInbox.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Support/Random.h"
#include "Hosts/Headless/Harness.h"
#include "Hosts/Headless/RecordingHost.h"
#include "Server/LocalServer.h"
#include "Tools/Drive/Commands.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <iostream>

namespace
{
// The server reads the time on its own thread; the driver moves it one frame at a time.
class SharedClock final : public kvs::Clock
{
public:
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

int main(int argc, char** argv)
{
    CLI::App command{"Drives Kelvadorestrike off screen: one command a line on standard input, one line of JSON "
                     "for each on standard output",
                     "kelvadore-drive"};
    GameOptions options;
    std::uint32_t seed = 1;
    AddGameOptions(command, options);
    command.add_option("--seed", seed, "Seed of the game's and the local server's random numbers");
    try
    {
        command.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        if (error.get_exit_code() == 0)
            return command.exit(error);
        std::fprintf(stderr, "kelvadore-drive: %s\n", error.what());
        return 2;
    }
    if (options.dataDir.empty())
        options.dataDir = DefaultDataDir();
    const std::filesystem::path resources = kvs::packagedResources();

    ke::headless::HarnessOptions harnessOptions;
    harnessOptions.resources = resources;
    harnessOptions.writable = options.dataDir;
    std::string error;
    auto harness = ke::headless::Harness::create(std::move(harnessOptions), &error);
    if (!harness)
    {
        std::fprintf(stderr, "kelvadore-drive: %s\n", error.c_str());
        return 1;
    }

    // Without its guest key kept, the next start would be another player: nothing is played that would be lost.
    std::string guestKeyProblem;
    const std::string guestKey = kelvadore::KeptGuestKey(options.dataDir, &guestKeyProblem);
    if (!guestKeyProblem.empty())
    {
        std::fprintf(stderr, "kelvadore-drive: %s\n", guestKeyProblem.c_str());
        return 1;
    }
    SharedClock serverClock;
    serverClock.set(harness->clock().wallSeconds());
    kvs::LocalServer server;
    if (options.loginHost.empty())
    {
        if (const std::string failed = server.start(options.dataDir, resources, &serverClock, seed); !failed.empty())
        {
            std::fprintf(stderr, "kelvadore-drive: %s\n", failed.c_str());
            return 1;
        }
        options.loginHost = server.address();
    }
    ApplyGameOptions(options);

    kelvadore::RecordingHost host;
    host.setAnswer("GetClientTarget", std::int32_t{options.clientType});
    host.setAnswer("GetGuestKey", guestKey);
    kelvadore::setHost(&host);
    auto application = kelvadore::launchApplication();
    RandomSeed(seed);

    drive::Session session;
    session.stage = &harness->stage();
    session.run = [&](double seconds)
    {
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / ke::headless::Harness::kFrameSeconds)));
        for (int i = 0; i < frames; ++i)
        {
            kelvadore::HostInbox::drain();
            harness->stepFrame();
            serverClock.set(harness->clock().wallSeconds());
        }
    };
    session.drawFrame = [&] { harness->draw(); };
    session.shot = [&](const std::string& path) { return harness->shot(path); };
    session.takeCalls = [&]
    {
        std::vector<std::vector<std::string>> calls;
        for (const auto& call : host.takeCalls())
        {
            std::vector<std::string> line{call.method};
            for (const auto& argument : call.arguments)
                line.push_back(describe(argument));
            calls.push_back(std::move(line));
        }
        return calls;
    };
    session.background = [&] { application->didEnterBackground(kelvadore::kDidEnterBackground); };
    session.foreground = [&] { application->willEnterForeground(kelvadore::kWillEnterForeground); };
    session.scene = [&](int id)
    {
        if (!IsSceneTarget(id))
            return false;
        harness->stage().replaceScene(LoadingScene::sceneWithTargetScene(id));
        return true;
    };
    session.type = [&](const std::string& text) { return harness->textEntry().type(text); };

    std::string line;
    while (std::getline(std::cin, line))
    {
        if (line.empty())
            continue;
        std::cout << drive::execute(session, line) << std::endl;
    }
    application.reset();
    kelvadore::setHost(nullptr);
    return 0;
}
