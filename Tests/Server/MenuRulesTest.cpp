/*
 * Calls the rules for reinforcing and for HP directly, without a server or a database, and
 * compares their results with tables of inputs and expected values.
 */
#include "Server/Rules/Health.h"
#include "Server/Rules/Reinforce.h"

#include <gtest/gtest.h>

TEST(ServerReinforceRules, PotionsMoveTheOddsOnlyWhereTheyCan)
{
    struct Case
    {
        kvs::Odds table;
        bool antiBreak, probUp;
        kvs::Odds odds;
        bool spendsAntiBreak, spendsProbUp;
    };
    // Odds are in hundredths of a percent and add up to 10000, in the order plain failure, level
    // lost, broken, success, great, superb. The 200 at the front is a 2 % chance of plain failure.
    const kvs::Odds early{200, 0, 0, 9000, 600, 200};
    const kvs::Odds late{2000, 1000, 1000, 4000, 1000, 1000};
    // With both potions on the late table, anti-break goes first and folds 1000 + 1000 into the
    // plain failure, making 4000; prob-up then moves 1000 of that to success, leaving 3000 and
    // 5000. In the row 500, 300, 400 the thousand is made of 500 + 300 + 200, so 200 of breaking
    // stays. A potion that finds nothing to move is not spent.
    const Case cases[] = {
        {early, true, false, early, false, false},
        {early, false, true, {0, 0, 0, 9200, 600, 200}, false, true},
        {late, true, false, {4000, 0, 0, 4000, 1000, 1000}, true, false},
        {late, false, true, {1000, 1000, 1000, 5000, 1000, 1000}, false, true},
        {late, true, true, {3000, 0, 0, 5000, 1000, 1000}, true, true},
        // Ten points are taken from the plain failure first, then from losing a level, then from breaking.
        {{500, 300, 400, 6800, 0, 2000}, false, true, {0, 0, 200, 7800, 0, 2000}, false, true},
        {{0, 0, 0, 10000, 0, 0}, true, true, {0, 0, 0, 10000, 0, 0}, false, false},
    };
    for (const Case& c : cases)
    {
        const kvs::AppliedOdds applied = kvs::applyPotions(c.table, c.antiBreak, c.probUp);
        EXPECT_EQ(applied.odds, c.odds);
        EXPECT_EQ(applied.spendsAntiBreak, c.spendsAntiBreak);
        EXPECT_EQ(applied.spendsProbUp, c.spendsProbUp);
    }
}

TEST(ServerReinforceRules, HpComesBackAPointASecondAndStopsAtTheMaximum)
{
    struct Case
    {
        kvs::Vitals before;
        int maxHp;
        std::int64_t now;
        kvs::Vitals after;
    };
    // The time of change moves to now even when the HP is capped, but stays at 100 when now is
    // earlier. Negative HP counts as 0 before the seconds are added, so -5 after three seconds is
    // 3.
    const Case cases[] = {
        {{990, 100}, 1000, 105, {995, 105}},   {{990, 100}, 1000, 160, {1000, 160}}, // not 1050
        {{1200, 100}, 1000, 100, {1000, 100}}, // a maximum that fell takes the HP with it
        {{500, 100}, 0, 200, {0, 200}},        {{500, 100}, -5, 200, {0, 200}},
        {{500, 100}, 1000, 50, {500, 100}}, // the clock went back
        {{-5, 100}, 1000, 103, {3, 103}},      {{0, 0}, 2000000000, 4000000000, {2000000000, 4000000000}},
    };
    for (const Case& c : cases)
    {
        const kvs::Vitals after = kvs::regenerated(c.before, c.maxHp, c.now);
        EXPECT_EQ(after.hp, c.after.hp) << c.before.hp << " of " << c.maxHp << " at " << c.now;
        EXPECT_EQ(after.changedAt, c.after.changedAt) << c.before.hp << " of " << c.maxHp << " at " << c.now;
    }
    EXPECT_EQ(kvs::recoveryCost(990, 1000), 50);
    EXPECT_EQ(kvs::recoveryCost(1200, 1000), 0);
    // Five gold a point for two billion points is ten billion, more than 32 bits hold.
    EXPECT_EQ(kvs::recoveryCost(0, 2000000000), 10000000000);
}
