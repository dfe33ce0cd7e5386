/*
 * Turns four JSON documents into lookup tables of items and heroes, leaving the field and dungeon
 * documents to readers of their own. load gathers the texts from a directory and hands them to
 * loadTexts, which parses each, notes its stamp, fills the tables and then keeps the raw text. Bad
 * statistics fall back to 0 and bad entries are passed over, while a document that cannot be
 * parsed or is refused by its reader ends the loading with an error text. The lookups find nothing
 * until a load has filled the tables.
 */
#include "Server/Data/BaseData.h"

#include "Protocol/Json.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace kvs
{
namespace
{

// This table and the two below are indexed by the number of a BaseKind, so their order must follow
// the enumerators: Item is 0, Dungeon is 3.
constexpr std::array<std::string_view, 4> kFileNames{"itembase_list.json", "stage_list.json", "field_list.json",
                                                     "dungeon_list.json"};
constexpr std::array<const char*, 4> kStampKeys{"itembasetime", "stagebasetime", "fieldbasetime", "dungeonbasetime"};
constexpr std::array<std::string_view, 4> kRequestNames{"item", "stage", "field", "dun"};

using protocol::JsonView;

// A missing statistic is -1 in the documents; the server counts it as nothing.
int stat(JsonView object, const char* key)
{
    const int value = object[key].toInt().value_or(0);
    return value > 0 ? value : 0;
}

BonusRange bonus(JsonView object, const char* minKey, const char* maxKey)
{
    return {stat(object, minKey), stat(object, maxKey)};
}

// A chance in percent, as the client reads it (a number), in hundredths of a percent.
int chance(JsonView object, const char* key)
{
    // Rounded, not cut off, because a product such as 0.29 * 100 falls just under 29 in floating
    // point and would lose a hundredth. 12.5 becomes 1250; a chance above 100 or not above 0
    // counts as 0.
    const double percent = object[key].toNumber().value_or(0);
    return percent > 0 && percent <= 100 ? static_cast<int>(std::lround(percent * 100)) : 0;
}

std::string text(JsonView object, const char* key)
{
    return std::string(object[key].toString().value_or(""));
}

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(text).str();
}

} // namespace

std::string_view BaseData::fileName(BaseKind kind)
{
    return kFileNames.at(index(kind));
}

std::optional<BaseKind> BaseData::kindOfRequest(std::string_view info)
{
    for (const BaseKind kind : kBaseKinds)
        if (kRequestNames.at(index(kind)) == info)
            return kind;
    return std::nullopt;
}

std::optional<std::string> BaseData::load(const std::filesystem::path& dir)
{
    // All four files are read before loadTexts is called, so one that cannot be read leaves the
    // object as it was.
    std::map<BaseKind, std::string> texts;
    for (const BaseKind kind : kBaseKinds)
    {
        const std::filesystem::path path = dir / fileName(kind);
        auto text = readFile(path);
        if (!text)
            return "cannot read " + path.string();
        texts.emplace(kind, std::move(*text));
    }
    if (auto error = loadTexts(std::move(texts)))
        return "in " + dir.string() + ": " + *error;
    return std::nullopt;
}

// Takes the texts by value because each one is moved into documents_ once it has been read. The
// first error ends the loop, and the kinds after it are not looked at.
std::optional<std::string> BaseData::loadTexts(std::map<BaseKind, std::string> texts)
{
    for (const BaseKind kind : kBaseKinds)
    {
        auto found = texts.find(kind);
        if (found == texts.end())
            return std::string(fileName(kind)) + " is missing";
        rapidjson::Document parsed;
        if (!protocol::parseJson(found->second, parsed) || !parsed.IsObject())
            return std::string(fileName(kind)) + " is not a JSON object";
        const JsonView document(parsed);
        // A document without its stamp gets 0 and is still accepted.
        stamps_.at(index(kind)) = document[kStampKeys.at(index(kind))].toInt64().value_or(0);

        if (kind == BaseKind::Item)
            for (const JsonView element : document.array("ItemBase"))
            {
                const auto type = element["type"].toInt();
                const auto level = element["level"].toInt();
                // An element without a type from 0 to 9 and a level from 0 to 49 is skipped
                // without an error.
                if (!type || !level || *type < 0 || *type > 9 || *level < 0 || *level > 49)
                    continue;
                ItemKind item;
                item.name = text(element, "name");
                item.namekr = text(element, "namekr");
                item.icon = element["icon"].toInt().value_or(0);
                item.subicon = element["subicon"].toInt().value_or(-1);
                item.setid = element["setid"].toInt().value_or(-1);
                item.stats = {stat(element, "atk"), stat(element, "def"), stat(element, "spd"), stat(element, "luk"),
                              stat(element, "hp")};
                item.atkAdded = bonus(element, "atk_added_min", "atk_added_max");
                item.defAdded = bonus(element, "def_added_min", "def_added_max");
                item.spdAdded = bonus(element, "spd_added_min", "spd_added_max");
                item.lukAdded = bonus(element, "luk_added_min", "luk_added_max");
                item.hpAdded = bonus(element, "hp_added_min", "hp_added_max");
                item.upgradePrice = stat(element, "enf_price");
                item.enchantPrice = stat(element, "enc_price");
                item.odds = {chance(element, "prob_fail"),         chance(element, "prob_largefail"),
                             chance(element, "prob_superfail"),    chance(element, "prob_success"),
                             chance(element, "prob_largesuccess"), chance(element, "prob_supersuccess")};
                // Keyed by type and level together; when the document repeats a pair, the later
                // element replaces the earlier one.
                items_[{*type, *level}] = std::move(item);
            }
        else if (kind == BaseKind::Stage)
            for (const JsonView element : document.array("HeroBase"))
            {
                const auto type = element["type"].toInt();
                if (!type || *type < 0 || *type > 4)
                    continue;
                HeroKind hero;
                hero.price = stat(element, "price");
                hero.stats = {stat(element, "atk"), stat(element, "def"), stat(element, "spd"), stat(element, "luk"),
                              stat(element, "hp")};
                hero.name = text(element, "name");
                hero.namekr = text(element, "namekr");
                hero.extra = text(element, "extra");
                hero.extrakr = text(element, "extrakr");
                heroes_[*type] = std::move(hero);
            }
        else if (kind == BaseKind::Field)
        {
            if (auto problem = fields_.read(document))
                return std::string(fileName(kind)) + ": " + *problem;
        }
        else if (kind == BaseKind::Dungeon)
            if (auto problem = dungeons_.read(document))
                return std::string(fileName(kind)) + ": " + *problem;
        // Reached only when the kind's own reading went well, so a refused field or dungeon
        // document is not stored here.
        documents_.at(index(kind)) = std::move(found->second);
    }
    return std::nullopt;
}

const ItemKind* BaseData::item(int type, int level) const
{
    // The pointer leads into the map that this object owns, so it must not outlive the object.
    // Null means that the document has no such type and level.
    const auto found = items_.find({type, level});
    return found == items_.end() ? nullptr : &found->second;
}

int BaseData::topLevel(int type) const
{
    // Starting from -1 keeps "no such type" apart from a type whose only level is 0. With levels
    // 0, 1 and 5 for the type, the result is 5.
    int top = -1;
    for (const auto& [key, kind] : items_)
        if (key.first == type)
            top = std::max(top, key.second);
    return top;
}

int BaseData::topLevel() const
{
    int top = -1;
    for (const auto& [key, kind] : items_)
        top = std::max(top, key.second);
    return top;
}

const HeroKind* BaseData::hero(int type) const
{
    const auto found = heroes_.find(type);
    return found == heroes_.end() ? nullptr : &found->second;
}

} // namespace kvs
