#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kvres
{

// A folder of its own for each test: ctest runs them side by side.
inline std::filesystem::path scratchFolder()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) /
           (std::string("kvres-") + test->test_suite_name() + "-" + test->name() + "-" + std::to_string(getpid()));
}

} // namespace kvres
