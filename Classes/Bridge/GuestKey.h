#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kelvadore
{

inline constexpr const char* kGuestKeyFile = "guest.key";

// The key this installation logs in with: made at random the first time and kept in the data folder, readable
// by its owner only. When a new key cannot be kept, the next start would log in as someone else: `problem` (when
// given) then receives one line that says why, and stays empty otherwise.
std::string KeptGuestKey(const std::filesystem::path& dataDir, std::string* problem = nullptr);

// Random lower-case hexadecimal digits from the system's source of randomness.
std::string RandomHex(std::size_t digits);

} // namespace kelvadore
