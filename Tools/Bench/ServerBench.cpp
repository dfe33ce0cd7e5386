// What the game server costs a player: whole requests over loopback HTTP, each against the floor it stands on.
//   vsBarePage         an upgrade against a bare page that commits one row (at most 5)
//   gameVsKeptLine     an upgrade sent by the game's own HTTP client, on a new connection each time, against the
//                      same over one connection kept open (the price of never sending a request twice)
//   upgradeGrowth      an upgrade with 100,000 players against 100 (at most 2)
//   rankingGrowth      the leader boards with 100,000 players against 100 (at most 10)
//   slowestCrowdedMs   a fresh client's request while 100 connections idle and 100 trickle a header line every
//                      second, the slowest of them (under 2,000)
//   peakGrowthMiB      the process's peak resident memory over a 512 MiB body sent with a length and in chunks
//                      (a few MiB at most: the server reads about 64 KiB of either)

#include "Engine/Http.h"
#include "Protocol/Json.h"
#include "Protocol/Pages.h"
#include "Protocol/Scramble.h"
#include "Protocol/UrlCoding.h"
#include "Server/LocalServer.h"
#include "Server/Store/Database.h"
#include "Tools/Bench/UnrulyClients.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* kGuestKey = "bench0000000000000000000000000001";

// A server of its own with one real player, logged in, rich enough to upgrade for as long as it is asked, and
// `others` players beside it who only fill the tables.
class World
{
public:
    World(benchmark::State& state, int others)
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kelvadore-bench-server-" + std::to_string(::getpid()) + "-" + std::to_string(others));
        std::filesystem::remove_all(folder_);
        if (const std::string failed = server_.start(folder_, kvs::packagedResources(), nullptr, 1); !failed.empty())
        {
            state.SkipWithError(failed.c_str());
            return;
        }
        const std::string address = server_.address();
        const auto colon = address.rfind(':');
        client_ = std::make_unique<httplib::Client>(address.substr(0, colon), std::stoi(address.substr(colon + 1)));
        client_->set_tcp_nodelay(true);

        const std::string reply =
            post(protocol::kPageLogin,
                 "userid=EMPTY&useridx=-1&guestid=" + std::string(kGuestKey) +
                     "&key=" + protocol::urlEncode(protocol::scrambleBytes("EMPTY", protocol::kDefaultScrambleByte)) +
                     "&usertype=1&verm=3&vern=0&verb=1&app2=1&pushkey=&"
                     "pushenabled=1");
        rapidjson::Document document;
        if (const auto text = protocol::urlDecode(reply))
            protocol::parseJson(*text, document);
        useridx_ = protocol::JsonView(document).object("UserData")["useridx"].toInt().value_or(-1);
        if (useridx_ <= 0)
        {
            state.SkipWithError("the player could not log in");
            return;
        }
        SQLite::Database db(folder_ / "server.db", SQLite::OPEN_READWRITE);
        db.exec("UPDATE players SET coin = 2000000000 WHERE idx = " + std::to_string(useridx_));
        sword_ =
            db.execAndGet("SELECT idx FROM items WHERE type = 0 AND player = " + std::to_string(useridx_)).getInt();
        fill(db, others);
    }
    ~World()
    {
        client_.reset();
        server_.stop();
        std::filesystem::remove_all(folder_);
    }
    explicit operator bool() const { return useridx_ > 0; }
    int port() const { return std::stoi(server_.address().substr(server_.address().rfind(':') + 1)); }

    // A leader-board request of a client that has just connected, timed; a negative time when it failed.
    double freshRankingSeconds()
    {
        httplib::Client fresh("127.0.0.1", port());
        fresh.set_read_timeout(30);
        const auto start = Clock::now();
        const auto result = fresh.Post(
            "/ranking.php", "useridx=" + std::to_string(useridx_) + "&language=en&usertype=1&verm=3&vern=0&verb=1",
            "application/x-www-form-urlencoded");
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return result && resultOf(result->body) == 100 ? seconds : -1;
    }

    std::string post(std::string_view page, const std::string& body)
    {
        auto result = client_->Post(std::string(page), body, "application/x-www-form-urlencoded");
        return result ? result->body : std::string();
    }

    // The result code of a reply, for making sure that what is timed is not a refusal.
    static int resultOf(const std::string& reply)
    {
        rapidjson::Document document;
        if (const auto text = protocol::urlDecode(reply))
            protocol::parseJson(*text, document);
        return protocol::JsonView(document)["result"].toInt().value_or(-1);
    }

    // Over the one connection of the benchmark's own client, kept open.
    double upgradeSeconds(int rounds)
    {
        return upgradeSeconds(rounds, [this](const auto& page, const auto& body) { return post(page, body); });
    }

    // The same upgrades sent as the game sends them: through its HTTP client, waited for one by one.
    double upgradeSecondsThroughGame(int rounds)
    {
        ke::HttpClient http(ke::makeCurlTransport());
        const std::string root = "http://" + server_.address();
        return upgradeSeconds(rounds,
                              [&](const std::string& page, const std::string& body)
                              {
                                  std::string reply;
                                  http.send({root + page, body, "upgrade"},
                                            [&](const ke::HttpResponse& response) { reply = response.body; });
                                  http.waitForReplies(15);
                                  http.deliver();
                                  return reply;
                              });
    }

    double rankingSeconds(int count)
    {
        const std::string body = "useridx=" + std::to_string(useridx_) + "&language=en&usertype=1&verm=3&vern=0&verb=1";
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            post(protocol::kPageRanking, body);
        return std::chrono::duration<double>(Clock::now() - start).count() / count;
    }

private:
    using Post = std::function<std::string(const std::string& page, const std::string& body)>;

    // The mean time of an upgrade, over enough of them to be steady; the sword goes back to level 0 between
    // rounds, so that no upgrade is refused for being at the top.
    double upgradeSeconds(int rounds, const Post& send)
    {
        const std::string body = "useridx=" + std::to_string(useridx_) + "&guestidx=" + std::string(kGuestKey) +
                                 "&type=" + std::to_string(sword_) + "&abp=0&pup=0";
        Clock::duration total{};
        for (int round = 0; round < rounds; ++round)
        {
            resetSword();
            const auto start = Clock::now();
            int answered = 0;
            for (int i = 0; i < 20; ++i)
                answered += resultOf(send("/item_upgrade.php", body)) == 100;
            total += Clock::now() - start;
            if (answered != 20)
                throw std::runtime_error("an upgrade was refused");
        }
        return std::chrono::duration<double>(total).count() / (rounds * 20);
    }

    void resetSword()
    {
        SQLite::Database db(folder_ / "server.db", SQLite::OPEN_READWRITE);
        db.exec("UPDATE items SET level = 0 WHERE idx = " + std::to_string(sword_));
    }

    // Copies of the real player's row, with levels, experience and power spread as a live server's would be.
    void fill(SQLite::Database& db, int others)
    {
        std::string columns;
        std::string values;
        SQLite::Statement info(db, "PRAGMA table_info(players)");
        while (info.executeStep())
        {
            const std::string name = info.getColumn(1).getString();
            if (name == "idx" || name == "name_key")
                continue;
            columns += (columns.empty() ? "" : ", ") + name;
            std::string value = name;
            if (name == "guest_key")
                value = "'filler-' || n";
            else if (name == "name" || name == "user_id")
                value = "'Filler ' || n";
            else if (name == "level")
                value = "1 + n % 60";
            else if (name == "exp")
                value = "(n * 7919) % 5000";
            else if (name == "power")
                value = "(n * 104729) % 500000";
            values += (values.empty() ? "" : ", ") + value;
        }
        SQLite::Transaction transaction(db);
        db.exec("WITH RECURSIVE numbers(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM numbers WHERE n < " +
                std::to_string(others) + ") INSERT INTO players (" + columns + ") SELECT " + values +
                " FROM numbers, (SELECT * FROM players WHERE idx = " + std::to_string(useridx_) + ")");
        transaction.commit();
    }

    std::filesystem::path folder_;
    kvs::LocalServer server_;
    std::unique_ptr<httplib::Client> client_;
    int useridx_ = -1;
    int sword_ = -1;
};

// The floor: a page that opens a transaction, writes one row and commits, on a database made as the server makes
// its own, behind the same HTTP server library.
class BarePage
{
public:
    BarePage()
    {
        folder_ = std::filesystem::temp_directory_path() / ("kelvadore-bench-bare-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        db_ = kvs::openDatabase(folder_ / "bare.db");
        db_->exec("CREATE TABLE IF NOT EXISTS rows (idx INTEGER PRIMARY KEY AUTOINCREMENT, value INTEGER)");
        http_.Post("/bare.php",
                   [this](const httplib::Request& request, httplib::Response& response)
                   {
                       SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
                       SQLite::Statement insert(*db_, "INSERT INTO rows (value) VALUES (?)");
                       insert.bind(1, static_cast<int>(request.body.size()));
                       insert.exec();
                       transaction.commit();
                       response.set_content("%7B%22result%22%3A100%7D", "text/plain");
                   });
        http_.set_tcp_nodelay(true);
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running())
            std::this_thread::yield();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_tcp_nodelay(true);
    }
    ~BarePage()
    {
        client_.reset();
        http_.stop();
        thread_.join();
        db_.reset();
        std::filesystem::remove_all(folder_);
    }

    double seconds(int count)
    {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            client_->Post("/bare.php", "useridx=1&guestidx=x&type=0", "application/x-www-form-urlencoded");
        return std::chrono::duration<double>(Clock::now() - start).count() / count;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<SQLite::Database> db_;
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

void UpgradeRequest(benchmark::State& state)
{
    World world(state, 100);
    if (!world)
        return;
    BarePage bare;
    double upgrade = 0, floor = 0, throughGame = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        upgrade = world.upgradeSeconds(10);
        floor = bare.seconds(200);
        throughGame = world.upgradeSecondsThroughGame(10);
    }
    state.counters["upgradeMs"] = upgrade * 1000;
    state.counters["barePageMs"] = floor * 1000;
    state.counters["vsBarePage"] = upgrade / floor;
    state.counters["throughGameMs"] = throughGame * 1000;
    state.counters["gameVsKeptLine"] = throughGame / upgrade;
}

void ManyPlayers(benchmark::State& state)
{
    double upgradeFew = 0, upgradeMany = 0, rankingFew = 0, rankingMany = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        {
            World few(state, 100);
            if (!few)
                return;
            upgradeFew = few.upgradeSeconds(10);
            rankingFew = few.rankingSeconds(100);
        }
        World many(state, 100'000);
        if (!many)
            return;
        upgradeMany = many.upgradeSeconds(10);
        rankingMany = many.rankingSeconds(100);
    }
    state.counters["upgradeGrowth"] = upgradeMany / upgradeFew;
    state.counters["rankingGrowth"] = rankingMany / rankingFew;
    state.counters["rankingMsAt100k"] = rankingMany * 1000;
}

constexpr const char* kHead = "POST /ranking.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";

void CrowdedServer(benchmark::State& state)
{
    World world(state, 100);
    if (!world)
        return;
    double slowest = 0, quiet = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        quiet = world.freshRankingSeconds();
        const unruly::IdleAndTricklingCrowd crowd(world.port(), 100, kHead);
        if (!crowd.connected())
            return state.SkipWithError("cannot connect to the server");
        // Over twelve seconds: past the crowd's first wait, and past the deadline of the trickling requests.
        slowest = 0;
        for (int i = 0; i < 24; ++i)
        {
            const double seconds = world.freshRankingSeconds();
            slowest = seconds < 0 ? 1e9 : std::max(slowest, seconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    state.counters["quietMs"] = quiet * 1000;
    state.counters["slowestCrowdedMs"] = slowest * 1000;
}

// A line of /proc/self/status, in KiB.
double statusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1));
    return 0;
}

void OversizedBody(benchmark::State& state)
{
    World world(state, 100);
    if (!world)
        return;
    constexpr int kMebibytes = 512;
    const std::string mebibyte(std::size_t{1024} * 1024, 'a');
    const std::string chunk = "100000\r\n" + mebibyte + "\r\n";
    double growth = 0, sentLength = 0, sentChunks = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        const double before = statusKiB("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const auto offer = [&](const std::string& head, const std::string& piece)
        {
            unruly::RawConnection connection(world.port());
            int sent = 0;
            if (connection.send(head))
                while (sent < kMebibytes && connection.send(piece))
                    ++sent;
            return sent;
        };
        sentLength =
            offer(std::string(kHead) + "Content-Length: " + std::to_string(kMebibytes * mebibyte.size()) + "\r\n\r\n",
                  mebibyte);
        sentChunks = offer(std::string(kHead) + "Transfer-Encoding: chunked\r\n\r\n", chunk);
        growth = (statusKiB("VmHWM") - before) / 1024;
    }
    state.counters["peakGrowthMiB"] = growth;
    state.counters["sentMiBWithLength"] = sentLength;
    state.counters["sentMiBInChunks"] = sentChunks;
}

} // namespace

BENCHMARK(UpgradeRequest)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyPlayers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdedServer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OversizedBody)->Iterations(1)->Unit(benchmark::kMillisecond);
