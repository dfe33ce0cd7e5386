/*
 * Writes a number's digits backwards with a comma after each full group of three, then reverses
 * the text.
 */
#include "Classes/Support/AddComma.h"

#include <algorithm>

std::string& AddCommaC(std::string_view digits, std::string& out)
{
    int placed = 0;
    for (auto at = digits.rbegin(); at != digits.rend(); ++at)
    {
        if (*at == '-')
        {
            out += '-';
            continue;
        }
        // Counts digits only, so a sign never shifts the groups: "-1234" is built as "432,1-".
        if (placed > 0 && placed % 3 == 0)
            out += ',';
        out += *at;
        ++placed;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::string& AddComma(int value, std::string& out)
{
    return AddCommaC(std::to_string(value), out);
}

std::string AddComma(int value)
{
    std::string out;
    return AddComma(value, out);
}
