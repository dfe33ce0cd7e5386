// The coin shop's receipts and the roulette: packs of pockets bought for gold, and a pocket spent on a spin.
#include "Server/Pages/ServicePages.h"
#include "Server/Rules/Accounts.h"
#include "Server/Rules/Roulette.h"
#include "Server/Rules/Shop.h"
#include "Server/Store/ShopStore.h"

#include <climits>

namespace kvs
{
namespace
{

// Upper bounds for the receipt fields; a receipt id also needs at least one character, while the
// signature may be empty.
constexpr std::size_t kLongestReceiptId = 256;
constexpr std::size_t kLongestSignature = 4096;

} // namespace

// Credits a purchase once and reports what the player then has. The verdict decides the path:
// kResultOk credits and reports, a receipt already credited or a starter kit already bought only
// reports, and anything else is a bare refusal.
Reply receiptPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const int price = in.integer("price", 0, INT_MAX);
    const std::string txid = in.text("receipt_txid", 1, kLongestReceiptId);
    // Read for the check alone; the value is not used.
    in.word("receipt_appid", {"Kelvadorestrike"});
    const std::string signature = in.text("receipt_sign", 0, kLongestSignature);
    if (!in.ok())
        return refusal(kResultBadField);
    const auto player = context.store.player(useridx);
    if (!player)
        return refusal(kResultUnknown);

    const std::int64_t now = context.clock.now();
    ShopStore shop(context.store.database());
    // The price picks the product. `bought` is dereferenced only under kResultOk, so judgePurchase
    // must not give that verdict when there is no product.
    const Product* bought = product(price);
    // Judged before addReceipt below, since a receipt stored first would count as already
    // credited.
    const int verdict = judgePurchase({isSandboxReceipt(txid, signature, price), shop.receiptCredited(txid), bought,
                                       shop.boughtStarterKit(player->idx)});
    if (verdict != kResultOk && verdict != kResultReceiptCredited && verdict != kResultStarterKitBought)
        return refusal(verdict);

    Purse purse = shop.purse(player->idx);
    if (verdict == kResultOk)
    {
        // Read before the new pass is stored, so that the start is worked out from the earlier
        // passes and not from this one.
        const std::int64_t lastPassEnd = shop.monthPassEnd(player->idx);
        // The receipt is stored in the same transaction as the goods, so neither can be kept
        // without the other.
        shop.addReceipt(txid, player->idx, price, now);
        if (bought->monthPass)
        {
            shop.addMonthPass(txid, player->idx, monthPassStart(lastPassEnd, now));
            // A monthly pass pays through the mail box and leaves the purse alone. Delivery has to
            // follow addMonthPass, or a pass that begins now would not have its first mail yet.
            deliverMail(context.store, player->idx, now);
        }
        else
        {
            purse = credit(purse, *bought);
            shop.savePurse(player->idx, purse);
        }
    }
    // A receipt that pays nothing more still tells the client what the player has.
    ReplyBuilder reply(verdict);
    JsonWriter& json = reply.json();
    put(json, "coin", clientGold(purse.coin));
    put(json, "abpotion", purse.abpotion);
    put(json, "pupotion", purse.pupotion);
    // Asked again instead of reusing lastPassEnd, so a pass bought just now is included.
    put(json, "monthpay", shop.monthPassEnd(player->idx));
    return reply.finish();
}

// Sells a pack of pockets for gold. The pack is found by its number of pockets, and a number that
// no pack has is refused.
Reply pocketPurchasePage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    const int pockets = in.integer("tcount", 0, INT_MAX);
    in.integer("price", 0, INT_MAX); // the client's price; the pack's own is charged
    if (!in.ok())
        return refusal(kResultBadField);
    const Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);

    const PocketPack* pack = pocketPack(pockets);
    if (!pack)
        return refusal(kResultNoSuchPack);
    ShopStore shop(context.store.database());
    Purse purse = shop.purse(caller.player->idx);
    // Gold equal to the price is enough: with 500 gold, a pack at 500 is sold and leaves 0.
    // Testing before the subtraction keeps the purse from going negative.
    if (purse.coin < pack->price)
        return refusal(kResultPocketsTooDear);
    purse.coin -= pack->price;
    purse.pockets = addCount(purse.pockets, pack->pockets);
    shop.savePurse(caller.player->idx, purse);

    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    json.Key("roulette");
    json.StartObject();
    put(json, "coin", clientGold(purse.coin));
    put(json, "rticket", purse.pockets);
    put(json, "abp", purse.abpotion);
    put(json, "pup", purse.pupotion);
    json.EndObject();
    return reply.finish();
}

// Takes one pocket, draws a prize, pays it into the purse and saves once, so the cost and the
// prize are stored together.
Reply roulettePage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    in.integer("price", 0, 0); // a spin costs a pocket, never gold
    if (!in.ok())
        return refusal(kResultBadField);
    const Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);

    ShopStore shop(context.store.database());
    Purse purse = shop.purse(caller.player->idx);
    if (purse.pockets <= 0)
        return refusal(kResultNoPockets);
    // The pocket is taken before the prize is paid, so won pockets add to the reduced count: 3
    // pockets and a prize of 2 make 3 - 1 + 2 = 4.
    --purse.pockets;
    const Spin result = spin(context.random);
    purse = pay(purse, result.prize);
    shop.savePurse(caller.player->idx, purse);

    // Gives the prize's amount for its own kind and 0 for the others, so at most one of the four
    // fields below that start with "g" is not zero.
    const auto won = [&](protocol::RoulettePrizeKind kind)
    { return result.prize.kind == kind ? result.prize.amount : 0; };
    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    json.Key("roulette");
    json.StartObject();
    put(json, "coin", clientGold(purse.coin));
    put(json, "rresult", result.prizeIndex);
    put(json, "rticket", purse.pockets);
    put(json, "abp", purse.abpotion);
    put(json, "pup", purse.pupotion);
    put(json, "gcoin", won(protocol::RoulettePrizeKind::Gold));
    put(json, "gticket", won(protocol::RoulettePrizeKind::Pockets));
    put(json, "gabpotion", won(protocol::RoulettePrizeKind::AntiBreakPotions));
    put(json, "gpupotion", won(protocol::RoulettePrizeKind::ProbUpPotions));
    json.EndObject();
    return reply.finish();
}

void putShopState(JsonWriter& json, PlayerStore& store, int playerIdx)
{
    ShopStore shop(store.database());
    put(json, "rouletteenable", 1);
    // The stored fact is turned round for the client: 1 while the kit has not been bought, 0
    // afterwards.
    put(json, "starterkit", shop.boughtStarterKit(playerIdx) ? 0 : 1);
    put(json, "monthpay", shop.monthPassEnd(playerIdx));
}

} // namespace kvs
