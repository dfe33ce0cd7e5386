#pragma once

#include "Server/Rules/DungeonRecords.h"

#include <SQLiteCpp/Database.h>

#include <map>
#include <optional>
#include <vector>

namespace kvs
{

// The dungeons' tables, and the player's values that the dungeons change. Callers hold the request's transaction.
class DungeonStore
{
public:
    explicit DungeonStore(SQLite::Database& db) : db_(db) {}

    std::optional<Adventurer> adventurer(int player);
    void saveAdventurer(int player, const Adventurer& adventurer);
    // Stores the piece when it is new; true then.
    bool addGatePiece(int player, int piece, std::int64_t at);

    std::map<int, DungeonRun> runs(int player);
    DungeonRun run(int player, int dungeon); // a fresh one when the player has never been there
    void saveRun(int player, const DungeonRun& run);

    std::vector<FightRecord> fights(int player);
    std::optional<FightRecord> fight(int player, int dungeon);
    int addMonster(const MonsterRecord& monster);
    void startFight(int player, int dungeon, int monster, std::int64_t at);
    void saveFight(int player, const FightRecord& fight); // its totals and what it paid
    void setMonsterHp(int monster, std::int64_t hp);
    // Ends the player's fight; a monster that nobody faces any longer goes with it.
    void endFight(int player, int dungeon);

    std::optional<int> unionMonster(int unionIdx, int dungeon);
    void setUnionMonster(int unionIdx, int dungeon, int monster);
    void clearUnionMonster(int unionIdx, int dungeon);
    void addDamage(int monster, int player, std::int64_t damage);
    // The members' damage to a monster, the largest first.
    std::vector<DamageRow> damage(int monster);

private:
    SQLite::Database& db_;
};

} // namespace kvs
