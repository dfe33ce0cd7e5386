/*
 * Gives dungeon tests a small world of their own and the requests to play in it. The constructor
 * writes the dungeon list, then tests walk until a monster steps up, count blows in a Counters and
 * send them as a battle report with its two check tokens. The lookup helpers find a dungeon's row
 * or its monster in an answer. What they return points into that answer's document, so the answer
 * has to outlive it.
 */
#pragma once

#include "Protocol/BattleToken.h"
#include "Protocol/Pages.h"
#include "Server/Rules/Combat.h"
#include "Tests/Server/ServerFixture.h"

#include <set>
#include <string>

namespace servertest
{

// Dungeons for every case: a long cellar with a midboss and a boss and many gate pieces, its successor, one
// behind a rank and one behind a grade, one further down the chain, night hours, a vault without a boss, an
// ogre's den and a union raid.
inline constexpr const char* kTestDungeons = R"({"dungeonbasetime": 1700000400, "DungeonBase": [
    {"index": 1, "name": "Cellar", "namekr": "지하실", "type": 0, "length": 40, "prevDungeon": 0,
     "enemies": [1], "midboss": 2, "boss": 3, "gates": [1, 2, 3, 4, 5, 6, 7, 8, 9], "clearGold": 300,
     "clearExp": 250},
    {"index": 2, "name": "Warren", "type": 2, "length": 5, "prevDungeon": 1, "enemies": [1], "boss": 3},
    {"index": 3, "name": "Barracks", "type": 0, "length": 5, "needLevel": 5, "enemies": [1], "boss": 3},
    {"index": 4, "name": "Court", "type": 0, "length": 5, "needGrade": 3, "enemies": [1], "boss": 3},
    {"index": 5, "name": "Deep Warren", "type": 2, "length": 5, "prevDungeon": 2, "enemies": [1], "boss": 3},
    {"index": 6, "name": "Night Market", "type": 1, "length": 30, "openTime": 72000, "closeTime": 79200,
     "enemies": [1], "boss": 3},
    {"index": 7, "name": "Vault", "type": 3, "length": 2, "enemies": [1], "boss": -1, "clearGold": 500,
     "clearExp": 20},
    {"index": 8, "name": "Ogre Den", "type": 1, "length": 50, "enemies": [4], "boss": 4},
    {"index": 500, "name": "Union Raid", "type": 5, "length": 1, "enemies": [], "boss": 5, "clearGold": 20000,
     "clearExp": 1500}],
  "DungeonEnemy": [
    {"index": 1, "name": "Rat", "hp": 5, "atk": 10, "def": 0, "spd": 0, "atkdelay": 3.0, "gold": 60, "exp": 10},
    {"index": 2, "name": "Centipede", "hp": 8, "atk": 10, "atkdelay": 3.0, "gold": 180, "exp": 30},
    {"index": 3, "name": "Rat King", "hp": 10, "atk": 10, "atkdelay": 3.0, "gold": 360, "exp": 60},
    {"index": 4, "name": "Ogre", "hp": 100000, "atk": 2000, "def": 0, "spd": 10, "atkdelay": 2.0},
    {"index": 5, "name": "Titan", "hp": 30, "atk": 10, "atkdelay": 3.0, "gold": 1000, "exp": 100}]})";

// A new player's hero against these monsters: plain hits of at most 5, blows of the ogre from 5902 to 5942.

struct Counters
{
    // The blows since the last report, not since the start of the fight: a test that reports
    // several times clears them after each one. The hatk pair counts the hero's hits and their
    // damage, the eatk pair the monster's.
    std::int64_t hatkcount = 0;
    std::int64_t hatkdmg = 0;
    std::int64_t eatkcount = 0;
    std::int64_t eatkdmg = 0;
    std::int64_t healed = 0;
};

// Writes the same counters into the form fields and into the two tokens, so that the two agree.
// Passing another key yields a report whose tokens were made with that key while its fields stay
// the same.
inline std::string reportBody(int idx, const std::string& guest, int dungeon, const Counters& c,
                              std::string_view key = protocol::kDefaultScrambleKey)
{
    // The hit count also serves as the earned value, here, in the monster's report and in the
    // "earned" field. Two hits for 9 damage give "hatkcount=2&hatkdmg=9&earned=2", and the three
    // places have to change together.
    const protocol::HeroReport hero{idx, c.hatkcount, c.hatkdmg, c.hatkcount, c.healed};
    const protocol::MonsterReport monster{idx, c.eatkcount, c.eatkdmg, c.hatkcount};
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    return "useridx=" + n(idx) + "&guestidx=" + guest + "&dunidx=" + n(dungeon) + "&ah=0&hatkcount=" + n(c.hatkcount) +
           "&hatkdmg=" + n(c.hatkdmg) + "&earned=" + n(c.hatkcount) + "&eatkcount=" + n(c.eatkcount) +
           "&eatkdmg=" + n(c.eatkdmg) + "&healed=" + n(c.healed) +
           "&check=" + urlEncode(protocol::heroToken(hero, key)) +
           "&echeck=" + urlEncode(protocol::monsterToken(monster, key));
}

class DungeonFixture : public ServerFixture
{
protected:
    // Written in the constructor because that runs before SetUp. A derived fixture's constructor
    // runs after this one and can still put another list in its place.
    DungeonFixture() { write("Json/dungeon_list.json", kTestDungeons); }

    Answer list(int idx) { return post(protocol::kPageDungeonList, "useridx=" + std::to_string(idx)); }
    Answer walk(int idx, int dungeon)
    {
        return post(protocol::kPageDungeonWalk,
                    "useridx=" + std::to_string(idx) + "&dunidx=" + std::to_string(dungeon) + "&ah=1");
    }
    Answer report(int idx, const std::string& guest, int dungeon, const Counters& counters)
    {
        return post(protocol::kPageBattleReport, reportBody(idx, guest, dungeon, counters));
    }

    // Walks until a monster steps up; its answer.
    Answer walkToMonster(int idx, int dungeon)
    {
        // The longest dungeon here has 50 steps, so 200 leave ample room and still end the loop
        // where no monster appears, as can happen in one without enemies.
        for (int step = 0; step < 200; ++step)
        {
            Answer answer = walk(idx, dungeon);
            EXPECT_EQ(answer.result(), 100) << answer.body;
            // A dresult of 10 or more means a monster; anything lower is an ordinary step and the
            // walk goes on. A refusal is handed back too, after the check above has recorded it.
            if (answer.result() != 100 || answer.json["dresult"].GetInt() >= 10)
                return answer;
        }
        // Records the failure without ending the test, so the caller goes on with an empty answer.
        ADD_FAILURE() << "no monster in dungeon " << dungeon;
        return {};
    }

    // Finds the first entry of a UserData array whose key equals the index. Null means that there
    // is no such entry or that the answer carries no UserData, as a refusal may not; the array
    // itself has to be present.
    static const rapidjson::Value* element(const Answer& answer, const char* array, const char* key, int index)
    {
        if (!answer.json.IsObject() || !answer.json.HasMember("UserData"))
            return nullptr;
        for (const auto& e : answer.user()[array].GetArray())
            if (e[key].GetInt() == index)
                return &e;
        return nullptr;
    }
    static const rapidjson::Value& dungeon(const Answer& answer, int index)
    {
        const rapidjson::Value* found = element(answer, "Dungeon", "index", index);
        EXPECT_TRUE(found) << "dungeon " << index;
        // Returning a reference needs something to refer to when the dungeon is not listed. The
        // static object lives on after the call, and the check above has already recorded the
        // failure.
        static const rapidjson::Value none(rapidjson::kObjectType);
        return found ? *found : none;
    }
    // Matches on the dungeon and not on the monster's own index, since a test knows where it is
    // walking but not what it will meet. Null when that dungeon has no monster in the answer.
    static const rapidjson::Value* enemy(const Answer& answer, int dungeonIndex)
    {
        return element(answer, "DungeonEnemy", "dungeonIndex", dungeonIndex);
    }
    static std::int64_t coin(const Answer& answer) { return answer.user()["coin"].GetInt64(); }
};

} // namespace servertest
