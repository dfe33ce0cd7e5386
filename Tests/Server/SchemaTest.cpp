/*
 * Builds a database of schema version 1 with one player in it, starts the server on that file, and
 * checks that the player can log in, reinforce, be ranked and enter a field.
 */
#include "Server/Rules/Starting.h"
#include "Server/Store/Database.h"
#include "Server/Store/PlayerStore.h"
#include "Tests/Server/MenuFixture.h"

using namespace servertest;

using ServerSchemaTest = MenuFixture;

// A player kept by a server of the first schema plays on after the upgrade, with its counters at nothing.
TEST_F(ServerSchemaTest, AnOlderFileIsBroughtUpToDateAndItsPlayersPlayOn)
{
    // The fixture has already started a server on its usual database, so it must stop before the
    // settings name another file.
    server_.stop();
    settings_.database = folder_ / "first.db";
    int idx = 0;
    {
        const auto db = kvs::openDatabase(settings_.database, 1);
        kvs::BaseData base;
        ASSERT_FALSE(base.load(settings_.baseData));
        kvs::PlayerStore store(*db);
        idx = store.createPlayer(kvs::startingState(base, draws_, clock_.now()), "guest-old", "EMPTY");
        EXPECT_EQ(db->execAndGet("PRAGMA user_version").getInt(), 1);
    }
    // The block above has closed its connection, so the server now opens first.db by itself.
    SetUp();

    const Answer answer = login("guest-old", idx);
    ASSERT_EQ(answer.result(), 100) << answer.body;
    EXPECT_EQ(answer.user()["upgraded"].GetInt(), 0);
    EXPECT_EQ(answer.user()["Heroes"][0]["skill1_level"].GetInt(), 0);
    const Player player{idx, "guest-old"};
    // The counter starts from 0 after the upgrade, so one reinforcement makes it 1.
    EXPECT_EQ(reinforce("/item_upgrade.php", player, itemOfType(player, 0)).json["upgrade"]["count"].GetInt(), 1);
    EXPECT_EQ(post("/ranking_simple.php", player.number()).json["ranking"]["myrank_power"].GetInt(), 1);
    EXPECT_EQ(post("/field_process.php", player.number() + "&guestidx=guest-old&fieldidx=0").result(), 100);
    SQLite::Database db(settings_.database.string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), kvs::kSchemaVersion);
}
