#pragma once

#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

namespace kvs
{

struct BoardEntry
{
    std::string name;
    int grade = 1;
    int score = 0;
};

// The leader boards, read from the players' table as the other pages leave it.
class BoardStore
{
public:
    explicit BoardStore(SQLite::Database& db) : db_(db) {}

    // The best players by power, and by rank (their level, then experience), at most `count` of each.
    std::vector<BoardEntry> byPower(int count);
    std::vector<BoardEntry> byLevel(int count);
    // How many players stand above this level and experience.
    int playersAboveLevel(int level, int exp);

private:
    SQLite::Database& db_;
};

} // namespace kvs
