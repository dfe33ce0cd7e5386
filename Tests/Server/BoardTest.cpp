/*
 * Plays several guests through the server's pages and compares the JSON answers with values the
 * tests wrote into the players table beforehand. The first test ranks fourteen players, then steps
 * the clock into the next week to see the notice change. The second posts a push key and reads it
 * back from the database. Both end with refused requests, and the push test compares a dump of the
 * database to show that these left nothing behind.
 */
#include "Tests/Server/ServicesFixture.h"

using namespace servertest;

using ServerBoardTest = ServicesFixture;

namespace
{

// Builds the full set of fields that both pages ask for. A request with only useridx and language
// is answered with 400, so the version fields cannot be dropped.
std::string boardBody(int idx, const std::string& language)
{
    return "useridx=" + std::to_string(idx) + "&language=" + language + "&usertype=1&verm=3&vern=0&verb=1";
}

} // namespace

// The boards rank every player by power and by rank, ten at most; the asker's own places head them.
TEST_F(ServerBoardTest, TheBoardsRankThePlayersAndCarryTheWeeksNotice)
{
    const Player a = join("guest-a");
    const Player b = join("guest-b");
    const Player c = join("guest-c");
    set("players", b.idx, "power = 999999, grade = 7, name = 'Brannoc'");
    set("players", c.idx, "level = 5, exp = 10");
    // Eleven fillers get the powers 100 to 110. With the three guests that makes fourteen players,
    // enough to show the cut at ten.
    for (int n = 0; n < 11; ++n)
        set("players", join("guest-x" + std::to_string(n)).idx, "power = " + std::to_string(100 + n));

    const Answer answer = post("/ranking.php", boardBody(a.idx, "en"));
    ASSERT_EQ(answer.result(), 100) << answer.body;
    const auto& ranking = answer.json["ranking"];
    // The test never sets guest-a's power, so it is taken from the answer. It has to lie above
    // 110, the strongest filler, for second place and the order below to hold.
    const int power = ranking["myscore_power"].GetInt();
    ASSERT_GT(power, 110);
    EXPECT_EQ(ranking["myrank_power"].GetInt(), 2);
    const auto& byPower = ranking["power"];
    ASSERT_EQ(byPower.Size(), 10u);
    EXPECT_EQ(byPower[0]["rank"].GetInt(), 1);
    EXPECT_EQ(byPower[0]["name"].GetString(), std::string("Brannoc"));
    EXPECT_EQ(byPower[0]["grade"].GetInt(), 7);
    EXPECT_EQ(byPower[0]["score"].GetInt(), 999999);
    EXPECT_EQ(byPower[1]["score"].GetInt(), power);
    // From here entry k holds 112 - k: entry 2 is the filler with 110 and entry 9 the one with
    // 103, so 102 to 100 fall off the board.
    EXPECT_EQ(byPower[2]["score"].GetInt(), 110);
    EXPECT_EQ(byPower[9]["rank"].GetInt(), 10);
    EXPECT_EQ(byPower[9]["score"].GetInt(), 103);

    // Only guest-c was raised to level 5, so the asker at level 1 comes second even though other
    // players share that level.
    EXPECT_EQ(ranking["myrank_level"].GetInt(), 2);
    EXPECT_EQ(ranking["myscore_level"].GetInt(), 1);
    EXPECT_EQ(ranking["level"].Size(), 10u);
    EXPECT_EQ(ranking["level"][0]["score"].GetInt(), 5);
    EXPECT_EQ(ranking["weekly"].Size(), 0u);
    EXPECT_EQ(ranking["guild"].Size(), 3u); // the neighbours' unions
    EXPECT_EQ(ranking["myrank_weekly"].GetInt(), 0);
    EXPECT_EQ(ranking["myrank_total"].GetInt(), 0);

    // 2026-01-01 is a Thursday; the notice goes through the client's percent-decoding whole, line breaks too.
    const std::string notice = *protocol::urlDecode(ranking["notice"].GetString());
    // rfind with position 0 matches only at the very start, so a result of 0 means that the notice
    // begins with this text.
    EXPECT_EQ(notice.rfind("Notice of the week (2025-12-29 to 2026-01-04)\n\n", 0), 0u) << notice;
    const Answer korean = post("/notice_week.php", boardBody(a.idx, "kr"));
    ASSERT_EQ(korean.result(), 100) << korean.body;
    EXPECT_EQ(std::string(*protocol::urlDecode(korean.json["weeknotice"]["notice1"].GetString()))
                  .rfind("이번 주 공지 (2025-12-29 ~ 2026-01-04)\n", 0),
              0u);
    // Four days after Thursday 1 January is Monday the 5th, the first day of the next week.
    clock_.advance(4 * 86400);
    EXPECT_NE(
        std::string(*protocol::urlDecode(
                        post("/notice_week.php", boardBody(a.idx, "en")).json["weeknotice"]["notice1"].GetString()))
            .find("(2026-01-05 to 2026-01-11)"),
        std::string::npos);

    for (const std::string page : {"/ranking.php", "/notice_week.php"})
    {
        // In turn: a language the pages do not know, a request without its type and version
        // fields, and a player who does not exist.
        EXPECT_EQ(post(page, boardBody(a.idx, "fr")).result(), 400) << page;
        EXPECT_EQ(post(page, "useridx=" + std::to_string(a.idx) + "&language=en").result(), 400) << page;
        EXPECT_EQ(post(page, boardBody(99999, "en")).result(), 404) << page;
    }
}

// The push option keeps the key as the client sent it, encoded, and the switch; on the push server's path too.
TEST_F(ServerBoardTest, ThePushOptionIsKeptForThePlayer)
{
    const Player player = join("guest-a");
    // The key is encoded because the first one contains "&enabled=1". Unencoded it would split
    // into a second switch that contradicts the 0 sent after it.
    const auto push = [&](const std::string& page, const std::string& key, const std::string& enabled)
    { return post(page, player.key() + "&pushkey=" + urlEncode(key) + "&enabled=" + enabled); };
    EXPECT_EQ(push("/kelvdor_test/option_save_pushkey.php", "token:1&enabled=1", "0").result(), 100);
    EXPECT_EQ(column("players", player.idx, "push_key"), "token:1&enabled=1");
    EXPECT_EQ(column("players", player.idx, "push_enabled"), "0");
    EXPECT_EQ(push("/option_save_pushkey.php", "token:2", "1").result(), 100);
    EXPECT_EQ(column("players", player.idx, "push_key"), "token:2");
    EXPECT_EQ(column("players", player.idx, "push_enabled"), "1");

    // One dump covers all four refusals: a switch other than 0 or 1, no key, another guest's id,
    // and an unknown player. A write by any of them would show in the comparison at the end.
    const std::string before = dump();
    EXPECT_EQ(push("/option_save_pushkey.php", "token:3", "2").result(), 400);
    EXPECT_EQ(post("/option_save_pushkey.php", player.key() + "&enabled=1").result(), 400);
    EXPECT_EQ(post("/option_save_pushkey.php", player.number() + "&guestidx=guest-b&pushkey=t&enabled=1").result(),
              401);
    EXPECT_EQ(post("/option_save_pushkey.php", "useridx=99999&guestidx=guest-a&pushkey=t&enabled=1").result(), 404);
    EXPECT_EQ(dump(), before);
}
