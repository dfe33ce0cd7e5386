/*
 * Judges a typed coupon number by its length alone and turns both that judgement and the server's
 * result into texts for the player. The functions keep no state, so the view that calls them
 * decides when to ask, send and clear.
 */
#include "Classes/HeroManage/CouponRules.h"

#include "Protocol/Results.h"

#include <fmt/printf.h>

CouponInput JudgeCouponInput(std::string_view text)
{
    if (text.empty())
        return CouponInput::Empty;
    // Both limits are allowed, so 12 to 20 bytes pass. Four Korean characters make 12 bytes and
    // are accepted; three make 9 and are too short.
    if (text.size() < kCouponShortest)
        return CouponInput::TooShort;
    if (text.size() > kCouponLongest)
        return CouponInput::TooLong;
    return CouponInput::Ready;
}

std::string CouponInputText(CouponInput judged, std::string_view text)
{
    switch (judged)
    {
    case CouponInput::Empty:
        return "쿠폰번호를 입력해주세요.";
    case CouponInput::TooShort:
        return "쿠폰번호가 너무 짧습니다.";
    case CouponInput::TooLong:
        return "쿠폰번호가 너무 깁니다.";
    case CouponInput::Ready:
        break;
    }
    return fmt::sprintf("%s \n 쿠폰을 사용하시겠습니까?", std::string(text));
}

CouponAnswer CouponAnswerFor(std::optional<int> result, std::string_view event, bool korean)
{
    // Serves both a reply without a result and a code not listed below. The input is kept, so the
    // player can try again without retyping.
    CouponAnswer failed{
        korean ? "쿠폰사용에 실패했습니다.\n다시 시도해주세요." : "Failed to use coupon.\nplease retry.", false};
    if (!result)
        return failed;
    switch (*result)
    {
    case protocol::kResultOk:
        // An event name under four bytes is left out: "abc" gives the plain message, "abcd" is put
        // in brackets above it.
        if (event.size() < 4)
            return {"쿠폰을 사용하였습니다.\n우편함을 확인해주세요.", true};
        return {fmt::sprintf("[%s]\n쿠폰을 사용하였습니다.\n우편함을 확인해주세요.", std::string(event)), true};
    case protocol::kResultBadField:
    case protocol::kResultWrongKey:
    case protocol::kResultNoSuchCoupon:
        // Keeps the typed number so that it can be corrected; the answers for used or expired
        // coupons clear it instead.
        return {korean ? "잘못된 쿠폰번호 입니다.\n다시 확인해주세요." : "Wrong Coupon.no#\nPlease Check coupon.",
                false};
    case protocol::kResultEventCouponUsed:
        return {"이미 사용한 이벤트용 쿠폰입니다.\n쿠폰을 사용할 수 없습니다.", true};
    case protocol::kResultCouponExpired:
        return {"이용기간이 지난 쿠폰입니다.", true};
    case protocol::kResultCouponSpent:
        return {"이미 사용된 쿠폰입니다.\n쿠폰번호를 확인해주세요.", true};
    case protocol::kResultCouponsUnreadable:
        return {"쿠폰 정보를 읽어오는데 실패했습니다.\n잠시 후에 다시 시도해주세요.", false};
    default:
        return failed;
    }
}
