/*
 * Keeps named strings in a map that mirrors one text file. The constructor loads the file, the
 * getters read only the map, and each setter changes the map and rewrites the whole file through
 * flush. Escaping keeps raw tabs and newlines out of keys and values, so load can split on them.
 */
#include "Engine/UserDefaults.h"

#include "Engine/Files.h"

#include <charconv>

namespace ke
{
namespace
{
// One "key<TAB>value" a line; backslash, tab and newline are escaped.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // An escaped backslash falls through to the last case: backslash, backslash, t becomes a
        // backslash and a t, not a tab.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}
} // namespace

UserDefaults::UserDefaults(const Files& files, std::string fileName) : files_(files), fileName_(std::move(fileName))
{
    load();
}

void UserDefaults::load()
{
    auto contents = files_.readWritable(fileName_);
    if (!contents)
        return;
    // The views point into contents, which must stay alive until the loop ends.
    std::string_view rest = *contents;
    while (!rest.empty())
    {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const size_t tab = line.find('\t');
        // A line without a tab is skipped, and when a key occurs twice the later line wins.
        if (tab != std::string_view::npos)
            values_[unescape(line.substr(0, tab))] = unescape(line.substr(tab + 1));
    }
}

bool UserDefaults::flush() const
{
    std::string contents;
    for (const auto& [key, value] : values_)
        contents += escape(key) + '\t' + escape(value) + '\n';
    return files_.writeWritable(fileName_, contents);
}

bool UserDefaults::getBool(const std::string& key, bool fallback) const
{
    auto found = values_.find(key);
    // The fallback serves only a missing key; a stored text other than "true" reads as false.
    return found == values_.end() ? fallback : found->second == "true";
}

int UserDefaults::getInt(const std::string& key, int fallback) const
{
    auto found = values_.find(key);
    if (found == values_.end())
        return fallback;
    int value = fallback;
    // from_chars leaves value alone when the text has no leading number or one too large for an
    // int, so the fallback remains. Text after the digits is ignored: "12ab" gives 12.
    std::from_chars(found->second.data(), found->second.data() + found->second.size(), value);
    return value;
}

std::string UserDefaults::getString(const std::string& key, const std::string& fallback) const
{
    auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

void UserDefaults::setBool(const std::string& key, bool value)
{
    values_[key] = value ? "true" : "false";
    flush();
}

void UserDefaults::setInt(const std::string& key, int value)
{
    values_[key] = std::to_string(value);
    flush();
}

void UserDefaults::setString(const std::string& key, const std::string& value)
{
    values_[key] = value;
    flush();
}

} // namespace ke
