/*
 * Checks the shop's rules as plain functions, without a screen, a store or a server. They cover
 * which pack a button means, the texts and colours of a row, when a purchase is refused, how its
 * outcome is reported, and the stages it passes through. Where a function takes a final flag for
 * the language, true gives Korean and false English.
 */
#include "Classes/Shop/ShopRules.h"

#include <gtest/gtest.h>

TEST(ShopRules, ButtonsNameTheirRowAndPath)
{
    // A row is the tag less 210, or less 310 on the second path, so 213 gives 3 and 315 gives 5.
    // Tag 316 lies past the second path and falls back to 316 - 210 = 106, and 100 gives -110: the
    // row is not clamped to the list. Tag 289 is an exception that means row 1.
    const struct
    {
        int tag;
        int row;
        bool secondPath;
    } cases[] = {{210, 0, false}, {213, 3, false}, {214, 4, false},   {289, 1, false},
                 {310, 0, true},  {315, 5, true},  {316, 106, false}, {100, -110, false}};
    for (const auto& c : cases)
    {
        const PackChoice choice = PackForButton(c.tag);
        EXPECT_EQ(choice.row, c.row) << c.tag;
        EXPECT_EQ(choice.secondPath, c.secondPath) << c.tag;
    }
}

TEST(ShopRules, ARowShowsTheMonthlyPassOrItsBonusPotions)
{
    _PriceTag pack{};
    pack.szCount = "100,000 G";
    // The price alone marks a pack as the monthly pass; its potions are then left out of the text.
    pack.price = kMonthlyPassPrice;
    pack.nABPotion = 5;
    EXPECT_EQ(PackBonusText(pack, true), "30일간 매일 100,000 G");
    EXPECT_EQ(PackBonusText(pack, false), "100,000 G Every 30days");
    pack.price = 30000;
    EXPECT_EQ(PackBonusText(pack, true), "+ 깨짐방지,확률증가 5 ");
    EXPECT_EQ(PackBonusText(pack, false), "+ Potions 5");
    // Extra potions are shown apart from the base number, and the Korean label switches to a
    // shorter wording.
    pack.nABPotionAdded = 2;
    EXPECT_EQ(PackBonusText(pack, true), "+ 깨짐Ⅹ,확률↑ 5+2");
    EXPECT_EQ(PackBonusText(pack, false), "+ Potions 5 + 2");
    pack.nABPotion = pack.nABPotionAdded = 0;
    EXPECT_EQ(PackBonusText(pack, false), "");

    pack.priceText[0] = "$ 2.99";
    pack.priceText[1] = "3,300원 ";
    EXPECT_EQ(PackPriceText(pack, true), "3,300원 ");
    EXPECT_EQ(PackPriceText(pack, false), "$ 2.99");
    EXPECT_EQ(PackIconFrame(1), "CoinShop/icon_coin1.png");
    EXPECT_EQ(PackIconFrame(2), "CoinShop/icon_coin2.png");
    // 0x1ff is 511, more than a colour byte holds, and must come out as 255.
    pack.colorR = 0x1ff;
    pack.colorG = 128;
    pack.colorB = 0;
    const PackColour colour = PackTextColour(pack);
    EXPECT_EQ(colour.r, 255);
    EXPECT_EQ(colour.g, 128);
    EXPECT_EQ(colour.b, 0);
}

TEST(ShopRules, TooMuchGoldAndARunningMonthlyPassRefuseAPurchase)
{
    constexpr int now = 1'800'000'000;
    // Whole days are counted and one is added, so a single second left shows as 1 day and exactly
    // 86,400 seconds as 2.
    EXPECT_EQ(MonthlyPassDaysLeft(now + 1, now), 1);
    EXPECT_EQ(MonthlyPassDaysLeft(now + 86'399, now), 1);
    EXPECT_EQ(MonthlyPassDaysLeft(now + 86'400, now), 2);

    // The limit itself is refused and one gold less passes. An empty result means the purchase may
    // go ahead.
    EXPECT_EQ(PurchaseRefusal(1'000'000'000, 3000, 0, now, false),
              "You already have too many golds,\nSo, You can't purchase more Golds");
    // Both reasons apply here, and the one about gold is given.
    EXPECT_EQ(PurchaseRefusal(2'000'000'000, kMonthlyPassPrice, now + 100, now, true),
              "소지한 금화가 너무 많아서\n더이상 금화를 구매할 수 없습니다.");
    // A running pass blocks only another pass, not an ordinary pack.
    EXPECT_EQ(PurchaseRefusal(999'999'999, 3000, now + 100, now, false), std::nullopt);
    EXPECT_EQ(PurchaseRefusal(0, kMonthlyPassPrice, now + 86'400, now, false),
              "You already use monthly Purchase,\nSo, You can't purchase.\n \nRemain 2 days.");
    EXPECT_EQ(PurchaseRefusal(0, kMonthlyPassPrice, now + 1, now, true),
              "이미 월정액을 사용중입니다.\n월 정액이 종료된후에 다시 해주세요.\n  \n정액제는 1일 남았습니다.");
    EXPECT_EQ(PurchaseRefusal(0, kMonthlyPassPrice, now, now, false), std::nullopt) << "the pass has ended";
}

TEST(ShopRules, EveryReceiptOutcomeHasItsMessage)
{
    // The Korean failure text puts the result between ERR0 and 0100, so -1 reads ERR0-10100 and
    // 401 reads ERR04010100. Result 100 is the one row that reports a change.
    const struct
    {
        bool reached;
        int result;
        const char* korean;
        const char* english;
        bool changed;
    } cases[] = {
        {false, -1, "구매중에 오류가 발생했습니다.", "An error occurred\nwhile purchasing.", false},
        {true, 100, "금화를 구매했습니다.", "Golds purchased.", true},
        {true, 977, "이미 구매한 상품입니다.", "You already purchased this item.", false},
        {true, 978, "스타터 패키지는\n한번만 구매가 가능합니다.", "You already purchased this item.", false},
        {true, -1, "구매에 실패했습니다. (ERR0-10100),", "Failed to purchase", false},
        {true, 401, "구매에 실패했습니다. (ERR04010100),", "Failed to purchase", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(JudgeCharge(c.reached, c.result, true).message, c.korean) << c.result;
        const ChargeVerdict english = JudgeCharge(c.reached, c.result, false);
        EXPECT_EQ(english.message, c.english) << c.result;
        EXPECT_EQ(english.changed, c.changed) << c.result;
    }

    EXPECT_EQ(StoreFailureText(799, true), "구매가 취소되었습니다.");
    EXPECT_EQ(StoreFailureText(799, false), "Canceled to purchase.");
    // This code has no message, unlike 3, which is set between ERR0 and 0200.
    EXPECT_EQ(StoreFailureText(798, true), std::nullopt);
    EXPECT_EQ(StoreFailureText(3, true), "구매에 실패했습니다. (ERR030200),");
    EXPECT_EQ(StoreFailureText(3, false), "Failed to purchase.");
}

TEST(ShopRules, APurchaseIsBusyFromItsStartUntilItsOutcomeIsClosed)
{
    using enum PurchaseStage;
    using E = PurchaseEvent;
    // An event that does not fit the current stage leaves it as it is, so a second start or
    // payment cannot disturb a receipt being verified.
    const struct
    {
        PurchaseStage from;
        PurchaseEvent event;
        PurchaseStage to;
    } cases[] = {
        {Idle, E::Started, Purchasing},
        {Purchasing, E::StorePaid, Verifying},
        {Verifying, E::ReceiptJudged, ShowingResult},
        {ShowingResult, E::ResultClosed, Idle},
        {Purchasing, E::StoreFailed, ShowingResult},
        {Purchasing, E::StoreSilent, Idle},
        // A purchase left pending with the store arrives while the shop waits for nothing.
        {Idle, E::StorePaid, Verifying},
        {ShowingResult, E::StorePaid, ShowingResult},
        {Verifying, E::StorePaid, Verifying},
        {Verifying, E::Started, Verifying},
        {Idle, E::ResultClosed, Idle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextPurchaseStage(c.from, c.event), c.to)
            << static_cast<int>(c.from) << " on " << static_cast<int>(c.event);
    EXPECT_FALSE(ShopIsBusy(Idle));
    EXPECT_TRUE(ShopIsBusy(Purchasing));
    EXPECT_TRUE(ShopIsBusy(ShowingResult));

    // The store's price wins whenever it is not 0, whatever the stage; the price asked for is used
    // only when the store names none.
    EXPECT_EQ(ReceiptPrice(Purchasing, 3000, 3000), 3000);
    EXPECT_EQ(ReceiptPrice(Idle, 0, 30000), 30000) << "the store's code is the price";
    EXPECT_EQ(ReceiptPrice(Verifying, 3000, 50000), 50000);
    EXPECT_EQ(ReceiptPrice(Purchasing, 3000, 50000), 50000) << "an older purchase arrived first";
    EXPECT_EQ(ReceiptPrice(Purchasing, 3000, 0), 3000);
}
