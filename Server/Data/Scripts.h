#pragma once

#include <rapidjson/document.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kvs
{

// The scripted scenes "script_N.json", which a client without its own copy fetches from the cut-scene page.
class Scripts
{
public:
    // A missing folder holds no scripts; a script that is not a JSON object is an error.
    std::optional<std::string> load(const std::filesystem::path& dir);
    std::optional<std::string> add(int number, const std::string& text);

    const rapidjson::Document* find(int number) const;

private:
    std::map<int, rapidjson::Document> scripts_;
};

} // namespace kvs
