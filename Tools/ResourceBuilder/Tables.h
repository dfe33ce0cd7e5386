#pragma once
// Tab-separated tables: blank lines and lines starting with '#' are skipped.

#include <filesystem>
#include <string>
#include <vector>

namespace kvres
{

struct TableRow
{
    std::filesystem::path file;
    int line = 0;
    std::vector<std::string> cells;

    std::string where() const;
};

std::vector<TableRow> readTable(const std::filesystem::path& file);

// One result of expanding the braces of a name: "a{1..3}_{x,y}" gives six names.
struct Expanded
{
    std::string text;
    struct Choice
    {
        std::string value;
        int index = 0;
        int count = 0;
    };
    std::vector<Choice> choices; // one for each brace group, left to right
};

// {a,b,c} picks one of the words (an empty word is allowed); {1..14} a number in the range.
std::vector<Expanded> expandBraces(const std::string& pattern);

// "640x480" into its numbers; throws on anything else.
void parseSize(const std::string& text, int& width, int& height);

} // namespace kvres
