// kelvadore-drive: reads one command a line and answers each with one line of JSON; the log goes to stderr.

#include "Classes/App/GameOptions.h"
#include "Tools/Drive/Game.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <iostream>

namespace
{

int run(int argc, char** argv)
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

    std::string error;
    auto game = drive::Game::start(std::move(options), seed, &error);
    if (!game)
    {
        std::fprintf(stderr, "kelvadore-drive: %s\n", error.c_str());
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line))
    {
        if (line.empty())
            continue;
        std::cout << game->execute(line) << std::endl;
    }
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
        std::fprintf(stderr, "kelvadore-drive: %s\n", failure.what());
        return 1;
    }
}
