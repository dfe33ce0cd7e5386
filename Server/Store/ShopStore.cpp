/*
 * Reads and writes what a player buys or redeems, each method running one prepared statement on
 * the shared database handle. The checks (receiptCredited, boughtStarterKit, couponSpent,
 * eventCouponUsed) only read, and the matching insert relies on the tables' keys and indexes to
 * refuse a duplicate by throwing. A month pass refers to its receipt, so addReceipt comes before
 * addMonthPass. Text arrives as string_view and is copied into a std::string for binding.
 */
#include "Server/Store/ShopStore.h"

#include "Server/Rules/Shop.h"

#include <SQLiteCpp/Statement.h>

namespace kvs
{

// An unknown player gives a default Purse, not an error.
Purse ShopStore::purse(int playerIdx)
{
    SQLite::Statement query(db_, "SELECT coin, abpotion, pupotion, rouletteticket FROM players WHERE idx = ?");
    query.bind(1, playerIdx);
    Purse purse;
    if (query.executeStep())
        purse = {query.getColumn(0).getInt64(), query.getColumn(1).getInt(), query.getColumn(2).getInt(),
                 query.getColumn(3).getInt()};
    return purse;
}

// Overwrites all four balances with absolute values, so the purse must have been read in the same
// transaction or a change made in between is lost. An unknown player updates no row and raises
// nothing.
void ShopStore::savePurse(int playerIdx, const Purse& purse)
{
    SQLite::Statement update(
        db_, "UPDATE players SET coin = ?, abpotion = ?, pupotion = ?, rouletteticket = ? WHERE idx = ?");
    update.bind(1, purse.coin);
    update.bind(2, purse.abpotion);
    update.bind(3, purse.pupotion);
    update.bind(4, purse.pockets);
    update.bind(5, playerIdx);
    update.exec();
}

bool ShopStore::receiptCredited(std::string_view txid)
{
    SQLite::Statement query(db_, "SELECT 1 FROM receipts WHERE txid = ?");
    query.bind(1, std::string(txid));
    return query.executeStep();
}

bool ShopStore::boughtStarterKit(int playerIdx)
{
    SQLite::Statement query(db_, "SELECT 1 FROM receipts WHERE player = ? AND product = ?");
    query.bind(1, playerIdx);
    query.bind(2, kStarterKitProduct);
    return query.executeStep();
}

void ShopStore::addReceipt(std::string_view txid, int playerIdx, int product, std::int64_t at)
{
    // The key refuses a receipt twice, the index a second starter kit, whatever the caller checked.
    SQLite::Statement insert(db_, "INSERT INTO receipts (txid, player, product, credited_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, std::string(txid));
    insert.bind(2, playerIdx);
    insert.bind(3, product);
    insert.bind(4, at);
    insert.exec();
}

// Start times are not compared with the present, so a pass that has yet to begin is listed too.
std::vector<MonthPass> ShopStore::passesOwing(int playerIdx)
{
    SQLite::Statement query(db_, "SELECT receipt, starts_at, days_paid FROM month_passes WHERE player = ? AND "
                                 "days_paid < ? ORDER BY starts_at");
    query.bind(1, playerIdx);
    query.bind(2, kMonthPassDays);
    std::vector<MonthPass> passes;
    while (query.executeStep())
        passes.push_back({query.getColumn(0).getString(), query.getColumn(1).getInt64(), query.getColumn(2).getInt()});
    return passes;
}

// Looks at every pass of the player, those fully paid included.
std::int64_t ShopStore::monthPassEnd(int playerIdx)
{
    SQLite::Statement query(db_, "SELECT MAX(starts_at) FROM month_passes WHERE player = ?");
    query.bind(1, playerIdx);
    // MAX over no rows still yields one row, holding NULL, so the null test is what detects a
    // player without passes.
    if (!query.executeStep() || query.getColumn(0).isNull())
        return 0;
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    return kvs::monthPassEnd(query.getColumn(0).getInt64());
}

void ShopStore::addMonthPass(std::string_view receipt, int playerIdx, std::int64_t startsAt)
{
    SQLite::Statement insert(db_, "INSERT INTO month_passes (receipt, player, starts_at) VALUES (?, ?, ?)");
    insert.bind(1, std::string(receipt));
    insert.bind(2, playerIdx);
    insert.bind(3, startsAt);
    insert.exec();
}

// Stores the total, not an increment; the table's CHECK throws on a value outside 0 to 30.
void ShopStore::setMonthPassDaysPaid(std::string_view receipt, int days)
{
    SQLite::Statement update(db_, "UPDATE month_passes SET days_paid = ? WHERE receipt = ?");
    update.bind(1, days);
    update.bind(2, std::string(receipt));
    update.exec();
}

// Counts only codes recorded as single. A code shared by many players is never spent, however many
// rows carry it.
bool ShopStore::couponSpent(std::string_view code)
{
    SQLite::Statement query(db_, "SELECT 1 FROM coupon_uses WHERE code = ? AND single = 1");
    query.bind(1, std::string(code));
    return query.executeStep();
}

// Any code of the event counts, not just the one being redeemed.
bool ShopStore::eventCouponUsed(std::string_view event, int playerIdx)
{
    SQLite::Statement query(db_, "SELECT 1 FROM coupon_uses WHERE event = ? AND player = ?");
    query.bind(1, std::string(event));
    query.bind(2, playerIdx);
    return query.executeStep();
}

// Throws when the player already has a row for the event, or when a single code has been used by
// anyone.
void ShopStore::recordCoupon(std::string_view event, int playerIdx, std::string_view code, bool single, std::int64_t at)
{
    SQLite::Statement insert(db_,
                             "INSERT INTO coupon_uses (event, player, code, single, used_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, std::string(event));
    insert.bind(2, playerIdx);
    insert.bind(3, std::string(code));
    insert.bind(4, single ? 1 : 0);
    insert.bind(5, at);
    insert.exec();
}

void ShopStore::savePush(int playerIdx, std::string_view pushKey, bool enabled)
{
    SQLite::Statement update(db_, "UPDATE players SET push_key = ?, push_enabled = ? WHERE idx = ?");
    update.bind(1, std::string(pushKey));
    update.bind(2, enabled ? 1 : 0);
    update.bind(3, playerIdx);
    update.exec();
}

} // namespace kvs
