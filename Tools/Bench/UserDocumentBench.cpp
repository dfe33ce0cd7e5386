// What the login download costs the client: a full user document parsed as a reply, and parsed and applied to the
// game state. Applying it should cost at most twice what parsing does ("ratio", parsed and applied over parsed
// alone, at most 3).

#include "Classes/State/Reply.h"
#include "Classes/State/UserData.h"
#include "Engine/Clock.h"
#include "Engine/Stage.h"

#include <benchmark/benchmark.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

constexpr int kItems = 256;
constexpr int kHeroes = 64;
constexpr int kDungeonCount = 512;
constexpr int kNow = 1'767'225'600;

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void put(Writer& json, const std::string& key, int value)
{
    json.Key(key.c_str());
    json.Int(value);
}

void put(Writer& json, const std::string& key, const std::string& value)
{
    json.Key(key.c_str());
    json.String(value.c_str());
}

void putItem(Writer& json, int i)
{
    json.StartObject();
    put(json, "type", i % 10);
    put(json, "level", i % 50);
    put(json, "index", 1000 + i);
    put(json, "name", "Sword of the North " + std::to_string(i));
    put(json, "namekr", "북쪽의 검 " + std::to_string(i));
    put(json, "icon", i % 40);
    put(json, "subicon", i % 7);
    put(json, "setid", i % 12);
    for (const char* stat : {"atk", "def", "spd", "luk", "hp"})
    {
        put(json, stat, 10 + i);
        put(json, std::string(stat) + "Added", i % 9);
    }
    put(json, "special_count", 1);
    put(json, "special_type", 2);
    json.Key("special_value");
    json.Double(0.25);
    json.EndObject();
}

void putHero(Writer& json, int i)
{
    json.StartObject();
    put(json, "index", i);
    put(json, "type", i % 5);
    put(json, "icon", i % 5);
    put(json, "level", 1 + i % 99);
    put(json, "exp", 100 * i);
    put(json, "nowHP", 500 + i);
    put(json, "maxHP", 900 + i);
    put(json, "hpChangedTime", kNow - i);
    for (const char* suffix : {"Cache", "Base", "Added"})
        for (const char* stat : {"atk", "def", "spd", "luk"})
            put(json, stat + std::string(suffix), 20 + i);
    for (int slot = 1; slot <= 6; ++slot)
        put(json, "item" + std::to_string(slot), 1000 + (i * 6 + slot) % kItems);
    for (int k = 1; k <= 5; ++k)
    {
        const std::string skill = "skill" + std::to_string(k);
        for (const char* member : {"_type", "_level", "_exp", "_value", "_avoid", "_critical", "_prob"})
            put(json, skill + member, k + i);
        put(json, skill + "_uptime", kNow + k);
        put(json, skill + "_name", "Fire Strike " + std::to_string(k));
        put(json, skill + "_namekr", "화염 일격 " + std::to_string(k));
    }
    json.EndObject();
}

void putDungeon(Writer& json, int i)
{
    json.StartObject();
    put(json, "index", i);
    put(json, "progress", i % 100);
    put(json, "status", i % 3);
    put(json, "show_enabled", 1);
    put(json, "play_enabled", i % 2);
    put(json, "nameColorR", 255);
    put(json, "nameColorG", 200);
    put(json, "nameColorB", 100);
    put(json, "play_enabled_reason", 0);
    put(json, "play_enabled_value", 0);
    put(json, "kill_midboss", kNow - 60);
    put(json, "kill_boss", kNow - 30);
    json.EndObject();
}

// The login download's reply as the game server writes it for a player with every slot full.
std::string fullUserDocument()
{
    rapidjson::StringBuffer buffer;
    Writer json(buffer);
    json.StartObject();
    put(json, "result", 100);
    json.Key("UserData");
    json.StartObject();
    put(json, "version", 5);
    put(json, "useridx", 42);
    put(json, "nowtime", kNow);
    put(json, "unreadMessage", 1);
    json.Key("notice");
    json.Bool(false);
    put(json, "guestid", "EMPTY");
    put(json, "userid", "EMPTY");
    put(json, "username", "용사 Aria");
    for (const char* key :
         {"coin",          "ruby",          "level",         "exp",           "mexp",          "nowHP",
          "hpChangedTime", "tutorial_mode", "cacheBaseAtk",  "cacheBaseDef",  "cacheBaseSpd",  "cacheBaseLuk",
          "cacheBaseHp",   "cacheAddedAtk", "cacheAddedDef", "cacheAddedSpd", "cacheAddedLuk", "cacheAddedHp",
          "cacheGrade",    "abpotion",      "pupotion",      "hppotion",      "total_piece",   "gate_ending",
          "life",          "lifetime",      "cleared",       "battled",       "guild",         "fieldidx",
          "rouletteticket"})
        put(json, key, 12);
    for (int k = 1; k <= 5; ++k)
        put(json, "activeHero" + std::to_string(k), k - 1);
    json.Key("Items");
    json.StartArray();
    for (int i = 0; i < kItems; ++i)
        putItem(json, i);
    json.EndArray();
    json.Key("Heroes");
    json.StartArray();
    for (int i = 0; i < kHeroes; ++i)
        putHero(json, i);
    json.EndArray();
    json.Key("Dungeon");
    json.StartArray();
    for (int i = 0; i < kDungeonCount; ++i)
        putDungeon(json, i);
    json.EndArray();
    json.EndObject();
    json.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

// The game state reads its tables through the stage, from the packaged base data.
class GameState
{
public:
    GameState()
    {
        writable_ = std::filesystem::temp_directory_path() / ("kelvadore-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(writable_);
        ke::StageServices services;
        services.clock = &clock_;
        services.resources = KELVADORE_BENCH_RESOURCES;
        services.writable = writable_;
        stage_ = std::make_unique<ke::Stage>(std::move(services));
        user = &UserData::getInstance();
    }
    ~GameState()
    {
        UserData::discardInstance();
        stage_.reset();
        std::filesystem::remove_all(writable_);
    }

    UserData* user = nullptr;

private:
    ke::SteppedClock clock_{kNow};
    std::filesystem::path writable_;
    std::unique_ptr<ke::Stage> stage_;
};

void Parse(benchmark::State& state)
{
    const std::string body = fullUserDocument();
    for ([[maybe_unused]] auto _ : state)
    {
        Reply reply = Reply::fromText(body, true);
        benchmark::DoNotOptimize(reply);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void ParseAndApply(benchmark::State& state)
{
    const std::string body = fullUserDocument();
    GameState game;
    using clock = std::chrono::steady_clock;
    clock::duration parsing{}, total{};
    for ([[maybe_unused]] auto _ : state)
    {
        const auto start = clock::now();
        const Reply reply = Reply::fromText(body, true);
        const auto parsed = clock::now();
        const bool read = game.user->ReadUserDocument(reply.root(), false);
        total += clock::now() - start;
        parsing += parsed - start;
        benchmark::DoNotOptimize(read);
    }
    if (game.user->heroCount != kHeroes || game.user->dungeons[kDungeonCount - 1].kill_boss != kNow - 30)
        state.SkipWithError("the document was not applied whole");
    state.counters["ratio"] = static_cast<double>(total.count()) / static_cast<double>(parsing.count());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

} // namespace

BENCHMARK(Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseAndApply)->Unit(benchmark::kMicrosecond);
