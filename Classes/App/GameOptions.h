#pragma once

#include <filesystem>
#include <string>

namespace CLI
{
class App;
}

// The options that every program running the game takes.
struct GameOptions
{
    std::string language; // "ko" or "en"; empty for the locale's
    int clientType = 0;
    std::filesystem::path dataDir;
    std::string loginHost; // HOST[:PORT]; empty to run the game server in this process
};

void AddGameOptions(CLI::App& command, GameOptions& options);
// The XDG data home's folder for the game.
std::filesystem::path DefaultDataDir();
// Puts the options where the game reads them: the device language, the login host.
void ApplyGameOptions(const GameOptions& options);
