#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Keys that differ only by a number ("gate_piece_1" .. "gate_piece_36", "skill3_prob"), spelled out at compile time
// so that reading a document builds no text.
template <size_t Count, size_t Size = 24> class NumberedKeys
{
public:
    constexpr NumberedKeys(std::string_view prefix, std::string_view suffix, int first)
    {
        for (size_t i = 0; i < Count; ++i)
        {
            size_t length = 0;
            for (const char c : prefix)
                text_[i][length++] = c;
            char digits[12]{};
            int count = 0;
            for (int number = first + static_cast<int>(i); number > 0 || count == 0; number /= 10)
                digits[count++] = static_cast<char>('0' + number % 10);
            while (count > 0)
                text_[i][length++] = digits[--count];
            for (const char c : suffix)
                text_[i][length++] = c;
            length_[i] = length;
        }
    }
    constexpr std::string_view operator[](size_t i) const { return {text_[i].data(), length_[i]}; }
    static constexpr size_t size() { return Count; }

private:
    std::array<std::array<char, Size>, Count> text_{};
    std::array<size_t, Count> length_{};
};
