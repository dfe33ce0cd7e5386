#pragma once

#include "Classes/State/Records.h"
#include "Protocol/Results.h"

#include <cstdint>
#include <optional>
#include <string>

// The coin shop's rules: values in, values out. The shop only shows the results.

// Store product codes that mean something besides their price.
inline constexpr int kMonthlyPassPrice = 5000;
inline constexpr int kStarterKitPrice = 19000;
// What the owners' direct purchases buy.
inline constexpr int kMonthlyPassCoins = 600'000;
inline constexpr int kStarterKitCoins = 3'000'000;

// The shop lists rows 0 to 3 of the price tags; row 4, the starter kit, is bought from its own pop-up.
inline constexpr int kShownPacks = 4;
inline constexpr int kBuyableRows = 5;
inline constexpr int kBuyButtonTag = 210;
// Nobody buys gold with this much of it already.
inline constexpr int64_t kGoldCeiling = 1'000'000'000;

// The receipt reply's results besides success.
inline constexpr int kChargeAlreadyPurchased = protocol::kResultReceiptCredited;
inline constexpr int kChargeStarterKitOnce = protocol::kResultStarterKitBought;
// The store's failure codes that mean something.
inline constexpr int kStoreCancelled = 799;
inline constexpr int kStoreSilentFailure = 798;

// ---- The pack list ----------------------------------------------------------------------------------------------

// The row a buy button buys, and whether it goes through the second payment path.
struct PackChoice
{
    int row;
    bool secondPath;
};
PackChoice PackForButton(int tag);

// The coins picture of a row: a stack for rows 0 and 1, a sack for 2 and 3.
std::string PackIconFrame(int row);
// The line under the amount: the monthly pass's days, the bonus potions, or empty.
std::string PackBonusText(const _PriceTag& pack, bool korean);
// The price in the player's currency.
const std::string& PackPriceText(const _PriceTag& pack, bool korean);
// A row's text colour; each part is one byte of the int.
struct PackColour
{
    uint8_t r, g, b;
};
PackColour PackTextColour(const _PriceTag& pack);

// ---- Buying -----------------------------------------------------------------------------------------------------

// Whole days left of a monthly pass, counting the day that has begun.
int MonthlyPassDaysLeft(int end, int now);
// Why a pack cannot be bought now, or nothing when it can.
std::optional<std::string> PurchaseRefusal(int64_t gold, int price, int monthPassEnd, int now, bool korean);

// Where a purchase stands. The shop is busy in every stage but Idle: the buy buttons, the close button and Back
// wait for the outcome.
enum class PurchaseStage
{
    Idle,
    Purchasing,    // the store has the purchase
    Verifying,     // the receipt goes or went to the game server
    ShowingResult, // a message box tells the outcome
};

enum class PurchaseEvent
{
    Started,       // a buy button, or an owner's direct purchase
    StorePaid,     // the store's success, with a receipt
    StoreFailed,   // the store's failure with a message
    StoreSilent,   // the store's failure without one
    ReceiptJudged, // the game server's answer arrived
    ResultClosed,  // the message box's OK
};

PurchaseStage NextPurchaseStage(PurchaseStage stage, PurchaseEvent event);
inline bool ShopIsBusy(PurchaseStage stage)
{
    return stage != PurchaseStage::Idle;
}

// The price sent with a receipt: the code the store reported, which is the product's price, also for a purchase
// left pending from an earlier start of the game that arrives while the shop waits for none or for another one. The
// shop's own price goes only with a purchase of its own that the store reports without a code.
int ReceiptPrice(PurchaseStage stageWhenPaid, int pendingPrice, int reportedCode);

// The message of a store failure; nothing for the silent one.
std::optional<std::string> StoreFailureText(int code, bool korean);

// ---- The receipt check ------------------------------------------------------------------------------------------

// How the game server judged a receipt: the message, and whether the owner's gold and potions need a refresh.
struct ChargeVerdict
{
    std::string message;
    bool changed;
};
// `reached` is false for no reply, a failed transport or an empty body; `result` is -1 for a body that is not a
// JSON object or carries no integer "result".
ChargeVerdict JudgeCharge(bool reached, int result, bool korean);
