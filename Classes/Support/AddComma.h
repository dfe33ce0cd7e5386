#pragma once

#include <string>
#include <string_view>

// A decimal number (text, with a leading "-" when negative) with "," between groups of three digits. The digits are
// added to what `out` already holds and the whole of `out` is then reversed, so an `out` holding " G" gives
// "5,000G " for 5000, the way the amount labels show gold.
std::string& AddCommaC(std::string_view digits, std::string& out);
std::string& AddComma(int value, std::string& out);
// The same into an empty text.
std::string AddComma(int value);
