/*
 * Declares the command-line options, picks the default data folder and puts the language and the
 * login host where the game reads them. AddGameOptions binds the options to the fields of the
 * caller's GameOptions, so that object must outlive the parse, and ApplyGameOptions belongs after
 * it.
 */
#include "Classes/App/GameOptions.h"

#include "Classes/Bridge/Settings.h"
#include "Classes/State/StateHost.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace
{
constexpr int kKorean = 8;
constexpr int kEnglish = 0;

bool localeIsKorean()
{
    // The first variable that is set and not empty decides alone: with LC_ALL=C and
    // LANG=ko_KR.UTF-8 the answer is false, because LANG is not reached.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return std::string_view(value).starts_with("ko");
    return false;
}
} // namespace

void AddGameOptions(CLI::App& command, GameOptions& options)
{
    command.add_option("--language", options.language, "Language of the game's texts (default: the locale's)")
        ->check(CLI::IsMember({"ko", "en"}));
    command.add_option("--client-type", options.clientType, "The build flavour the host reports")
        ->check(CLI::Range(0, 999));
    command.add_option("--data-dir", options.dataDir, "Folder for the save, the settings and the local server");
    command.add_option("--login-host", options.loginHost,
                       "HOST[:PORT] of the login server (default: a server in this process)");
}

std::filesystem::path DefaultDataDir()
{
    // A relative XDG_DATA_HOME is passed over, and HOME decides instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "kelvadorestrike";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kelvadorestrike";
    return std::filesystem::current_path() / "kelvadorestrike-data";
}

void ApplyGameOptions(const GameOptions& options)
{
    // An explicit --language en wins over a Korean locale.
    const bool korean = options.language.empty() ? localeIsKorean() : options.language == "ko";
    setDeviceLanguage(korean ? kKorean : kEnglish);
    // The stand-in server is the login host and the push server at once.
    if (!options.loginHost.empty())
        kelvadore::settings().loginHost = kelvadore::settings().pushServerHost = options.loginHost;
}
