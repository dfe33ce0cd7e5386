#pragma once

#include "Server/Rules/Purse.h"
#include "Server/Rules/Records.h"
#include "Server/Rules/Results.h"

#include <cstdint>
#include <string_view>

namespace kvs
{

// Product codes that the client sends as "price" and that the store sells.
inline constexpr int kMonthPassProduct = 5000;
inline constexpr int kStarterKitProduct = 19000;

inline constexpr int kMonthPassDays = 30;
inline constexpr std::int64_t kMonthPassDailyGold = 100000;
inline constexpr std::int64_t kSecondsADay = 86400;

// What a product pays: gold and potions at once, or, for the monthly pass, gold each day by mail.
struct Product
{
    int code = 0;
    std::int64_t gold = 0;
    int potions = 0; // of each kind, anti-break and prob-up
    bool monthPass = false;
    bool oncePerPlayer = false;
};

// The server's own catalogue, by product code; nothing for a code that it does not sell.
const Product* product(int code);

// No store is reached from here: the only receipts there are to check are the desktop host's, "sandbox-" and 32
// lower-case hex digits, signed for the product they were bought for. They move no money.
bool isSandboxReceipt(std::string_view txid, std::string_view signature, int product);

struct PurchaseCheck
{
    bool receiptVerified = false;
    bool receiptCredited = false; // the receipt's transaction id has been credited before
    const Product* product = nullptr;
    bool starterKitBought = false;
};

// 100, or why the receipt pays nothing.
int judgePurchase(const PurchaseCheck& check);

// What a product pays at once.
Purse credit(Purse purse, const Product& product);

// A pass bought while another runs begins where the last one ends, so none of its days are lost.
std::int64_t monthPassStart(std::int64_t lastEnd, std::int64_t now);
std::int64_t monthPassEnd(std::int64_t startsAt);
// How many of the pass's days have begun by `now`, 0 to kMonthPassDays. Day 1 begins when the pass does.
int monthPassDaysBegun(std::int64_t startsAt, std::int64_t now);
// The mail that pays day `day` (from 1), dated when that day begins.
MailRecord monthPassMail(int day, std::int64_t startsAt);

} // namespace kvs
