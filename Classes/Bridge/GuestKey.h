#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kelvadore
{

inline constexpr const char* kGuestKeyFile = "guest.key";

// The key this installation logs in with: made at random the first time and kept in the data folder, readable
// by its owner only.
std::string KeptGuestKey(const std::filesystem::path& dataDir);

// Random lower-case hexadecimal digits from the system's source of randomness.
std::string RandomHex(std::size_t digits);

} // namespace kelvadore
