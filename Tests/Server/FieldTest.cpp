// The field war's pages against a small war on a stepped clock: polls, battles, the cooldown and the paid
// instant battle, counter-attacks, moving on to the next field, the week's end and the weekly board.
#include "Tests/Server/FieldFixture.h"

using namespace servertest;

namespace
{

// Adds nothing to the fixture; the type of its own gives these tests their suite name and keeps
// the small war's data, unlike ServerFieldPlayTest.
class ServerFieldTest : public FieldFixture
{
};

TEST_F(ServerFieldTest, APollShowsTheWarAsItStands)
{
    const Answer answer = poll();
    ASSERT_EQ(answer.result(), 100) << answer.body;
    const auto& user = answer.user();
    const std::int64_t now = user["nowtime"].GetInt64();
    EXPECT_EQ(user["fieldidx"].GetInt(), 0);
    EXPECT_EQ(user["weekly_score"].GetInt(), 0);
    EXPECT_EQ(user["battletimefield"].GetInt64(), 0);
    EXPECT_EQ(user["fieldnext"].GetInt64(), now + 30);
    EXPECT_GT(user["fieldtime"].GetInt64(), now); // the week's battle ends later
    // The first field is open from the start; the second stays locked until the war reaches it.
    EXPECT_EQ((*field(answer, 0))["locked"].GetInt(), 0);
    EXPECT_EQ((*field(answer, 1))["locked"].GetInt(), 1);
    EXPECT_FALSE(field(answer, 0)->HasMember("readScript")); // the client's own record of the opening stands
    EXPECT_EQ((*territory(answer, 0))["owner"].GetInt(), 1);
    for (const int enemy : {1, 2, 3})
    {
        EXPECT_EQ((*territory(answer, enemy))["owner"].GetInt(), 0);
        // Land next to the castle alone is never struck back at: the castle cannot fall.
        EXPECT_EQ((*territory(answer, enemy))["next_attack_time"].GetInt64(), 0);
    }
    EXPECT_EQ((*territory(answer, 5))["owner"].GetInt(), 0); // the next field's map comes too
}

TEST_F(ServerFieldTest, TakingATerritoryPaysScoresAndStartsTheCooldown)
{
    const std::int64_t coin = poll().user()["coin"].GetInt64();
    // The camp's one neighbour is village 1, still the enemy's. Neither refusal starts a cooldown,
    // or the attack on the village below would get 930.
    EXPECT_EQ(attack(3).result(), 940) << "it touches none of the player's land";
    EXPECT_EQ(attack(0).result(), 940) << "the player's own";

    const Answer taken = attack(1);
    ASSERT_EQ(taken.result(), 100) << taken.body;
    const auto& user = taken.user();
    const std::int64_t now = user["nowtime"].GetInt64();
    EXPECT_EQ((*territory(taken, 1))["owner"].GetInt(), 1);
    EXPECT_EQ((*territory(taken, 1))["reward_receive"].GetInt(), 1);
    // The 500 is the village's "reward" and the 10 points below its "occupation". The cooldown is
    // the field's 300 seconds, as the village adds none.
    EXPECT_EQ(user["coin"].GetInt64(), coin + 500);
    EXPECT_EQ(user["weekly_score"].GetInt(), 10);
    EXPECT_EQ(user["battletimefield"].GetInt64(), now + 300);
    EXPECT_EQ((*field(taken, 0))["battleCount"].GetInt(), 1);
    // The camp and the fortress now face the player's village and will strike back.
    EXPECT_EQ((*territory(taken, 3))["next_attack_time"].GetInt64(), now + 600);
    EXPECT_EQ((*territory(taken, 2))["next_attack_time"].GetInt64(), now + 600);
}

TEST_F(ServerFieldTest, BeforeTheCooldownEndsOnlyAPaidBattleIsFought)
{
    ASSERT_EQ(attack(1).result(), 100);
    // 45 of the 300 seconds pass, which leaves the 255 expected as remaintime.
    clock_.advance(45);
    setCoin(9999); // not enough for an instant battle
    // Taken after setCoin, so that the comparison covers the refused attacks alone.
    const std::string before = dump();
    for (const int force : {0, 1})
    {
        const Answer refused = attack(2, force);
        ASSERT_EQ(refused.result(), 930) << refused.body;
        EXPECT_EQ(refused.json["remaintime"].GetInt(), 255);
        EXPECT_EQ(refused.json["instprice"].GetInt(), 10000);
    }
    EXPECT_EQ(dump(), before) << "a refusal changes nothing";
    setCoin(15000);
    EXPECT_EQ(attack(2, 0).result(), 930) << "unasked, it is not paid for";

    const Answer paid = attack(2, 1);
    ASSERT_EQ(paid.result(), 100) << paid.body;
    EXPECT_EQ(paid.user()["coin"].GetInt64(), 5000);
    EXPECT_EQ((*field(paid, 0))["item_used0"].GetInt(), 1);
    const auto& fortress = *territory(paid, 2);
    const std::int64_t now = paid.user()["nowtime"].GetInt64();
    EXPECT_EQ(fortress["owner"].GetInt(), 0);
    // The fortress's defence is as high as its hit points, 100000, so the battle only scratches
    // it; even the weakest battle does one point of damage.
    EXPECT_LT(fortress["nowHP"].GetInt(), 100000);
    EXPECT_GT(fortress["hp_full_time"].GetInt64(), now);
    EXPECT_EQ(paid.user()["battletimefield"].GetInt64(), now + 360); // the fortress adds a minute

    // The next instant battle costs more; once the cooldown is over a battle is free again.
    setCoin(25000);
    // This attack is refused and only quotes the price, which has gone from 10000 to 20000 after
    // one paid battle.
    EXPECT_EQ(attack(2).json["instprice"].GetInt(), 20000);
    clock_.advance(360);
    // Asks to pay although the cooldown has just ended. The 25000 coins would cover the 20000, so
    // an unchanged balance shows that nothing was charged.
    const Answer free = attack(2, 1);
    ASSERT_EQ(free.result(), 100) << free.body;
    EXPECT_EQ(free.user()["coin"].GetInt64(), 25000);
    EXPECT_EQ((*field(free, 0))["item_used0"].GetInt(), 1);
}

TEST_F(ServerFieldTest, GarrisonsHealAndCounterAttacksRetakeLand)
{
    ASSERT_EQ(attack(1).result(), 100);
    // Exactly the field's cooldown: a battle is free again from the second it ends. The camp's
    // blow is due 600 seconds after the capture, so the village still stands.
    clock_.advance(300);
    const Answer hurt = attack(2);
    ASSERT_EQ(hurt.result(), 100) << hurt.body;
    const int hp = (*territory(hurt, 2))["nowHP"].GetInt();
    const std::int64_t whole = (*territory(hurt, 2))["hp_full_time"].GetInt64();

    clock_.advance(100);
    const Answer later = poll();
    ASSERT_EQ(later.result(), 100);
    // The fortress regains 100000 points in 1000000 seconds, so these 100 seconds bring back 10.
    // The time at which it is whole stays fixed while it heals.
    EXPECT_GT((*territory(later, 2))["nowHP"].GetInt(), hp);
    EXPECT_EQ((*territory(later, 2))["hp_full_time"].GetInt64(), whole);
    EXPECT_EQ((*territory(later, 1))["owner"].GetInt(), 1);

    // The camp strikes at its time and takes the village back; nothing is left to strike from.
    clock_.advance(200);
    const Answer lost = poll();
    ASSERT_EQ(lost.result(), 100);
    EXPECT_EQ((*territory(lost, 1))["owner"].GetInt(), 0);
    // The retaken village starts with a whole garrison, not with what the blow left.
    EXPECT_EQ((*territory(lost, 1))["nowHP"].GetInt(), 100);
    EXPECT_EQ((*territory(lost, 3))["next_attack_time"].GetInt64(), 0);
    EXPECT_EQ(lost.user()["weekly_score"].GetInt(), 10) << "what was scored stays";

    // Taken again, it pays no second time this week but scores again.
    clock_.advance(300);
    // It is now 900 seconds after the first capture. The fortress battle at 300 set a cooldown of
    // 360, over at 660, so the attack below is free.
    const std::int64_t coin = lost.user()["coin"].GetInt64();
    const Answer again = attack(1);
    ASSERT_EQ(again.result(), 100);
    EXPECT_EQ(again.user()["coin"].GetInt64(), coin);
    EXPECT_EQ(again.user()["weekly_score"].GetInt(), 20);
}

TEST_F(ServerFieldTest, TheWholeFieldTakenMovesOnAndIsAnnounced)
{
    // The UPDATE below changes only rows that already exist, so the war is polled first. It then
    // puts the player in the Marsh without fighting through the Plains.
    ASSERT_EQ(poll().result(), 100);
    execute("UPDATE field_wars SET field = 1");
    const std::int64_t coin = poll(1).user()["coin"].GetInt64();
    // Village 5 is the Marsh's only enemy land, so this one capture takes the whole field.
    const Answer taken = attack(5, 0, 1);
    ASSERT_EQ(taken.result(), 100) << taken.body;
    EXPECT_EQ(taken.user()["fieldidx"].GetInt(), 2);
    // All 7000 come from the field's reward; the village has none of its own. Moving on also
    // clears the cooldown that a capture would otherwise start.
    EXPECT_EQ(taken.user()["coin"].GetInt64(), coin + 7000);
    EXPECT_EQ(taken.user()["battletimefield"].GetInt64(), 0);
    EXPECT_EQ((*field(taken, 2))["locked"].GetInt(), 0);
    EXPECT_EQ((*territory(taken, 5))["owner"].GetInt(), 1);
    EXPECT_EQ((*territory(taken, 1))["owner"].GetInt(), 1) << "the fields behind are the player's";

    const Answer notice = post("/notice_user.php", "lastid=0");
    ASSERT_EQ(notice.result(), 100) << notice.body;
    EXPECT_EQ(notice.json["untype"].GetInt(), 99);
    EXPECT_EQ(std::string(notice.json["unsubname"].GetString()), "습지 전역을 점령했습니다.");

    // The next field wants a grade the player lacks; a territory of another field is no target either.
    EXPECT_EQ(attack(7, 0, 2).result(), 941);
    EXPECT_EQ(attack(1, 0, 2).result(), 941);
    // A territory that is not in the list gets the same answer as one of another field.
    EXPECT_EQ(attack(99, 0, 2).result(), 941);
}

TEST_F(ServerFieldTest, TheWeekEndsWithItsTallyAndTheNextStartsAfresh)
{
    ASSERT_EQ(attack(1).result(), 100);
    const std::int64_t end = poll().user()["fieldtime"].GetInt64();
    // Steps to the very second the battle ends, when both pages already refuse with 951 and leave
    // the database as it was.
    clock_.advance(end - clock_.now());
    const std::string before = dump();
    EXPECT_EQ(poll().result(), 951);
    EXPECT_EQ(attack(2, 1).result(), 951);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(post("/ranking_simple.php", "useridx=" + std::to_string(idx_)).json["ranking"]["myscore_weekly"].GetInt(),
              10)
        << "the tally hour still shows the week's score";

    // The login download of the new week already shows it as it will begin.
    execute("UPDATE field_wars SET field = 1");
    // The tally lasts one hour, so this lands on the first second of the new week. The war was
    // moved to field 1 beforehand, so the reset to field 0 can be seen, as can which fields count
    // as reached.
    clock_.advance(3600);
    // The qualifier is needed: the variable's own name is already in scope here and hides the
    // inherited method.
    const Answer login = ServerFixture::login("field-guest", idx_);
    ASSERT_EQ(login.result(), 100) << login.body;
    EXPECT_EQ(login.user()["fieldidx"].GetInt(), 0);
    EXPECT_EQ(login.user()["weekly_score"].GetInt(), 0);
    EXPECT_EQ((*territory(login, 1))["owner"].GetInt(), 0);
    EXPECT_EQ((*field(login, 1))["readScript"].GetInt(), 2);

    // The first poll of the new week answers 950 in place of the map, and the next one succeeds.
    // The login before it did not use this answer up.
    EXPECT_EQ(poll().result(), 950);
    const Answer told = post("/notice_user.php", "lastid=0");
    EXPECT_EQ(told.json["untype"].GetInt(), 2);
    EXPECT_EQ(told.json["unvalue"].GetInt(), 1) << "the week's winner";
    EXPECT_EQ(std::string(told.json["unname"].GetString()), login.user()["username"].GetString());
    const Answer fresh = poll();
    ASSERT_EQ(fresh.result(), 100) << fresh.body;
    EXPECT_EQ(fresh.user()["fieldidx"].GetInt(), 0);
    EXPECT_EQ(fresh.user()["weekly_score"].GetInt(), 0);
    EXPECT_EQ(fresh.user()["fieldtime"].GetInt64(), end + 7 * 86400);
    EXPECT_EQ((*territory(fresh, 1))["owner"].GetInt(), 0);
    EXPECT_EQ((*field(fresh, 0))["readScript"].GetInt(), 2) << "a field reached before keeps its scripts told";
    EXPECT_EQ((*field(fresh, 1))["readScript"].GetInt(), 2);
    // The war had got no further than field 1, so the scripts of field 2 are still untold.
    EXPECT_FALSE(field(fresh, 2)->HasMember("readScript"));
}

TEST_F(ServerFieldTest, TheWeeklyScoreRanksOnTheBoards)
{
    // A second player who never fights, to show that the board lists scores without giving its
    // reader a rank.
    const int other = newPlayer("other-guest");
    ASSERT_EQ(attack(1).result(), 100);
    const std::string board = "useridx=" + std::to_string(other) + "&language=en&usertype=1&verm=3&vern=0&verb=1";
    Answer ranking = post("/ranking.php", board);
    ASSERT_EQ(ranking.result(), 100) << ranking.body;
    EXPECT_EQ(ranking.json["ranking"]["myrank_weekly"].GetInt(), 0) << "no battle fought this week";
    const auto& weekly = ranking.json["ranking"]["weekly"];
    // Must hold before the first entry is read. The reference leads into this answer, so it is not
    // to be used once ranking is assigned again below.
    ASSERT_EQ(weekly.Size(), 1u);
    EXPECT_EQ(weekly[0]["score"].GetInt(), 10);

    ranking = post("/ranking.php", "useridx=" + std::to_string(idx_) + "&language=en&usertype=1&verm=3&vern=0&verb=1");
    EXPECT_EQ(ranking.json["ranking"]["myrank_weekly"].GetInt(), 1);
    EXPECT_EQ(ranking.json["ranking"]["myscore_weekly"].GetInt(), 10);
    const Answer simple = post("/ranking_simple.php", "useridx=" + std::to_string(idx_));
    EXPECT_EQ(simple.json["ranking"]["myrank_weekly"].GetInt(), 1);
}

TEST_F(ServerFieldTest, RefusesStrangersAndMalformedRequests)
{
    const std::string id = "useridx=" + std::to_string(idx_);
    // The codes differ by cause: 401 for another player's guest id, 400 for a missing or
    // out-of-range field, 404 for an unknown player.
    EXPECT_EQ(post("/field_process.php", id + "&guestidx=someone-else&fieldidx=0").result(), 401);
    EXPECT_EQ(post("/field_process.php", id + "&fieldidx=0").result(), 400);
    EXPECT_EQ(post("/field_battle.php", id + "&guestidx=field-guest&fieldidx=0&teridx=1&force=2").result(), 400);
    // A negative territory is malformed and gets 400, while a well-formed number that is no
    // target, such as 99, gets 941.
    EXPECT_EQ(post("/field_battle.php", id + "&guestidx=field-guest&fieldidx=0&teridx=-1&force=0").result(), 400);
    EXPECT_EQ(post("/field_battle.php", "useridx=9999&guestidx=field-guest&fieldidx=0&teridx=1&force=0").result(), 404);
}

} // namespace
