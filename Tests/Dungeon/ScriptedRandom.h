#pragma once

#include "Classes/Dungeon/CombatRules.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

// Hands out the numbers it was given, in order, and remembers the bounds it was asked for, so that a test states
// which rolls a rule draws and in which order. A number outside the asked bounds, or a roll past the script, fails
// the test.
class ScriptedRandom
{
public:
    ScriptedRandom(std::initializer_list<int> numbers) : numbers_(numbers) {}

    RandomIntSource source()
    {
        return [this](int lo, int hi)
        {
            asked.emplace_back(lo, hi);
            if (numbers_.empty())
            {
                ADD_FAILURE() << "a roll (" << lo << ", " << hi << ") past the script";
                return lo;
            }
            const int n = numbers_.front();
            numbers_.pop_front();
            EXPECT_TRUE(n >= lo && n <= hi) << n << " outside (" << lo << ", " << hi << ")";
            return n;
        };
    }

    bool spent() const { return numbers_.empty(); }

    std::vector<std::pair<int, int>> asked;

private:
    std::deque<int> numbers_;
};
