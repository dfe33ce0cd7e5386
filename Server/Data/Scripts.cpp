/*
 * Loads numbered scene files from a folder into a map of parsed documents and finds them by
 * number. load() hands each matching file to add(), which parses and stores it, and stops at the
 * first problem, keeping what it had stored by then.
 */
#include "Server/Data/Scripts.h"

#include "Protocol/Json.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace kvs
{

std::optional<std::string> Scripts::load(const std::filesystem::path& dir)
{
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
        return std::nullopt;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view prefix = "script_", suffix = ".json";
        // The length test demands at least one character between prefix and suffix, so
        // "script_.json" is passed over.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
            continue;
        const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
        int number = 0;
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole middle must be a number: "script_12.json" is 12, "script_12b.json" is skipped.
        if (failure != std::errc() || end != digits.data() + digits.size() || number < 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in)
            return "cannot read " + entry.path().string();
        std::ostringstream text;
        text << in.rdbuf();
        if (auto problem = add(number, text.str()))
            return entry.path().string() + ": " + *problem;
    }
    // Set when the folder could not be opened; the loop above then had nothing to visit.
    if (error)
        return "cannot read " + dir.string() + ": " + error.message();
    return std::nullopt;
}

std::optional<std::string> Scripts::add(int number, const std::string& text)
{
    rapidjson::Document document;
    if (!protocol::parseJson(text, document) || !document.IsObject())
        return "not a JSON object";
    // A document can only be moved, not copied. A number added again replaces the earlier script.
    scripts_.insert_or_assign(number, std::move(document));
    return std::nullopt;
}

const rapidjson::Document* Scripts::find(int number) const
{
    const auto found = scripts_.find(number);
    return found == scripts_.end() ? nullptr : &found->second;
}

} // namespace kvs
