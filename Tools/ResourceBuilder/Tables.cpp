/*
 * Turns small pieces of text into data: table files into rows of cells, brace patterns into lists
 * of names, and size strings into two numbers. The functions keep no state between calls and
 * report bad input by throwing std::runtime_error with the offending file or text in the message.
 * Ranges and sizes share one strict integer parser, so neither accepts stray characters around a
 * number.
 */
#include "Tools/ResourceBuilder/Tables.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace kvres
{

std::string TableRow::where() const
{
    return fmt::format("{}:{}", file.string(), line);
}

std::vector<TableRow> readTable(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes as they are on all platforms, so a Windows line ending leaves a
    // '\r' that is removed below.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(fmt::format("{}: cannot read", file.string()));
    std::vector<TableRow> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        // Skipped lines count too, so where() gives the line an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The blank test comes first so that line[0] is not read on an empty line. A '#' after
        // leading spaces does not start a comment.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        TableRow row{file, number, {}};
        std::size_t start = 0;
        for (;;)
        {
            const std::size_t tab = line.find('\t', start);
            // Without a further tab the length is huge and substr stops at the end of the line.
            // "a\t\tb" gives "a", "" and "b", so empty cells in the middle hold their column.
            row.cells.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        // Trailing empty cells come from stray tabs.
        while (!row.cells.empty() && row.cells.back().empty())
            row.cells.pop_back();
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace
{

// Succeeds when the whole text is one int: "-3" passes, while "12x", "+3", " 3" and numbers too
// large for int do not.
bool parseInt(std::string_view text, int& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::vector<std::string> groupWords(const std::string& inner, const std::string& pattern)
{
    // A comma takes precedence over dots, so "a..b,c" is the two words "a..b" and "c".
    if (const std::size_t dots = inner.find(".."); dots != std::string::npos && inner.find(',') == std::string::npos)
    {
        int first = 0, last = 0;
        if (!parseInt(inner.substr(0, dots), first) || !parseInt(inner.substr(dots + 2), last))
            throw std::runtime_error(fmt::format("'{}': bad range {{{}}}", pattern, inner));
        std::vector<std::string> words;
        const int step = first <= last ? 1 : -1;
        // Testing for the last value before stepping lets a range end at the largest or smallest
        // int without overflow. "3..1" counts down, and "01..03" gives "1", "2", "3" without the
        // zeros.
        for (int i = first;; i += step)
        {
            words.push_back(std::to_string(i));
            if (i == last)
                break;
        }
        return words;
    }
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = inner.find(',', start);
        words.push_back(inner.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (words.size() < 2)
        throw std::runtime_error(fmt::format("'{}': a brace group needs a comma or a range", pattern));
    return words;
}

} // namespace

// Starts with one empty result and multiplies the list at each group, so the last group varies
// fastest: "a{1..2}_{x,y}" gives a1_x, a1_y, a2_x, a2_y. A pattern without braces gives itself,
// with no choices.
std::vector<Expanded> expandBraces(const std::string& pattern)
{
    std::vector<Expanded> results{Expanded{}};
    std::size_t pos = 0;
    while (pos < pattern.size())
    {
        const std::size_t open = pattern.find('{', pos);
        const std::string literal = pattern.substr(pos, open - pos);
        for (auto& r : results)
            r.text += literal;
        if (open == std::string::npos)
            break;
        const std::size_t close = pattern.find('}', open);
        // A second '{' before the '}' is refused, so groups cannot be nested.
        if (close == std::string::npos || pattern.find('{', open + 1) < close)
            throw std::runtime_error(fmt::format("'{}': unbalanced braces", pattern));
        const std::vector<std::string> words = groupWords(pattern.substr(open + 1, close - open - 1), pattern);
        std::vector<Expanded> next;
        next.reserve(results.size() * words.size());
        for (const auto& r : results)
            for (std::size_t i = 0; i < words.size(); ++i)
            {
                Expanded e = r;
                e.text += words[i];
                e.choices.push_back({words[i], static_cast<int>(i), static_cast<int>(words.size())});
                next.push_back(std::move(e));
            }
        results = std::move(next);
        pos = close + 1;
    }
    return results;
}

// Both sides must lie in 1 to 8192. The outputs may already be changed when this throws: "640xabc"
// sets the width first.
void parseSize(const std::string& text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos || !parseInt(std::string_view(text).substr(0, x), width) ||
        !parseInt(std::string_view(text).substr(x + 1), height) || width <= 0 || height <= 0 || width > 8192 ||
        height > 8192)
        throw std::runtime_error(fmt::format("'{}' is not a size like 640x480", text));
}

} // namespace kvres
