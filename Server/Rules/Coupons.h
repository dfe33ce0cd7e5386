#pragma once

#include "Server/Rules/Records.h"
#include "Server/Rules/Results.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvs
{

// A coupon number is 12 to 20 letters and digits, as the coupon box lets a player type it.
inline constexpr std::size_t kShortestCoupon = 12;
inline constexpr std::size_t kLongestCoupon = 20;
// The coupon box shows at most this much of an event's name.
inline constexpr std::size_t kLongestEventName = 255;

struct Coupon
{
    std::string code;  // upper case
    std::string event; // a player redeems one coupon of each event
    std::string name;  // the event's name, in the mail and, in Korean, in the coupon box
    std::string namekr;
    bool single = false;                     // the first player to redeem it spends it
    std::optional<std::int64_t> from, until; // it can be redeemed from `from` and before `until`
    std::int64_t gold = 0;
    int pockets = 0;
    int abpotion = 0;
    int pupotion = 0;
};

// The number as it is kept: Latin letters in upper case, so that the case a player types in does not matter.
std::string couponKey(std::string_view typed);
bool isCouponNumber(std::string_view code);

struct Redemption
{
    bool couponsReadable = true;
    const Coupon* coupon = nullptr;
    std::int64_t now = 0;
    bool spent = false;     // a single coupon that has been redeemed
    bool eventUsed = false; // by this player
};

// 100, or why the coupon pays nothing.
int judgeRedemption(const Redemption& redemption);

// What a coupon grants arrives in the mail: one mail for each kind it gives.
std::vector<MailRecord> couponMails(const Coupon& coupon, std::int64_t now);

} // namespace kvs
