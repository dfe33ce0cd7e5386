/*
 * Plays the dungeon pages through the server as a client would and checks both the JSON answers
 * and what is stored. A test creates players, sets up rare states with direct SQL, walks until
 * something is met, then reports the fight to the battle page. Walking moves progress on or
 * resumes an open fight, and an accepted report takes HP from the monster and pays the player.
 * Refusals are checked by comparing a dump of the database from before and after. Time moves only
 * when a test advances the clock, so pace limits, regeneration and opening hours give exact
 * numbers.
 */
#include "Tests/Server/DungeonFixture.h"

#include <map>
#include <thread>

using namespace servertest;

using ServerDungeonTest = DungeonFixture;

TEST_F(ServerDungeonTest, TheListShowsEachLockWithItsReasonAndLockedDungeonsCannotBeWalked)
{
    const int idx = newPlayer("guest-a");
    struct Expected
    {
        int index, shown, playable, reason, value;
    };
    // An ASSERT inside this lambda leaves only the lambda, so after a failed check the rest of the
    // test still runs.
    const auto check = [&](const Answer& answer, std::initializer_list<Expected> rows)
    {
        ASSERT_EQ(answer.result(), 100) << answer.body;
        for (const Expected& e : rows)
        {
            const auto& d = dungeon(answer, e.index);
            EXPECT_EQ(d["show_enabled"].GetInt(), e.shown) << e.index;
            EXPECT_EQ(d["play_enabled"].GetInt(), e.playable) << e.index;
            EXPECT_EQ(d["play_enabled_reason"].GetInt(), e.reason) << e.index;
            EXPECT_EQ(d["play_enabled_value"].GetInt(), e.value) << e.index;
        }
    };
    const Answer first = list(idx);
    // Locks are told apart by the reason and its value, such as 2 and 5 for rank 5. Dungeon 6 is
    // merely shut, so it can't be played yet carries reason 0.
    check(first, {{1, 1, 1, 0, 0},
                  {2, 1, 0, 1, 1}, // clear the cellar first
                  {3, 1, 0, 2, 5}, // rank 5
                  {4, 1, 0, 3, 3}, // grade 3
                  {5, 0, 0, 1, 2}, // two steps down the chain: not shown yet
                  {6, 1, 0, 0, 0}, // shut until the evening
                  {7, 1, 1, 0, 0},
                  {500, 0, 0, 0, 0}}); // for union members only
    EXPECT_EQ(first.user()["guild"].GetInt(), 0);
    EXPECT_EQ(first.user()["Dungeon"].Size(), 9u);

    const std::string before = dump();
    // A locked dungeon and one that doesn't exist, 99, get the same code. Dungeon 6 is left out
    // because being shut is not a lock.
    for (const int locked : {2, 3, 4, 5, 500, 99})
        EXPECT_EQ(walk(idx, locked).result(), 502) << locked;
    EXPECT_EQ(dump(), before);

    const std::string player = std::to_string(idx);
    // One recorded clear of dungeon 1 opens dungeon 2. The statements after it lift the rank,
    // grade and union locks in the same way, so a single later list can show them all.
    execute("INSERT INTO dungeon_runs (player, dungeon, progress, clears) VALUES (" + player + ", 1, 40, 1)");
    execute("UPDATE players SET level = 5 WHERE idx = " + player);
    // The grade follows the items: the sword at level 1 of a top level of 1 makes the hero a Gentor.
    execute("UPDATE items SET level = 1 WHERE type = 0 AND player = " + player);
    execute("INSERT INTO unions (idx, name, name_key, master, capacity, created_at) VALUES (9, 'Nine', 'nine', " +
            player + ", 10, 0)");
    execute("INSERT INTO union_members (player, union_idx) VALUES (" + player + ", 9)");
    const Answer later = list(idx);
    // Dungeon 5 moves one stage only: it is now shown, but stays locked until dungeon 2 is
    // cleared.
    check(later, {{2, 1, 1, 0, 0}, {3, 1, 1, 0, 0}, {4, 1, 1, 0, 0}, {5, 1, 0, 1, 2}, {500, 1, 1, 0, 0}});
    EXPECT_EQ(later.user()["guild"].GetInt(), 9);
    EXPECT_EQ(dungeon(later, 1)["progress"].GetInt(), 40);
    EXPECT_EQ(walk(idx, 2).result(), 100);
}

// Walks until each of the twelve events of dungeon 1 has come up, checking after every step that
// the one counter belonging to the event grew and the others stood still.
TEST_F(ServerDungeonTest, EveryStepEventPaysWhatItSays)
{
    const int idx = newPlayer("guest-a");
    // Below the maximum, so that an HP step shows; the clock stands still, so nothing regenerates.
    execute("UPDATE players SET now_hp = 600 WHERE idx = " + std::to_string(idx));
    std::set<int> seen;
    Answer last = list(idx);
    // A round takes 40 steps, so 600 walks are at most 15 rounds. The loop ends early once all
    // twelve events were seen, and the check after it fails if one never came.
    for (int walks = 0; walks < 600 && seen.size() < 12; ++walks)
    {
        Answer step = walk(idx, 1);
        ASSERT_EQ(step.result(), 100) << step.body;
        const int event = step.json["dresult"].GetInt();
        const int value = step.json["dvalue"].GetInt();
        seen.insert(event);
        const auto& was = last.user();
        const auto& is = step.user();
        // Differences are taken against the last answer, so that answer has to be replaced after
        // each step. Both names refer into documents and must not be used once those are replaced.
        const auto grew = [&](const char* key) { return is[key].GetInt64() - was[key].GetInt64(); };
        EXPECT_EQ(step.json["dclosed"].GetInt(), 0);
        // The comparison with 0 matters as much as the gain: it catches an event that pays out of
        // another event's purse.
        EXPECT_EQ(grew("coin"), event == 1 ? value : 0) << event;
        EXPECT_EQ(step.json["dcoin"].GetInt(), event == 1 ? value : 0) << event;
        EXPECT_EQ(grew("abpotion"), event == 3 ? 1 : 0) << event;
        EXPECT_EQ(grew("pupotion"), event == 4 ? 1 : 0) << event;
        EXPECT_EQ(grew("hppotion"), event == 5 ? 1 : 0) << event;
        EXPECT_EQ(grew("rouletteticket"), event == 7 ? 1 : 0) << event;
        EXPECT_EQ(grew("total_piece"), event == 8 ? 1 : 0) << event;
        if (event == 2)
        {
            EXPECT_EQ(step.json["dhprecover"].GetInt(), value);
            EXPECT_EQ(grew("nowHP"), value) << "600 and a recovery stay below the maximum";
            // Without this reset the recoveries would pile up to the maximum, and a later one
            // would show less than its value. The list read below then starts again from 600.
            execute("UPDATE players SET now_hp = 600 WHERE idx = " + std::to_string(idx));
        }
        if (event == 8)
        {
            EXPECT_EQ(step.json["dgate"].GetInt(), value);
            EXPECT_EQ(is[("gate_piece_" + std::to_string(value)).c_str()].GetInt(), 1);
        }
        const int progress = dungeon(step, 1)["progress"].GetInt();
        EXPECT_EQ(event == 11, progress == 20) << "the midboss stands halfway";
        EXPECT_EQ(event == 12, progress == 40) << "the boss at the end";
        // Events below 10 leave no fight behind, so a fresh list is enough as the next baseline.
        if (event < 10)
        {
            EXPECT_EQ(dungeon(step, 1)["status"].GetInt(), 0);
            last = list(idx);
            continue;
        }

        // A monster: it stands in the document, and falls to hits of 5 at most.
        EXPECT_EQ(dungeon(step, 1)["status"].GetInt(), 1);
        const rapidjson::Value* monster = enemy(step, 1);
        ASSERT_TRUE(monster);
        EXPECT_EQ((*monster)["enemyIndex"].GetInt(), value);
        const int hp = (*monster)["nowHP"].GetInt();
        // Rounds up to the fewest hits that can deal the damage at 5 each: 10 HP takes (10 + 4) /
        // 5 = 2 hits. One hit fewer would be more damage than plain hits allow.
        Answer kill = report(idx, "guest-a", 1, {(hp + 4) / 5, hp});
        ASSERT_EQ(kill.result(), 100) << kill.body;
        EXPECT_EQ(kill.json["bresult"].GetInt(), 2);
        EXPECT_EQ(dungeon(kill, 1)["status"].GetInt(), 0);
        const int paid = kill.json["dcoin"].GetInt();
        // The gold since the last baseline is one per hit, the monster's pay and the gold for
        // ranks gained. Rank gold must be counted because the experience of many kills adds up
        // over the loop.
        EXPECT_EQ(coin(kill) - coin(last), (hp + 4) / 5 + paid + kill.json["lvupcoin"].GetInt());
        // A boss pays its own 360 and the 300 for the clear in the same answer, and its experience
        // is likewise 60 + 250.
        EXPECT_EQ(paid, event == 12 ? 360 + 300 : event == 11 ? 180 : 60);
        EXPECT_EQ(kill.json["dexp"].GetInt(), event == 12 ? 60 + 250 : event == 11 ? 30 : 10);
        if (event == 12)
        {
            EXPECT_EQ(kill.user()["total_piece"].GetInt(), last.user()["total_piece"].GetInt() + 1)
                << "a clear brings the next piece";
            EXPECT_EQ(kill.user()["cleared"].GetInt(), last.user()["cleared"].GetInt() + 1);
        }
        last = std::move(kill);
    }
    // Event 9 is missing on purpose: it marks a clear by the last step, which can't happen where a
    // boss stands there.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}));

    // A dungeon without a boss is cleared by its last step.
    for (int step = 1; step <= 2; ++step)
    {
        const Answer answer = walk(idx, 7);
        ASSERT_EQ(answer.result(), 100) << answer.body;
        // The first step may meet a monster. It has to fall before the next walk, which would
        // otherwise resume the fight and not take the second step.
        if (answer.json["dresult"].GetInt() >= 10)
        {
            ASSERT_EQ(report(idx, "guest-a", 7, {1, 5}).result(), 100);
        }
        if (step < 2)
            continue;
        EXPECT_EQ(answer.json["dresult"].GetInt(), 9);
        EXPECT_EQ(answer.json["dcoin"].GetInt(), 500);
        EXPECT_EQ(answer.json["dexp"].GetInt(), 20);
        EXPECT_EQ(answer.json["dgate"].GetInt(), -1) << "the vault holds no piece";
    }
}

TEST_F(ServerDungeonTest, LowHpKeepsThePlayerOutAndTheClosingHourEndsTheRun)
{
    const int idx = newPlayer("guest-a");
    // The time of the last HP change is set along with the HP, so that regeneration counts from
    // this moment: 60 seconds later the player has 50 + 60 = 110.
    execute("UPDATE players SET now_hp = 50, hp_changed_at = " + std::to_string(clock_.now()) +
            " WHERE idx = " + std::to_string(idx));
    const std::string before = dump();
    EXPECT_EQ(walk(idx, 1).result(), 501);
    EXPECT_EQ(dump(), before);
    clock_.advance(60); // one HP a second
    const Answer walked = walk(idx, 1);
    ASSERT_EQ(walked.result(), 100) << walked.body;
    EXPECT_EQ(walked.user()["nowHP"].GetInt(), 110);
    // The walk stores the regenerated HP together with the current time. Keeping the older time
    // would grant the same 60 HP again.
    EXPECT_EQ(walked.user()["hpChangedTime"].GetInt64(), clock_.now());

    // The night market opens at 20:00 and closes at 22:00.
    clock_.advance(20 * 3600 - 60);
    walkToMonster(idx, 6);
    EXPECT_GT(dungeon(list(idx), 6)["progress"].GetInt(), 0);
    // Lands on the closing second itself, which already counts as shut.
    clock_.advance(2 * 3600);
    const Answer closed = walk(idx, 6);
    ASSERT_EQ(closed.result(), 100) << closed.body;
    // A run cut short by the hour is a normal answer with a flag, not a refusal: progress goes
    // back to 0 and the monster is removed.
    EXPECT_EQ(closed.json["dclosed"].GetInt(), 1);
    EXPECT_EQ(dungeon(closed, 6)["progress"].GetInt(), 0);
    EXPECT_EQ(dungeon(closed, 6)["status"].GetInt(), 0);
    EXPECT_EQ(dungeon(closed, 6)["play_enabled"].GetInt(), 0);
    EXPECT_FALSE(enemy(closed, 6));
    EXPECT_EQ(report(idx, "guest-a", 6, {1, 5}).result(), 952) << "the monster left with the hour";
}

// Sends altered reports for one open fight, each wrong in one way, and expects a separate code for
// each kind: 400 for a malformed body, 401 and 404 for the player, 950 for tokens, 951 for the
// combat rules, 952 when no monster waits and 502 for an unknown dungeon.
TEST_F(ServerDungeonTest, ForgedNegativeOrImpossibleReportsAreRefusedAndChangeNothing)
{
    const int idx = newPlayer("guest-a");
    const int other = newPlayer("guest-b");
    const Answer met = walkToMonster(idx, 8);
    ASSERT_EQ(met.json["dresult"].GetInt(), 10);
    const auto body = [&](const Counters& c) { return reportBody(idx, "guest-a", 8, c); };
    // Changes the first match only. If the text isn't found, std::string::replace throws, so a
    // case can't pass by quietly sending an unchanged body.
    const auto replace = [](std::string text, const std::string& from, const std::string& to)
    { return text.replace(text.find(from), from.size(), to); };
    const auto tokenOf = [&](const std::string& text, const char* field)
    {
        // The leading ampersand keeps a search for check from matching inside echeck. The 2 added
        // to the length skips that ampersand and the equals sign.
        const std::size_t at = text.find(std::string("&") + field + "=") + std::strlen(field) + 2;
        // For the last field there is no further ampersand. The length then becomes huge, and
        // substr cuts it at the end of the text.
        return text.substr(at, text.find('&', at) - at);
    };
    const std::string good = body({2, 8});
    // These three bodies are well formed in themselves. They supply tokens made for other
    // counters, another key or another player, which must not fit the good report.
    const std::string otherCounters = body({2, 9});
    const std::string otherKey = reportBody(idx, "guest-a", 8, {2, 8}, "0123456789abcdef");
    const std::string otherPlayer = reportBody(other, "guest-a", 8, {2, 8});

    struct Case
    {
        const char* what;
        std::string body;
        int result;
    };
    // The cases for 951 carry matching tokens, so only the rules can refuse them. In the one with
    // 41 hits of 1 damage, the damage is fine and just the pace is too high: with no time passed,
    // two spare seconds at twenty hits allow 40.
    const Case cases[] = {
        {"a negative counter", replace(good, "hatkcount=2", "hatkcount=-2"), 400},
        {"a counter that is no number", replace(good, "eatkdmg=0", "eatkdmg=0x0"), 400},
        {"a counter past 64 bits", replace(good, "healed=0", "healed=99999999999999999999"), 400},
        {"no monster token", good.substr(0, good.find("&echeck=")), 400},
        {"another's guest key", replace(good, "guestidx=guest-a", "guestidx=guest-b"), 401},
        {"no such player", replace(good, "useridx=" + std::to_string(idx), "useridx=99999"), 404},
        {"a token for other counters",
         replace(good, "check=" + tokenOf(good, "check"), "check=" + tokenOf(otherCounters, "check")), 950},
        {"tokens scrambled with another key", otherKey, 950},
        {"tokens of another player",
         replace(replace(good, "&check=" + tokenOf(good, "check"), "&check=" + tokenOf(otherPlayer, "check")),
                 "echeck=" + tokenOf(good, "echeck"), "echeck=" + tokenOf(otherPlayer, "echeck")),
         950},
        {"the tokens swapped",
         replace(replace(good, "&check=" + tokenOf(good, "check"), "&check=" + tokenOf(good, "echeck")),
                 "echeck=" + tokenOf(good, "echeck"), "echeck=" + tokenOf(good, "check")),
         950},
        {"more damage than two hits deal", body({2, 23}), 951},
        {"faster than any hand", body({41, 41}), 951},
        {"healing without a healer", body({2, 8, 0, 0, 1}), 951},
        {"an ogre's blow that cannot be avoided, taken as nothing", body({0, 0, 1, 0}), 951},
        {"more than an ogre's blow", body({0, 0, 1, 6000}), 951},
        {"blows faster than the ogre strikes", body({0, 0, 3, 3 * 5920}), 951},
        {"no monster in that dungeon", reportBody(idx, "guest-a", 1, {2, 8}), 952},
        {"no such dungeon", reportBody(idx, "guest-a", 99, {2, 8}), 502},
    };
    const std::string before = dump();
    for (const Case& c : cases)
    {
        const Answer answer = post("/battle_v2.php", c.body);
        EXPECT_EQ(answer.result(), c.result) << c.what << ": " << answer.body;
    }
    EXPECT_EQ(dump(), before);

    // Each hit earns one gold: a report whose "earned" says otherwise is refused even with matching tokens.
    const protocol::HeroReport greedyHero{idx, 2, 8, 3, 0};
    const protocol::MonsterReport greedyMonster{idx, 0, 0, 3};
    const std::string greedy = "useridx=" + std::to_string(idx) +
                               "&guestidx=guest-a&dunidx=8&ah=0&hatkcount=2&hatkdmg=8&earned=3&eatkcount=0&eatkdmg=0"
                               "&healed=0&check=" +
                               urlEncode(protocol::heroToken(greedyHero, protocol::kDefaultScrambleKey)) + "&echeck=" +
                               urlEncode(protocol::monsterToken(greedyMonster, protocol::kDefaultScrambleKey));
    EXPECT_EQ(post("/battle_v2.php", greedy).result(), 951);
    EXPECT_EQ(dump(), before);

    // The good report is accepted only now, which also proves that the refused ones neither used
    // up the fight nor moved its totals.
    const Answer fair = post("/battle_v2.php", good);
    ASSERT_EQ(fair.result(), 100) << fair.body;
    EXPECT_EQ(fair.json["bresult"].GetInt(), 0);
    EXPECT_EQ((*enemy(fair, 8))["nowHP"].GetInt(), 100000 - 8);
    EXPECT_EQ(coin(fair), coin(met) + 2) << "a gold a hit";
    // The blow lies within the ogre's range but exceeds the hero's HP, so it is accepted and the
    // HP stop at 0. Result 1 tells of the fallen hero, where 0 means the fight goes on and 2 that
    // the monster fell.
    const Answer struck = report(idx, "guest-a", 8, {0, 0, 1, 5910});
    ASSERT_EQ(struck.result(), 100) << struck.body;
    EXPECT_EQ(struck.user()["nowHP"].GetInt(), 0) << "HP never falls below 0";
    EXPECT_EQ(struck.json["bresult"].GetInt(), 1);
    EXPECT_EQ(dungeon(struck, 8)["status"].GetInt(), 1) << "the fight waits for the hero to come back";
}

// Sends the same killing report from four threads at once. Only one may find the monster standing;
// the other three must get 952 and add neither gold, experience nor a battle.
TEST_F(ServerDungeonTest, AKillPaysOnceHoweverManyReportsAreInFlight)
{
    const int idx = newPlayer("guest-a");
    ASSERT_EQ(walkToMonster(idx, 1).json["dresult"].GetInt(), 10);
    const std::int64_t before = coin(list(idx));
    const std::string kill = reportBody(idx, "guest-a", 1, {1, 5});
    // Sized before the threads start, because each one writes through a reference to its own
    // element and a growing vector would move them.
    std::vector<Answer> answers(4);
    std::vector<std::thread> senders;
    for (Answer& answer : answers)
        senders.emplace_back([&] { answer = post("/battle_v2.php", kill); });
    // The answers may be read only after every sender is joined, since nothing else orders the
    // writes before the reads.
    for (std::thread& sender : senders)
        sender.join();
    std::map<int, int> results;
    for (const Answer& answer : answers)
        ++results[answer.result()];
    EXPECT_EQ(results, (std::map<int, int>{{100, 1}, {952, 3}}));
    const Answer after = list(idx);
    // One gold for the single hit and 60 for the monster. A second payment would show here even if
    // all the result codes were right.
    EXPECT_EQ(coin(after), before + 1 + 60);
    EXPECT_EQ(after.user()["battled"].GetInt(), 1);
    EXPECT_EQ(after.user()["exp"].GetInt(), 10);
}

// Stops the server in the middle of a fight and starts it again. The fight must come back from
// storage with the same monster, its remaining HP and the player's progress.
TEST_F(ServerDungeonTest, AFightLeftHalfwayIsTakenUpAgainAfterARestart)
{
    const int idx = newPlayer("guest-a");
    const Answer met = walkToMonster(idx, 8);
    const int monster = (*enemy(met, 8))["index"].GetInt();
    const int progress = dungeon(met, 8)["progress"].GetInt();
    ASSERT_EQ(report(idx, "guest-a", 8, {1, 5}).result(), 100);

    server_.stop();
    startServer();
    const Answer listed = list(idx);
    EXPECT_EQ(dungeon(listed, 8)["status"].GetInt(), 1);
    ASSERT_TRUE(enemy(listed, 8));
    EXPECT_EQ((*enemy(listed, 8))["nowHP"].GetInt(), 100000 - 5);

    // Walking with a fight open hands back the same monster, so a player can't walk past it or get
    // a fresh one with full HP.
    const Answer resumed = walk(idx, 8);
    ASSERT_EQ(resumed.result(), 100) << resumed.body;
    EXPECT_EQ(resumed.json["dresult"].GetInt(), 10);
    EXPECT_EQ((*enemy(resumed, 8))["index"].GetInt(), monster);
    EXPECT_EQ((*enemy(resumed, 8))["nowHP"].GetInt(), 100000 - 5);
    EXPECT_EQ(dungeon(resumed, 8)["progress"].GetInt(), progress) << "no step was taken";
    EXPECT_EQ(report(idx, "guest-a", 8, {1, 5}).result(), 100);
}

// Puts the player one piece and one step short of the end, so that a single boss kill sets off the
// clear, the last piece, two ranks and the unsealing together.
TEST_F(ServerDungeonTest, TheLastPieceBringsTheEndingAndExperienceThenUnsealsTheSword)
{
    const int idx = newPlayer("guest-a");
    const std::string player = std::to_string(idx);
    // Pieces 2 to 36 make 35, which leaves piece 1 as the one the clear must bring. The player's
    // own count is set to match, as it is stored apart from the pieces.
    for (int piece = 2; piece <= 36; ++piece)
        execute("INSERT INTO gate_pieces (player, piece, found_at) VALUES (" + player + ", " + std::to_string(piece) +
                ", 0)");
    execute("UPDATE players SET total_piece = 35 WHERE idx = " + player);
    // Progress 39 makes the next walk step 40, where the boss stands, so no chance is involved.
    execute("INSERT INTO dungeon_runs (player, dungeon, progress) VALUES (" + player + ", 1, 39)");

    const Answer boss = walk(idx, 1);
    ASSERT_EQ(boss.json["dresult"].GetInt(), 12) << boss.body;
    EXPECT_EQ(boss.user()["gate_piece_1"].GetInt(), 0);
    EXPECT_EQ(boss.user()["ep2_max"].GetInt64(), 100000);
    const Answer cleared = report(idx, "guest-a", 1, {2, 10});
    ASSERT_EQ(cleared.result(), 100) << cleared.body;
    const auto& user = cleared.user();
    EXPECT_EQ(cleared.json["dgate"].GetInt(), 1);
    EXPECT_EQ(user["gate_piece_1"].GetInt(), 1);
    EXPECT_EQ(user["total_piece"].GetInt(), 36);
    EXPECT_EQ(user["gate_ending"].GetInt(), 1) << "the ending is due";
    // 310 experience from rank 1: 100 to rank 2, 200 to rank 3, 10 over; each rank pays 200 gold a rank.
    EXPECT_EQ(cleared.json["dexp"].GetInt(), 310);
    EXPECT_EQ(user["level"].GetInt(), 3);
    EXPECT_EQ(user["exp"].GetInt(), 10);
    EXPECT_EQ(user["mexp"].GetInt(), 300);
    EXPECT_EQ(cleared.json["lvupcoin"].GetInt(), 400 + 600);
    // Starting gold of 100000, two hits, the boss, the clear and the two ranks at 400 and 600 make
    // 101662.
    EXPECT_EQ(coin(cleared), 100000 + 2 + 360 + 300 + 1000);
    EXPECT_EQ(user["abpotion"].GetInt(), 3 + 1);
    // The piece has to be recorded before the experience is counted: with 35 pieces unsealing
    // stays at 0, so the other order would lose these 310.
    EXPECT_EQ(user["ep2_open"].GetInt64(), 310) << "with every piece home, experience unseals the sword";
    // A cleared run keeps its full progress until the next walk, which begins again at step 1.
    EXPECT_EQ(dungeon(cleared, 1)["progress"].GetInt(), 40);
    EXPECT_GT(dungeon(cleared, 1)["kill_boss"].GetInt64(), 0);
    EXPECT_EQ(login("guest-a", idx).user()["gate_piece_1"].GetInt(), 1) << "the login tells the pieces too";

    // The next walk starts the cellar again from its first step.
    const Answer again = walk(idx, 1);
    EXPECT_EQ(dungeon(again, 1)["progress"].GetInt(), 1);
}

// Follows one titan shared by two members of a union, from the first meeting through a
// simultaneous last blow to its successor, with a second union as a check that titans aren't
// shared between unions.
TEST_F(ServerDungeonTest, UnionMembersShareTheMonsterAndEachIsPaidOnce)
{
    const int a = newPlayer("guest-a");
    const int b = newPlayer("guest-b");
    const int outsider = newPlayer("guest-c");
    execute("INSERT INTO unions (idx, name, name_key, master, capacity, created_at) VALUES (9, 'Nine', 'nine', " +
            std::to_string(a) + ", 10, 0), (4, 'Four', 'four', " + std::to_string(outsider) + ", 10, 0)");
    execute("INSERT INTO union_members (player, union_idx) VALUES (" + std::to_string(a) + ", 9), (" +
            std::to_string(b) + ", 9), (" + std::to_string(outsider) + ", 4)");

    const Answer metA = walk(a, 500);
    ASSERT_EQ(metA.json["dresult"].GetInt(), 12) << metA.body;
    EXPECT_EQ(metA.json["GuildDamage"].Size(), 0u);
    // The second member joins the titan already standing and doesn't call up another.
    const Answer metB = walk(b, 500);
    const int titan = (*enemy(metA, 500))["index"].GetInt();
    EXPECT_EQ((*enemy(metB, 500))["index"].GetInt(), titan) << "one titan for the union";
    EXPECT_NE((*enemy(walk(outsider, 500), 500))["index"].GetInt(), titan) << "another union has its own";

    ASSERT_EQ(report(a, "guest-a", 500, {2, 8}).result(), 100);
    const Answer hitB = report(b, "guest-b", 500, {2, 10});
    ASSERT_EQ(hitB.result(), 100) << hitB.body;
    EXPECT_EQ((*enemy(hitB, 500))["nowHP"].GetInt(), 30 - 18);
    // The list runs from the most damage to the least, so the member who struck second but harder,
    // with 10 against 8, comes first.
    const auto& damage = hitB.json["GuildDamage"];
    ASSERT_EQ(damage.Size(), 2u);
    EXPECT_EQ(damage[0]["userindex"].GetInt(), b);
    EXPECT_EQ(damage[0]["damage"].GetInt(), 10);
    EXPECT_EQ(std::string(damage[0]["cacheName"].GetString()), "NoName");
    EXPECT_EQ(damage[1]["userindex"].GetInt(), a);
    EXPECT_EQ(damage[1]["damage"].GetInt(), 8);

    // Both strike the last blow at once: the titan falls once and every member who struck it is paid once.
    const std::int64_t coinA = coin(list(a)), coinB = coin(list(b));
    Answer lastA, lastB;
    // The titan has 30 - 18 = 12 HP left and each report deals 12, so whichever arrives first
    // kills it. The later one still succeeds because its sender had struck the titan before.
    std::thread sendA([&] { lastA = report(a, "guest-a", 500, {3, 12}); });
    std::thread sendB([&] { lastB = report(b, "guest-b", 500, {3, 12}); });
    sendA.join();
    sendB.join();
    ASSERT_EQ(lastA.result(), 100) << lastA.body;
    ASSERT_EQ(lastB.result(), 100) << lastB.body;
    EXPECT_EQ(lastA.json["bresult"].GetInt(), 2);
    EXPECT_EQ(lastB.json["bresult"].GetInt(), 2);
    EXPECT_EQ(dungeon(lastA, 500)["status"].GetInt(), 0);
    EXPECT_EQ(dungeon(lastB, 500)["status"].GetInt(), 0);
    // Which thread wins is left to chance, so the killer is found by the larger gain and the
    // checks below work for either outcome.
    const bool aKilled = coin(lastA) - coinA > coin(lastB) - coinB;
    const Answer& killer = aKilled ? lastA : lastB;
    const Answer& helper = aKilled ? lastB : lastA;
    // The killer's last hits and the titan's own gold besides the raid's reward; the helper the reward alone.
    const std::int64_t rankGold = killer.json["lvupcoin"].GetInt();
    EXPECT_EQ(killer.json["dcoin"].GetInt(), 20000 + 1000);
    EXPECT_EQ(helper.json["dcoin"].GetInt(), 20000);
    EXPECT_EQ(coin(killer) - (aKilled ? coinA : coinB), 3 + 20000 + 1000 + rankGold);
    // The helper's three late hits earn nothing, because the titan had already fallen: 20000 and
    // any rank gold is the whole gain.
    EXPECT_EQ(coin(helper) - (aKilled ? coinB : coinA), 20000 + helper.json["lvupcoin"].GetInt());
    // Even an empty report finds no monster now, so neither member can collect the reward again.
    EXPECT_EQ(report(a, "guest-a", 500, {}).result(), 952);
    EXPECT_EQ(report(b, "guest-b", 500, {}).result(), 952);

    const Answer next = walk(a, 500);
    EXPECT_NE((*enemy(next, 500))["index"].GetInt(), titan) << "a new titan";
    EXPECT_EQ((*enemy(next, 500))["nowHP"].GetInt(), 30);
    // The damage list belongs to one titan and starts empty with the next.
    EXPECT_EQ(next.json["GuildDamage"].Size(), 0u);
}

TEST_F(ServerDungeonTest, ATrainedSkillLetsAHitDealMoreThanPlainHitsCan)
{
    const int idx = newPlayer("guest-a");
    ASSERT_EQ(walkToMonster(idx, 8).json["dresult"].GetInt(), 10);
    // The Swordsman's strike adds 30 at skill level 3; plain hits here deal 5 at most.
    EXPECT_EQ(report(idx, "guest-a", 8, {1, 34}).result(), 951);
    execute("UPDATE heroes SET skill_level = 3 WHERE player = " + std::to_string(idx));
    // At skill level 3 the limit for one skill hit is at least 5 + 30 = 35, and 34 fits under it.
    const Answer struck = report(idx, "guest-a", 8, {1, 34});
    ASSERT_EQ(struck.result(), 100) << struck.body;
    EXPECT_EQ((*enemy(struck, 8))["nowHP"].GetInt(), 100000 - 34);
    // The clock hasn't moved since the last strike, so the skill is still cooling down, and 68 in
    // two hits would need it twice more.
    EXPECT_EQ(report(idx, "guest-a", 8, {2, 68}).result(), 951) << "one skill a cooldown";
}
