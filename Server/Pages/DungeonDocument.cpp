/*
 * Writes the dungeon parts of a reply as JSON members, from records the caller has already loaded.
 * Nothing is read from or saved to a store here. Each function adds its keys to whatever object
 * the writer has open, so the caller must open and close that object. putProgress and putFindings
 * spread one player's fields flat into it, while putDungeons and putGuildDamage write named
 * arrays. Amounts held in 64 bits for hit points and damage pass through clientHp on the way out.
 */
#include "Server/Pages/DungeonDocument.h"

#include "Server/Rules/Party.h"
#include "Server/Rules/Progress.h"
#include "Server/Rules/Story.h"

#include <algorithm>
#include <climits>
#include <string>

namespace kvs
{
namespace
{

// The client keeps a monster's HP in 32 bits.
int clientHp(std::int64_t hp)
{
    // A negative value becomes 0 and 3,000,000,000 becomes 2,147,483,647. Only the number sent is
    // limited; the record keeps its full value.
    return static_cast<int>(std::clamp<std::int64_t>(hp, 0, INT_MAX));
}

} // namespace

void putProgress(JsonWriter& json, const Adventurer& a)
{
    put(json, "level", a.level);
    put(json, "exp", a.exp);
    put(json, "mexp", experienceForNextLevel(a.level));
    put(json, "abpotion", a.abpotion);
    put(json, "pupotion", a.pupotion);
    put(json, "hppotion", a.hppotion);
    put(json, "total_piece", a.totalPiece);
    put(json, "gate_ending", a.gateEnding);
    // A player without a union is sent as 0, so the key is present either way.
    put(json, "guild", a.unionIdx.value_or(0));
}

void putFindings(JsonWriter& json, const Adventurer& a)
{
    put(json, "rouletteticket", a.rouletteticket);
    put(json, "autoheal", a.autoheal ? 1 : 0);
    put(json, "cleared", a.cleared);
    put(json, "battled", a.battled);
    for (int piece = 1; piece <= kGatePieceCount; ++piece)
        put(json, ("gate_piece_" + std::to_string(piece)).c_str(), a.gatePieces.contains(piece) ? 1 : 0);
    put(json, "ep2_open", a.ep2Open);
    put(json, "ep2_max", kUnsealExperience);
}

void putDungeons(JsonWriter& json, const std::vector<DungeonView>& views)
{
    json.Key("Dungeon");
    json.StartArray();
    for (const DungeonView& view : views)
    {
        json.StartObject();
        put(json, "index", view.kind->index);
        put(json, "progress", view.run.progress);
        // 1 only while a fight is unfinished. A fight that is over but not yet removed gives 0
        // here, yet its monster is still listed in the array below, which asks only whether a
        // fight exists.
        put(json, "status", view.fight && !view.fight->over() ? 1 : 0);
        put(json, "show_enabled", view.access.shown ? 1 : 0);
        put(json, "play_enabled", view.access.playable ? 1 : 0);
        put(json, "play_enabled_reason", view.access.reason);
        put(json, "play_enabled_value", view.access.value);
        put(json, "kill_midboss", view.run.killMidboss);
        put(json, "kill_boss", view.run.killBoss);
        json.EndObject();
    }
    json.EndArray();

    json.Key("DungeonEnemy");
    json.StartArray();
    for (const DungeonView& view : views)
    {
        if (!view.fight)
            continue;
        const MonsterRecord& m = view.fight->monster;
        json.StartObject();
        put(json, "dungeonIndex", view.kind->index);
        put(json, "index", m.idx);
        put(json, "enemyIndex", m.kind);
        put(json, "nowHP", clientHp(m.nowHp));
        put(json, "maxHP", clientHp(m.maxHp));
        put(json, "atk", m.atk);
        put(json, "def", m.def);
        put(json, "spd", m.spd);
        put(json, "luk", m.luk);
        put(json, "atkdelay", m.atkdelay);
        put(json, "open_time", m.appearedAt);
        put(json, "close_time", std::int64_t{0});
        put(json, "end_time", std::int64_t{0});
        json.EndObject();
    }
    json.EndArray();
}

void putGuildDamage(JsonWriter& json, const std::vector<DamageRow>& rows)
{
    json.Key("GuildDamage");
    json.StartArray();
    for (const DamageRow& row : rows)
    {
        json.StartObject();
        put(json, "cacheName", std::string_view(row.name));
        // Damage is narrowed in the same way as hit points, since a row's total can outgrow 32
        // bits.
        put(json, "damage", clientHp(row.damage));
        put(json, "userindex", row.player);
        json.EndObject();
    }
    json.EndArray();
}

} // namespace kvs
