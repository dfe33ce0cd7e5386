/*
 * Checks the rules of a dungeon run as plain functions, with no scene, clock or server: numbers go
 * in, and a decision, an amount or a finished text comes out. Most tests walk a table of cases
 * placed on both sides of a limit, so a limit that moves by one makes a row fail. The texts are
 * compared to the character, trailing spaces included, in Korean and English where a rule has
 * both.
 */
#include "Classes/Dungeon/RunRules.h"

#include <gtest/gtest.h>

#include <climits>

using namespace combat;

TEST(RunRules, RegenerationStopsAtTheMaximum)
{
    struct Case
    {
        int nowHP;
        int changed;
        // Wider than the current HP, because a maximum may exceed what an int holds. The last case
        // has one ten above INT_MAX and still ends at INT_MAX.
        int64_t maxHP;
        int now;
        Regeneration expected;
    };
    // One HP comes back per unit of time: from 100 to 130 is 30 units, so 500 becomes 530. The
    // expected values are the new HP, the new time stamp, the gain and whether anything changed.
    // When nothing is gained the old time stamp stays, as in the third case, which keeps 100 and
    // not 130.
    const Case cases[] = {
        {500, 100, 1000, 130, {530, 130, 30, true}},
        {990, 100, 1000, 10'000, {1000, 10'000, 10, true}}, // a long absence fills to the maximum, no further
        {1000, 100, 1000, 130, {1000, 100, 0, false}},
        {1200, 100, 1000, 130, {1200, 100, 0, false}}, // above the maximum (a reply may bring that) it stays
        {500, 130, 1000, 130, {500, 130, 0, false}},   // no time has passed
        {0, 100, 0, 130, {0, 100, 0, false}},          // no maximum
        {0, 0, int64_t{INT_MAX} + 10, INT_MAX, {INT_MAX, INT_MAX, INT_MAX, true}},
    };
    for (const Case& c : cases)
    {
        const Regeneration r = RegenerateHp(c.nowHP, c.changed, c.maxHP, c.now);
        EXPECT_EQ(r.nowHP, c.expected.nowHP) << c.nowHP << " of " << c.maxHP;
        EXPECT_EQ(r.hpChangedTime, c.expected.hpChangedTime) << c.nowHP << " of " << c.maxHP;
        EXPECT_EQ(r.gain, c.expected.gain) << c.nowHP << " of " << c.maxHP;
        EXPECT_EQ(r.stepped, c.expected.stepped) << c.nowHP << " of " << c.maxHP;
    }
}

TEST(RunRules, HealOffer)
{
    // Nine missing HP are too few for an offer, while ten are enough. Each missing HP costs 5
    // gold, so ten cost 50, and having exactly the price is sufficient.
    EXPECT_EQ(QuoteHeal(991, 1000, 1'000'000).offer, HealOffer::NotNeeded);
    const HealQuote ten = QuoteHeal(990, 1000, 50);
    EXPECT_EQ(ten.offer, HealOffer::Offer);
    EXPECT_EQ(ten.missing, 10);
    EXPECT_EQ(ten.price, 50);
    EXPECT_EQ(QuoteHeal(990, 1000, 49).offer, HealOffer::NotEnoughGold);

    const HealQuote three = QuoteHeal(700, 1000, 1500);
    EXPECT_EQ(HealPriceText(three.price), "1,500G ");
    EXPECT_EQ(HealQuestion(three, true), "Gold 1,500G 로 \nHP를 300 회복하시겠습니까?");
    EXPECT_EQ(HealQuestion(three, false), "Gold : 1,500G  \nDo you want charge HP 300?");
    // Above the range of a 32-bit int, so the price has to stay 64 bits wide through the
    // formatting.
    EXPECT_EQ(HealPriceText(int64_t{5'000'000'000}), "5,000,000,000G ");
}

// An automatic heal is considered before defeat. At 2 HP the run goes on if a heal can be sent,
// and is lost if the switch, the gold or the remaining heals rule it out. The price follows the
// heal offer: 900 - 299 = 601 missing HP at 5 gold each is 3,005.
TEST(RunRules, WhatTheEndOfABlowLeadsTo)
{
    struct Case
    {
        const char* what;
        bool autoHeal;
        int64_t nowHP;
        int64_t coin;
        int left;
        AfterBlow expected;
    };
    // The maximum is 900: below 300 is low, a full heal from 299 costs 3,005.
    const Case cases[] = {
        {"low HP, gold and heals left", true, 299, 3005, 1, AfterBlow::AutoHeal},
        {"a third is not low", true, 300, 100'000, 10, AfterBlow::Nothing},
        {"switched off", false, 299, 100'000, 10, AfterBlow::Nothing},
        {"too little gold", true, 299, 3004, 10, AfterBlow::Nothing},
        {"no heals left", true, 299, 100'000, 0, AfterBlow::Nothing},
        {"2 HP with a heal to send", true, 2, 100'000, 1, AfterBlow::AutoHeal},
        {"2 HP switched off", false, 2, 100'000, 10, AfterBlow::Defeat},
        {"2 HP without gold", true, 2, 10, 10, AfterBlow::Defeat},
        {"2 HP with no heals left", true, 2, 100'000, 0, AfterBlow::Defeat},
        {"3 HP is no defeat", false, 3, 0, 0, AfterBlow::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideAfterBlow(c.autoHeal, c.nowHP, 900, c.coin, c.left), c.expected) << c.what;
    // A tiny maximum: 2 HP is not below a third of 6, yet it is the defeat line.
    EXPECT_EQ(DecideAfterBlow(true, 2, 6, 100, 3), AfterBlow::AutoHeal);
}

TEST(RunRules, RewardBannerLines)
{
    struct Case
    {
        int result;
        int value;
        const char* korean;
        const char* english;
    };
    // A value of 0 gives an empty line, whereas a result without a text of its own gives a single
    // space. Amounts of gold are grouped by thousands, but the number of a gate piece is not.
    const Case cases[] = {
        {kStepGold, 12'345, "Gold 12,345G", "Gold 12,345G"},
        {kStepHpRecovery, 50, "HP +50", "HP +50"},
        {kStepAntiBreak, 2, "깨짐방지포션 2개 ", "Anti-break Potion 2 ea"},
        {kStepProbUp, 1, "강화확률포션 1개 ", "Prob-up Potion 1 ea"},
        {kStepTicket, 3, "룰렛티켓 3장 ", "RouletteTicket 3 ea"},
        {kStepGatePiece, 1234, "Gate조각 #1234", "Gate Piece - #1234"},
        {kStepHpPotion, 4, " ", " "},
        {0, 4, " ", " "},
        {kStepGold, 0, "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RewardLine(c.result, c.value, true), c.korean) << c.result;
        EXPECT_EQ(RewardLine(c.result, c.value, false), c.english) << c.result;
    }
    EXPECT_EQ(ExperienceLine(1500), "EXP 1,500");
    EXPECT_EQ(LevelUpGoldLine(20'000), "Gold +20,000G");
}

TEST(RunRules, Achievements)
{
    // The list is cumulative: a rank earns its own achievement together with those of the lower
    // ranks, so 50 gives 10 to 12 and not 12 alone.
    EXPECT_TRUE(RankAchievements(1).empty());
    EXPECT_EQ(RankAchievements(2), (std::vector<int>{10}));
    EXPECT_EQ(RankAchievements(50), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(RankAchievements(900), (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));

    // Both arguments count. With 3 as the second, 474 earns it while 300 and 478 do not.
    EXPECT_TRUE(EarnsEpisodeTwoAchievement(474, 3));
    EXPECT_TRUE(EarnsEpisodeTwoAchievement(200, 1));
    EXPECT_FALSE(EarnsEpisodeTwoAchievement(150, 1));
    EXPECT_FALSE(EarnsEpisodeTwoAchievement(300, 3));
    EXPECT_FALSE(EarnsEpisodeTwoAchievement(478, 3));
}

TEST(RunRules, ResultRows)
{
    RunRewards goldOnly;
    goldOnly.gold = 1200;
    goldOnly.hpRecover = 50; // neither HP recovery nor HP potions are shown
    goldOnly.hpPotion = 2;
    const auto one = ResultRows(goldOnly, true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].picture, "result_item_gold_kr.png");
    EXPECT_EQ(one[0].text, "1200 G");
    // The rows are 80 apart and centred on -30. A single row sits there, and five run from 130
    // down to -190.
    EXPECT_EQ(one[0].y, -30);

    // Filled by position, so changing the member order of RunRewards would change what these
    // numbers mean. The two zeros belong to the HP fields, which get no row.
    const RunRewards all{10, 20, 0, 1, 2, 0, 7};
    const auto five = ResultRows(all, false);
    ASSERT_EQ(five.size(), 5u);
    const char* pictures[] = {"result_item_gold_en.png", "result_item_exp_en.png", "result_item_ab_en.png",
                              "result_item_pu_en.png", "result_item_gate_en.png"};
    const char* texts[] = {"10 G", "20", "+1", "+2", "# 7"};
    const float ys[] = {130, 50, -30, -110, -190};
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ(five[k].picture, pictures[k]);
        EXPECT_EQ(five[k].text, texts[k]);
        EXPECT_EQ(five[k].y, ys[k]);
    }
    RunRewards none;
    EXPECT_TRUE(ResultRows(none, true).empty()) << "no gate piece is -1";
}
