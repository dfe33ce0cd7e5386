#pragma once

#include "Server/Data/BaseData.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>

namespace kvs
{

// A new world is not empty: a dozen computer-made players, most of them in one of three unions, so that one player
// alone has unions to browse, join and rank against. They are made once, when the database holds no player yet;
// their guest keys are random and known to nobody, so nobody plays them.
void settleNeighbours(SQLite::Database& db, const BaseData& base, std::int64_t now);

} // namespace kvs
