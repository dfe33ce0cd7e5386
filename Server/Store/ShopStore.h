#pragma once

#include "Server/Rules/Purse.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvs
{

struct MonthPass
{
    std::string receipt;
    std::int64_t startsAt = 0;
    int daysPaid = 0;
};

// What the shop, the roulette, coupons and the options change of a player. Every statement binds its values;
// callers hold the request's transaction and have checked what they write.
class ShopStore
{
public:
    explicit ShopStore(SQLite::Database& db) : db_(db) {}

    Purse purse(int playerIdx);
    void savePurse(int playerIdx, const Purse& purse);

    bool receiptCredited(std::string_view txid);
    bool boughtStarterKit(int playerIdx);
    void addReceipt(std::string_view txid, int playerIdx, int product, std::int64_t at);

    // The player's passes that still owe days, oldest first.
    std::vector<MonthPass> passesOwing(int playerIdx);
    // When the player's last pass ends; 0 when they have none.
    std::int64_t monthPassEnd(int playerIdx);
    void addMonthPass(std::string_view receipt, int playerIdx, std::int64_t startsAt);
    void setMonthPassDaysPaid(std::string_view receipt, int days);

    bool couponSpent(std::string_view code);
    bool eventCouponUsed(std::string_view event, int playerIdx);
    void recordCoupon(std::string_view event, int playerIdx, std::string_view code, bool single, std::int64_t at);

    void savePush(int playerIdx, std::string_view pushKey, bool enabled);

private:
    SQLite::Database& db_;
};

} // namespace kvs
