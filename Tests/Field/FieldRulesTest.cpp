// The field war's own rules: countdown texts, when to poll, what a touch leads to, and how a territory looks.

#include "Classes/Field/FieldRules.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FieldRulesTest, TerritoryCountdownsPickTheirFormByTheTimeLeft)
{
    // A limit belongs to the smaller unit: 86400 seconds still read 24:00:00, 3600 read 60:00 and
    // 60 read 60 seconds, while 3601 and 61 take the longer form. 90001 seconds are 1 day and 1
    // hour, and the odd second is dropped. Zero still prints a count; a negative time leaves a
    // single space.
    const struct
    {
        int mode;
        int seconds;
        bool korean;
        const char* text;
    } cases[] = {
        {kCountdownRecovery, 86400 + 3600 + 1, false, "Recover after\n 1days 1h"},
        {kCountdownRecovery, 86400 + 3600 + 1, true, "회복까지\n 1일 1시간 "},
        {kCountdownCounterattack, 86400, false, "Attack after\n 24:00:00"},
        {kCountdownCounterattack, 3601, false, "Attack after\n 01:00:01"},
        {kCountdownCounterattack, 3600, false, "Attack after\n 60:00"},
        {kCountdownCounterattack, 61, false, "Attack after\n 01:01"},
        {kCountdownCounterattack, 60, false, "Attack after\n 60 seconds"},
        {kCountdownCounterattack, 0, true, "반격까지\n 0초 "},
        {kCountdownRecovery, -1, false, " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerritoryCountdownText(c.mode, c.seconds, c.korean), c.text) << c.seconds;
}

TEST(FieldRulesTest, CooldownAndRefusalTextsSwitchToMinutesAboveAMinute)
{
    // 61 seconds split into 1:01, but exactly 60 stay in seconds. At zero this text is empty,
    // unlike the territory countdown, which still prints a zero.
    EXPECT_EQ(BattleCooldownText(61, false), "Battle : 1:01");
    EXPECT_EQ(BattleCooldownText(60, false), "Battle : 60 s");
    EXPECT_EQ(BattleCooldownText(61, true), "전투 가능 : 1:01 ");
    EXPECT_EQ(BattleCooldownText(0, false), "");

    EXPECT_EQ(CannotBattleText(45, 30000, false),
              "Cannot battle yet.\n45seconds left to Battle.\nYou need more money for Instant Attack (30000 Golds)");
    // 125 seconds are 2 whole minutes; the remaining 5 are not mentioned.
    EXPECT_EQ(CannotBattleText(125, 30000, false),
              "Cannot battle yet.\n2minutes left to Battle.\nYou need more money for Instant Attack (30000 Golds)");
    EXPECT_EQ(CannotBattleText(60, 10000, true), "아직 전투 할 수 없습니다.\n전투까지 60초 남았습니다.\n즉시 전투에는 "
                                                 "Gold 10000가 필요합니다. 소지Gold가 부족합니다.");
    EXPECT_EQ(InstantPriceText(20000, false), "InstanceBattle : 20000 Golds");
    EXPECT_EQ(WeekScoreText(1240, true), "주간 점수 : 1240 점 ");
}

TEST(FieldRulesTest, APollGoesOutWhenDueOrWhenTheMapChanged)
{
    constexpr int now = 1000;
    const struct
    {
        // An absolute time on the same clock as `now`. Zero or less means that no poll is
        // scheduled.
        int due;
        bool forced;
        bool arranged;
        // The values stand for arrange, clock, send and setNext. An empty step does nothing, so a
        // forced poll with a due time still ahead (1005 against 1000) is not brought forward. When
        // the map changed before the due time, setNext stays false and the regular schedule is
        // kept.
        PollStep step;
    } cases[] = {
        // Not due yet: nothing, unless the map changed, which asks at once and arranges with the clock.
        {now + 5, false, true, {}},
        {now + 5, true, true, {}},
        {now + 5, false, false, {true, now, true, false}},
        // No due time: only a forced step polls.
        {0, false, true, {}},
        {0, true, true, {false, 0, true, true}},
        {-4, true, false, {true, -4, true, true}},
        // Due: poll, and arrange with the due time as the clock when needed.
        {now, false, true, {false, 0, true, true}},
        {now - 7, false, false, {true, now - 7, true, true}},
    };
    for (const auto& c : cases)
    {
        const PollStep step = DecidePoll(c.due, now, c.forced, c.arranged);
        EXPECT_EQ(step.arrange, c.step.arrange) << c.due << " " << c.forced << c.arranged;
        // Rows that do not arrange carry no meaningful clock, so it is compared only here.
        if (step.arrange)
        {
            EXPECT_EQ(step.clock, c.step.clock) << c.due;
        }
        EXPECT_EQ(step.send, c.step.send) << c.due << " " << c.forced << c.arranged;
        EXPECT_EQ(step.setNext, c.step.setNext) << c.due << " " << c.forced << c.arranged;
    }
}

TEST(FieldRulesTest, AnAttackDuringTheCooldownAsksToPayOrSaysWhyNot)
{
    const struct
    {
        // With no cooldown left the battle starts whatever the gold, and force just repeats the
        // confirmation. During a cooldown, gold equal to the price is enough: 30000 leads to the
        // question, 29999 to the refusal. Once confirmed, too little gold gives NotEnoughGold
        // instead.
        int cooldown, price, gold;
        bool confirmed;
        AttackStep step;
        int force;
    } cases[] = {
        {0, 10000, 0, false, AttackStep::Battle, 0},       {-3, 10000, 0, true, AttackStep::Battle, 1},
        {45, 30000, 30000, false, AttackStep::Confirm, 0}, {45, 30000, 29999, false, AttackStep::CannotBattle, 0},
        {45, 30000, 30000, true, AttackStep::Battle, 1},   {45, 30000, 10000, true, AttackStep::NotEnoughGold, 0},
    };
    for (const auto& c : cases)
    {
        const AttackDecision decision = DecideAttack(c.cooldown, c.price, c.gold, c.confirmed);
        EXPECT_EQ(decision.step, c.step) << c.cooldown << " " << c.gold << " " << c.confirmed;
        // Force has a meaning only when a battle is sent.
        if (c.step == AttackStep::Battle)
        {
            EXPECT_EQ(decision.force, c.force) << c.cooldown << " " << c.confirmed;
        }
    }
}

TEST(FieldRulesTest, ATouchHitsInsideTheSquareAndTheLowerSlotWins)
{
    // The squares reach 50 to each side with the edge left out, so they cover x from 350 to 450
    // and from 390 to 490. At 449.9 both match and slot 0 wins; at 450 only slot 1 is left.
    const std::vector<TerritorySpot> spots = {{400, 300}, {440, 300}};
    EXPECT_EQ(TouchedSlot(spots, {449.9f, 300}), 0);
    EXPECT_EQ(TouchedSlot(spots, {450, 300}), 1);
    EXPECT_EQ(TouchedSlot(spots, {490, 300}), -1);
    EXPECT_EQ(TouchedSlot(spots, {400, 250}), -1);
    EXPECT_EQ(TouchedSlot({}, {400, 300}), -1);
}

TEST(FieldRulesTest, FocusTypesAndTheirLooks)
{
    // The castle starts as an own plate whoever the document says holds it.
    EXPECT_EQ(InitialFocusType(99, 0), kFocusOwn);
    EXPECT_EQ(InitialFocusType(1, 1), kFocusStronghold);
    EXPECT_EQ(InitialFocusType(1, 0), kFocusFront);
    EXPECT_EQ(InitialFocusType(1, -1), kFocusQuiet);

    // The stronghold look needs both the castle's number 99 and an own holder. For an enemy's
    // territory the last argument decides between front and quiet.
    EXPECT_EQ(ArrangedFocusType(99, 1, false), kFocusStronghold);
    EXPECT_EQ(ArrangedFocusType(3, 1, true), kFocusOwn);
    EXPECT_EQ(ArrangedFocusType(3, 0, true), kFocusFront);
    EXPECT_EQ(ArrangedFocusType(3, 0, false), kFocusQuiet);

    const FocusLook quiet = FocusLookOf(kFocusQuiet);
    // Quiet hides the cell but keeps the mark; a type without a look of its own, such as 7, hides
    // both.
    EXPECT_FALSE(quiet.cellShown);
    EXPECT_TRUE(quiet.markShown);
    const FocusLook unknown = FocusLookOf(7);
    EXPECT_FALSE(unknown.cellShown);
    EXPECT_FALSE(unknown.markShown);
    EXPECT_STREQ(FocusLookOf(kFocusFront).cellFrame, "cell_red.png");

    EXPECT_FLOAT_EQ(GaugeFillWidth(100, 99), 99);
    // A fill of 0.1 is raised to 1, so a nearly empty gauge can still be seen.
    EXPECT_FLOAT_EQ(GaugeFillWidth(100, 0.1), 1);
}
