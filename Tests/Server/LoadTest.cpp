// The server program under many players at once, and killed in the middle of their requests: what it reported is
// kept, the file stays sound, and nothing pays twice.
//
// KELVADORE_SERVER_ROUNDS (default 3) sets how many purchases each of the 32 players makes at once, and
// KELVADORE_SERVER_KILLS (default 5) how often the server is killed; the long run is 20 and 100.

#include "Protocol/Sandbox.h"
#include "Tests/Server/DungeonFixture.h"
#include "Tests/Server/Program.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <latch>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace servertest;

namespace
{

constexpr int kClients = 32;
constexpr std::int64_t kSmallPackGold = 300000;

constexpr const char* kLoadCoupons = "code\tevent\tname\tnamekr\tuses\tfrom\tuntil\tgold\tpockets\tabpotion\tpupotion\n"
                                     "EVERYONE0001\twelcome\tWelcome\t환영\teach\t-\t-\t1000\t0\t0\t0\n"
                                     "FIRSTONLY001\tfirst\tFirst\t처음\tonce\t-\t-\t500\t0\t0\t0\n";

int fromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

std::string txid(int n)
{
    std::string digits = std::to_string(n);
    return "sandbox-" + std::string(32 - digits.size(), '0') + digits;
}

struct Player
{
    int idx = -1;
    std::string guest;
    std::int64_t startCoin = 0;
    std::string key() const { return "useridx=" + std::to_string(idx) + "&guestidx=" + guest; }
};

// One client's connection to the program.
class Client
{
public:
    explicit Client(int port) : http_("127.0.0.1", port) { http_.set_read_timeout(30); }

    // The reply's result; -1 when no reply came.
    int post(const std::string& path, const std::string& body, rapidjson::Document* json = nullptr)
    {
        const auto response = http_.Post(path, body, "application/x-www-form-urlencoded");
        if (!response)
            return -1;
        rapidjson::Document document = decodeReply(response->body);
        const int result = document.IsObject() && document.HasMember("result") && document["result"].IsInt()
                               ? document["result"].GetInt()
                               : -2;
        if (json)
            *json = std::move(document);
        return result;
    }

    int buy(const Player& player, const std::string& id)
    {
        return post("/charge_coin_v2.php",
                    "useridx=" + std::to_string(player.idx) + "&price=3000&receipt_txid=" + id +
                        "&receipt_appid=Kelvadorestrike&receipt_sign=" + urlEncode(protocol::sandboxSignature(3000)));
    }

    Player join(const std::string& guest)
    {
        rapidjson::Document json;
        Player player;
        player.guest = guest;
        if (post("/userinfo_v2.php", loginBody(guest), &json) == 100)
        {
            player.idx = json["UserData"]["useridx"].GetInt();
            player.startCoin = json["UserData"]["coin"].GetInt64();
        }
        return player;
    }

private:
    httplib::Client http_;
};

class ServerLoadTest : public ::testing::Test
{
protected:
    ServerLoadTest()
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kelvadore-load-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "coupons.tsv") << kLoadCoupons;
    }
    ~ServerLoadTest() override { std::filesystem::remove_all(folder_); }

    // The packaged base data, or the dungeon tests' own with monsters that fall to a few hits.
    std::unique_ptr<ServerProgram> start(bool testDungeons = false)
    {
        std::filesystem::path resources = KELVADORE_TEST_RESOURCES;
        if (testDungeons)
        {
            resources = folder_;
            std::filesystem::create_directories(folder_ / "Json");
            for (const auto& [name, text] : {std::pair{"itembase_list.json", kItemBase},
                                             {"stage_list.json", kStageBase},
                                             {"field_list.json", kFieldBase},
                                             {"dungeon_list.json", kTestDungeons}})
                std::ofstream(folder_ / "Json" / name) << text;
        }
        auto program = std::make_unique<ServerProgram>(std::vector<std::string>{
            "--listen", "127.0.0.1:0", "--database", database(), "--base-data", (resources / "Json").string(),
            "--scripts", (resources / "script").string(), "--coupons", (folder_ / "coupons.tsv").string()});
        const auto line = program->readLine();
        EXPECT_TRUE(line) << "the server did not start";
        port_ = line ? std::stoi(line->substr(line->rfind(':') + 1)) : 0;
        return program;
    }

    std::string database() const { return (folder_ / "players.db").string(); }

    // The file is sound, and each player's gold is what the receipts and the mail taken account for.
    void expectSound(const std::vector<Player>& players)
    {
        SQLite::Database db(database(), SQLite::OPEN_READONLY);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM pragma_foreign_key_check").getInt(), 0);
        for (const Player& player : players)
        {
            const std::string who = std::to_string(player.idx);
            const std::int64_t receipts =
                db.execAndGet("SELECT count(*) FROM receipts WHERE product = 3000 AND player = " + who).getInt64();
            const std::int64_t mailGold = db.execAndGet("SELECT coalesce(sum(item_count), 0) FROM mail WHERE "
                                                        "item_type = 1 AND received_at IS NOT NULL AND player = " +
                                                        who)
                                              .getInt64();
            const std::int64_t coin = db.execAndGet("SELECT coin FROM players WHERE idx = " + who).getInt64();
            EXPECT_EQ(coin, player.startCoin + receipts * kSmallPackGold + mailGold) << "player " << who;
        }
    }

    std::set<std::string> receiptsOf(const Player& player)
    {
        SQLite::Database db(database(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT txid FROM receipts WHERE player = ?");
        query.bind(1, player.idx);
        std::set<std::string> ids;
        while (query.executeStep())
            ids.insert(query.getColumn(0).getString());
        return ids;
    }

    std::filesystem::path folder_;
    int port_ = 0;
};

TEST_F(ServerLoadTest, ThirtyTwoPlayersAtOnceArePaidOnceForEachThing)
{
    const int rounds = fromEnvironment("KELVADORE_SERVER_ROUNDS", 3);
    auto program = start();
    std::vector<Player> players(kClients);
    // results[client][round]: own receipt, the same again, the receipt that every client sends.
    std::vector<std::vector<std::array<int, 3>>> results(kClients, std::vector<std::array<int, 3>>(rounds));
    std::vector<std::array<int, 4>> couponResults(kClients);
    std::latch joined(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back(
            [&, c]
            {
                Client client(port_);
                players[c] = client.join("load-" + std::to_string(c));
                joined.arrive_and_wait();
                const Player& me = players[c];
                for (int r = 0; r < rounds; ++r)
                {
                    const std::string own = txid(1000 + c * rounds + r);
                    results[c][r] = {client.buy(me, own), client.buy(me, own), client.buy(me, txid(r))};
                }
                couponResults[c][0] = client.post("/use_coupon.php", me.key() + "&coupon=EVERYONE0001");
                couponResults[c][1] = client.post("/use_coupon.php", me.key() + "&coupon=EVERYONE0001");
                couponResults[c][2] = client.post("/use_coupon.php", me.key() + "&coupon=FIRSTONLY001");
                // Two of the player's devices take the mail at the same moment.
                std::thread other([&] { Client(port_).post("/post_receive_item.php", me.key() + "&postidx=all"); });
                couponResults[c][3] = client.post("/post_receive_item.php", me.key() + "&postidx=all");
                other.join();
            });
    for (std::thread& client : clients)
        client.join();

    std::vector<int> sharedPaid(rounds, 0);
    int firstOnly = 0;
    for (int c = 0; c < kClients; ++c)
    {
        ASSERT_GT(players[c].idx, 0) << "client " << c << " could not join";
        for (int r = 0; r < rounds; ++r)
        {
            EXPECT_EQ(results[c][r][0], 100) << "client " << c << " round " << r;
            EXPECT_EQ(results[c][r][1], 977) << "client " << c << " round " << r;
            EXPECT_TRUE(results[c][r][2] == 100 || results[c][r][2] == 977) << results[c][r][2];
            sharedPaid[r] += results[c][r][2] == 100;
        }
        EXPECT_EQ(couponResults[c][0], 100);
        EXPECT_EQ(couponResults[c][1], 411);
        EXPECT_TRUE(couponResults[c][2] == 100 || couponResults[c][2] == 421) << couponResults[c][2];
        firstOnly += couponResults[c][2] == 100;
        EXPECT_TRUE(couponResults[c][3] == 100 || couponResults[c][3] == 404) << couponResults[c][3];
    }
    for (int r = 0; r < rounds; ++r)
        EXPECT_EQ(sharedPaid[r], 1) << "the receipt every client sent in round " << r;
    EXPECT_EQ(firstOnly, 1);

    program->killHard();
    expectSound(players);
    // Every player's mail was taken, the coupons' gold with it.
    SQLite::Database db(database(), SQLite::OPEN_READONLY);
    const std::string ours = "player IN (SELECT idx FROM players WHERE guest_key LIKE 'load-%')";
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM mail WHERE received_at IS NULL AND " + ours).getInt(), 0);
    EXPECT_EQ(
        db.execAndGet(
              "SELECT coalesce(sum(item_count), 0) FROM mail WHERE item_type = 1 AND message LIKE 'Coupon:%' AND " +
              ours)
            .getInt64(),
        kClients * 1000 + 500);
}

TEST_F(ServerLoadTest, AServerKilledInMidRequestKeepsWhatItReportedAndPaysNothingTwice)
{
    constexpr int kPlayers = 8;
    const int kills = fromEnvironment("KELVADORE_SERVER_KILLS", 5);
    std::vector<Player> players;
    {
        auto program = start();
        Client client(port_);
        for (int p = 0; p < kPlayers; ++p)
            players.push_back(client.join("kill-" + std::to_string(p)));
        for (const Player& player : players)
            ASSERT_GT(player.idx, 0);
        program->killHard();
    }

    std::mt19937 random(20261229);
    std::atomic<int> nextReceipt = 1;
    std::mutex reportedLock;
    std::map<std::string, int> reported; // each receipt that a reply said paid, and its player
    std::vector<std::string> tooMany;    // receipts answered 100 a second time
    for (int kill = 0; kill < kills; ++kill)
    {
        auto program = start();
        ASSERT_GT(port_, 0);
        std::mutex lock;
        std::condition_variable replied;
        int replies = 0;
        const int killAfter = std::uniform_int_distribution<int>(1, 40)(random);
        std::vector<std::thread> clients;
        for (int p = 0; p < kPlayers; ++p)
            clients.emplace_back(
                [&, p]
                {
                    Client client(port_);
                    const Player& me = players[p];
                    for (int n = 0;; ++n)
                    {
                        int result = 0;
                        std::string id;
                        if (n % 4 == 3)
                            result = client.post("/use_coupon.php", me.key() + "&coupon=EVERYONE0001") == -1
                                         ? -1
                                         : client.post("/post_receive_item.php", me.key() + "&postidx=all");
                        else
                        {
                            // Now and then a receipt already paid, which must not pay again.
                            {
                                const std::lock_guard guard(reportedLock);
                                if (n % 4 == 2 && !reported.empty())
                                    id = std::next(reported.begin(), static_cast<std::ptrdiff_t>(n % reported.size()))
                                             ->first;
                            }
                            const bool again = !id.empty();
                            if (!again)
                                id = txid(nextReceipt++);
                            result = client.buy(me, id);
                            const std::lock_guard guard(reportedLock);
                            if (result == 100 && again)
                                tooMany.push_back(id);
                            if (result == 100 && !again)
                                reported[id] = me.idx;
                        }
                        if (result == -1)
                            return;
                        const std::lock_guard guard(lock);
                        ++replies;
                        replied.notify_all();
                    }
                });
        {
            std::unique_lock guard(lock);
            replied.wait(guard, [&] { return replies >= killAfter; });
        }
        program->killHard();
        for (std::thread& client : clients)
            client.join();

        expectSound(players);
        std::set<std::string> kept;
        for (const Player& player : players)
            kept.merge(receiptsOf(player));
        for (const auto& [id, idx] : reported)
            EXPECT_TRUE(kept.contains(id)) << "after kill " << kill << ", " << id << " was reported paid but is gone";
    }
    EXPECT_TRUE(tooMany.empty()) << tooMany.front();

    // Every receipt on file, sent once more to a server that was not killed, pays nothing.
    auto program = start();
    Client client(port_);
    for (const Player& player : players)
        for (const std::string& id : receiptsOf(player))
            EXPECT_EQ(client.buy(player, id), 977) << id;
    program->killHard();
    expectSound(players);
}

TEST_F(ServerLoadTest, AServerKilledInMidFightPaysEachMonsterOnce)
{
    constexpr int kHunters = 8;
    const int kills = fromEnvironment("KELVADORE_SERVER_KILLS", 5);
    std::vector<Player> hunters;
    {
        auto program = start(true);
        Client client(port_);
        for (int h = 0; h < kHunters; ++h)
            hunters.push_back(client.join("hunter-" + std::to_string(h)));
        for (const Player& hunter : hunters)
            ASSERT_GT(hunter.idx, 0);
        program->killHard();
    }

    std::mt19937 random(20261230);
    std::vector<int> sent(kHunters, 0), reported(kHunters, 0);
    const auto battled = [&](const Player& hunter)
    {
        SQLite::Database db(database(), SQLite::OPEN_READONLY);
        return db.execAndGet("SELECT battled FROM players WHERE idx = " + std::to_string(hunter.idx)).getInt();
    };
    for (int kill = 0; kill < kills; ++kill)
    {
        auto program = start(true);
        ASSERT_GT(port_, 0);
        std::mutex lock;
        std::condition_variable replied;
        int replies = 0;
        const int killAfter = std::uniform_int_distribution<int>(1, 30)(random);
        std::vector<std::thread> threads;
        for (int h = 0; h < kHunters; ++h)
            threads.emplace_back(
                [&, h]
                {
                    Client client(port_);
                    const Player& me = hunters[h];
                    for (;;)
                    {
                        rapidjson::Document step;
                        const int walked = client.post("/dungeon_explorer.php",
                                                       "useridx=" + std::to_string(me.idx) + "&dunidx=1&ah=1", &step);
                        if (walked != 100)
                            return;
                        if (step["dresult"].GetInt() >= 10)
                        {
                            int hp = 0;
                            for (const auto& enemy : step["UserData"]["DungeonEnemy"].GetArray())
                                if (enemy["dungeonIndex"].GetInt() == 1)
                                    hp = enemy["nowHP"].GetInt();
                            const std::string body = reportBody(me.idx, me.guest, 1, {(hp + 4) / 5, hp});
                            ++sent[h];
                            const int result = client.post("/battle_v2.php", body);
                            if (result == -1)
                                return;
                            EXPECT_EQ(result, 100) << "hunter " << h;
                            ++reported[h];
                        }
                        const std::lock_guard guard(lock);
                        ++replies;
                        replied.notify_all();
                    }
                });
        {
            std::unique_lock guard(lock);
            replied.wait(guard, [&] { return replies >= killAfter; });
        }
        program->killHard();
        for (std::thread& thread : threads)
            thread.join();

        SQLite::Database db(database(), SQLite::OPEN_READONLY);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        // Every kill that was answered is kept, and no report felled two; one in flight may have been kept or not.
        for (int h = 0; h < kHunters; ++h)
        {
            EXPECT_GE(battled(hunters[h]), reported[h]) << "hunter " << h << " after kill " << kill;
            EXPECT_LE(battled(hunters[h]), sent[h]) << "hunter " << h << " after kill " << kill;
        }
    }
    EXPECT_GT(std::accumulate(reported.begin(), reported.end(), 0), kHunters);
}

} // namespace
