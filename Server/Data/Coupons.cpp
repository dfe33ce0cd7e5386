/*
 * Reads a tab-separated coupon table into a map and looks up coupons by the number a player types.
 * The header line decides where each column sits, and every later row is checked cell by cell
 * before it is added. The first problem ends the reading with a message that bears the file name
 * and, for a bad line, its number. The map is built aside and put in place only when the whole
 * table has passed, so a book holds either a full table or, after a failed loadText, nothing.
 */
#include "Server/Data/Coupons.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

namespace kvs
{
namespace
{

// The order here is what the numbers given to cell() in loadText refer to: cell(0) is the code and
// cell(10) the pupotion count, wherever the file puts them.
constexpr std::array<std::string_view, 11> kColumns{"code",  "event", "name",    "namekr",   "uses",    "from",
                                                    "until", "gold",  "pockets", "abpotion", "pupotion"};
constexpr std::int64_t kSecondsADay = 86400;

// Empty cells are kept, so "a", tab, tab, "b" gives three cells, and an empty line gives one empty
// cell. The cells are views into the line and live only as long as its text.
std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = line.find(separator, start);
        cells.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return cells;
        start = end + 1;
    }
}

template <typename Number> std::optional<Number> parseNumber(std::string_view text, Number lowest, Number highest)
{
    Number value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be the end of the text, so "12a" is refused rather than read as 12. A number
    // too large for the type comes back as a failure and is refused too.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 is 719468, and taking off 719468 leaves day 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool hasControl(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

} // namespace

std::optional<std::int64_t> dayStart(std::string_view day)
{
    const auto parts = split(day, '-');
    // The widths are fixed, so "2024-1-05" is refused. A minus sign cannot reach parseNumber, as
    // the split takes every one as a separator.
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2)
        return std::nullopt;
    const auto year = parseNumber<int>(parts[0], 1970, 9999);
    const auto month = parseNumber<int>(parts[1], 1, 12);
    const auto date = parseNumber<int>(parts[2], 1, 31);
    if (!year || !month || !date)
        return std::nullopt;
    // February stands at 29 here; the leap test then refuses the 29th in other years, so
    // 2024-02-29 passes and 2023-02-29 does not.
    constexpr std::array<int, 12> kDaysInMonth{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    if (*date > kDaysInMonth[static_cast<std::size_t>(*month - 1)] || (*month == 2 && *date == 29 && !leap))
        return std::nullopt;
    return daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*date)) * kSecondsADay;
}

std::optional<std::string> CouponBook::load(const std::filesystem::path& file)
{
    // Set before the file is opened, so a failure to open it leaves the book unreadable even after
    // an earlier good load.
    readable_ = false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "cannot read " + file.string();
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), file.filename().string());
}

std::optional<std::string> CouponBook::loadText(std::string_view text, std::string_view fileName)
{
    readable_ = false;
    coupons_.clear();
    std::map<std::string, Coupon, std::less<>> coupons;
    // For each entry of kColumns, its position in the file's rows. With "event" first and "code"
    // second in the header, at[0] is 1 and at[1] is 0.
    std::array<std::size_t, kColumns.size()> at{};
    bool header = true;
    std::size_t columnCount = 0;
    int lineNumber = 0;
    for (std::string_view line : split(text, '\n'))
    {
        // Counted before blank lines and comments are skipped, so that messages give the line as
        // an editor shows it.
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto cells = split(line, '\t');
        const auto problem = [&](const std::string& what)
        { return std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what; };
        if (header)
        {
            // Columns may stand in any order, and columns with unknown names are let through; only
            // a missing one is an error.
            for (std::size_t c = 0; c < kColumns.size(); ++c)
            {
                const auto found = std::find(cells.begin(), cells.end(), kColumns[c]);
                if (found == cells.end())
                    return problem("no column \"" + std::string(kColumns[c]) + "\"");
                at[c] = static_cast<std::size_t>(found - cells.begin());
            }
            header = false;
            columnCount = cells.size();
            continue;
        }
        // Equal counts also keep every position in `at` within the row, which cell() relies on.
        if (cells.size() != columnCount)
            return problem("a row has " + std::to_string(columnCount) + " cells, one for each column");
        const auto cell = [&](std::size_t column) { return cells[at[column]]; };
        Coupon coupon;
        // find() passes what was typed through the same couponKey, so the stored key and the one
        // looked up are formed alike.
        coupon.code = couponKey(cell(0));
        if (!isCouponNumber(coupon.code))
            return problem("a coupon number is 12 to 20 letters and digits, not \"" + std::string(cell(0)) + "\"");
        if (coupons.contains(coupon.code))
            return problem("the coupon " + coupon.code + " is given twice");
        coupon.event = cell(1);
        coupon.name = cell(2);
        coupon.namekr = cell(3);
        for (const std::string* text : {&coupon.event, &coupon.name, &coupon.namekr})
            if (text->empty() || text->size() > kLongestEventName || hasControl(*text))
                return problem("an event and its names are 1 to " + std::to_string(kLongestEventName) +
                               " bytes without control characters");
        if (cell(4) != "once" && cell(4) != "each")
            return problem("uses is \"once\" or \"each\", not \"" + std::string(cell(4)) + "\"");
        coupon.single = cell(4) == "once";
        if (cell(5) != "-")
        {
            coupon.from = dayStart(cell(5));
            if (!coupon.from)
                return problem("from is a day YYYY-MM-DD or \"-\", not \"" + std::string(cell(5)) + "\"");
        }
        if (cell(6) != "-")
        {
            const auto last = dayStart(cell(6));
            if (!last)
                return problem("until is a day YYYY-MM-DD or \"-\", not \"" + std::string(cell(6)) + "\"");
            // Stored as the first second after the last day, since the day itself is included:
            // 1970-01-02 starts at 86400 and gives 172800.
            coupon.until = *last + kSecondsADay;
        }
        // A coupon for a single day passes, because the end already lies a day past the start of
        // `until`.
        if (coupon.from && coupon.until && *coupon.until <= *coupon.from)
            return problem("until comes before from");
        const auto gold = parseNumber<std::int64_t>(cell(7), 0, INT_MAX);
        const auto pockets = parseNumber<int>(cell(8), 0, INT_MAX);
        const auto abpotion = parseNumber<int>(cell(9), 0, INT_MAX);
        const auto pupotion = parseNumber<int>(cell(10), 0, INT_MAX);
        if (!gold || !pockets || !abpotion || !pupotion)
            return problem("gold, pockets, abpotion and pupotion are counts from 0");
        // The sum starts from the 64-bit gold, so four counts at INT_MAX do not overflow it.
        if (*gold + *pockets + *abpotion + *pupotion == 0)
            return problem("the coupon " + coupon.code + " gives nothing");
        coupon.gold = *gold;
        coupon.pockets = *pockets;
        coupon.abpotion = *abpotion;
        coupon.pupotion = *pupotion;
        coupons.emplace(coupon.code, std::move(coupon));
    }
    if (header)
        return std::string(fileName) + ": no header line";
    coupons_ = std::move(coupons);
    // A table with a header and no rows is readable too; it merely has no coupons.
    readable_ = true;
    return std::nullopt;
}

const Coupon* CouponBook::find(std::string_view typed) const
{
    const auto found = coupons_.find(couponKey(typed));
    return found == coupons_.end() ? nullptr : &found->second;
}

} // namespace kvs
