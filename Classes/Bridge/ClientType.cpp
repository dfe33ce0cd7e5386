/*
 * Turns the client type into a language, server pages and store links. Language and receipt page
 * come from one table, searched by flavourOf(), with a fallback for types it does not list. The
 * English range and the store links are decided by comparisons of their own, so a new type may
 * need an entry in several places.
 */
#include "Classes/Bridge/ClientType.h"

#include "Classes/Bridge/Settings.h"
#include "Protocol/Pages.h"

#include <algorithm>
#include <array>

namespace kelvadore
{
namespace
{
struct Flavour
{
    std::array<int, 2> types; // a type, and its second number or -1
    ClientLanguage language;
    std::string_view receiptPage;
};

// Types 31 to 39 (English) and every type not listed share the global receipt page.
const std::array kFlavours = {
    Flavour{{0, -1}, ClientLanguage::Device, protocol::kPageReceipt},
    Flavour{{1, 21}, ClientLanguage::Korean, protocol::kPageReceiptNaver},
    Flavour{{2, 22}, ClientLanguage::Korean, protocol::kPageReceiptOneStore},
    Flavour{{3, 23}, ClientLanguage::Korean, protocol::kPageReceiptLgUplus},
    Flavour{{5, 25}, ClientLanguage::Korean, protocol::kPageReceiptGlobal},
    Flavour{{9, 29}, ClientLanguage::Korean, protocol::kPageReceiptApple},
    Flavour{{20, -1}, ClientLanguage::Korean, protocol::kPageReceiptGooglePaid},
    Flavour{{99, -1}, ClientLanguage::Korean, protocol::kPageReceiptTest},
};

bool isEnglishBuild(int clientType)
{
    return clientType >= 31 && clientType <= 39;
}

// Type 21 finds the row {1, 21}, and type 4 finds none and gives null. Negative types are turned
// away because -1 marks an unused second number: without that test, type -1 would match the row of
// type 0.
const Flavour* flavourOf(int clientType)
{
    for (const Flavour& flavour : kFlavours)
        if (clientType >= 0 && std::ranges::find(flavour.types, clientType) != flavour.types.end())
            return &flavour;
    return nullptr;
}
} // namespace

// The English range is tested first because the table does not list it: type 35 would otherwise
// fall back to Korean, as type 4 does.
ClientLanguage clientLanguage(int clientType)
{
    if (isEnglishBuild(clientType))
        return ClientLanguage::English;
    const Flavour* flavour = flavourOf(clientType);
    return flavour ? flavour->language : ClientLanguage::Korean;
}

std::string_view serverListPage(int clientType)
{
    return isEnglishBuild(clientType) ? protocol::kPageServerListEnglish : protocol::kPageServerList;
}

std::string_view receiptPage(int clientType)
{
    const Flavour* flavour = flavourOf(clientType);
    return flavour ? flavour->receiptPage : protocol::kPageReceipt;
}

// Returns a reference into the settings, not a copy. Types without a link of their own get the
// global page, so type 3 shares that one although updateStorePage() sends it to oneStorePage.
const std::string& shareStoreLink(int clientType)
{
    const Settings& s = settings();
    if (clientType == 1 || clientType == 21)
        return s.naverStorePage;
    if (clientType == 2 || clientType == 22)
        return s.oneStoreShortLink;
    return s.globalStorePage;
}

// Returned by value, since the default case has no setting to refer to. Types such as 5, 9, 99 and
// 31 to 39 end there and get an empty string.
std::string updateStorePage(int clientType)
{
    const Settings& s = settings();
    switch (clientType)
    {
    case 0:
        return s.globalStorePage;
    case 1:
    case 21:
        return s.naverStorePage;
    case 2:
    case 3:
    case 22:
    case 23:
        return s.oneStorePage;
    case 20:
        return s.globalPaidStorePage;
    default:
        return {};
    }
}

} // namespace kelvadore
