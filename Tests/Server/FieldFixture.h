/*
 * Sets up a three-field war and one player, and gives the field tests short calls for the two war
 * pages. The constructor writes the field list, SetUp creates the player, and poll and attack then
 * post as that player and hand back the reply unchecked. The lookups find a territory or field in
 * such a reply. In the list, "closed" holds a count and then that many neighbours: "3,0,2,3" joins
 * territory 1 to 0, 2 and 3.
 */
#pragma once

#include "Protocol/Pages.h"
#include "Tests/Server/ServerFixture.h"

#include <string>

namespace servertest
{

// A small war. The Plains: the castle 0, a weak village 1 beside it, a fortress 2 that no battle takes, and a
// raider camp 3 behind the village whose counter-attacks take land at one blow. The Marsh: a castle and one
// weak village. The Peaks: a field for the highest grade only.
inline constexpr const char* kTestFields = R"({"fieldbasetime": 1700000300,
  "FieldBase": [
    {"index": 0, "name": "Plains", "namekr": "평원", "open_grade": 1, "cooltime": 300, "openscript": 0,
     "endscript": 1, "reward": 1000},
    {"index": 1, "name": "Marsh", "namekr": "습지", "open_grade": 1, "cooltime": 300, "reward": 7000},
    {"index": 2, "name": "Peaks", "namekr": "봉우리", "open_grade": 16, "cooltime": 300}],
  "Territory": [
    {"index": 0, "field_id": 0, "icon": 99, "closed": "2,1,2", "hp": 100},
    {"index": 1, "field_id": 0, "icon": 1, "closed": "3,0,2,3", "hp": 100, "hp_recovertime": 100, "atk": 1,
     "def": 1, "cooltime_battle": 600, "occupation": 10, "reward": 500},
    {"index": 2, "field_id": 0, "icon": 3, "closed": "2,0,1", "hp": 100000, "hp_recovertime": 1000000, "atk": 1,
     "def": 100000, "cooltime_added": 60, "cooltime_battle": 600, "occupation": 20},
    {"index": 3, "field_id": 0, "icon": 9, "closed": "1,1", "hp": 100, "hp_recovertime": 100, "atk": 100000,
     "def": 1, "cooltime_battle": 600, "occupation": 30},
    {"index": 4, "field_id": 1, "icon": 99, "closed": "1,5", "hp": 100},
    {"index": 5, "field_id": 1, "icon": 1, "closed": "1,4", "hp": 100, "atk": 1, "def": 1, "occupation": 40},
    {"index": 6, "field_id": 2, "icon": 99, "closed": "1,7", "hp": 100},
    {"index": 7, "field_id": 2, "icon": 1, "closed": "1,6", "hp": 100, "atk": 1, "def": 1}]})";

class FieldFixture : public ServerFixture
{
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the list is in place by then. A
    // derived constructor runs later still and may replace it, as ServerFieldPlayTest does.
    FieldFixture() { write("Json/field_list.json", kTestFields); }

    // The guest name must match the guestidx that poll and attack send, since the server answers
    // another one with 401.
    void SetUp() override
    {
        ServerFixture::SetUp();
        idx_ = newPlayer("field-guest");
    }

    // Not a mere read: counter-attacks that have come due are settled, so a poll can show land
    // lost since the last one.
    Answer poll(int field = 0)
    {
        return post(protocol::kPageFieldProcess,
                    "useridx=" + std::to_string(idx_) + "&guestidx=field-guest&fieldidx=" + std::to_string(field));
    }
    // With force 1 a battle during the cooldown is paid for in coin; with 0 it is refused with
    // 930.
    Answer attack(int territory, int force = 0, int field = 0)
    {
        return post(protocol::kPageFieldBattle,
                    "useridx=" + std::to_string(idx_) + "&guestidx=field-guest&fieldidx=" + std::to_string(field) +
                        "&teridx=" + std::to_string(territory) + "&force=" + std::to_string(force));
    }

    // A territory of the reply's document, or null.
    static const rapidjson::Value* territory(const Answer& answer, int index)
    {
        // The pointer leads into the answer's document, so the answer must be kept in a variable
        // while it is used. Indices run on across fields, so no field number is needed.
        for (const auto& t : answer.user()["Territory"].GetArray())
            if (t["index"].GetInt() == index)
                return &t;
        return nullptr;
    }
    static const rapidjson::Value* field(const Answer& answer, int index)
    {
        for (const auto& f : answer.user()["Fields"].GetArray())
            if (f["index"].GetInt() == index)
                return &f;
        return nullptr;
    }

    // Sets the balance in the database, not through a page; the next request already counts with
    // it.
    void setCoin(std::int64_t coin)
    {
        execute("UPDATE players SET coin = " + std::to_string(coin) + " WHERE idx = " + std::to_string(idx_));
    }

    int idx_ = 0;
};

} // namespace servertest
