#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace protocol
{

// The desktop's store "sells" without money. Its receipts are "sandbox-" and 32 lower-case hex digits, signed with
// the product code they were bought for, so that the game server can tell a receipt sent for another product.
inline constexpr std::string_view kSandboxReceiptPrefix = "sandbox-";
inline constexpr std::size_t kSandboxReceiptDigits = 32;

inline std::string sandboxSignature(int product)
{
    return "sandbox:" + std::to_string(product);
}

} // namespace protocol
