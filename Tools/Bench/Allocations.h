#pragma once

#include <cstdint>

// How many C++ allocations the process has made so far: the benchmark replaces the global allocation functions
// with counting ones.
std::uint64_t benchAllocations();
