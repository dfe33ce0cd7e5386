/*
 * Composes the weekly text by turning now into a UTC day number, stepping back to Monday and
 * printing both ends of the week with civilDay. The result depends on the arguments alone.
 */
#include "Server/Rules/Notice.h"

#include <cstdio>

namespace kvs
{
namespace
{

constexpr std::int64_t kSecondsADay = 86400;

// YYYY-MM-DD of a day counted from 1970-01-01.
std::string civilDay(std::int64_t days)
{
    // Moves day 0 to 0000-03-01, so that a leap day comes last in its counted year.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 10 and 11 are January and February, which the year below
    // moves into the next civil year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return text;
}

} // namespace

std::string weeklyNotice(bool korean, std::int64_t now)
{
    std::int64_t day = now / kSecondsADay;
    // Division rounds towards zero, so -1 second would otherwise land on day 0 instead of day -1.
    if (now < 0 && now % kSecondsADay != 0)
        --day;
    // 1970-01-01 was a Thursday.
    const std::int64_t monday = day - ((day % 7 + 7 + 3) % 7);
    const std::string from = civilDay(monday), to = civilDay(monday + 6);
    if (korean)
        return "이번 주 공지 (" + from + " ~ " + to +
               ")\n\n- 복주머니 하나로 룰렛을 돌려 골드, 복주머니, 포션을 받으세요.\n- 우편함의 선물은 3일 "
               "동안 보관됩니다.\n- 쿠폰 선물은 우편함으로 도착합니다.";
    return "Notice of the week (" + from + " to " + to +
           ")\n\n- Spin the roulette with a pocket for gold, pockets or potions.\n- Gifts wait in the mail box for "
           "three days.\n- Coupon gifts arrive in the mail.";
}

} // namespace kvs
