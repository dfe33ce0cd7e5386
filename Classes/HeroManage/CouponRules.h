#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules of the coupon entry: what the typed number is, and what the server's answer tells the player.
// Most of it is told in Korean whatever the language.

inline constexpr size_t kCouponShortest = 12;
inline constexpr size_t kCouponLongest = 20;

enum class CouponInput
{
    Empty,
    TooShort,
    Ready,
    TooLong,
};

// By bytes, as the server counts them: a Korean character is three.
CouponInput JudgeCouponInput(std::string_view text);
// The dialog text for an input that cannot be sent, or the question for one that can.
std::string CouponInputText(CouponInput judged, std::string_view text);

struct CouponAnswer
{
    std::string message;
    bool clearsInput = false;
};

// The answer to a redemption by its result (none when the reply has no integer "result"); `event` is the reply's
// event name, used on success.
CouponAnswer CouponAnswerFor(std::optional<int> result, std::string_view event, bool korean);
