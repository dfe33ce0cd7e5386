/*
 * Decides what the coin shop shows, allows and says, from the arguments alone: nothing is
 * remembered between calls. ShopView turns a button into a row with PackForButton, asks
 * PurchaseRefusal, and then feeds each event to NextPurchaseStage, keeping the stage itself.
 * ReceiptPrice settles the price that goes with a receipt, and JudgeCharge turns the server's
 * answer into a message and a refresh flag.
 */
#include "Classes/Shop/ShopRules.h"

#include "Classes/State/Text.h"

#include <fmt/printf.h>

namespace
{
constexpr int kSecondPathButtons = 310;
constexpr int kSecondPathRows = 6;
// A button of an older layout that bought row 1.
constexpr int kOldRowOneButton = 289;
constexpr int kSecondsADay = 86'400;

const Text kMonthlyPassLine{"30일간 매일 %s", "%s Every 30days"};
const Text kPotionsAddedLine{"+ 깨짐Ⅹ,확률↑ %d+%d", "+ Potions %d + %d"};
const Text kPotionsLine{"+ 깨짐방지,확률증가 %d ", "+ Potions %d"};

const Text kTooManyGolds{"소지한 금화가 너무 많아서\n더이상 금화를 구매할 수 없습니다.",
                         "You already have too many golds,\nSo, You can't purchase more Golds"};
const Text kMonthlyPassRunning{
    "이미 월정액을 사용중입니다.\n월 정액이 종료된후에 다시 해주세요.\n  \n정액제는 %d일 남았습니다.",
    "You already use monthly Purchase,\nSo, You can't purchase.\n \nRemain %d days."};

const Text kStoreCancelledText{"구매가 취소되었습니다.", "Canceled to purchase."};
const Text kStoreFailedText{"구매에 실패했습니다. (ERR0%d0200),", "Failed to purchase."};

const Text kChargeNoReply{"구매중에 오류가 발생했습니다.", "An error occurred\nwhile purchasing."};
const Text kChargePurchased{"금화를 구매했습니다.", "Golds purchased."};
const Text kChargeAlreadyPurchasedText{"이미 구매한 상품입니다.", "You already purchased this item."};
const Text kChargeStarterKitOnceText{"스타터 패키지는\n한번만 구매가 가능합니다.", "You already purchased this item."};
const Text kChargeRefused{"구매에 실패했습니다. (ERR0%d0100),", "Failed to purchase"};

const char* pick(const Text& text, bool korean)
{
    return korean ? text.korean : text.english;
}
} // namespace

PackChoice PackForButton(int tag)
{
    // Tags 310 to 315 give rows 0 to 5, which reaches past kBuyableRows, and a tag that fits no
    // case goes through the last line, where 209 would give row -1. The caller has to check the
    // row before it indexes the price tags.
    if (tag >= kSecondPathButtons && tag < kSecondPathButtons + kSecondPathRows)
        return {tag - kSecondPathButtons, true};
    if (tag == kOldRowOneButton)
        return {1, false};
    return {tag - kBuyButtonTag, false};
}

std::string PackIconFrame(int row)
{
    // Whole-number division pairs the rows: 0 and 1 give icon_coin1, 2 and 3 give icon_coin2.
    return fmt::sprintf("CoinShop/icon_coin%d.png", row / 2 + 1);
}

std::string PackBonusText(const _PriceTag& pack, bool korean)
{
    // The monthly pass is told by its price and comes first, so its line hides any potions the tag
    // carries.
    if (pack.price == kMonthlyPassPrice)
        return fmt::sprintf(pick(kMonthlyPassLine, korean), pack.szCount);
    if (pack.nABPotionAdded >= 1)
        return fmt::sprintf(pick(kPotionsAddedLine, korean), pack.nABPotion, pack.nABPotionAdded);
    if (pack.nABPotion >= 1)
        return fmt::sprintf(pick(kPotionsLine, korean), pack.nABPotion);
    return {};
}

const std::string& PackPriceText(const _PriceTag& pack, bool korean)
{
    // Index 0 holds the English price, index 1 the Korean one.
    return pack.priceText[korean ? 1 : 0];
}

PackColour PackTextColour(const _PriceTag& pack)
{
    return {static_cast<uint8_t>(pack.colorR), static_cast<uint8_t>(pack.colorG), static_cast<uint8_t>(pack.colorB)};
}

int MonthlyPassDaysLeft(int end, int now)
{
    // The subtraction runs in 64 bits, so two far-apart times cannot overflow an int. One second
    // left gives 0 + 1 = 1 day, and 90,000 seconds give 1 + 1 = 2.
    return static_cast<int>((int64_t{end} - now) / kSecondsADay + 1);
}

std::optional<std::string> PurchaseRefusal(int64_t gold, int price, int monthPassEnd, int now, bool korean)
{
    // The ceiling is tested before the pass and for any price; gold of exactly kGoldCeiling is
    // already refused.
    if (gold >= kGoldCeiling)
        return std::string(pick(kTooManyGolds, korean));
    if (price == kMonthlyPassPrice && monthPassEnd > now)
        return fmt::sprintf(pick(kMonthlyPassRunning, korean), MonthlyPassDaysLeft(monthPassEnd, now));
    return std::nullopt;
}

PurchaseStage NextPurchaseStage(PurchaseStage stage, PurchaseEvent event)
{
    using enum PurchaseStage;
    switch (event)
    {
    case PurchaseEvent::Started:
        // Only an idle shop can start; in any other stage the event changes nothing.
        return stage == Idle ? Purchasing : stage;
    case PurchaseEvent::StorePaid:
        // A receipt that arrives while another one's outcome is shown waits for that box to close.
        return stage == ShowingResult ? ShowingResult : Verifying;
    case PurchaseEvent::StoreFailed:
        // A store failure must not break off a receipt check that is still running, so Verifying
        // stays.
        return stage == Verifying ? Verifying : ShowingResult;
    case PurchaseEvent::StoreSilent:
        // Without a message there is no box to close, so Purchasing goes straight back to Idle.
        // Other stages belong to a receipt or an open box and stay.
        return stage == Purchasing ? Idle : stage;
    case PurchaseEvent::ReceiptJudged:
        return ShowingResult;
    case PurchaseEvent::ResultClosed:
        return Idle;
    }
    return stage;
}

// With 5000 pending in Purchasing, a reported 0 gives 5000, while a reported 19000 gives 19000. In
// any other stage the reported code is returned as it is.
int ReceiptPrice(PurchaseStage stageWhenPaid, int pendingPrice, int reportedCode)
{
    // The store's code names what it was paid for, also when a purchase left over from before arrives while this
    // shop's own is under way. Only a store that reports no code leaves the price to the shop.
    if (stageWhenPaid == PurchaseStage::Purchasing && reportedCode <= 0)
        return pendingPrice;
    return reportedCode;
}

std::optional<std::string> StoreFailureText(int code, bool korean)
{
    if (code == kStoreSilentFailure)
        return std::nullopt;
    if (code == kStoreCancelled)
        return std::string(pick(kStoreCancelledText, korean));
    // Only the Korean text has a place for the code, so only that one goes through the formatter.
    return korean ? fmt::sprintf(kStoreFailedText.korean, code) : std::string(kStoreFailedText.english);
}

ChargeVerdict JudgeCharge(bool reached, int result, bool korean)
{
    // Tested before the result, which means nothing when no reply came.
    if (!reached)
        return {pick(kChargeNoReply, korean), false};
    switch (result)
    {
    case protocol::kResultOk:
        return {pick(kChargePurchased, korean), true};
    case kChargeAlreadyPurchased:
        return {pick(kChargeAlreadyPurchasedText, korean), false};
    case kChargeStarterKitOnce:
        return {pick(kChargeStarterKitOnceText, korean), false};
    // A result of -1, from a body that could not be read, ends here too.
    default:
        return {korean ? fmt::sprintf(kChargeRefused.korean, result) : std::string(kChargeRefused.english), false};
    }
}
