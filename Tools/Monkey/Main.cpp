// kelvadore-monkey: plays the game at random against its server, over a network that misbehaves, and fails when
// the game logs an assertion line or can no longer be left or played.

#include "Tools/Monkey/Monkey.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

namespace
{

int run(int argc, char** argv)
{
    CLI::App command{
        "Plays Kelvadorestrike off screen at random: taps (mostly on buttons), drags, typing into open edit boxes, "
        "Back and trips to the background, against the game server in this process. Replies come up to 4 "
        "game-seconds late, so they overtake each other, and some never come: lost before or after the server "
        "acted, they end as time-outs.\n"
        "It fails (exit status 1) on the first assertion line; when a loading cover or busy flag stays up for more "
        "than 60 game-seconds at a stretch; or when, at a check (every --check-every inputs and at the end), 90 "
        "game-seconds of waiting out the cover, pressing Back and tapping at random reach no scene with a visible, "
        "enabled button in an enabled menu and no cover. The same seed plays the same inputs.",
        "kelvadore-monkey"};
    monkey::MonkeyOptions options;
    bool verbose = false;
    AddGameOptions(command, options.game);
    command.add_option("--seed", options.seed, "Seed of the inputs, the network's faults and the game's randomness");
    command.add_option("--inputs", options.inputs, "How many inputs to play")->check(CLI::PositiveNumber);
    command.add_option("--check-every", options.checkEvery, "Inputs between two looks for a way out")
        ->check(CLI::PositiveNumber);
    command.add_flag("--verbose", verbose, "Pass the game's whole log to stderr, not only assertion lines");
    try
    {
        command.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        if (error.get_exit_code() == 0)
            return command.exit(error);
        std::fprintf(stderr, "kelvadore-monkey: %s\n", error.what());
        return 2;
    }
    options.quiet = !verbose;

    const monkey::MonkeyResult result = monkey::play(options);
    if (!result.summary.empty())
        std::printf("%s\n", result.summary.c_str());
    if (!result.passed)
    {
        std::fprintf(stderr, "kelvadore-monkey: %s\n", result.failure.c_str());
        return 1;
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
        std::fprintf(stderr, "kelvadore-monkey: %s\n", failure.what());
        return 1;
    }
}
