#pragma once

#include "Protocol/Pages.h"
#include "Protocol/Sandbox.h"
#include "Tests/Server/MenuFixture.h"

#include <string>

namespace servertest
{

// Coupons for every answer: one for everyone, one for the first player only, two of one event, one whose days are
// over and one whose days have not begun (the fixture's clock starts on 2026-01-01).
inline constexpr const char* kTestCoupons =
    "# test coupons\n"
    "code\tevent\tname\tnamekr\tuses\tfrom\tuntil\tgold\tpockets\tabpotion\tpupotion\n"
    "EVERYONE0001\twelcome\tWelcome 100% sure\t환영 100%\teach\t-\t-\t1000\t2\t3\t4\n"
    "FIRSTONLY001\tfirst\tFirst\t처음\tonce\t-\t-\t500\t0\t0\t0\n"
    "SPRINGAAAA01\tspring\tSpring\t봄\teach\t2025-12-01\t2026-02-28\t0\t1\t0\t0\n"
    "SPRINGBBBB02\tspring\tSpring\t봄\teach\t2025-12-01\t2026-02-28\t0\t1\t0\t0\n"
    "OLDCOUPON001\told\tOld\t옛날\teach\t2025-01-01\t2025-12-31\t100\t0\t0\t0\n"
    "LATERCOUPON1\tlater\tLater\t나중\teach\t2026-06-01\t-\t100\t0\t0\t0\n";

inline std::string sandboxTxid(int n)
{
    std::string digits = std::to_string(n);
    return "sandbox-" + std::string(32 - digits.size(), '0') + digits;
}

// The pop-up services' pages over HTTP, with the main menu's base data, scripted random numbers and the coupons
// above.
class ServicesFixture : public MenuFixture
{
protected:
    ServicesFixture()
    {
        write("coupons.tsv", kTestCoupons);
        settings_.coupons = folder_ / "coupons.tsv";
    }

    struct Purse
    {
        std::int64_t coin = 0;
        int abpotion = 0;
        int pupotion = 0;
        int pockets = 0;
        bool operator==(const Purse&) const = default;
    };

    Purse purse(const Player& player)
    {
        SQLite::Database db(settings_.database.string(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT coin, abpotion, pupotion, rouletteticket FROM players WHERE idx = ?");
        query.bind(1, player.idx);
        if (!query.executeStep())
            return {};
        return {query.getColumn(0).getInt64(), query.getColumn(1).getInt(), query.getColumn(2).getInt(),
                query.getColumn(3).getInt()};
    }

    // A sandbox receipt signed for the product it buys.
    Answer buy(const std::string& page, const Player& player, int price, const std::string& txid)
    {
        return post(page,
                    player.number() + "&price=" + std::to_string(price) + "&receipt_txid=" + urlEncode(txid) +
                        "&receipt_appid=Kelvadorestrike&receipt_sign=" + urlEncode(protocol::sandboxSignature(price)));
    }

    Answer mailList(const Player& player) { return post(protocol::kPageMailList, player.number()); }
    Answer receive(const Player& player, const std::string& which)
    {
        return post(protocol::kPageMailReceipt, player.number() + "&postidx=" + which);
    }
    // Receives every mail waiting and gives back the mail list as it was before.
    Answer receiveAll(const Player& player)
    {
        Answer list = mailList(player);
        EXPECT_EQ(receive(player, "all").result(), 100);
        return list;
    }
    Answer redeem(const Player& player, const std::string& coupon)
    {
        return post(protocol::kPageCoupon, player.key() + "&coupon=" + urlEncode(coupon));
    }
};

} // namespace servertest
