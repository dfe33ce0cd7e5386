/*
 * Reads the fields and territories of the weekly war from a JSON document into two maps and
 * answers lookups from them. Fields are read first, because a territory is accepted only if its
 * field is already in the map. Negative amounts are raised to zero on the way in. Lookups hand out
 * pointers into the maps, which hold until the next read() clears them.
 */
#include "Server/Data/FieldData.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace kvs
{
namespace
{

using protocol::JsonView;

// The fallback stands in only when the member gives no integer; limits are left to the callers.
int integer(JsonView object, const char* key, int fallback)
{
    return object[key].toInt().value_or(fallback);
}

// A territory's borders as the document writes them: a comma list whose first number is only a count.
std::array<int, protocol::kTerritoryNeighbours> borders(JsonView object)
{
    // -1 marks a slot without a neighbour. "3,5,7,9" drops the 3, puts 5, 7 and 9 in the first
    // slots and leaves the rest at -1.
    std::array<int, protocol::kTerritoryNeighbours> closed{-1, -1, -1, -1, -1, -1};
    const std::string_view list = object["closed"].toString().value_or("");
    std::size_t at = 0;
    int position = -1; // the count comes first
    // After the last item, at is list.size() + 1, which ends the loop; an empty list takes one
    // turn, as a missing count, and closes nothing.
    while (at <= list.size() && position < protocol::kTerritoryNeighbours)
    {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        int number = -1;
        const std::string_view item = list.substr(at, comma - at);
        if (position >= 0 && std::from_chars(item.data(), item.data() + item.size(), number).ec == std::errc() &&
            number >= 0 && number <= kHighestTerritory)
            closed[static_cast<std::size_t>(position)] = number;
        // An item that is no number or out of range still uses up its slot: "2,x,7" leaves slot 0
        // at -1 and puts 7 in slot 1.
        ++position;
        at = comma + 1;
    }
    return closed;
}

} // namespace

std::optional<std::string> FieldData::read(JsonView document)
{
    fields_.clear();
    territories_.clear();
    for (const JsonView element : document.array("FieldBase"))
    {
        const auto index = element["index"].toInt();
        // An entry without a usable index is skipped without a problem being reported; of two
        // entries with the same index, the later one wins.
        if (!index || *index < 0 || *index > kHighestField)
            continue;
        FieldKind field;
        field.index = *index;
        field.name = std::string(element["name"].toString().value_or(""));
        field.namekr = std::string(element["namekr"].toString().value_or(""));
        field.openGrade = integer(element, "open_grade", 0);
        field.cooldown = std::max(integer(element, "cooltime", 60), 0);
        field.openScript = integer(element, "openscript", -1);
        field.endScript = integer(element, "endscript", -1);
        field.reward = std::max(integer(element, "reward", 0), 0);
        fields_[*index] = field;
    }
    for (const JsonView element : document.array("Territory"))
    {
        const auto index = element["index"].toInt();
        if (!index || *index < 0 || *index > kHighestTerritory)
            continue;
        TerritoryKind territory;
        territory.index = *index;
        territory.field = integer(element, "field_id", -1);
        // A missing field_id reads as -1, which no field can have, so it ends the reading here
        // too. Entries read before this one stay in the maps.
        if (!fields_.contains(territory.field))
            return "territory " + std::to_string(*index) + " lies in field " + std::to_string(territory.field) +
                   ", which the document lacks";
        territory.icon = integer(element, "icon", 0);
        // Borders are checked for range only, so a neighbour's number may be one for which
        // territory() returns null.
        territory.closed = borders(element);
        // A garrison of no hit points would fall to nothing and divide by nothing: one at the least.
        territory.hp = std::max(integer(element, "hp", 1), 1);
        territory.recoverSeconds = std::max(integer(element, "hp_recovertime", 0), 0);
        territory.atk = std::max(integer(element, "atk", 0), 0);
        territory.def = std::max(integer(element, "def", 0), 0);
        territory.spd = std::max(integer(element, "spd", 0), 0);
        territory.luk = std::max(integer(element, "luk", 0), 0);
        territory.extraCooldown = std::max(integer(element, "cooltime_added", 0), 0);
        territory.counterSeconds = std::max(integer(element, "cooltime_battle", 0), 0);
        territory.occupation = std::max(integer(element, "occupation", 0), 0);
        territory.reward = std::max(integer(element, "reward", 0), 0);
        territories_[*index] = territory;
    }
    return std::nullopt;
}

const FieldKind* FieldData::field(int index) const
{
    const auto found = fields_.find(index);
    return found == fields_.end() ? nullptr : &found->second;
}

const TerritoryKind* FieldData::territory(int index) const
{
    const auto found = territories_.find(index);
    return found == territories_.end() ? nullptr : &found->second;
}

std::vector<const TerritoryKind*> FieldData::territoriesOf(int field) const
{
    std::vector<const TerritoryKind*> found;
    // The map runs in ascending index, which gives the order; territories beyond kFieldSlots are
    // left out.
    for (const auto& [index, territory] : territories_)
        if (territory.field == field && found.size() < static_cast<std::size_t>(protocol::kFieldSlots))
            found.push_back(&territory);
    return found;
}

} // namespace kvs
