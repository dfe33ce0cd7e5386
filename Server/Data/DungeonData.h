#pragma once

#include "Protocol/Json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvs
{

// Dungeon numbers: 1 to 499 are everyone's, 500 and up belong to unions.
inline constexpr int kFirstUnionDungeon = 500;
inline constexpr int kHighestDungeon = 511;

// What the dungeon document says of a dungeon, including the members that only the server reads.
struct DungeonKind
{
    int index = 0;
    int type = 0;
    int length = 1;
    int prevDungeon = 0; // must be cleared first; 0 none
    int needLevel = 0;
    int needGrade = 0;
    int openWeekday = -1; // 0 Sunday .. 6 Saturday, -1 every day
    int openTime = 0;     // seconds after midnight; open and close both 0: all day
    int closeTime = 0;
    std::vector<int> enemies; // the monster kinds met on the way
    int midboss = -1;         // -1 none
    int boss = -1;
    std::vector<int> gates; // gate pieces found here
    int clearGold = 0;
    int clearExp = 0;

    bool forUnions() const { return index >= kFirstUnionDungeon; }
};

struct MonsterKind
{
    int index = 0;
    int hp = 1;
    int atk = 0;
    int def = 0;
    int spd = 0;
    int luk = 0;
    double atkdelay = 3;
    int gold = 0;
    int exp = 0;
};

class DungeonData
{
public:
    // Reads "DungeonBase" and "DungeonEnemy"; a dungeon that names a monster the document lacks is a problem.
    std::optional<std::string> read(protocol::JsonView document);

    const DungeonKind* dungeon(int index) const;
    const MonsterKind* monster(int index) const;
    const std::map<int, DungeonKind>& dungeons() const { return dungeons_; }

private:
    std::map<int, DungeonKind> dungeons_;
    std::map<int, MonsterKind> monsters_;
};

} // namespace kvs
