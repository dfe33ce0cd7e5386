#include "Classes/HeroManage/HeroRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
struct HpCase
{
    int nowHP, changedTime, maxHP, now;
    HpRegeneration expected;
};
} // namespace

TEST(HeroRules, HpRegeneratesAPointASecondAndStopsAtTheMaximum)
{
    const HpCase cases[] = {
        {990, 100, 1000, 105, {995, 105, true}},
        // Sixty seconds with no frame in between fill it to the maximum, not past it.
        {990, 100, 1000, 160, {1000, 160, true}},
        // Full: the time is not moved on, so a later loss still regenerates from the reply's time.
        {1000, 100, 1000, 160, {1000, 100, true}},
        // Nothing due yet.
        {500, 200, 1000, 200, {500, 200, false}},
        {500, 200, 1000, 150, {500, 200, false}},
        // Above the maximum (a reply brought it): left alone.
        {1050, 100, 1000, 160, {1050, 100, false}},
        // No maximum at all.
        {0, 100, 0, 160, {0, 100, true}},
        {5, 100, 0, 160, {5, 100, false}},
        // A clock far ahead does not wrap around.
        {10, INT_MIN, INT_MAX, INT_MAX, {INT_MAX, INT_MAX, true}},
    };
    for (const HpCase& c : cases)
    {
        const HpRegeneration got = RegenerateHp(c.nowHP, c.changedTime, c.maxHP, c.now);
        EXPECT_EQ(got.nowHP, c.expected.nowHP) << c.nowHP << " at " << c.now;
        EXPECT_EQ(got.hpChangedTime, c.expected.hpChangedTime) << c.nowHP << " at " << c.now;
        EXPECT_EQ(got.stepped, c.expected.stepped) << c.nowHP << " at " << c.now;
    }
}

TEST(HeroRules, HpPercentIsWholeCappedAndNeverDividesByNothing)
{
    const struct
    {
        int64_t now, max;
        int percent;
    } cases[] = {
        {500, 1000, 50},
        {999, 1000, 99},
        {1000, 1000, 100},
        {1050, 1000, 100},
        {0, 1000, 0},
        {-5, 1000, 0},
        {10, 0, 0},
        {10, -3, 0},
        {0, 0, 0},
        {2'000'000'000, 2'000'000'000, 100},
        {1'999'999'999, 2'000'000'000, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HpPercent(c.now, c.max), c.percent) << c.now << "/" << c.max;
}

TEST(HeroRules, HpLabelCountsDownToFullHp)
{
    const struct
    {
        int now, max;
        const char* english;
        const char* korean;
    } cases[] = {
        {990, 1000, "HP : 990/1000\n10seconds", "HP : 990/1000\n회복까지 10초 "},
        {1000, 1000, "HP : 1000/1000 ", "HP : 1000/1000 "},
        {941, 1000, "HP : 941/1000\n59seconds", "HP : 941/1000\n회복까지 59초 "},
        {940, 1000, "HP : 940/1000\n01:00", "HP : 940/1000\n회복까지 01:00"},
        {0, 3599, "HP : 0/3599\n59:59", "HP : 0/3599\n회복까지 59:59"},
        {0, 3600, "HP : 0/3600\n1H 0min", "HP : 0/3600\n회복까지 1시간 0분 "},
        {100, 7500, "HP : 100/7500\n2H 3min", "HP : 100/7500\n회복까지 2시간 3분 "},
        {0, 0, "HP : 0/0 ", "HP : 0/0 "},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(HpLabelText(c.now, c.max, false), c.english);
        EXPECT_EQ(HpLabelText(c.now, c.max, true), c.korean);
    }
}

TEST(HeroRules, BattleTimerShowsSecondsUpToAMinute)
{
    const std::pair<int, const char*> cases[] = {{-5, ""},     {0, ""},        {1, "1 s"},     {60, "60 s"},
                                                 {61, "1:01"}, {600, "10:00"}, {3725, "62:05"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(BattleTimerText(seconds), text) << seconds;
}

TEST(HeroRules, BonusesAreWrittenWithTheirSign)
{
    EXPECT_EQ(BonusText(12), "+12");
    EXPECT_EQ(BonusText(-3), "-3");
    EXPECT_EQ(BonusText(0), " ");

    _ItemData item{};
    EXPECT_EQ(BonusLine(item), "");
    item.atkAdded = 12;
    item.spdAdded = -3;
    item.hpAdded = 40;
    EXPECT_EQ(BonusLine(item), "ATK +12, DPS -3, HP +40");
    item = {};
    item.lukAdded = 1;
    EXPECT_EQ(BonusLine(item), "CTR +1");
}

TEST(HeroRules, PricesSayWhyThereIsNone)
{
    _ItemData item{};
    item.level = 3;
    _ItemBaseInfo base{};
    base.enf_price = 1500;
    base.enc_price = 60000;
    base.atk_added_max = 10;
    item.atkAdded = 4;

    EXPECT_EQ(UpgradePriceText(&item, &base, 49, false), "1,500G ");
    EXPECT_EQ(EnchantPriceText(&item, &base, false), "60,000G ");

    // At the highest level loaded, or with no price at this level: nothing further to upgrade to.
    EXPECT_EQ(UpgradePriceText(&item, &base, 3, false), "Best Class");
    EXPECT_EQ(UpgradePriceText(&item, &base, 3, true), "최고 등급 ");
    base.enf_price = 0;
    EXPECT_EQ(UpgradePriceText(&item, &base, 49, false), "Best Class");

    // Every bonus at its maximum, or maxima of 0: nothing left to enchant.
    item.atkAdded = 10;
    EXPECT_EQ(EnchantPriceText(&item, &base, false), "Maximum Stat");
    EXPECT_EQ(EnchantPriceText(&item, &base, true), "최고 능력치 ");
    base.hp_added_max = 5;
    EXPECT_EQ(EnchantPriceText(&item, &base, false), "60,000G ");
    base = {};
    base.enc_price = 60000;
    EXPECT_EQ(EnchantPriceText(&item, &base, false), "Maximum Stat");
    base.enc_price = 0;
    EXPECT_EQ(EnchantPriceText(&item, &base, false), "Not able");
    EXPECT_EQ(EnchantPriceText(&item, &base, true), "불가능 ");

    // Without the item or its base record the price stays blank.
    EXPECT_EQ(UpgradePriceText(nullptr, &base, 49, false), "");
    EXPECT_EQ(UpgradePriceText(&item, nullptr, 49, false), "");
    EXPECT_EQ(EnchantPriceText(&item, nullptr, false), "");
}

TEST(HeroRules, TickerAlternatesBetweenTheBoardsThatHaveARank)
{
    const struct
    {
        int board;
        int ranks[2];
        int next;
    } cases[] = {
        {-1, {5, 7}, 0},
        {0, {5, 7}, 1},
        {1, {5, 7}, 0},
        // Only the weekly board has a rank: every step shows it.
        {-1, {-1, 7}, 1},
        {1, {-1, 7}, 1},
        {0, {0, 7}, 1},
        {-1, {5, -1}, 0},
        {0, {5, 0}, 0},
        // Neither: the step changes nothing.
        {-1, {-1, -1}, -1},
        {1, {0, 0}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextTickerBoard(c.board, c.ranks), c.next) << c.board << " " << c.ranks[0] << " " << c.ranks[1];
    EXPECT_EQ(RankTickerText(0, 12, false), "LegendPower Rank.12");
    EXPECT_EQ(RankTickerText(1, 3, true), "주간 전투 순위 3위 ");
}
