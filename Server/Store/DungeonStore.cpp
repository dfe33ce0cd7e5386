/*
 * Moves the dungeons' state between the SQLite tables and plain records. A monster is stored first
 * with addMonster, and its idx is then tied to a player by startFight or to a union by
 * setUnionMonster. Reports change the fight through saveFight, the monster through setMonsterHp
 * and the shares through addDamage; endFight closes a player's side and removes monsters that
 * nothing refers to. Each method runs its own statements and opens no transaction, so calls that
 * must succeed or fail together need one around them.
 */
#include "Server/Store/DungeonStore.h"

#include <SQLiteCpp/Statement.h>

#include <string>

namespace kvs
{
namespace
{

// Nine columns of the fight, then eleven of its monster, in the order readFight takes them. The
// query must name the tables f and m.
constexpr const char* kFightColumns =
    "f.dungeon, f.started_at, f.hits, f.damage, f.healed, f.blows, f.paid_gold, f.paid_exp, f.paid_rank_gold, "
    "m.idx, m.kind, m.role, m.now_hp, m.max_hp, m.atk, m.def, m.spd, m.luk, m.atkdelay, m.appeared_at";

// The counter walks the columns by position. A column added to kFightColumns needs its line at the
// same place here; a mismatch may go unnoticed, since SQLite converts values between types without
// an error.
FightRecord readFight(SQLite::Statement& row)
{
    FightRecord f;
    int c = 0;
    f.dungeon = row.getColumn(c++).getInt();
    f.startedAt = row.getColumn(c++).getInt64();
    f.hits = row.getColumn(c++).getInt64();
    f.damage = row.getColumn(c++).getInt64();
    f.healed = row.getColumn(c++).getInt64();
    f.blows = row.getColumn(c++).getInt64();
    f.paid.gold = row.getColumn(c++).getInt64();
    f.paid.exp = row.getColumn(c++).getInt64();
    f.paid.rankGold = row.getColumn(c++).getInt64();
    MonsterRecord& m = f.monster;
    m.idx = row.getColumn(c++).getInt();
    m.kind = row.getColumn(c++).getInt();
    m.role = row.getColumn(c++).getInt();
    m.nowHp = row.getColumn(c++).getInt64();
    m.maxHp = row.getColumn(c++).getInt64();
    m.atk = row.getColumn(c++).getInt();
    m.def = row.getColumn(c++).getInt();
    m.spd = row.getColumn(c++).getInt();
    m.luk = row.getColumn(c++).getInt();
    m.atkdelay = row.getColumn(c++).getDouble();
    m.appearedAt = row.getColumn(c++).getInt64();
    return f;
}

// Expects the column order that runs and run both select.
DungeonRun readRun(SQLite::Statement& row)
{
    DungeonRun r;
    r.dungeon = row.getColumn(0).getInt();
    r.progress = row.getColumn(1).getInt();
    r.clears = row.getColumn(2).getInt();
    r.killMidboss = row.getColumn(3).getInt64();
    r.killBoss = row.getColumn(4).getInt64();
    return r;
}

} // namespace

// Gathers one record from three tables: the player's own row, the gate pieces and the union
// membership. An unknown player gives nothing, and the other two queries are not run.
std::optional<Adventurer> DungeonStore::adventurer(int player)
{
    SQLite::Statement query(db_, "SELECT coin, level, exp, grade, power, now_hp, hp_changed_at, abpotion, pupotion, "
                                 "hppotion, rouletteticket, autoheal, ep2_open, cleared, battled, total_piece, "
                                 "gate_ending FROM players WHERE idx = ?");
    query.bind(1, player);
    if (!query.executeStep())
        return std::nullopt;
    Adventurer a;
    int c = 0;
    a.coin = query.getColumn(c++).getInt64();
    a.level = query.getColumn(c++).getInt();
    a.exp = query.getColumn(c++).getInt();
    a.grade = query.getColumn(c++).getInt();
    a.power = query.getColumn(c++).getInt();
    a.nowHp = query.getColumn(c++).getInt();
    a.hpChangedAt = query.getColumn(c++).getInt64();
    a.abpotion = query.getColumn(c++).getInt();
    a.pupotion = query.getColumn(c++).getInt();
    a.hppotion = query.getColumn(c++).getInt();
    a.rouletteticket = query.getColumn(c++).getInt();
    a.autoheal = query.getColumn(c++).getInt() != 0;
    a.ep2Open = query.getColumn(c++).getInt64();
    a.cleared = query.getColumn(c++).getInt();
    a.battled = query.getColumn(c++).getInt();
    a.totalPiece = query.getColumn(c++).getInt();
    a.gateEnding = query.getColumn(c++).getInt();

    SQLite::Statement pieces(db_, "SELECT piece FROM gate_pieces WHERE player = ?");
    pieces.bind(1, player);
    while (pieces.executeStep())
        a.gatePieces.insert(pieces.getColumn(0).getInt());
    SQLite::Statement member(db_, "SELECT union_idx FROM union_members WHERE player = ?");
    member.bind(1, player);
    // The player is the primary key of union_members, so there is at most one row. Without one,
    // unionIdx keeps its default.
    if (member.executeStep())
        a.unionIdx = member.getColumn(0).getInt();
    return a;
}

// Writes back the columns that adventurer reads from players, but neither the gate pieces, which
// go through addGatePiece, nor the union. The values replace what is stored, so a change made to
// these columns since the read is lost; keep the read and the save in one transaction. A value
// that breaks a CHECK, such as a negative coin, makes exec throw.
void DungeonStore::saveAdventurer(int player, const Adventurer& a)
{
    SQLite::Statement update(db_, "UPDATE players SET coin = ?, level = ?, exp = ?, grade = ?, power = ?, now_hp = ?, "
                                  "hp_changed_at = ?, abpotion = ?, pupotion = ?, hppotion = ?, rouletteticket = ?, "
                                  "autoheal = ?, ep2_open = ?, cleared = ?, battled = ?, total_piece = ?, "
                                  "gate_ending = ? WHERE idx = ?");
    int c = 1;
    update.bind(c++, a.coin);
    update.bind(c++, a.level);
    update.bind(c++, a.exp);
    update.bind(c++, a.grade);
    update.bind(c++, a.power);
    update.bind(c++, a.nowHp);
    update.bind(c++, a.hpChangedAt);
    update.bind(c++, a.abpotion);
    update.bind(c++, a.pupotion);
    update.bind(c++, a.hppotion);
    update.bind(c++, a.rouletteticket);
    update.bind(c++, a.autoheal ? 1 : 0);
    update.bind(c++, a.ep2Open);
    update.bind(c++, a.cleared);
    update.bind(c++, a.battled);
    update.bind(c++, a.totalPiece);
    update.bind(c++, a.gateEnding);
    update.bind(c++, player);
    update.exec();
}

bool DungeonStore::addGatePiece(int player, int piece, std::int64_t at)
{
    // The primary key keeps a piece from being found twice.
    SQLite::Statement insert(db_, "INSERT OR IGNORE INTO gate_pieces (player, piece, found_at) VALUES (?, ?, ?)");
    insert.bind(1, player);
    insert.bind(2, piece);
    insert.bind(3, at);
    // One changed row means the piece is new, none that the insert was skipped. OR IGNORE also
    // skips a piece outside 1 to 36, because it covers CHECK constraints, but an unknown player
    // still throws through the foreign key.
    return insert.exec() == 1;
}

// Holds only dungeons with a saved row; for the others the map has no key, whereas run answers
// with zeros.
std::map<int, DungeonRun> DungeonStore::runs(int player)
{
    std::map<int, DungeonRun> runs;
    SQLite::Statement query(
        db_, "SELECT dungeon, progress, clears, kill_midboss, kill_boss FROM dungeon_runs WHERE player = ?");
    query.bind(1, player);
    while (query.executeStep())
    {
        const DungeonRun run = readRun(query);
        runs[run.dungeon] = run;
    }
    return runs;
}

DungeonRun DungeonStore::run(int player, int dungeon)
{
    SQLite::Statement query(db_, "SELECT dungeon, progress, clears, kill_midboss, kill_boss FROM dungeon_runs "
                                 "WHERE player = ? AND dungeon = ?");
    query.bind(1, player);
    query.bind(2, dungeon);
    // A dungeon not yet entered reads as a run with no progress, so it needs no special case:
    // saveRun inserts the row on the first save.
    if (!query.executeStep())
        return DungeonRun{dungeon, 0, 0, 0, 0};
    return readRun(query);
}

void DungeonStore::saveRun(int player, const DungeonRun& run)
{
    // `excluded` is the row that could not be inserted. Its values replace the old ones and are
    // not added to them, so the run must carry the full totals.
    SQLite::Statement upsert(db_, "INSERT INTO dungeon_runs (player, dungeon, progress, clears, kill_midboss, "
                                  "kill_boss) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player, dungeon) DO UPDATE SET "
                                  "progress = excluded.progress, clears = excluded.clears, "
                                  "kill_midboss = excluded.kill_midboss, kill_boss = excluded.kill_boss");
    upsert.bind(1, player);
    upsert.bind(2, run.dungeon);
    upsert.bind(3, run.progress);
    upsert.bind(4, run.clears);
    upsert.bind(5, run.killMidboss);
    upsert.bind(6, run.killBoss);
    upsert.exec();
}

std::vector<FightRecord> DungeonStore::fights(int player)
{
    std::vector<FightRecord> fights;
    // The join loses no fight, as the foreign key keeps a fight's monster in place.
    SQLite::Statement query(db_, std::string("SELECT ") + kFightColumns +
                                     " FROM fights f JOIN monsters m ON m.idx = f.monster WHERE f.player = ? "
                                     "ORDER BY f.dungeon");
    query.bind(1, player);
    while (query.executeStep())
        fights.push_back(readFight(query));
    return fights;
}

// Player and dungeon form the primary key, so one step is enough to read the only possible row.
std::optional<FightRecord> DungeonStore::fight(int player, int dungeon)
{
    SQLite::Statement query(db_, std::string("SELECT ") + kFightColumns +
                                     " FROM fights f JOIN monsters m ON m.idx = f.monster "
                                     "WHERE f.player = ? AND f.dungeon = ?");
    query.bind(1, player);
    query.bind(2, dungeon);
    if (!query.executeStep())
        return std::nullopt;
    return readFight(query);
}

// The new monster belongs to nobody until startFight or setUnionMonster refers to it. An endFight
// in between, for whichever player, would delete it, so tie it down in the same transaction.
int DungeonStore::addMonster(const MonsterRecord& m)
{
    SQLite::Statement insert(db_, "INSERT INTO monsters (kind, role, now_hp, max_hp, atk, def, spd, luk, atkdelay, "
                                  "appeared_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int c = 1;
    insert.bind(c++, m.kind);
    insert.bind(c++, m.role);
    insert.bind(c++, m.nowHp);
    insert.bind(c++, m.maxHp);
    insert.bind(c++, m.atk);
    insert.bind(c++, m.def);
    insert.bind(c++, m.spd);
    insert.bind(c++, m.luk);
    insert.bind(c++, m.atkdelay);
    insert.bind(c++, m.appearedAt);
    insert.exec();
    // The connection remembers only its latest insert, so this must be read before another insert
    // runs on db_.
    return static_cast<int>(db_.getLastInsertRowid());
}

// The counters and the paid amounts start from the table's default of 0. A second fight of the
// player in the same dungeon breaks the primary key and throws; endFight has to remove the first.
void DungeonStore::startFight(int player, int dungeon, int monster, std::int64_t at)
{
    SQLite::Statement insert(db_, "INSERT INTO fights (player, dungeon, monster, started_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, player);
    insert.bind(2, dungeon);
    insert.bind(3, monster);
    insert.bind(4, at);
    insert.exec();
}

// Stores the totals and the payment, not sums to add. The monster inside the record is not
// written, so its health needs setMonsterHp as well. If the fight has already ended, no row
// matches and nothing is stored.
void DungeonStore::saveFight(int player, const FightRecord& f)
{
    SQLite::Statement update(db_, "UPDATE fights SET hits = ?, damage = ?, healed = ?, blows = ?, paid_gold = ?, "
                                  "paid_exp = ?, paid_rank_gold = ? WHERE player = ? AND dungeon = ?");
    int c = 1;
    update.bind(c++, f.hits);
    update.bind(c++, f.damage);
    update.bind(c++, f.healed);
    update.bind(c++, f.blows);
    update.bind(c++, f.paid.gold);
    update.bind(c++, f.paid.exp);
    update.bind(c++, f.paid.rankGold);
    update.bind(c++, player);
    update.bind(c++, f.dungeon);
    update.exec();
}

// A union's fighters point at the same monster row, so the new health shows in each of their
// fights. The caller must stop at 0, since the CHECK refuses less.
void DungeonStore::setMonsterHp(int monster, std::int64_t hp)
{
    SQLite::Statement update(db_, "UPDATE monsters SET now_hp = ? WHERE idx = ?");
    update.bind(1, hp);
    update.bind(2, monster);
    update.exec();
}

void DungeonStore::endFight(int player, int dungeon)
{
    // The fight has to go before the sweep below, or its monster would still count as in use.
    SQLite::Statement remove(db_, "DELETE FROM fights WHERE player = ? AND dungeon = ?");
    remove.bind(1, player);
    remove.bind(2, dungeon);
    remove.exec();
    // Sweeps every monster that no fight and no union refers to, not just this fight's, and the
    // cascade takes its damage rows along. A monster that another member still faces stays. Both
    // inner columns are NOT NULL, which matters because a single NULL would make NOT IN match
    // nothing.
    db_.exec("DELETE FROM monsters WHERE idx NOT IN (SELECT monster FROM fights) "
             "AND idx NOT IN (SELECT monster FROM union_monsters)");
}

std::optional<int> DungeonStore::unionMonster(int unionIdx, int dungeon)
{
    SQLite::Statement query(db_, "SELECT monster FROM union_monsters WHERE union_idx = ? AND dungeon = ?");
    query.bind(1, unionIdx);
    query.bind(2, dungeon);
    if (!query.executeStep())
        return std::nullopt;
    return query.getColumn(0).getInt();
}

// A plain insert on purpose of the key: a union has one monster in a dungeon at a time, and a
// second one throws until clearUnionMonster has removed the first.
void DungeonStore::setUnionMonster(int unionIdx, int dungeon, int monster)
{
    SQLite::Statement insert(db_, "INSERT INTO union_monsters (union_idx, dungeon, monster) VALUES (?, ?, ?)");
    insert.bind(1, unionIdx);
    insert.bind(2, dungeon);
    insert.bind(3, monster);
    insert.exec();
}

// Removes only the link. The monster and its damage rows stay until an endFight finds them unused,
// so clear the link before the last fight ends if that call is to sweep the monster away.
void DungeonStore::clearUnionMonster(int unionIdx, int dungeon)
{
    SQLite::Statement remove(db_, "DELETE FROM union_monsters WHERE union_idx = ? AND dungeon = ?");
    remove.bind(1, unionIdx);
    remove.bind(2, dungeon);
    remove.exec();
}

void DungeonStore::addDamage(int monster, int player, std::int64_t damage)
{
    // The first hit inserts the row and later ones add to it: 30 and then 20 leave 50. A sum
    // beyond 64 bits becomes a floating-point number in SQLite, and MIN brings it back to the
    // largest integer.
    SQLite::Statement upsert(db_, "INSERT INTO monster_damage (monster, player, damage) VALUES (?, ?, ?) "
                                  "ON CONFLICT (monster, player) DO UPDATE SET damage = MIN(damage + excluded.damage, "
                                  "9223372036854775807)");
    upsert.bind(1, monster);
    upsert.bind(2, player);
    upsert.bind(3, damage);
    upsert.exec();
}

std::vector<DamageRow> DungeonStore::damage(int monster)
{
    std::vector<DamageRow> rows;
    // The highest damage comes first, and equal damage goes by player idx, which keeps the order
    // the same from one call to the next.
    SQLite::Statement query(db_, "SELECT d.player, p.name, d.damage FROM monster_damage d JOIN players p "
                                 "ON p.idx = d.player WHERE d.monster = ? ORDER BY d.damage DESC, d.player");
    query.bind(1, monster);
    while (query.executeStep())
        rows.push_back({query.getColumn(0).getInt(), query.getColumn(1).getString(), query.getColumn(2).getInt64()});
    return rows;
}

} // namespace kvs
