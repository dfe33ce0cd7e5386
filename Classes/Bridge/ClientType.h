#pragma once

#include <string>
#include <string_view>

namespace kelvadore
{

// What the client type (the build flavour the host reports) decides.
enum class ClientLanguage
{
    Device, // Korean when the device is Korean, else English
    Korean,
    English,
};

ClientLanguage clientLanguage(int clientType);
// The login host's server list, by the language of the build.
std::string_view serverListPage(int clientType);
// The game server's receipt page for a purchase.
std::string_view receiptPage(int clientType);
// The store page that shared texts link to.
const std::string& shareStoreLink(int clientType);
// The store page that the update dialog opens; empty for a type that has none.
std::string updateStorePage(int clientType);

} // namespace kelvadore
