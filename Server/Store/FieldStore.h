#pragma once

#include "Server/Rules/Field.h"
#include "Server/Store/BoardStore.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvs
{

// A player's war of one week.
struct WarRecord
{
    std::int64_t week = 0;
    int field = 0;
    std::int64_t cooldownUntil = 0;
    int weeklyScore = 0;
    int seenFields = 0; // bit f: field f was reached in a past week, with its scripts told
};

struct FieldBattles
{
    int instantBattles = 0;
    int battles = 0;
    std::int64_t lastBattleAt = 0;
};

// The field war's tables. Callers hold the request's transaction.
class FieldStore
{
public:
    explicit FieldStore(SQLite::Database& db) : db_(db) {}

    std::optional<WarRecord> war(int player);
    void saveWar(int player, const WarRecord& war);
    // A new week: the battles and holdings of the last one go.
    void clearWeek(int player);

    std::map<int, FieldBattles> battles(int player);
    void saveBattles(int player, int field, const FieldBattles& battles);

    // The player's holdings among `territories`; those never fought over are fresh.
    std::vector<Holding> holdings(int player, const std::vector<const TerritoryKind*>& territories);
    void saveHoldings(int player, const std::vector<Holding>& holdings);

    void setCoin(int player, std::int64_t coin);

    // The week's board: the best scores above 0, and how many players scored more than `score`.
    std::vector<BoardEntry> byWeeklyScore(std::int64_t week, int count);
    int playersAboveScore(std::int64_t week, int score);

    struct Winner
    {
        int player = 0;
        std::string name;
    };
    // The week's best players, the best first.
    std::vector<Winner> winners(std::int64_t week, int count);
    // Marks the week's winners as told; false when they were already.
    bool markAnnounced(std::int64_t week, std::int64_t at);

private:
    SQLite::Database& db_;
};

} // namespace kvs
