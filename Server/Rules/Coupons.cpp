/*
 * Checks the form of coupon numbers, judges whether a coupon may be redeemed and turns its grants
 * into mails. judgeRedemption reads only the facts gathered in a Redemption and marks nothing as
 * spent.
 */
#include "Server/Rules/Coupons.h"

#include "Server/Rules/Results.h"
#include "Server/Rules/Starting.h"

#include <algorithm>

namespace kvs
{

std::string couponKey(std::string_view typed)
{
    std::string key(typed);
    // Only a to z change; digits and the bytes of other scripts pass through, whatever the locale.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return key;
}

bool isCouponNumber(std::string_view code)
{
    // Both cases are accepted, so the check gives the same answer before and after couponKey.
    const auto isLetterOrDigit = [](char c)
    { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return code.size() >= kShortestCoupon && code.size() <= kLongestCoupon &&
           std::all_of(code.begin(), code.end(), isLetterOrDigit);
}

int judgeRedemption(const Redemption& r)
{
    if (!r.couponsReadable)
        return kResultCouponsUnreadable;
    // A coupon whose days have not begun is not told apart from one that does not exist.
    if (!r.coupon || (r.coupon->from && r.now < *r.coupon->from))
        return kResultNoSuchCoupon;
    // The moment `until` is already too late. The order of the checks picks the answer: a coupon
    // both expired and spent is reported as expired.
    if (r.coupon->until && r.now >= *r.coupon->until)
        return kResultCouponExpired;
    if (r.spent)
        return kResultCouponSpent;
    if (r.eventUsed)
        return kResultEventCouponUsed;
    return kResultOk;
}

std::vector<MailRecord> couponMails(const Coupon& coupon, std::int64_t now)
{
    std::vector<MailRecord> mails;
    const auto add = [&](int item, std::int64_t count)
    {
        // A kind the coupon does not give sends no mail, so a coupon with no grants yields an
        // empty list.
        if (count <= 0)
            return;
        MailRecord mail;
        mail.sender = "Kelvadore";
        mail.message = "Coupon: " + coupon.name;
        mail.messageKr = "쿠폰: " + coupon.namekr;
        mail.itemType = item;
        mail.itemCount = static_cast<int>(count);
        mail.sentAt = now;
        mails.push_back(std::move(mail));
    };
    add(kMailGold, coupon.gold);
    add(kMailRouletteTickets, coupon.pockets);
    add(kMailAntiBreakPotions, coupon.abpotion);
    add(kMailProbUpPotions, coupon.pupotion);
    return mails;
}

} // namespace kvs
