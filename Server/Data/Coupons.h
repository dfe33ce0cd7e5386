#pragma once

#include "Server/Rules/Coupons.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kvs
{

// The coupons the server accepts, from a tab-separated table with a header line naming its columns:
//   code  event  name  namekr  uses  from  until  gold  pockets  abpotion  pupotion
// `uses` is "once" (the first player spends it) or "each" (every player may redeem it once); `from` and `until`
// are days (YYYY-MM-DD, UTC, both included) or "-" for none. Blank lines and lines starting with "#" are skipped.
class CouponBook
{
public:
    // Nothing when the table was read; otherwise what is wrong with it, and the book stays unreadable.
    std::optional<std::string> load(const std::filesystem::path& file);
    std::optional<std::string> loadText(std::string_view text, std::string_view fileName);

    bool readable() const { return readable_; }
    const Coupon* find(std::string_view typed) const;

private:
    std::map<std::string, Coupon, std::less<>> coupons_;
    bool readable_ = false;
};

// Seconds since 1970 at the start of a day written YYYY-MM-DD (UTC); nothing when it is not such a day.
std::optional<std::int64_t> dayStart(std::string_view day);

} // namespace kvs
