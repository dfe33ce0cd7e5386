/*
 * Looks up products in a fixed catalogue, judges whether a receipt may pay, and works out what it
 * pays. judgePurchase() weighs only facts that its caller has gathered, and credit() returns a
 * changed copy of the purse. The monthly pass functions all count in seconds from the pass's
 * start, one day being kSecondsADay.
 */
#include "Server/Rules/Shop.h"

#include "Protocol/Sandbox.h"

#include "Server/Rules/Results.h"
#include "Server/Rules/Starting.h"

#include <algorithm>
#include <array>
#include <string>

namespace kvs
{
namespace
{

// The packs as the client's shop lists them by default, paying what their labels say.
constexpr std::array kCatalogue{
    Product{3000, 300000, 0, false, false},
    Product{kMonthPassProduct, 0, 0, true, false},
    Product{30000, 4000000, 60, false, false},
    Product{50000, 8000000, 150, false, false},
    Product{kStarterKitProduct, 3000000, 60, false, true},
};

} // namespace

const Product* product(int code)
{
    const auto found =
        std::find_if(kCatalogue.begin(), kCatalogue.end(), [code](const Product& p) { return p.code == code; });
    return found == kCatalogue.end() ? nullptr : &*found;
}

bool isSandboxReceipt(std::string_view txid, std::string_view signature, int product)
{
    // The prefix must be confirmed before substr(), which throws when its start lies past the end
    // of the text.
    if (signature != protocol::sandboxSignature(product) || !txid.starts_with(protocol::kSandboxReceiptPrefix))
        return false;
    const std::string_view digits = txid.substr(protocol::kSandboxReceiptPrefix.size());
    return digits.size() == protocol::kSandboxReceiptDigits &&
           digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

int judgePurchase(const PurchaseCheck& check)
{
    if (!check.receiptVerified)
        return kResultWrongKey;
    if (check.receiptCredited)
        return kResultReceiptCredited;
    if (!check.product)
        return kResultUnknown;
    // The null check above has to come first, as this reads the product. The first check that
    // fails decides the answer.
    if (check.product->oncePerPlayer && check.starterKitBought)
        return kResultStarterKitBought;
    return kResultOk;
}

// The monthly pass has no gold or potions in the catalogue, so it adds nothing here; its gold
// comes through monthPassMail().
Purse credit(Purse purse, const Product& product)
{
    purse.coin = addGold(purse.coin, product.gold);
    purse.abpotion = addCount(purse.abpotion, product.potions);
    purse.pupotion = addCount(purse.pupotion, product.potions);
    return purse;
}

std::int64_t monthPassStart(std::int64_t lastEnd, std::int64_t now)
{
    return std::max(lastEnd, now);
}

std::int64_t monthPassEnd(std::int64_t startsAt)
{
    return startsAt + kMonthPassDays * kSecondsADay;
}

int monthPassDaysBegun(std::int64_t startsAt, std::int64_t now)
{
    if (now < startsAt)
        return 0;
    // The 1 counts the day in progress: 86,399 seconds in is still day 1, and 86,400 begins day 2.
    // The cap is applied before the value narrows to int.
    return static_cast<int>(std::min<std::int64_t>(kMonthPassDays, (now - startsAt) / kSecondsADay + 1));
}

MailRecord monthPassMail(int day, std::int64_t startsAt)
{
    MailRecord mail;
    mail.sender = "Kelvadore";
    mail.message = "Monthly pass: day " + std::to_string(day) + " of " + std::to_string(kMonthPassDays);
    mail.messageKr = "월정액 " + std::to_string(kMonthPassDays) + "일 중 " + std::to_string(day) + "일째";
    mail.itemType = kMailGold;
    mail.itemCount = static_cast<int>(kMonthPassDailyGold);
    mail.sentAt = startsAt + (day - 1) * kSecondsADay;
    return mail;
}

} // namespace kvs
