/*
 * Keeps the weekly field war in SQLite: one row for a player's war, their battles in each field
 * and their hold on each territory. Battle and holding rows carry no week of their own and are
 * read as belonging to the week in `field_wars`, so moving a player to a new week takes both
 * saveWar() and clearWeek(). The ranking methods read the `field_wars` rows across players,
 * bounded by week. Saves write the values they are given rather than adding to stored ones, so
 * callers read, change and write back inside one transaction.
 */
#include "Server/Store/FieldStore.h"

#include "Server/Store/Standings.h"

#include <SQLiteCpp/Statement.h>

namespace kvs
{

// Nothing means that the player has no row at all. A row of an earlier week is given back as it
// stands, so the caller has to compare `week` with the present one before trusting the score.
std::optional<WarRecord> FieldStore::war(int player)
{
    SQLite::Statement query(db_, "SELECT week, field, cooldown_until, weekly_score, seen_fields FROM field_wars "
                                 "WHERE player = ?");
    query.bind(1, player);
    if (!query.executeStep())
        return std::nullopt;
    return WarRecord{query.getColumn(0).getInt64(), query.getColumn(1).getInt(), query.getColumn(2).getInt64(),
                     query.getColumn(3).getInt(), query.getColumn(4).getInt()};
}

// Inserts the first time and overwrites every column after that, so the record has to be complete:
// a default `seenFields` of 0 would wipe the fields remembered from past weeks.
void FieldStore::saveWar(int player, const WarRecord& war)
{
    SQLite::Statement update(db_, "INSERT INTO field_wars (player, week, field, cooldown_until, weekly_score, "
                                  "seen_fields) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player) DO UPDATE SET "
                                  "week = excluded.week, field = excluded.field, cooldown_until = "
                                  "excluded.cooldown_until, weekly_score = excluded.weekly_score, seen_fields = "
                                  "excluded.seen_fields");
    update.bind(1, player);
    update.bind(2, war.week);
    update.bind(3, war.field);
    update.bind(4, war.cooldownUntil);
    update.bind(5, war.weeklyScore);
    update.bind(6, war.seenFields);
    update.exec();
}

// Leaves the `field_wars` row alone, because its `seen_fields` has to outlive the week; the caller
// replaces the week and score there with saveWar().
void FieldStore::clearWeek(int player)
{
    for (const char* sql :
         {"DELETE FROM field_battles WHERE player = ?", "DELETE FROM territory_holdings WHERE player = ?"})
    {
        SQLite::Statement remove(db_, sql);
        remove.bind(1, player);
        remove.exec();
    }
}

std::map<int, FieldBattles> FieldStore::battles(int player)
{
    SQLite::Statement query(db_, "SELECT field, instant_battles, battles, last_battle_at FROM field_battles "
                                 "WHERE player = ?");
    query.bind(1, player);
    std::map<int, FieldBattles> all;
    // Fields without a row are simply absent from the map, so look them up with find() or accept a
    // zeroed entry.
    while (query.executeStep())
        all[query.getColumn(0).getInt()] = {query.getColumn(1).getInt(), query.getColumn(2).getInt(),
                                            query.getColumn(3).getInt64()};
    return all;
}

// The counters are new totals, not increments. The table takes fields 0 to 9 only, although a
// war's own field may be 10; saving battles for field 10 fails the check and throws.
void FieldStore::saveBattles(int player, int field, const FieldBattles& battles)
{
    SQLite::Statement update(db_, "INSERT OR REPLACE INTO field_battles (player, field, instant_battles, battles, "
                                  "last_battle_at) VALUES (?, ?, ?, ?, ?)");
    update.bind(1, player);
    update.bind(2, field);
    update.bind(3, battles.instantBattles);
    update.bind(4, battles.battles);
    update.bind(5, battles.lastBattleAt);
    update.exec();
}

// Gives one holding for each entry of `territories`, in the same order, so result i belongs to
// territory i whether or not a row exists. The pointers are followed without a check and must not
// be null.
std::vector<Holding> FieldStore::holdings(int player, const std::vector<const TerritoryKind*>& territories)
{
    SQLite::Statement query(db_, "SELECT owner, hp, hp_at, next_attack_time, rewarded FROM territory_holdings "
                                 "WHERE player = ? AND territory = ?");
    std::vector<Holding> all;
    for (const TerritoryKind* territory : territories)
    {
        // SQLite refuses new values on a statement that has been stepped, so each round has to
        // reset it before binding.
        query.reset();
        query.bind(1, player);
        query.bind(2, territory->index);
        // Starts from the untouched state and lays the stored row over it; without a row the fresh
        // values stand.
        Holding holding = freshHolding(*territory);
        if (query.executeStep())
        {
            // A castle stays the player's whatever was stored.
            holding.owner = territory->castle() ? 1 : query.getColumn(0).getInt();
            holding.hp = query.getColumn(1).getInt();
            holding.hpAt = query.getColumn(2).getInt64();
            holding.nextAttackTime = query.getColumn(3).getInt64();
            holding.rewarded = query.getColumn(4).getInt() != 0;
        }
        all.push_back(holding);
    }
    return all;
}

// Writes just the holdings in the list; other territories keep their rows. A value outside the
// table's checks, such as a negative hp, throws midway, and the caller's rollback is what undoes
// the rows already written.
void FieldStore::saveHoldings(int player, const std::vector<Holding>& holdings)
{
    SQLite::Statement update(db_, "INSERT OR REPLACE INTO territory_holdings (player, territory, owner, hp, hp_at, "
                                  "next_attack_time, rewarded) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Holding& holding : holdings)
    {
        update.reset();
        update.bind(1, player);
        update.bind(2, holding.territory);
        update.bind(3, holding.owner);
        update.bind(4, holding.hp);
        update.bind(5, holding.hpAt);
        update.bind(6, holding.nextAttackTime);
        update.bind(7, holding.rewarded ? 1 : 0);
        update.exec();
    }
}

// Sets an absolute amount. The caller has to work it out from a balance read in the same
// transaction, or a change made in between is lost.
void FieldStore::setCoin(int player, std::int64_t coin)
{
    SQLite::Statement update(db_, "UPDATE players SET coin = ? WHERE idx = ?");
    update.bind(1, coin);
    update.bind(2, player);
    update.exec();
}

// Equal scores are ordered by the lower player number, which keeps the board stable between calls.
// A negative count means no limit to SQLite.
std::vector<BoardEntry> FieldStore::byWeeklyScore(std::int64_t week, int count)
{
    SQLite::Statement query(db_, "SELECT p.name, p.grade, w.weekly_score FROM field_wars w JOIN players p ON "
                                 "p.idx = w.player WHERE w.week = ? AND w.weekly_score > 0 "
                                 "ORDER BY w.weekly_score DESC, p.idx LIMIT ?");
    query.bind(1, week);
    query.bind(2, count);
    std::vector<BoardEntry> entries;
    while (query.executeStep())
        entries.push_back({query.getColumn(0).getString(), query.getColumn(1).getInt(), query.getColumn(2).getInt()});
    return entries;
}

// The standing key has to sort by week first and by score second for this subtraction to work. If
// 5 players beat the score this week and 3 rows belong to later weeks, the first count is 8, the
// second 3 and the result 5. The - 1 makes the second count include next week's rows with score 0,
// which the first count includes too.
int FieldStore::playersAboveScore(std::int64_t week, int score)
{
    // Those above in this week: above the score, less those of the weeks after.
    return static_cast<int>(entriesAbove(db_, StandingBoard::Weekly, weeklyStandingKey(week, score)) -
                            entriesAbove(db_, StandingBoard::Weekly, weeklyStandingKey(week + 1, 0) - 1));
}

// Uses the same filter and order as byWeeklyScore(), so the winners told are the ones at the top
// of the board.
std::vector<FieldStore::Winner> FieldStore::winners(std::int64_t week, int count)
{
    SQLite::Statement query(db_, "SELECT p.idx, p.name FROM field_wars w JOIN players p ON p.idx = w.player "
                                 "WHERE w.week = ? AND w.weekly_score > 0 ORDER BY w.weekly_score DESC, p.idx LIMIT ?");
    query.bind(1, week);
    query.bind(2, count);
    std::vector<Winner> found;
    while (query.executeStep())
        found.push_back({query.getColumn(0).getInt(), query.getColumn(1).getString()});
    return found;
}

bool FieldStore::markAnnounced(std::int64_t week, std::int64_t at)
{
    SQLite::Statement insert(db_, "INSERT OR IGNORE INTO field_weeks_announced (week, announced_at) VALUES (?, ?)");
    insert.bind(1, week);
    insert.bind(2, at);
    // An ignored insert changes 0 rows, so just the first call for a week gives true, and the
    // first `announced_at` is kept.
    return insert.exec() > 0;
}

} // namespace kvs
