// Every picture and frame that the game's code names is packaged. The names are read from the sources
// themselves, so a new scene is checked without adding it here: a whole name must be a file or a frame, a
// name with a number in it ("grade%d.png", "gate_{}.png") must exist for some number, and for every number
// that the base data puts in it. Parts that code joins into names ("normal.png" after a stem) are left to the
// tests of their scenes.

#include <fmt/printf.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

const fs::path kResources = KELVADORE_TEST_RESOURCES;
const fs::path kSources = fs::path(KELVADORE_SOURCE_DIR) / "Classes";

std::set<std::string> packagedNames()
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kResources))
    {
        if (!entry.is_regular_file())
            continue;
        names.insert(fs::relative(entry.path(), kResources).generic_string());
        if (entry.path().extension() != ".plist")
            continue;
        pugi::xml_document sheet;
        if (!sheet.load_file(entry.path().c_str()))
            continue;
        for (const pugi::xml_node frame : sheet.child("sheet").children("frame"))
            names.insert(frame.attribute("name").value());
    }
    return names;
}

struct Mention
{
    std::string where;
    std::string name;
};

// Picture names in string literals; a literal joined to something before or after it is only a part.
std::vector<Mention> mentionedNames()
{
    static const std::regex literal(R"re((\+\s*)?"([^"\s]+\.(?:png|jpg))"(\s*\+)?)re");
    std::vector<Mention> mentions;
    for (const auto& entry : fs::recursive_directory_iterator(kSources))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
                if (!(*it)[1].matched && !(*it)[3].matched)
                    mentions.push_back(
                        {fs::relative(entry.path(), kSources).generic_string() + ":" + std::to_string(number),
                         (*it)[2].str()});
    }
    return mentions;
}

// "equip%d.png" becomes a pattern for any number; "%s" stands for a word.
std::regex namePattern(const std::string& name)
{
    static const std::regex holes(R"(%[0-9]*d|\{\}|%s)");
    static const std::regex special(R"([.^$|()\[\]*+?\\])");
    std::string pattern;
    std::size_t from = 0;
    for (std::sregex_iterator it(name.begin(), name.end(), holes), end; it != end; ++it)
    {
        pattern += std::regex_replace(name.substr(from, it->position() - from), special, R"(\$&)");
        const bool word = it->str() == "%s";
        pattern += word ? "[A-Za-z]+" : "[0-9]+";
        from = it->position() + it->length();
    }
    pattern += std::regex_replace(name.substr(from), special, R"(\$&)");
    return std::regex(pattern);
}

TEST(PictureNames, EveryNameTheCodeAsksForIsPackaged)
{
    const std::set<std::string> packaged = packagedNames();
    ASSERT_FALSE(packaged.empty()) << kResources;
    const std::vector<Mention> mentions = mentionedNames();
    ASSERT_GT(mentions.size(), 100u) << "the sources were not read";

    for (const Mention& mention : mentions)
    {
        if (mention.name.find('%') == std::string::npos && mention.name.find("{}") == std::string::npos)
        {
            EXPECT_TRUE(packaged.count(mention.name)) << mention.where << ": " << mention.name << " is not packaged";
            continue;
        }
        const std::regex pattern = namePattern(mention.name);
        const bool any = std::any_of(packaged.begin(), packaged.end(),
                                     [&](const std::string& name) { return std::regex_match(name, pattern); });
        EXPECT_TRUE(any) << mention.where << ": nothing is packaged for " << mention.name;
    }
}

// The numbers that the base data puts into the names the scenes build from it.
struct DataNumber
{
    const char* pattern;
    const char* file;
    const char* table;
    const char* member;
};

constexpr DataNumber kDataNumbers[] = {
    {"Images/field/%d.png", "Json/field_list.json", "Territory", "icon"},
    {"Images/fieldbg/fieldbg%d.png", "Json/field_list.json", "FieldBase", "backimage"},
    {"Images/dungeon/bg%d.png", "Json/dungeon_list.json", "DungeonBase", "background"},
    {"Images/dungeon/bg%d.png", "Json/dungeon_list.json", "DungeonEnemy", "background"},
    {"Images/dungeon/mob_%d.png", "Json/dungeon_list.json", "DungeonEnemy", "icon"},
    {"equip%d.png", "Json/itembase_list.json", "ItemBase", "icon"},
    {"equipsub%d.png", "Json/itembase_list.json", "ItemBase", "subicon"},
};

TEST(PictureNames, EveryNumberTheBaseDataGivesHasItsPicture)
{
    const std::set<std::string> packaged = packagedNames();
    for (const DataNumber& row : kDataNumbers)
    {
        std::ifstream in(kResources / row.file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document data;
        data.Parse(text.str().c_str());
        ASSERT_TRUE(data.IsObject() && data.HasMember(row.table) && data[row.table].IsArray()) << row.file;
        int seen = 0;
        for (const auto& entry : data[row.table].GetArray())
        {
            if (!entry.IsObject() || !entry.HasMember(row.member) || !entry[row.member].IsInt())
                continue;
            ++seen;
            // A negative number means "none": the scenes show no picture for it.
            if (entry[row.member].GetInt() < 0)
                continue;
            const std::string name = fmt::sprintf(row.pattern, entry[row.member].GetInt());
            EXPECT_TRUE(packaged.count(name)) << row.table << "." << row.member << " asks for " << name;
        }
        EXPECT_GT(seen, 0) << "no " << row.table << "." << row.member << " in " << row.file;
    }
}

} // namespace
