/*
 * Compares the places the server reads from its kept counts with plain COUNT queries over the same
 * tables. The database file is first created one schema version back and filled, then reopened at
 * the current version, so the counts must be built from existing rows. Inserts, deletes and
 * updates follow, and after them the two ways of counting must still agree for players and for
 * weekly war scores.
 */
#include "Server/Store/Standings.h"
#include "Server/Store/Database.h"
#include "Server/Store/FieldStore.h"
#include "Server/Store/HeroStore.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace
{

int countOf(SQLite::Database& db, const std::string& sql)
{
    return db.execAndGet(sql).getInt();
}

// Guest keys are numbered from first, so two calls on one database need ranges that do not
// overlap, as 0 to 299 and 300 to 599 do here.
void addPlayers(SQLite::Database& db, std::mt19937& draw, int first, int count)
{
    // Few distinct values, at the edges of the hexadecimal digits, so that ties and carries are everywhere.
    constexpr int kValues[] = {0, 1, 15, 16, 17, 255, 256, 4095, 65536, 2147483646};
    // The distribution includes both ends, hence the size less one.
    std::uniform_int_distribution<int> pick(0, std::size(kValues) - 1), level(1, 4);
    for (int n = first; n < first + count; ++n)
    {
        SQLite::Statement insert(db, "INSERT INTO players (guest_key, user_id, name, coin, abpotion, pupotion, "
                                     "hppotion, level, exp, now_hp, hp_changed_at, created_at, last_login_at, power) "
                                     "VALUES (?, 'EMPTY', 'P', 0, 0, 0, 0, ?, ?, 0, 0, 0, 0, ?)");
        insert.bind(1, "guest-" + std::to_string(n));
        insert.bind(2, level(draw));
        insert.bind(3, kValues[pick(draw)]);
        insert.bind(4, kValues[pick(draw)]);
        insert.exec();
    }
}

kvs::WarRecord war(std::int64_t week, int score)
{
    kvs::WarRecord war;
    war.week = week;
    war.weeklyScore = score;
    return war;
}

} // namespace

// A place is a count of those strictly above: the counts kept ahead agree with counting the table, for a file
// brought up from before they were kept, and after players join, leave and move, ties included.
TEST(ServerStandingsTest, PlacesAgreeWithCountingThePlayers)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("kelvadore-standings-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    // The fixed seed draws the same players on each run, so a failure can be repeated.
    std::mt19937 draw(7);
    {
        const auto old = kvs::openDatabase(path, kvs::kSchemaVersion - 1);
        addPlayers(*old, draw, 0, 300);
        kvs::FieldStore fields(*old);
        // Weeks run from 2900 to 2902 and scores are multiples of 16 up to 64: player 1 gets week
        // 2901 and 37 % 5 * 16 = 32.
        for (int player = 1; player <= 120; ++player)
            fields.saveWar(player, war(2900 + player % 3, (player * 37) % 5 * 16));
    }
    const auto db = kvs::openDatabase(path);
    addPlayers(*db, draw, 300, 300);
    // Ids up to 120 are spared because their wars were saved above.
    db->exec("DELETE FROM players WHERE idx % 7 = 0 AND idx > 120");
    // The largest drawn power is 2147483646, so adding one still fits an int. Dividing exp by 16
    // lands on other drawn values, such as 256 to 16, and makes new ties.
    db->exec("UPDATE players SET power = power + 1, exp = exp / 16 WHERE idx % 5 = 0");
    db->exec("UPDATE players SET level = level + 1 WHERE idx % 11 = 0");
    kvs::FieldStore fields(*db);
    // Saving again moves a war between weeks: player 5 was first saved under 2902 and now under
    // 2901.
    for (int player = 1; player <= 120; player += 4)
        fields.saveWar(player, war(2901, player % 2 ? 16 : 15));

    kvs::HeroStore heroes(*db);
    SQLite::Statement players(*db, "SELECT level, exp, power FROM players");
    int checked = 0;
    while (players.executeStep())
    {
        const int level = players.getColumn(0).getInt(), exp = players.getColumn(1).getInt();
        const int power = players.getColumn(2).getInt();
        ASSERT_EQ(heroes.playersAbove(power),
                  countOf(*db, "SELECT COUNT(*) FROM players WHERE power > " + std::to_string(power)));
        ASSERT_EQ(kvs::entriesAbove(*db, kvs::StandingBoard::Level, kvs::levelStandingKey(level, exp)),
                  countOf(*db, "SELECT COUNT(*) FROM players WHERE level > " + std::to_string(level) + " OR (level = " +
                                   std::to_string(level) + " AND exp > " + std::to_string(exp) + ")"));
        ++checked;
    }
    // Keeps the loop from passing on an almost empty table.
    EXPECT_GT(checked, 400);
    // The first and last week hold no saved war, so a count for an absent week is covered too.
    for (int week = 2899; week <= 2903; ++week)
        for (int score : {0, 15, 16, 17, 64})
            EXPECT_EQ(fields.playersAboveScore(week, score),
                      countOf(*db, "SELECT COUNT(*) FROM field_wars WHERE week = " + std::to_string(week) +
                                       " AND weekly_score > " + std::to_string(score)))
                << week << " " << score;
    // Nothing is left counting nobody.
    EXPECT_EQ(countOf(*db, "SELECT COUNT(*) FROM standings WHERE n <= 0"), 0);
    std::filesystem::remove(path);
}
