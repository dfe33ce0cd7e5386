/*
 * Drives the union pages of a running server through founding, joining, donating, buffs,
 * levelling, expelling and dissolving. Requests go out as form bodies, and the results are checked
 * both in the replies and in the database, which the tests read and adjust with their own SQL. The
 * tests share no players or unions beyond those a new world starts with, so each sets up its own.
 * Two further tests cover the bonus arithmetic on its own and the effect of buffs on a dungeon
 * kill.
 */
#include "Server/Rules/Unions.h"
#include "Tests/Server/DungeonFixture.h"

#include <SQLiteCpp/Database.h>

#include <atomic>
#include <thread>

using namespace servertest;

namespace
{

// Wraps the union pages in short calls named after what a player does. The helpers that take SQL
// go around the server's rules, so they can set up states that would take many requests to reach,
// and can check what was really stored.
class ServerUnionTest : public ServerFixture
{
protected:
    // Keeps the index and the guest key together, since some requests are accepted with the index
    // alone and others need both.
    struct Player
    {
        int idx = 0;
        std::string guest;
        std::string me() const { return "useridx=" + std::to_string(idx); }
        // Founding and donating are sent with the key; an index paired with another player's key
        // is refused with 401.
        std::string keyed() const { return me() + "&guestidx=" + guest; }
    };

    Player player(const std::string& guest) { return {newPlayer(guest), guest}; }

    // The name is encoded because a raw ampersand or percent sign would break the form body apart.
    Answer found(const Player& p, const std::string& name)
    {
        return post("/guild_make.php", p.keyed() + "&name=" + urlEncode(name));
    }
    // The type picks the action: 300 joins, 400 leaves, 401 expels and 501 sets the member's own
    // introduction. The rest is appended as it is, so it must bring its own leading ampersand.
    Answer member(const Player& p, int type, const std::string& rest)
    {
        return post("/guild_member.php", p.me() + "&type=" + std::to_string(type) + rest);
    }
    // As above, the rest starts with an ampersand, and here it carries the type too: 301 levels
    // up, 311 buys a buff, 910 sets the introduction, 980 and 981 open and close, 999 dissolves.
    Answer manage(const Player& p, const std::string& rest) { return post("/guild_manage.php", p.me() + rest); }
    // Gold alone is given; the two potion-like fields stay at 0, since the refusals below expect
    // 400 when gabp is 1.
    Answer donate(const Player& p, std::int64_t gold)
    {
        return post("/guild_manage.php", p.keyed() + "&type=200&gcoin=" + std::to_string(gold) + "&gabp=0&gpup=0");
    }
    // Index -1 asks for the player's own union, with its members; -2 is refused as malformed.
    Answer ownUnion(const Player& p) { return post("/guild_list.php", p.me() + "&guildidx=-1"); }

    // Opens a separate read-only connection for each query, so it sees what the server has
    // committed and cannot change it. The query must yield a single number, as only the first
    // column of the first row is read.
    std::int64_t number(const std::string& sql)
    {
        SQLite::Database db(settings_.database.string(), SQLite::OPEN_READONLY);
        return db.execAndGet(sql).getInt64();
    }
    // Counts gold in purses and in union funds together, so a move between them leaves the sum
    // alone. SUM over an empty table is null and would make the whole sum null, so both tables
    // need a row.
    std::int64_t worldGold()
    {
        return number("SELECT (SELECT SUM(coin) FROM players) + (SELECT SUM(coin) FROM unions)");
    }
    std::int64_t coin(const Player& p)
    {
        return number("SELECT coin FROM players WHERE idx = " + std::to_string(p.idx));
    }
    // Creates or destroys gold, so a test that compares world totals must call it before taking
    // its first total.
    void setCoin(const Player& p, std::int64_t gold)
    {
        execute("UPDATE players SET coin = " + std::to_string(gold) + " WHERE idx = " + std::to_string(p.idx));
    }

    // A union founded by `master`, its index.
    int unionOf(const Player& master, const std::string& name)
    {
        const Answer made = found(master, name);
        // ASSERT cannot be used in a function that returns a value. A failed founding is recorded
        // here instead and -1 is returned, without reading a guild field the refusal may not
        // carry.
        EXPECT_EQ(made.result(), 100) << made.body;
        return made.result() == 100 ? made.user()["guild"].GetInt() : -1;
    }
};

// The own union's entry of a list reply.
const rapidjson::Value& own(const rapidjson::Document& reply)
{
    for (const auto& entry : reply["Guilds"].GetArray())
        if (entry["myguild"].GetInt() == 1)
            return entry;
    // The result is a reference, so the empty value has to outlive the call. A found entry lives
    // inside the reply's document, and the caller must keep that document alive as long as the
    // entry is used.
    static const rapidjson::Value none;
    return none;
}

} // namespace

TEST_F(ServerUnionTest, ANewWorldHasItsNeighboursAndTheirUnions)
{
    const Player a = player("guest-a");
    const Answer listed = post("/guild_list.php", a.me());
    ASSERT_EQ(listed.result(), 100) << listed.body;
    EXPECT_EQ(listed.user()["guild"].GetInt(), 0);
    EXPECT_EQ(listed.user()["guildenable"].GetInt(), 1);
    EXPECT_EQ(listed.json["Guilds"].Size(), 3u);
    // Thirteen are the new player and twelve neighbours; the ten memberships belong to the three
    // unions listed above.
    EXPECT_EQ(number("SELECT COUNT(*) FROM players"), 13);
    EXPECT_EQ(number("SELECT COUNT(*) FROM union_members"), 10);
    // A restarted server makes no second set.
    server_.stop();
    startServer();
    EXPECT_EQ(number("SELECT COUNT(*) FROM players"), 13);
}

// Every refusal answers its code and leaves every table as it was.
TEST_F(ServerUnionTest, RefusalsAnswerTheirCodeAndChangeNothing)
{
    const Player master = player("guest-m");
    const Player fellow = player("guest-f");
    const Player loner = player("guest-l");
    const Player broke = player("guest-b");
    const int u = unionOf(master, "Lantern Keepers");
    ASSERT_EQ(member(fellow, 300, "&target=" + std::to_string(u)).result(), 100);
    ASSERT_EQ(manage(master, "&type=311&&bidx=0").result(), 631); // nothing donated yet beyond the fee
    // The purses are emptied only now, because the master first had to pay for the founding.
    setCoin(broke, 10);
    setCoin(master, 100);
    const int closed = static_cast<int>(number("SELECT idx FROM unions WHERE opened = 0"));
    const int full = static_cast<int>(number("SELECT idx FROM unions WHERE name = 'Iron Wolves'"));
    // A capacity of 3 leaves no free place here, so a join is answered with 613.
    execute("UPDATE unions SET capacity = 3 WHERE idx = " + std::to_string(full));
    const std::string target = "&target=" + std::to_string(u);
    // A buff already running, a union with funds for nothing else.
    execute("INSERT INTO union_buffs VALUES (" + std::to_string(u) + ", 2, 10, 1767225600 + 60)");

    struct Case
    {
        std::string path;
        std::string body;
        int result;
    };
    const std::string list = "/guild_list.php", memberPage = "/guild_member.php", managePage = "/guild_manage.php",
                      make = "/guild_make.php";
    // The rows group by code: 400 for missing or malformed fields, 601 for someone in no union,
    // 602 for a union that is unknown or not one's own, 609 for acts reserved to the master, 610
    // for a player already in a union, 617 for a master leaving or expelling themselves, 630 for a
    // short purse, 631 for short union funds, 640 for a buff still running. Of the broken texts,
    // FF never occurs in UTF-8, C0 AF is an overlong form and ED A0 80 encodes a surrogate.
    const Case cases[] = {
        {list, "guildidx=-1", 400},
        {list, "useridx=99999", 404},
        {list, fellow.me() + "&guildidx=-2", 400},
        {list, fellow.me() + "&guildidx=999", 602},
        {memberPage, fellow.me() + "&type=300", 400},
        {memberPage, fellow.me() + "&type=300&target=x", 400},
        {memberPage, fellow.me() + "&type=302&target=1", 400},
        {memberPage, "useridx=99999&type=400&target=1", 404},
        {memberPage, fellow.me() + "&type=300" + target, 610},
        {memberPage, loner.me() + "&type=300&target=999", 602},
        {memberPage, loner.me() + "&type=300&target=" + std::to_string(closed), 612},
        {memberPage, loner.me() + "&type=300&target=" + std::to_string(full), 613},
        {memberPage, broke.me() + "&type=300" + target, 630},
        {memberPage, loner.me() + "&type=400" + target, 601},
        {memberPage, fellow.me() + "&type=400&target=" + std::to_string(full), 602},
        {memberPage, master.me() + "&type=400" + target, 617},
        {memberPage, fellow.me() + "&type=401&target=" + std::to_string(master.idx), 609},
        {memberPage, master.me() + "&type=401&target=" + std::to_string(loner.idx), 601},
        {memberPage, master.me() + "&type=401&target=" + std::to_string(master.idx), 617},
        {memberPage, loner.me() + "&type=501&name=hi", 601},
        {memberPage, fellow.me() + "&type=501&name=" + std::string(151, 'a'), 400},
        // Texts that are not UTF-8 would make every reply that lists them something other than JSON.
        {memberPage, fellow.me() + "&type=501&name=hi%FF", 400},
        {managePage, master.me() + "&type=910&name=%C0%AFintro", 400},
        {make, loner.keyed() + "&name=Guild%ED%A0%80", 400},
        {managePage, loner.keyed() + "&type=200&gcoin=10&gabp=0&gpup=0", 601},
        {managePage, fellow.keyed() + "&type=200&gcoin=0&gabp=0&gpup=0", 400},
        {managePage, fellow.keyed() + "&type=200&gcoin=-5&gabp=0&gpup=0", 400},
        {managePage, fellow.keyed() + "&type=200&gcoin=5x&gabp=0&gpup=0", 400},
        {managePage, fellow.keyed() + "&type=200&gcoin=10&gabp=1&gpup=0", 400},
        {managePage, fellow.keyed() + "&type=200&gcoin=99999999&gabp=0&gpup=0", 630},
        {managePage, fellow.me() + "&guestidx=guest-m&type=200&gcoin=10", 401},
        {managePage, fellow.me() + "&type=301", 609},
        {managePage, master.me() + "&type=301", 631},
        {managePage, master.me() + "&type=311&&bidx=7", 400},
        {managePage, master.me() + "&type=311&&bidx=1", 640},
        {managePage, master.me() + "&type=311&&bidx=6", 631},
        {managePage, fellow.me() + "&type=910&name=x", 609},
        {managePage, fellow.me() + "&type=999", 609},
        {managePage, fellow.me() + "&type=980", 609},
        {managePage, loner.me() + "&type=310", 601},
        {managePage, loner.me() + "&type=300", 601},
        {managePage, master.me() + "&type=12", 400},
        {make, loner.keyed() + "&name=abcd", 400},
        {make, loner.keyed() + "&name=" + std::string(31, 'a'), 400},
        {make, loner.me() + "&guestidx=guest-m&name=Elsewhere", 401},
        {make, fellow.keyed() + "&name=Elsewhere", 610},
        {make, loner.keyed() + "&name=" + urlEncode("lantern KEEPERS"), 611},
        {make, broke.keyed() + "&name=Elsewhere", 630},
    };
    // Taken once, after the setup. Since it is compared after each case, the first row named in a
    // failure is the one that changed something; later rows would then fail with it.
    const std::string before = dump();
    for (const Case& c : cases)
    {
        const Answer answer = post(c.path, c.body);
        EXPECT_EQ(answer.result(), c.result) << c.path << " " << c.body << "\n" << answer.body;
        EXPECT_EQ(dump(), before) << c.path << " " << c.body;
    }
}

// Two players asking for the last place at the same moment: one gets it. The table itself never takes more.
TEST_F(ServerUnionTest, TwoJoinsAtOnceNeverExceedTheCapacity)
{
    const Player master = player("guest-m");
    const int u = unionOf(master, "Last Seat");
    // The outcome depends on timing, so the race is run five times. Fresh players are needed
    // because the last winner is already a member.
    for (int round = 0; round < 5; ++round)
    {
        const Player a = player("guest-a" + std::to_string(round));
        const Player b = player("guest-b" + std::to_string(round));
        // Leaves exactly one free place: in the first round the master is alone and the capacity
        // becomes 2, in the next it becomes 3.
        execute("UPDATE unions SET capacity = (SELECT COUNT(*) FROM union_members WHERE union_idx = " +
                std::to_string(u) + ") + 1 WHERE idx = " + std::to_string(u));
        std::atomic<int> results[2];
        std::thread first([&] { results[0] = member(a, 300, "&target=" + std::to_string(u)).result(); });
        std::thread second([&] { results[1] = member(b, 300, "&target=" + std::to_string(u)).result(); });
        // Both threads must be joined before the results are read, as until then a slot may not
        // have been written.
        first.join();
        second.join();
        // The comparisons add up as 0 or 1, so one request must win and the other must be told the
        // union is full, not fail in some other way.
        EXPECT_EQ((results[0] == 100) + (results[1] == 100), 1) << results[0] << " " << results[1];
        EXPECT_EQ((results[0] == 613) + (results[1] == 613), 1);
        EXPECT_EQ(number("SELECT COUNT(*) FROM union_members WHERE union_idx = " + std::to_string(u)),
                  number("SELECT capacity FROM unions WHERE idx = " + std::to_string(u)));
    }
    const Player late = player("guest-late");
    // Plain SQL skips the server's own check, so this shows the database refusing a member beyond
    // the capacity.
    EXPECT_THROW(execute("INSERT INTO union_members (player, union_idx) VALUES (" + std::to_string(late.idx) + ", " +
                         std::to_string(u) + ")"),
                 SQLite::Exception);
    // The other way round is refused too: the master and five winners make six members, and the
    // capacity cannot drop below them.
    EXPECT_THROW(execute("UPDATE unions SET capacity = 1 WHERE idx = " + std::to_string(u)), SQLite::Exception);
}

// Gold only moves: the fee and donations into the funds, an expelled member's gifts back, the rest shared out when
// the union is dissolved. Founding is the one price that leaves the world.
TEST_F(ServerUnionTest, GoldIsConservedByDonatingExpellingAndDissolving)
{
    const Player master = player("guest-m");
    const Player a = player("guest-a");
    const Player b = player("guest-b");
    const int u = unionOf(master, "Even Shares");
    ASSERT_EQ(member(a, 300, "&target=" + std::to_string(u)).result(), 100);
    ASSERT_EQ(member(b, 300, "&target=" + std::to_string(u)).result(), 100);
    setCoin(master, 5000);
    // Measured after the founding, whose price is gone for good, and after the purse was set by
    // hand. From here on the total must not move.
    const std::int64_t start = worldGold();

    const Answer given = donate(a, 30000);
    ASSERT_EQ(given.result(), 100) << given.body;
    EXPECT_EQ(given.json["type"].GetInt(), 200);
    EXPECT_EQ(given.user()["coin"].GetInt64(), coin(a));
    ASSERT_EQ(donate(b, 7001).result(), 100);
    ASSERT_EQ(donate(master, 5000).result(), 100);
    // Giving the whole purse is allowed and leaves exactly 0.
    EXPECT_EQ(coin(master), 0);
    EXPECT_EQ(worldGold(), start);
    const Answer listed = ownUnion(master);
    // The two fees are those of a and b. The master paid for founding, not for joining, so no
    // third fee is in the funds.
    EXPECT_EQ(own(listed.json)["stCoin"].GetInt64(), 2 * kvs::kUnionSignUpFee + 30000 + 7001 + 5000);
    for (const auto& m : listed.json["GuildMembers"].GetArray())
    {
        if (m["index"].GetInt() == a.idx)
        {
            // The fee counts as a gift, which is why the expulsion below returns it along with the
            // donation.
            EXPECT_EQ(m["giveCoin"].GetInt64(), kvs::kUnionSignUpFee + 30000);
        }
    }

    // Expelled: every gold a gave comes back.
    const std::int64_t aBefore = coin(a);
    ASSERT_EQ(member(master, 401, "&target=" + std::to_string(a.idx)).result(), 100);
    EXPECT_EQ(coin(a), aBefore + kvs::kUnionSignUpFee + 30000);
    EXPECT_EQ(worldGold(), start);

    // Dissolved: the 7,001 + 5,000 + b's fee left are split between the two who stayed, b first in joining order
    // after the master, who takes the odd one.
    const std::int64_t funds = number("SELECT coin FROM unions WHERE idx = " + std::to_string(u));
    const std::int64_t masterBefore = coin(master), bBefore = coin(b);
    const Answer gone = manage(master, "&type=999");
    ASSERT_EQ(gone.result(), 100) << gone.body;
    EXPECT_EQ(gone.json["type"].GetInt(), 999);
    EXPECT_EQ(gone.user()["guild"].GetInt(), 0);
    // Halving drops a remainder that must not vanish: funds of 12,501 would give the master 6,251
    // and b 6,250.
    EXPECT_EQ(coin(master) - masterBefore, funds / 2 + funds % 2);
    EXPECT_EQ(coin(b) - bBefore, funds / 2);
    EXPECT_EQ(worldGold(), start);
    EXPECT_EQ(number("SELECT COUNT(*) FROM union_members WHERE union_idx = " + std::to_string(u)), 0);
}

// A buff is bought from the funds with the body's double ampersand, reaches the party's statistics in every user
// document, and ends on the second it was bought for.
TEST_F(ServerUnionTest, BuffsReachTheStatisticsAndEndOnTime)
{
    const Player master = player("guest-m");
    const int u = unionOf(master, "Quick Blades");
    // Sets the funds by hand, so this test can check the price taken but not the world's total.
    execute("UPDATE unions SET coin = 100000 WHERE idx = " + std::to_string(u));
    const std::string offers = "&language=kr&usertype=1&verm=3&vern=0&verb=1&type=310";
    const Answer before = manage(master, offers);
    // This page answers 120 on success, where the purchase answers 100.
    ASSERT_EQ(before.result(), 120) << before.body;
    ASSERT_EQ(before.json["buff"].Size(), 7u);
    // Refers into the first reply, which therefore has to stay alive to the end of the test.
    // Hours, price and value are taken from the offer, so the test follows the price table if it
    // changes.
    const auto& attack = before.json["buff"][0];
    EXPECT_EQ(attack["enable"].GetInt(), 1);
    const int hours = attack["length"].GetInt();
    const std::int64_t price = attack["coin"].GetInt64();

    // The index counts from 0 and the stored type from 1, so buying offer 0 is listed below as
    // type 1.
    const Answer bought = manage(master, "&type=311&&bidx=0");
    ASSERT_EQ(bought.result(), 100) << bought.body;
    EXPECT_EQ(bought.json["type"].GetInt(), 311);
    EXPECT_EQ(bought.user()["cacheGuildAtk"].GetInt(), attack["value"].GetInt());
    EXPECT_EQ(number("SELECT coin FROM unions WHERE idx = " + std::to_string(u)), 100000 - price);
    // The clock has not moved since the start, so the end is its first second plus the hours sold,
    // in seconds.
    const std::int64_t ends = 1767225600 + hours * 3600;
    const Answer listed = ownUnion(master);
    EXPECT_EQ(own(listed.json)["buff1"].GetInt64(), ends);
    EXPECT_EQ(own(listed.json)["buff1_type"].GetInt(), 1);
    const Answer during = manage(master, offers);
    // A running buff is still offered but disabled, now with its end time.
    EXPECT_EQ(during.json["buff"][0]["enable"].GetInt(), 0);
    EXPECT_EQ(during.json["buff"][0]["endtime"].GetInt64(), ends);

    // Stops one second short of the end. The bonus must still count, and buying again is refused
    // with 640, so a running buff cannot be extended.
    clock_.advance(hours * 3600 - 1);
    EXPECT_EQ(login("guest-m", master.idx).user()["cacheGuildAtk"].GetInt(), attack["value"].GetInt());
    EXPECT_EQ(manage(master, "&type=311&&bidx=0").result(), 640);
    // The end second itself is already outside: the bonus is gone, the union's entry drops the
    // buff, and the offer can be bought again.
    clock_.advance(1);
    EXPECT_EQ(login("guest-m", master.idx).user()["cacheGuildAtk"].GetInt(), 0);
    EXPECT_FALSE(own(ownUnion(master).json).HasMember("buff1"));
    EXPECT_EQ(manage(master, offers).json["buff"][0]["enable"].GetInt(), 1);
}

TEST(UnionRules, BonusesRaiseGoldAndExperienceOnlyWhileRunning)
{
    // A buff is given as its type, its percentage and the second it ends. The experience buff ends
    // at 500, so it counts at 499 and no longer at 500.
    const std::vector<kvs::UnionBuff> buffs{{kvs::kBuffGold, 20, 1000}, {kvs::kBuffExperience, 15, 500}};
    const kvs::UnionBonus at499 = kvs::unionBonus(buffs, 499);
    EXPECT_EQ(at499.gold, 20);
    EXPECT_EQ(at499.exp, 15);
    const kvs::UnionBonus at500 = kvs::unionBonus(buffs, 500);
    EXPECT_EQ(at500.gold, 20);
    EXPECT_EQ(at500.exp, 0);
    // The bonus is rounded down: 20 percent of 1234 is 246.8, which adds 246, and 15 percent of 99
    // is 14.85, which adds 14.
    EXPECT_EQ(kvs::withBonus(1234, 20), 1480);
    EXPECT_EQ(kvs::withBonus(99, 15), 113);
    EXPECT_EQ(kvs::withBonus(50, 0), 50);
    // Multiplying first would give 8 * 10^19, past the 64-bit limit of about 9.2 * 10^18, although
    // the result itself fits. The calculation has to avoid that intermediate value.
    EXPECT_EQ(kvs::withBonus(4'000'000'000'000'000'000, 20), 4'800'000'000'000'000'000);
}

// Names and introductions come back exactly as typed, whether the reply is read as it is or percent-decoded.
TEST_F(ServerUnionTest, TextsComeBackAsTypedEitherWayTheReplyIsRead)
{
    const Player master = player("guest-m");
    const Player fellow = player("guest-f");
    // Mixes characters that are special to one layer or another: the ampersand to the form body,
    // the quote to JSON, the percent sign to decoding and to format strings.
    const std::string name = "빛 \"100%\" & %s";
    const std::string intro = "소개 '50%' & \"q\" %s %d";
    const std::string self = "저는 %s & \"나\" 100%";
    const int u = unionOf(master, name);
    ASSERT_EQ(manage(master, "&type=910&name=" + urlEncode(intro)).result(), 100);
    ASSERT_EQ(member(fellow, 300, "&target=" + std::to_string(u)).result(), 100);
    ASSERT_EQ(member(fellow, 501, "&name=" + urlEncode(self)).result(), 100);

    // Run on two readings of one reply, the fixture's own and the untouched body, which must give
    // the same texts.
    const auto check = [&](const rapidjson::Value& guild, const rapidjson::Value& members)
    {
        EXPECT_EQ(std::string(guild["name"].GetString()), name);
        EXPECT_EQ(std::string(guild["introduce"].GetString()), intro);
        // Without this flag a member missing from the list would go unnoticed, as the loop would
        // simply compare nothing.
        bool seen = false;
        for (const auto& m : members.GetArray())
            if (m["index"].GetInt() == fellow.idx)
                seen = std::string(m["introduce"].GetString()) == self;
        EXPECT_TRUE(seen);
    };
    const Answer listed = ownUnion(fellow);
    ASSERT_EQ(listed.result(), 100) << listed.body;
    // With no percent sign in the body, decoding it changes nothing, so both readings agree.
    EXPECT_EQ(listed.body.find('%'), std::string::npos);
    check(own(listed.json), listed.json["GuildMembers"]);
    rapidjson::Document raw;
    raw.Parse(listed.body.c_str(), listed.body.size());
    ASSERT_TRUE(raw.IsObject());
    check(own(raw), raw["GuildMembers"]);

    // The browser's search, which reads its reply as it is.
    const Player loner = player("guest-l");
    // The percent sign has to be searched for literally. Taken as an SQL wildcard, the keyword
    // would also find Iron Wolves, which contains an s, and the single result expected here would
    // be wrong.
    const Answer found = post("/guild_list.php", loner.me() + "&keyword=" + urlEncode("%s"));
    rapidjson::Document search;
    search.Parse(found.body.c_str(), found.body.size());
    ASSERT_EQ(search["Guilds"].Size(), 1u) << found.body;
    EXPECT_EQ(std::string(search["Guilds"][0]["name"].GetString()), name);
    EXPECT_EQ(search["Guilds"][0]["nowMember"].GetInt(), 2);
    EXPECT_EQ(post("/guild_list.php", loner.me() + "&keyword=" + urlEncode("\"100%\" &")).json["Guilds"].Size(), 1u);
    // A keyword that matches nothing gives an empty list, not the full one.
    EXPECT_EQ(post("/guild_list.php", loner.me() + "&keyword=nowhere").json["Guilds"].Size(), 0u);
}

// The master's own actions, and a member leaving, each answer with the user document of the state after it.
TEST_F(ServerUnionTest, TheMasterLevelsOpensAndClosesAndAMemberLeaves)
{
    const Player master = player("guest-m");
    const Player fellow = player("guest-f");
    const int u = unionOf(master, "Rising Tide");
    ASSERT_EQ(member(fellow, 300, "&target=" + std::to_string(u)).result(), 100);
    execute("UPDATE unions SET coin = 60000 WHERE idx = " + std::to_string(u));

    const Answer info = manage(master, "&language=en&usertype=1&verm=3&vern=0&verb=1&type=300");
    ASSERT_EQ(info.result(), 110) << info.body;
    // Levels are stored from 0 and shown here from 1. A new union is stored at 0, so the level it
    // would reach is shown as 2, while its price is looked up under 0.
    EXPECT_EQ(info.json["level"].GetInt(), 2) << "the level it goes to, as the panel shows it";
    EXPECT_EQ(info.json["coin"].GetInt64(), *kvs::levelUpPrice(0));
    const Answer up = manage(master, "&type=301");
    ASSERT_EQ(up.result(), 100) << up.body;
    EXPECT_EQ(up.json["type"].GetInt(), 301);
    // Held in a variable because the entry taken from it is read several times below.
    const Answer afterUp = ownUnion(master);
    const auto& risen = own(afterUp.json);
    // The list gives the stored level, while the ranking further down shows the same union as
    // level 2.
    EXPECT_EQ(risen["level"].GetInt(), 1);
    EXPECT_EQ(risen["maxMember"].GetInt(), kvs::unionCapacity(1));
    EXPECT_EQ(risen["stCoin"].GetInt64(), 60000 - *kvs::levelUpPrice(0));

    // The union board ranks unions by points and names the player's own.
    execute("UPDATE unions SET point = 1000000 WHERE idx = " + std::to_string(u));
    const Answer board = post("/ranking.php", master.me() + "&language=en&usertype=1&verm=3&vern=0&verb=1");
    ASSERT_EQ(board.result(), 100) << board.body;
    const auto& ranking = board.json["ranking"];
    EXPECT_EQ(ranking["myrank_total"].GetInt(), 1);
    EXPECT_EQ(ranking["myscore_guild"].GetInt(), 1000000);
    EXPECT_EQ(std::string(ranking["myguild_name"].GetString()), "Rising Tide");
    EXPECT_EQ(ranking["myguild_level"].GetInt(), 2);
    EXPECT_EQ(std::string(ranking["guild"][0]["name"].GetString()), "Rising Tide");
    EXPECT_EQ(ranking["guild"][0]["grade"].GetInt(), 2);
    // This union and the three the world began with.
    EXPECT_EQ(ranking["guild"].Size(), 4u);

    ASSERT_EQ(manage(master, "&type=981").result(), 100);
    EXPECT_EQ(own(ownUnion(master).json)["opened"].GetInt(), 0);
    ASSERT_EQ(manage(master, "&type=980").result(), 100);
    EXPECT_EQ(own(ownUnion(master).json)["opened"].GetInt(), 1);

    // At stored level 9 there is nothing further to reach: the panel is told -1 and the request
    // itself is refused with 632.
    execute("UPDATE unions SET level = 9 WHERE idx = " + std::to_string(u));
    EXPECT_EQ(manage(master, "&type=300").json["level"].GetInt(), -1);
    EXPECT_EQ(manage(master, "&type=301").result(), 632);

    const Answer left = member(fellow, 400, "&target=" + std::to_string(u));
    ASSERT_EQ(left.result(), 100) << left.body;
    EXPECT_EQ(left.user()["guild"].GetInt(), 0);
    EXPECT_EQ(own(ownUnion(master).json)["nowMember"].GetInt(), 1);
}

using ServerUnionDungeonTest = DungeonFixture;

// A union's gold and experience buffs raise what a kill pays its members, and stop when they end.
TEST_F(ServerUnionDungeonTest, GoldAndExperienceBuffsRaiseAKillsPay)
{
    const int idx = newPlayer("guest-a");
    const Answer made = post("/guild_make.php", "useridx=" + std::to_string(idx) + "&guestidx=guest-a&name=Gilded");
    ASSERT_EQ(made.result(), 100) << made.body;
    const std::string u = std::to_string(made.user()["guild"].GetInt());
    // Type 6 raises gold by 20 percent and type 5 experience by 50. Both rows are written directly
    // and end an hour after the clock's start.
    execute("INSERT INTO union_buffs VALUES (" + u + ", 6, 20, 1767225600 + 3600), (" + u +
            ", 5, 50, 1767225600 + 3600)");

    ASSERT_EQ(walkToMonster(idx, 1).json["dresult"].GetInt(), 10);
    // Read after the walk, so that only the battle's pay lies between the two balances.
    const std::int64_t before = coin(list(idx));
    ASSERT_EQ(post("/battle_v2.php", reportBody(idx, "guest-a", 1, {1, 5})).result(), 100);
    const Answer after = list(idx);
    EXPECT_EQ(coin(after), before + 1 + 72); // the hit's gold, and the rat's 60 with a fifth more
    // A base of 10 with half more.
    EXPECT_EQ(after.user()["exp"].GetInt(), 15);

    // Lands exactly on the end second, where the buffs no longer count and the kill pays its plain
    // 60.
    clock_.advance(3600);
    ASSERT_EQ(walkToMonster(idx, 1).json["dresult"].GetInt(), 10);
    const std::int64_t later = coin(list(idx));
    ASSERT_EQ(post("/battle_v2.php", reportBody(idx, "guest-a", 1, {1, 5})).result(), 100);
    EXPECT_EQ(coin(list(idx)), later + 1 + 60);
}
