#pragma once

#include "Protocol/Scramble.h"
#include "Protocol/UrlCoding.h"
#include "Server/GameServer.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace servertest
{

// Small base data: the sword (type 0) and the five pieces everyone wears (types 5 to 9) at level 0, one sword of
// level 1, hero type 0, and stamps.
inline constexpr const char* kItemBase = R"({"itembasetime": 1700000100, "ItemBase": [
    {"type": 0, "level": 0, "name": "Short Sword", "namekr": "단검", "icon": 11, "subicon": -1, "setid": -1,
     "atk": 12, "atk_added_min": 1, "atk_added_max": 4},
    {"type": 0, "level": 1, "name": "Short Sword +1", "namekr": "단검 +1", "icon": 11, "atk": 15},
    {"type": 5, "level": 0, "name": "Leather Cap", "namekr": "가죽 모자", "icon": 21, "def": 4,
     "def_added_min": 0, "def_added_max": 2},
    {"type": 6, "level": 0, "name": "Leather Armour", "namekr": "가죽 갑옷", "icon": 31, "def": 8, "hp": 50},
    {"type": 7, "level": 0, "name": "Gloves", "namekr": "장갑", "icon": 41, "spd": 3},
    {"type": 8, "level": 0, "name": "Boots", "namekr": "장화", "icon": 51, "spd": 2, "luk": 1},
    {"type": 9, "level": 0, "name": "Charm", "namekr": "부적", "icon": 61, "luk": 5, "hp": 20,
     "hp_added_min": 5, "hp_added_max": 9}]})";
inline constexpr const char* kStageBase = R"({"stagebasetime": 1700000200, "StageBase": [],
    "HeroBase": [{"type": 0, "price": 0, "hp": 1000, "atk": 20, "def": 10, "spd": 5, "luk": 5}]})";
inline constexpr const char* kFieldBase = R"({"fieldbasetime": 1700000300, "FieldBase": []})";
inline constexpr const char* kDungeonBase = R"({"dungeonbasetime": 1700000400, "DungeonBase": []})";
// A scripted scene that a client may lack; its text has a "%" that must survive the reply's percent-decoding.
inline constexpr const char* kScript2 = R"({"colorA": 120, "Script": [
    {"line": 0, "command": "script", "name": "Guide", "namekr": "안내인", "text": "100% sure", "textkr": "100%"},
    {"line": 1, "command": "inputname"}, {"line": 2, "command": "setflag", "icon": 2}]})";

// The server reads the time on its own thread.
class TestClock final : public kvs::Clock
{
public:
    std::int64_t now() override { return now_; }
    void advance(std::int64_t seconds) { now_ += seconds; }

private:
    std::atomic<std::int64_t> now_ = 1767225600; // 2026-01-01
};

using protocol::urlEncode;

// The client's reading of a reply: percent-decode, then parse.
inline rapidjson::Document decodeReply(const std::string& body)
{
    rapidjson::Document document;
    if (const auto text = protocol::urlDecode(body))
        document.Parse(text->c_str(), text->size());
    return document;
}

inline std::string loginBody(const std::string& guestKey, int useridx = -1, const std::string& userId = "EMPTY")
{
    return "userid=" + userId + "&useridx=" + std::to_string(useridx) + "&guestid=" + guestKey +
           "&key=" + urlEncode(protocol::scrambleBytes(userId, protocol::kDefaultScrambleByte)) +
           "&usertype=1&verm=3&vern=0&verb=1&app2=1" + "&pushkey=" + urlEncode("push:key") + "&pushenabled=1";
}

inline std::string serverListBody(const std::string& guestKey)
{
    return "userid=EMPTY&guestid=" + guestKey + "&usertype=1&verm=3&vern=0&verb=1&ctype=1&language=kr";
}

// A game server on a free loopback port, with its database, base data and one script in a folder of the test's
// own, and a clock and random numbers that the test holds.
class ServerFixture : public ::testing::Test
{
protected:
    struct Answer
    {
        int status = 0;
        std::string body;
        rapidjson::Document json;
        int result() const { return json.IsObject() && json.HasMember("result") ? json["result"].GetInt() : -1; }
        const rapidjson::Value& user() const { return json["UserData"]; }
    };

    ServerFixture()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number keeps two runs of the tests on one machine out of each other's files.
        folder_ = std::filesystem::temp_directory_path() / (std::string("kelvadore-") + test->test_suite_name() + "-" +
                                                            test->name() + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Json");
        std::filesystem::create_directories(folder_ / "script");
        write("Json/itembase_list.json", kItemBase);
        write("Json/stage_list.json", kStageBase);
        write("Json/field_list.json", kFieldBase);
        write("Json/dungeon_list.json", kDungeonBase);
        write("script/script_2.json", kScript2);
        settings_.database = folder_ / "players.db";
        settings_.baseData = folder_ / "Json";
        settings_.scripts = folder_ / "script";
    }

    ~ServerFixture() override
    {
        server_.stop();
        std::filesystem::remove_all(folder_);
    }

    void SetUp() override { startServer(); }

    void startServer()
    {
        const kvs::Started started = server_.start(settings_, clock_, random_);
        ASSERT_TRUE(started) << started.error;
        port_ = started.port;
    }

    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    Answer post(std::string_view path, const std::string& body)
    {
        httplib::Client client("127.0.0.1", port_);
        const auto response = client.Post(std::string(path), body, "application/x-www-form-urlencoded");
        Answer answer;
        if (!response)
            return answer;
        answer.status = response->status;
        answer.body = response->body;
        answer.json = decodeReply(response->body);
        return answer;
    }

    // A new guest's login: the player's number and the whole reply.
    Answer login(const std::string& guestKey, int useridx = -1)
    {
        return post("/userinfo_v2.php", loginBody(guestKey, useridx));
    }

    int newPlayer(const std::string& guestKey)
    {
        const Answer answer = login(guestKey);
        EXPECT_EQ(answer.result(), 100) << answer.body;
        return answer.result() == 100 ? answer.user()["useridx"].GetInt() : -1;
    }

    // Every row of every table, for checking that a request changed nothing.
    std::string dump()
    {
        SQLite::Database db(settings_.database.string(), SQLite::OPEN_READONLY);
        std::string text;
        SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (tables.executeStep())
        {
            const std::string table = tables.getColumn(0).getString();
            text += "[" + table + "]\n";
            SQLite::Statement rows(db, "SELECT * FROM \"" + table + "\"");
            while (rows.executeStep())
            {
                for (int c = 0; c < rows.getColumnCount(); ++c)
                    text += rows.getColumn(c).getString() + "|";
                text += "\n";
            }
        }
        return text;
    }

    void execute(const std::string& sql)
    {
        SQLite::Database db(settings_.database.string(), SQLite::OPEN_READWRITE);
        db.exec(sql);
    }

    std::filesystem::path folder_;
    kvs::ServerSettings settings_;
    TestClock clock_;
    kvs::SeededRandom random_{7};
    kvs::GameServer server_;
    int port_ = 0;
};

} // namespace servertest
