// kelvadore: the game in a desktop window.

#include "Classes/App/GameOptions.h"
#include "Classes/Bridge/Application.h"
#include "Classes/Bridge/GuestKey.h"
#include "Classes/Bridge/Host.h"
#include "Classes/Bridge/HostInbox.h"
#include "Hosts/Desktop/DesktopHost.h"
#include "Hosts/Desktop/DesktopWindow.h"
#include "Server/LocalServer.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

namespace
{

// Start-up runs in a fixed order, since each step uses what the one before settled: options, data
// directory, guest key, server, window, host, application. A bad command line gives status 2, a
// failed step 1, and help or a normal close 0.
int run(int argc, char** argv)
{
    CLI::App command{"Kelvadorestrike, a fantasy role-playing game", "kelvadore"};
    GameOptions options;
    bool fullscreen = false;
    AddGameOptions(command, options);
    command.add_flag("--fullscreen", fullscreen, "Start in full screen (Alt+Enter switches)");
    try
    {
        command.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // CLI11 throws for --help too, with exit code 0; command.exit() then prints the help text
        // and returns that code.
        if (error.get_exit_code() == 0)
            return command.exit(error);
        std::fprintf(stderr, "kelvadore: %s\n", error.what());
        return 2;
    }
    // Filled in before the guest key, the server and the window, which all take this directory.
    if (options.dataDir.empty())
        options.dataDir = DefaultDataDir();
    const std::filesystem::path resources = kvs::packagedResources();

    // Without its guest key kept, the next start would be another player: nothing is played that would be lost.
    std::string problem;
    kelvadore::KeptGuestKey(options.dataDir, &problem);
    if (!problem.empty())
    {
        std::fprintf(stderr, "kelvadore: %s\n", problem.c_str());
        return 1;
    }
    kvs::LocalServer server;
    // A login host given on the command line means no local server is started. Otherwise the
    // server's address becomes the login host, so this has to come before ApplyGameOptions().
    if (options.loginHost.empty())
    {
        const std::string error = server.start(options.dataDir, resources);
        if (!error.empty())
        {
            std::fprintf(stderr, "kelvadore: %s\n", error.c_str());
            return 1;
        }
        options.loginHost = server.address();
    }
    ApplyGameOptions(options);

    ke::desktop::DesktopOptions windowOptions;
    windowOptions.resources = resources;
    windowOptions.writable = options.dataDir;
    windowOptions.fullscreen = fullscreen;
    std::string error;
    auto window = ke::desktop::DesktopWindow::open(std::move(windowOptions), &error);
    if (!window)
    {
        std::fprintf(stderr, "kelvadore: %s\n", error.c_str());
        return 1;
    }

    // The quit callback holds `window` by reference; the host is declared after the window and so
    // is destroyed before it.
    kelvadore::DesktopHost host({options.clientType, options.dataDir, [&] { window->quit(); }});
    kelvadore::setHost(&host);
    auto application = kelvadore::launchApplication();
    window->onBackground([&] { application->didEnterBackground(kelvadore::kDidEnterBackground); });
    window->onForeground([&] { application->willEnterForeground(kelvadore::kWillEnterForeground); });
    window->onFrame([] { kelvadore::HostInbox::drain(); });
    window->run();

    // The application goes first, while its host is still set and the window's stage still exists.
    // The global pointer is then cleared before the local `host` dies.
    application.reset();
    kelvadore::setHost(nullptr);
    return 0;
}

} // namespace

// What nothing else catches ends the program with its one line and a failing status, not an abort.
int main(int argc, char** argv)
{
    try
    {
        return run(argc, argv);
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "kelvadore: %s\n", failure.what());
        return 1;
    }
}
