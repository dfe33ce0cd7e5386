#include "Server/Store/Standings.h"

#include <SQLiteCpp/Statement.h>

namespace kvs
{

std::int64_t entriesAbove(SQLite::Database& db, StandingBoard board, std::int64_t key)
{
    // The digits first: each depth is then one short range of the key.
    SQLite::Statement query(db, "SELECT COALESCE(SUM(s.n), 0) FROM standing_digits d CROSS JOIN standings s "
                                "ON s.board = ?1 AND s.depth = d.depth AND s.bucket > (?2 >> (4 * d.depth)) AND "
                                "s.bucket <= CASE WHEN d.top THEN 9223372036854775807 "
                                "ELSE (?2 >> (4 * d.depth)) | 15 END");
    query.bind(1, static_cast<int>(board));
    query.bind(2, static_cast<int64_t>(key));
    query.executeStep();
    return query.getColumn(0).getInt64();
}

} // namespace kvs
