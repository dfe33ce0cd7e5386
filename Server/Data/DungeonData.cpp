/*
 * Reads monsters and dungeons from one JSON document into two maps keyed by index. Monsters come
 * first, because each dungeon is then checked against them. Elements with an unusable index are
 * skipped, but a dungeon with no monster, or with one the document lacks, stops the reading with
 * an error text.
 */
#include "Server/Data/DungeonData.h"

#include <algorithm>

namespace kvs
{
namespace
{

using protocol::JsonView;

int integer(JsonView object, const char* key, int fallback)
{
    return object[key].toInt().value_or(fallback);
}

// Elements that give no integer are left out and the rest keep their order, so the result can be
// shorter than the array.
std::vector<int> integers(JsonView object, const char* key)
{
    std::vector<int> numbers;
    for (const JsonView element : object.array(key))
        if (const auto number = element.toInt())
            numbers.push_back(*number);
    return numbers;
}

} // namespace

std::optional<std::string> DungeonData::read(JsonView document)
{
    dungeons_.clear();
    monsters_.clear();
    for (const JsonView element : document.array("DungeonEnemy"))
    {
        const auto index = element["index"].toInt();
        if (!index || *index < 0)
            continue;
        MonsterKind monster;
        monster.index = *index;
        // The fallback serves a missing value and the floor a value too low: hp is 1 in both
        // cases, while a missing atkdelay becomes 3.0 and one of 0 becomes 0.1.
        monster.hp = std::max(integer(element, "hp", 1), 1);
        monster.atk = std::max(integer(element, "atk", 0), 0);
        monster.def = std::max(integer(element, "def", 0), 0);
        monster.spd = std::max(integer(element, "spd", 0), 0);
        monster.luk = std::max(integer(element, "luk", 0), 0);
        // A monster that never waits would strike without end: a tenth of a second at the least.
        monster.atkdelay = std::max(element["atkdelay"].toNumber().value_or(3.0), 0.1);
        monster.gold = std::max(integer(element, "gold", 0), 0);
        monster.exp = std::max(integer(element, "exp", 0), 0);
        monsters_[*index] = monster;
    }
    for (const JsonView element : document.array("DungeonBase"))
    {
        const auto index = element["index"].toInt();
        if (!index || *index < 1 || *index > kHighestDungeon)
            continue;
        DungeonKind dungeon;
        dungeon.index = *index;
        dungeon.type = integer(element, "type", 1);
        dungeon.length = std::max(integer(element, "length", 1), 1);
        dungeon.prevDungeon = integer(element, "prevDungeon", 0);
        dungeon.needLevel = integer(element, "needLevel", 0);
        dungeon.needGrade = integer(element, "needGrade", 0);
        dungeon.openWeekday = integer(element, "openWeekday", -1);
        dungeon.openTime = integer(element, "openTime", 0);
        dungeon.closeTime = integer(element, "closeTime", 0);
        dungeon.enemies = integers(element, "enemies");
        dungeon.midboss = integer(element, "midboss", -1);
        dungeon.boss = integer(element, "boss", -1);
        dungeon.gates = integers(element, "gates");
        dungeon.clearGold = std::max(integer(element, "clearGold", 0), 0);
        dungeon.clearExp = std::max(integer(element, "clearExp", 0), 0);

        // A copy, so that the bosses join the check without entering the dungeon's own enemies.
        // Enemies 2 and 3 with no midboss (-1) and boss 7 give 2, 3 and 7.
        std::vector<int> kinds = dungeon.enemies;
        for (const int one : {dungeon.midboss, dungeon.boss})
            if (one >= 0)
                kinds.push_back(one);
        // A boss or midboss alone is enough.
        if (kinds.empty())
            return "dungeon " + std::to_string(*index) + " has no monster";
        // A negative number among the enemies fails here as well, since no monster is stored under
        // one.
        for (const int kind : kinds)
            if (!monsters_.contains(kind))
                return "dungeon " + std::to_string(*index) + " names monster " + std::to_string(kind) +
                       ", which the document lacks";
        dungeons_[*index] = std::move(dungeon);
    }
    return std::nullopt;
}

const DungeonKind* DungeonData::dungeon(int index) const
{
    const auto found = dungeons_.find(index);
    return found == dungeons_.end() ? nullptr : &found->second;
}

const MonsterKind* DungeonData::monster(int index) const
{
    // After a read without error, each enemy of a stored dungeon, and its midboss and boss unless
    // negative, is found here.
    const auto found = monsters_.find(index);
    return found == monsters_.end() ? nullptr : &found->second;
}

} // namespace kvs
