#pragma once

#include "Server/Data/DungeonData.h"
#include "Server/Pages/Reply.h"
#include "Server/Rules/DungeonRecords.h"
#include "Server/Rules/Dungeons.h"

#include <optional>
#include <vector>

namespace kvs
{

// One dungeon as one player sees it.
struct DungeonView
{
    const DungeonKind* kind = nullptr;
    DungeonAccess access;
    DungeonRun run;
    std::optional<FightRecord> fight;
};

// Members of the user document that the dungeons change.

// What the main menu shows too: rank, experience, potions, the gate's state and the union.
void putProgress(JsonWriter& json, const Adventurer& adventurer);
// What only the dungeons add: tickets, the auto-heal switch, counts, each gate piece and the unsealing.
void putFindings(JsonWriter& json, const Adventurer& adventurer);
// "Dungeon", every dungeon of the document, and "DungeonEnemy", the monsters the player faces.
void putDungeons(JsonWriter& json, const std::vector<DungeonView>& views);
// "GuildDamage", a member of the reply itself: who has dealt what to a union's monster.
void putGuildDamage(JsonWriter& json, const std::vector<DamageRow>& rows);

} // namespace kvs
