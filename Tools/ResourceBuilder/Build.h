#pragma once
// Turns the resource sources into the packaged resources: pictures and sprite sheets from SVG
// templates, sounds from scores, and copies of the font, the data and the scripts.

#include <filesystem>
#include <functional>
#include <string>

namespace kvres
{
// Where the packaged font goes, under the output folder: the name the game asks for.
inline constexpr const char* kPackagedFont = "Fonts/AuctionGothic_Medium.ttf";
// Where the fallback font goes: the game draws from it the characters its font has no glyph for.
inline constexpr const char* kPackagedFallbackFont = "Fonts/Fallback.ttf";

struct BuildOptions
{
    std::filesystem::path source; // the Resources folder
    std::filesystem::path icons;  // the icon set's icons.json
    std::filesystem::path out;
    std::filesystem::path font;         // copied as the game font; its folder is where SVG text finds fonts
    std::filesystem::path fallbackFont; // copied as the fallback font; none, or a missing one, is only a warning
    std::filesystem::path tool;         // the builder itself: outputs older than it are made again
    unsigned jobs = 1;
    std::function<void(const std::string&)> print; // one line of progress or a warning
};

struct BuildResult
{
    int built = 0;
    int upToDate = 0;
};

// Throws std::runtime_error with every problem found, one a line.
BuildResult build(const BuildOptions& options);

// Points fontconfig at a configuration of our own, so that SVG text uses the fonts of `fontFolder`
// and nothing else. Must run before anything renders text.
void useFontFolder(const std::filesystem::path& fontFolder, const std::filesystem::path& scratch);

} // namespace kvres
