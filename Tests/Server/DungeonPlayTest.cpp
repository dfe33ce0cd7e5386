// Playing the packaged dungeons against the server as a client would: walking, striking on the automatic timer
// and by touch, taking the monsters' blows and reporting them, all on a stepped clock. A new player's hero gets
// through the first dungeon in a few minutes; a later one needs reinforcing first.
#include "Tests/Server/DungeonFixture.h"

#include <algorithm>
#include <random>

using namespace servertest;

namespace
{

struct Outcome
{
    bool cleared = false;
    bool fallen = false;
    double seconds = 0;
    int fights = 0;
    int lowestHp = 1 << 30;
};

class ServerDungeonPlayTest : public DungeonFixture
{
protected:
    ServerDungeonPlayTest()
    {
        const std::filesystem::path packaged = std::filesystem::path(KELVADORE_TEST_RESOURCES) / "Json";
        for (const char* name : {"itembase_list.json", "stage_list.json", "field_list.json", "dungeon_list.json"})
            std::filesystem::copy_file(packaged / name, folder_ / "Json" / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // The hero side of the player's document.
    struct Heroes
    {
        std::int64_t atk = 0, def = 0, spd = 0, addedAtk = 0, luck = 0;
        int maxHp = 0;
    };
    static Heroes heroes(const rapidjson::Value& user)
    {
        const auto n = [&](const char* key) { return std::int64_t{user[key].GetInt()}; };
        return {n("cacheBaseAtk") + n("cacheAddedAtk"),     n("cacheBaseDef") + n("cacheAddedDef"),
                n("cacheBaseSpd") + n("cacheAddedSpd"),     n("cacheAddedAtk"),
                5 * n("cacheAddedLuk") + n("cacheBaseLuk"), static_cast<int>(n("cacheBaseHp") + n("cacheAddedHp"))};
    }

    // Plays the dungeon from its next step until it is cleared, the hero falls or `limit` seconds have passed.
    Outcome explore(int idx, const std::string& guest, int dungeonIndex, double touchesPerSecond, double limit)
    {
        const Heroes hero = heroes(login(guest, idx).user());
        std::mt19937 engine(11);
        const auto R = [&](std::int64_t low, std::int64_t high)
        { return std::uniform_int_distribution<std::int64_t>(low, high)(engine); };
        Outcome outcome;
        double now = 0;
        double ticked = 0;
        const auto pass = [&](double seconds)
        {
            now += seconds;
            while (ticked + 1 <= now)
            {
                ticked += 1;
                clock_.advance(1);
            }
        };

        while (now < limit)
        {
            const Answer step = post("/dungeon_explorer.php", "useridx=" + std::to_string(idx) +
                                                                  "&dunidx=" + std::to_string(dungeonIndex) + "&ah=0");
            pass(2.25); // one step of the walk
            if (step.result() == 501)
            {
                outcome.fallen = true;
                break;
            }
            EXPECT_EQ(step.result(), 100) << step.body;
            if (step.result() != 100)
                break;
            const int event = step.json["dresult"].GetInt();
            if (event == 9)
            {
                outcome.cleared = true;
                break;
            }
            if (event < 10)
                continue;

            // A fight, as the client fights it.
            ++outcome.fights;
            const rapidjson::Value* m = enemy(step, dungeonIndex);
            EXPECT_TRUE(m);
            if (!m)
                break;
            const std::int64_t mAtk = (*m)["atk"].GetInt(), mDef = (*m)["def"].GetInt(), mSpd = (*m)["spd"].GetInt();
            const double delay = (*m)["atkdelay"].GetDouble();
            std::int64_t monsterHp = (*m)["nowHP"].GetInt();
            int nowHp = step.user()["nowHP"].GetInt();
            Counters counters;
            const double autoDelay = step.json["aadelay"].GetDouble();
            double autoIn = autoDelay, touchIn = touchesPerSecond > 0 ? 1 / touchesPerSecond : 1e9;
            double blowIn = delay, reportIn = -1, critIn = 0;
            bool over = false;
            const auto send = [&]
            {
                const Answer reply = post("/battle_v2.php", reportBody(idx, guest, dungeonIndex, counters));
                counters = {};
                reportIn = -1;
                EXPECT_EQ(reply.result(), 100) << reply.body;
                if (reply.result() != 100)
                {
                    over = true;
                    outcome.fallen = true;
                    return;
                }
                nowHp = reply.user()["nowHP"].GetInt();
                outcome.lowestHp = std::min(outcome.lowestHp, nowHp);
                if (reply.json["bresult"].GetInt() == 1 || nowHp < 3)
                {
                    over = true;
                    outcome.fallen = true;
                    return;
                }
                const auto& d = dungeon(reply, dungeonIndex);
                if (d["status"].GetInt() < 1)
                {
                    over = true;
                    outcome.cleared = event == 12; // the boss has fallen: the dungeon is cleared
                    return;
                }
                monsterHp = (*enemy(reply, dungeonIndex))["nowHP"].GetInt();
            };
            const auto strike = [&]
            {
                if (nowHp < 11 || monsterHp <= 0)
                    return;
                const std::int64_t edef = std::max<std::int64_t>(mDef, 10);
                R(0, 200000); // the skill roll: no hero has a skill yet
                const std::int64_t b =
                    (hero.atk * 995 / 1000 + R(0, hero.atk / 200 + 1) - edef * 995 / 1000 - R(0, edef / 200 + 1)) / 10;
                const std::int64_t t = std::max<std::int64_t>(b, 3);
                const std::int64_t jitter = R(0, 4);
                if (mSpd - hero.spd > R(0, 1000))
                    return;
                std::int64_t d = t + jitter - 2;
                if (critIn <= 0 && R(0, 50000) < hero.luck)
                {
                    d = d * 150 / 100 + hero.addedAtk;
                    critIn = 5;
                }
                counters.hatkcount += 1;
                counters.hatkdmg += d;
                monsterHp = std::max<std::int64_t>(monsterHp - d, 0);
                if (reportIn < 0)
                    reportIn = 3;
                if (monsterHp == 0)
                    send();
            };
            const auto blow = [&]
            {
                const std::int64_t eatk = std::max<std::int64_t>(mAtk, 10);
                const std::int64_t base = std::max<std::int64_t>(
                    (eatk * 995 / 1000 + R(0, eatk / 200 + 1) - hero.def * 995 / 1000 - R(0, hero.def / 200 + 1)) * 3,
                    10);
                const std::int64_t jitter = R(0, 4);
                const bool lands = hero.spd - mSpd <= R(0, 1000);
                const std::int64_t damage = lands ? base + jitter - 2 : 0;
                nowHp = static_cast<int>(std::max<std::int64_t>(nowHp - damage, 0));
                counters.eatkcount += 1;
                counters.eatkdmg += damage;
                send();
            };
            constexpr double dt = 0.05;
            while (!over && now < limit)
            {
                pass(dt);
                critIn -= dt;
                if ((autoIn -= dt) <= 0)
                {
                    autoIn += autoDelay;
                    strike();
                }
                if (!over && (touchIn -= dt) <= 0)
                {
                    touchIn += 1 / touchesPerSecond;
                    strike();
                }
                if (!over && (blowIn -= dt) <= 0)
                {
                    blowIn += delay;
                    blow();
                }
                if (!over && reportIn > 0 && (reportIn -= dt) <= 0)
                    send();
            }
            if (outcome.fallen || outcome.cleared)
                break;
            pass(1); // the monster fades out
        }
        outcome.seconds = now;
        return outcome;
    }
};

} // namespace

TEST_F(ServerDungeonPlayTest, ANewHeroClearsTheFirstDungeonInAFewMinutesAndALaterOneOnlyAfterReinforcing)
{
    const int idx = newPlayer("guest-a");
    const std::string player = std::to_string(idx);

    // Without touching the screen at all: the automatic attack alone gets through, no heal, nothing bought.
    const Outcome first = explore(idx, "guest-a", 1, 0, 15 * 60);
    EXPECT_TRUE(first.cleared) << first.seconds << " s, " << first.fights << " fights";
    EXPECT_FALSE(first.fallen);
    EXPECT_GT(first.seconds, 60) << first.fights << " fights";
    EXPECT_LT(first.seconds, 5 * 60) << first.fights << " fights";
    EXPECT_GT(first.lowestHp, 0);

    // The Sunken Chapel, reached by clearing the three before it: the starting party falls there, touching or not.
    for (const int cleared : {2, 3})
        execute("INSERT INTO dungeon_runs (player, dungeon, progress, clears) VALUES (" + player + ", " +
                std::to_string(cleared) + ", 0, 1)");
    execute("UPDATE players SET level = 7 WHERE idx = " + player);
    clock_.advance(3600); // and a rest to full HP
    const Outcome weak = explore(idx, "guest-a", 4, 3, 15 * 60);
    EXPECT_TRUE(weak.fallen);
    EXPECT_FALSE(weak.cleared);

    // Reinforced as the chapel expects: items at level 5 and a Lancer beside the Swordsman.
    execute("UPDATE items SET level = 5 WHERE player = " + player);
    execute("INSERT INTO heroes (player, place, type, level, exp, now_hp, hp_changed_at) VALUES (" + player +
            ", 1, 1, 1, 0, 0, 0)");
    const std::string lancer = "(SELECT idx FROM heroes WHERE player = " + player + " AND place = 1)";
    for (const int type : {1, 5, 6, 7, 8, 9})
    {
        execute("INSERT INTO items (player, type, level) VALUES (" + player + ", " + std::to_string(type) + ", 5)");
        execute("INSERT INTO equipment (hero, slot, item) VALUES (" + lancer + ", " +
                std::to_string(type == 1 ? 0 : type - 4) + ", (SELECT MAX(idx) FROM items))");
    }
    execute("UPDATE dungeon_runs SET progress = 0 WHERE player = " + player + " AND dungeon = 4");
    execute("DELETE FROM fights WHERE player = " + player);
    clock_.advance(3600);
    const Outcome strong = explore(idx, "guest-a", 4, 3, 15 * 60);
    EXPECT_TRUE(strong.cleared) << strong.seconds << " s, lowest HP " << strong.lowestHp;
    EXPECT_FALSE(strong.fallen);
    EXPECT_LT(strong.seconds, 8 * 60);
}

namespace
{

// A player who never buys gold: plays each dungeon in turn, and where the heroes fall, goes back to the last one
// cleared for its gold and spends it on the next hero or on upgrading the weakest item, then rests and tries again.
class ServerDungeonPathTest : public ServerDungeonPlayTest
{
protected:
    static constexpr int kLastDungeon = 12;

    struct Player
    {
        int idx = 0;
        std::string guest;
        std::string key() const { return "useridx=" + std::to_string(idx) + "&guestidx=" + guest; }
    };

    // What the heroes' gold buys: heroes first, as far as they are affordable, then upgrades while they are.
    int spend(const Player& p)
    {
        int bought = 0;
        for (int type = 1; type <= 4; ++type)
        {
            const Answer hero = post("/hero_buy.php", p.key() + "&type=" + std::to_string(type));
            if (hero.result() != 100)
                break;
            ++bought;
        }
        for (int attempt = 0; attempt < 400; ++attempt)
        {
            const Answer now = login(p.guest, p.idx);
            const auto& user = now.user();
            const rapidjson::Value* weakest = nullptr;
            for (const auto& item : user["Items"].GetArray())
                if (!weakest || item["level"].GetInt() < (*weakest)["level"].GetInt())
                    weakest = &item;
            if (!weakest)
                break;
            // Anti-break potions go on the items that could break.
            const bool guard = (*weakest)["level"].GetInt() >= 10 && user["abpotion"].GetInt() > 0;
            const Answer up =
                post("/item_upgrade.php", p.key() + "&type=" + std::to_string((*weakest)["index"].GetInt()) +
                                              "&abp=" + (guard ? "1" : "0") + "&pup=0");
            if (up.result() != 100 || up.json["upgrade"]["success"].GetInt() < 0)
                break;
            ++bought;
        }
        return bought;
    }

    void rest() { clock_.advance(4 * 3600); }

    bool playable(const Player& p, int dungeonIndex)
    {
        const Answer shown = list(p.idx);
        for (const auto& row : shown.user()["Dungeon"].GetArray())
            if (row["index"].GetInt() == dungeonIndex)
                return row["play_enabled"].GetInt() != 0;
        return false;
    }

    int piecesOf(const Player& p, int dungeonIndex)
    {
        const Answer now = login(p.guest, p.idx);
        int home = 0;
        for (int piece = dungeonIndex * 3 - 2; piece <= dungeonIndex * 3; ++piece)
            home += now.user()[("gate_piece_" + std::to_string(piece)).c_str()].GetInt() > 0;
        return home;
    }
};

} // namespace

TEST_F(ServerDungeonPathTest, PlayAloneEarnsEveryGatePieceTheEndingAndTheUnsealedSword)
{
    const Player p{newPlayer("guest-p"), "guest-p"};
    int runs = 0;
    double playedSeconds = 0;
    const auto play = [&](int dungeonIndex)
    {
        rest();
        ++runs;
        const Outcome outcome = explore(p.idx, p.guest, dungeonIndex, 3, 30 * 60);
        playedSeconds += outcome.seconds;
        return outcome;
    };

    for (int d = 1; d <= kLastDungeon; ++d)
    {
        SCOPED_TRACE("dungeon " + std::to_string(d));
        int falls = 0;
        // A rank or grade short of the door: back to the last dungeon for its experience and gold.
        for (int grind = 0; !playable(p, d); ++grind)
        {
            ASSERT_LT(grind, 40) << "locked after " << runs << " runs";
            play(d - 1);
            spend(p);
        }
        while (!play(d).cleared)
        {
            ++falls;
            ASSERT_LT(falls, 40) << "stuck after " << runs << " runs";
            if (d > 1)
                play(d - 1);
            spend(p);
        }
        // Again until its three pieces are home.
        for (int again = 0; piecesOf(p, d) < 3; ++again)
        {
            ASSERT_LT(again, 20);
            spend(p);
            play(d);
        }
    }

    Answer state = login(p.guest, p.idx);
    EXPECT_EQ(state.user()["total_piece"].GetInt(), 36);
    EXPECT_EQ(state.user()["gate_ending"].GetInt(), 1) << "the ending is due";
    // The ending, watched, pays its reward once and is seen.
    const Answer ending = post("/show_cutscene.php", p.key() + "&cutscene=2");
    ASSERT_EQ(ending.result(), 100) << ending.body;
    EXPECT_GT(ending.json["rcoin"].GetInt(), 0);
    EXPECT_EQ(ending.user()["gate_ending"].GetInt(), 2);
    // With every piece home, the experience of further play unseals the sword.
    for (int again = 0; state.user()["ep2_open"].GetInt64() < state.user()["ep2_max"].GetInt64(); ++again)
    {
        ASSERT_LT(again, 200) << state.user()["ep2_open"].GetInt64();
        play(kLastDungeon);
        spend(p);
        state = login(p.guest, p.idx);
    }
    EXPECT_EQ(state.user()["ep2_open"].GetInt64(), 100000);
    RecordProperty("runs", runs);
    RecordProperty("playedMinutes", static_cast<int>(playedSeconds / 60));
}
