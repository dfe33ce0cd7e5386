/*
 * Reads the leader boards from the players table: byPower and byLevel each run their own query and
 * pass it to readBoard, while playersAboveLevel gets its number from entriesAbove.
 */
#include "Server/Store/BoardStore.h"

#include "Server/Store/Standings.h"

#include <SQLiteCpp/Statement.h>

namespace kvs
{
namespace
{

// Reads columns by position, so a query must select name, grade and score in that order.
std::vector<BoardEntry> readBoard(SQLite::Statement& query)
{
    std::vector<BoardEntry> entries;
    while (query.executeStep())
        entries.push_back({query.getColumn(0).getString(), query.getColumn(1).getInt(), query.getColumn(2).getInt()});
    return entries;
}

} // namespace

std::vector<BoardEntry> BoardStore::byPower(int count)
{
    // Players of equal power stand in idx order, so the list is stable between requests.
    SQLite::Statement query(db_, "SELECT name, grade, power FROM players WHERE power > 0 "
                                 "ORDER BY power DESC, idx LIMIT ?");
    query.bind(1, count);
    return readBoard(query);
}

std::vector<BoardEntry> BoardStore::byLevel(int count)
{
    SQLite::Statement query(db_, "SELECT name, grade, level FROM players ORDER BY level DESC, exp DESC, idx LIMIT ?");
    query.bind(1, count);
    return readBoard(query);
}

int BoardStore::playersAboveLevel(int level, int exp)
{
    return static_cast<int>(entriesAbove(db_, StandingBoard::Level, levelStandingKey(level, exp)));
}

} // namespace kvs
