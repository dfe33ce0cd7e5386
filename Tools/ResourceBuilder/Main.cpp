// kelvadore-resources: builds the packaged resources (pictures, sprite sheets, sounds, the font,
// the data and the scripts) from the sources under Resources/.

#include "Tools/ResourceBuilder/Build.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace
{

// Returns the exit status: 0 for success or help, 1 when the build fails, 2 for a bad command
// line.
int run(int argc, char** argv)
{
    CLI::App app{"Builds the game's packaged resources from Resources/."};
    kvres::BuildOptions options;
    std::string source, icons, out, font = "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
                                    fallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // hardware_concurrency() may return 0 when the count is not known, so at least one job is
    // kept.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--source", source, "The Resources folder of the repository")->required();
    app.add_option("--icons", icons, "icons.json of the game-icons set (Tools/fetch-icons fetches it)")->required();
    app.add_option("--out", out, "Where the packaged resources go")->required();
    app.add_option("--font", font,
                   std::string("The font copied as ") + kvres::kPackagedFont + "; SVG text uses its folder")
        ->capture_default_str();
    app.add_option("--fallback-font", fallbackFont,
                   std::string("The font copied as ") + kvres::kPackagedFallbackFont +
                       ", for the characters the game font lacks")
        ->capture_default_str();
    app.add_option("--jobs,-j", jobs, "Pictures and sounds made at once")
        ->capture_default_str()
        ->check(CLI::Range(1u, 256u));
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // CLI11 reports a request for help by throwing too, with exit code 0. app.exit() then
        // prints the help text and gives back that code.
        if (e.get_exit_code() == 0)
            return app.exit(e);
        std::fprintf(stderr, "kelvadore-resources: %s\n", e.what());
        return 2;
    }

    // The options are bound to these local variables, which hold the user's values only after the
    // parse.
    options.source = source;
    options.icons = icons;
    options.out = out;
    options.font = font;
    options.fallbackFont = fallbackFont;
    options.jobs = jobs;
    std::error_code ec;
    // The link names the running program whatever the current folder or PATH. The build compares
    // the age of its outputs with this file, so argv[0] is only the fallback for when the link
    // cannot be read.
    options.tool = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        options.tool = argv[0];
    options.print = [](const std::string& line)
    {
        std::fputs((line + "\n").c_str(), stdout);
        // Output to a pipe or file is buffered in blocks, so without the flush progress would
        // appear late.
        std::fflush(stdout);
    };

    // A steady clock, so a change of the system time cannot spoil the measured duration.
    const auto start = std::chrono::steady_clock::now();
    try
    {
        // Has to come before build(), which renders text. The scratch folder lies beside the
        // output and not in it: build/res gives build/.resource-cache.
        kvres::useFontFolder(options.font.parent_path(), options.out.parent_path() / ".resource-cache");
        const kvres::BuildResult result = kvres::build(options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.built == 0)
            fmt::print("resources: all {} up to date\n", result.upToDate);
        else
            fmt::print("resources: {} made, {} up to date, in {:.1f} s\n", result.built, result.upToDate, seconds);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "kelvadore-resources: %s\n", e.what());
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
        std::fprintf(stderr, "kelvadore-resources: %s\n", failure.what());
        return 1;
    }
}
