// The server's handling of requests: the form, then the page, on a database in memory.
//
// An input is one request or several, each a line naming the page and a line holding the form. A page line that
// does not start with "/" picks a page by its first byte. The requests of one input run in order, each as the
// server runs it (committed only when the page answers 100), and the database is put back afterwards, so that every
// input starts from the same players.

#include "Protocol/Scramble.h"
#include "Server/Data/BaseData.h"
#include "Server/Data/Coupons.h"
#include "Server/Data/Scripts.h"
#include "Server/Pages/Pages.h"
#include "Server/Rules/Starting.h"
#include "Server/Store/Database.h"
#include "Server/Store/Neighbours.h"
#include "Server/Store/PlayerStore.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace
{

class FixedClock final : public kvs::Clock
{
public:
    std::int64_t now() override { return 1'767'225'600; }
};

struct World
{
    kvs::BaseData base;
    kvs::Scripts scripts;
    kvs::CouponBook coupons;
    std::unique_ptr<SQLite::Database> db;
    FixedClock clock;

    World()
    {
        const std::filesystem::path resources = KELVADORE_FUZZ_RESOURCES;
        if (auto problem = base.load(resources / "Json"))
            fail(*problem);
        if (auto problem = scripts.load(resources / "script"))
            fail(*problem);
        if (auto problem = coupons.load(resources / "Server" / "coupons.tsv"))
            fail(*problem);
        // The schema is made on disk, where the server makes it, and then copied into memory.
        const auto file =
            std::filesystem::temp_directory_path() / ("kelvadore-fuzz-" + std::to_string(getpid()) + ".db");
        {
            auto made = kvs::openDatabase(file);
            kvs::settleNeighbours(*made, base, clock.now());
            db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            SQLite::Backup(*db, *made).executeStep();
        }
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
        db->exec("PRAGMA foreign_keys = ON");
        // A guest of the fuzzer's own, rich enough to reach the pages' deeper paths: player 13, guest key "fuzz".
        kvs::SeededRandom random(1);
        run("/userinfo_v2.php",
            "userid=EMPTY&useridx=-1&guestid=fuzz&key=%1F%17%0A%0E%03&usertype=1&verm=3&vern=0&verb=1&app2=1"
            "&pushkey=p&pushenabled=1",
            random);
        db->exec("UPDATE players SET coin = 100000000, abpotion = 50, pupotion = 50, hppotion = 50, level = 40 "
                 "WHERE guest_key = 'fuzz'");
    }

    [[noreturn]] static void fail(const std::string& problem)
    {
        std::fprintf(stderr, "the fuzzer's world cannot be made: %s\n", problem.c_str());
        std::exit(1);
    }

    static const kvs::PageRoute& route(std::string_view path)
    {
        const auto routes = kvs::pageRoutes();
        for (const kvs::PageRoute& route : routes)
            if (route.path == path)
                return route;
        const std::size_t pick = path.empty() ? 0 : static_cast<unsigned char>(path[0]);
        return routes[pick % routes.size()];
    }

    // As the server answers a request, in a savepoint instead of a transaction of its own.
    void run(std::string_view path, std::string_view body, kvs::Random& random)
    {
        const auto form = kvs::Form::parse(body);
        if (!form)
            return;
        db->exec("SAVEPOINT request");
        kvs::PlayerStore store(*db);
        kvs::PageContext context{store,
                                 base,
                                 scripts,
                                 clock,
                                 random,
                                 protocol::kDefaultScrambleByte,
                                 "127.0.0.1:8080",
                                 protocol::kDefaultScrambleKey,
                                 coupons};
        try
        {
            const kvs::Reply reply = route(path).page(*form, context);
            db->exec(reply.result == kvs::kResultOk ? "RELEASE request" : "ROLLBACK TO request; RELEASE request");
        }
        catch (const SQLite::Exception& failure)
        {
            // A constraint that a page did not check first: the server would answer 599 for a request that it
            // should have refused.
            std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(path.size()), path.data(), failure.what());
            std::abort();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    kvs::SeededRandom random(static_cast<std::uint32_t>(size));
    world.db->exec("BEGIN");
    for (int requests = 0; !input.empty() && requests < 8; ++requests)
    {
        const std::size_t pathEnd = input.find('\n');
        const std::string_view path = input.substr(0, pathEnd);
        input = pathEnd == std::string_view::npos ? std::string_view() : input.substr(pathEnd + 1);
        const std::size_t bodyEnd = input.find('\n');
        const std::string_view body = input.substr(0, bodyEnd);
        input = bodyEnd == std::string_view::npos ? std::string_view() : input.substr(bodyEnd + 1);
        world.run(path, body, random);
    }
    world.db->exec("ROLLBACK");
    return 0;
}
