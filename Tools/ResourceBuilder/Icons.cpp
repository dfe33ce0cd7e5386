/*
 * Loads the icon set's JSON once into two maps, figures to their path data and aliases to their
 * parents. Later lookups by path() use these maps alone and never go back to the file. A file that
 * cannot be read, is not a JSON object or yields no figures throws from the constructor.
 */
#include "Tools/ResourceBuilder/Icons.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kvres
{

namespace
{

// Every body in the set is <path fill="currentColor" d="..."/>; the templates paint it themselves.
std::string pathData(const std::string& body)
{
    // The space in front keeps the search from matching the end of another attribute such as id=".
    // The 4 below is the length of this pattern: in <path d="M0 0h9"/> it is found at 5, so the
    // data starts at 9.
    const std::size_t d = body.find(" d=\"");
    if (d == std::string::npos)
        return {};
    const std::size_t end = body.find('"', d + 4);
    return end == std::string::npos ? std::string{} : body.substr(d + 4, end - d - 4);
}

} // namespace

IconSet::IconSet(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(fmt::format("{}: cannot read the icon set (run Tools/fetch-icons)", file.string()));
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    rapidjson::Document doc;
    // The iterative parser uses no call stack for nesting, so deep JSON cannot exhaust it.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject())
        throw std::runtime_error(
            fmt::format("{}: not an icon set ({})", file.string(), rapidjson::GetParseError_En(doc.GetParseError())));
    // Entries of an unexpected shape are passed over without a word. Of two entries with the same
    // name, emplace keeps the first.
    if (auto icons = doc.FindMember("icons"); icons != doc.MemberEnd() && icons->value.IsObject())
        for (const auto& icon : icons->value.GetObject())
            if (icon.value.IsObject())
                if (auto body = icon.value.FindMember("body"); body != icon.value.MemberEnd() && body->value.IsString())
                    paths_.emplace(icon.name.GetString(), pathData(body->value.GetString()));
    if (auto aliases = doc.FindMember("aliases"); aliases != doc.MemberEnd() && aliases->value.IsObject())
        for (const auto& alias : aliases->value.GetObject())
            if (alias.value.IsObject())
                if (auto parent = alias.value.FindMember("parent");
                    parent != alias.value.MemberEnd() && parent->value.IsString())
                    aliases_.emplace(alias.name.GetString(), parent->value.GetString());
    if (paths_.empty())
        throw std::runtime_error(fmt::format("{}: the icon set holds no figures", file.string()));
}

// The reference points into the set and lasts as long as it does. A figure is preferred to an
// alias of the same name.
const std::string& IconSet::path(const std::string& name) const
{
    std::string key = name;
    // Tries the name itself and up to three parents. The limit also ends a circle of aliases,
    // which then throws like an unknown name.
    for (int hops = 0; hops < 4; ++hops)
    {
        if (auto it = paths_.find(key); it != paths_.end())
            return it->second;
        auto alias = aliases_.find(key);
        if (alias == aliases_.end())
            break;
        key = alias->second;
    }
    throw std::runtime_error(fmt::format("the icon set has no figure named '{}'", name));
}

} // namespace kvres
