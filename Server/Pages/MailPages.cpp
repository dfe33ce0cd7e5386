// The mail box and the coupons whose gifts arrive in it. Mail waits three days; each pays once, to its player.
#include "Protocol/UrlCoding.h"
#include "Server/Pages/ServicePages.h"
#include "Server/Pages/UserDocument.h"
#include "Server/Rules/Accounts.h"
#include "Server/Rules/Coupons.h"
#include "Server/Rules/Mail.h"
#include "Server/Rules/Shop.h"
#include "Server/Store/MailStore.h"
#include "Server/Store/ShopStore.h"

#include <climits>

namespace kvs
{
namespace
{

// A coupon field longer than this cannot hold a coupon number at all.
constexpr std::size_t kLongestCouponField = 64;

} // namespace

// Turns the days owed on month passes into mail and then clears out old mail. Login and the mail
// list call it before they read the box. Calling it again at the same moment adds nothing, because
// each pass remembers how many days it has paid.
void deliverMail(PlayerStore& store, int playerIdx, std::int64_t now)
{
    MailStore mail(store.database());
    ShopStore shop(store.database());
    for (const MonthPass& pass : shop.passesOwing(playerIdx))
    {
        // With 2 days paid and 5 begun, days 3, 4 and 5 are due, and those whose mail would still
        // be kept are added.
        const int begun = monthPassDaysBegun(pass.startsAt, now);
        if (begun <= pass.daysPaid)
            continue;
        // A day whose mail would already be gone has passed unclaimed, as its mail would have.
        for (int day = pass.daysPaid + 1; day <= begun; ++day)
            if (const MailRecord dayMail = monthPassMail(day, pass.startsAt); mailKept(dayMail.sentAt, now))
                mail.add(playerIdx, dayMail);
        // The count moves to begun even when some days were too old for mail. Otherwise the same
        // days would be looked at on each call, and the ones already mailed would be mailed again.
        shop.setMonthPassDaysPaid(pass.receipt, begun);
    }
    mail.dropOld(playerIdx, now);
}

Reply mailListPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    if (!in.ok())
        return refusal(kResultBadField);
    const auto player = context.store.player(useridx);
    if (!player)
        return refusal(kResultUnknown);

    const std::int64_t now = context.clock.now();
    // Comes before the list is read, so that a pass day begun since the login shows up at once.
    deliverMail(context.store, player->idx, now);
    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    json.Key("PostList");
    json.StartArray();
    for (const MailRecord& mail : MailStore(context.store.database()).waiting(player->idx, now))
    {
        json.StartObject();
        put(json, "id", mail.idx);
        put(json, "sender", std::string_view(mail.sender));
        // The client percent-decodes the messages, and only them.
        put(json, "msg", std::string_view(protocol::urlEncode(mail.message)));
        put(json, "msgkr", std::string_view(protocol::urlEncode(mail.messageKr)));
        put(json, "item_type", mail.itemType);
        put(json, "item_count", mail.itemCount);
        json.EndObject();
    }
    json.EndArray();
    return reply.finish();
}

Reply mailReceiptPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string* which = form.find("postidx");
    const bool all = which && *which == "all";
    // The word "all" must not reach the number reader, which would mark the request as failed. A
    // missing field does not fail the reader, so the next check asks for mailIdx as well.
    const std::optional<int> mailIdx = all ? std::nullopt : in.optionalInteger("postidx", 1, INT_MAX);
    if (!in.ok() || (!all && !mailIdx))
        return refusal(kResultBadField);
    const auto player = context.store.player(useridx);
    if (!player)
        return refusal(kResultUnknown);

    const std::int64_t now = context.clock.now();
    MailStore mailbox(context.store.database());
    std::vector<MailRecord> taken;
    // Taking everything from an empty box is no error: the purse stays as it is and the reply
    // holds the current totals. Only a single mail that cannot be taken is refused.
    if (all)
        taken = mailbox.takeAll(player->idx, now);
    else if (auto one = mailbox.take(player->idx, *mailIdx, now))
        taken.push_back(std::move(*one));
    else
        return refusal(kResultUnknown); // taken already, too old, or someone else's: all the same to the asker

    ShopStore shop(context.store.database());
    // The mails have left the box before anything is paid, so a repeated request finds nothing
    // left to pay out. Each payment builds on the purse from the one before, and the sum is saved
    // once.
    Purse purse = shop.purse(player->idx);
    for (const MailRecord& mail : taken)
        purse = pay(purse, mail.itemType, mail.itemCount);
    shop.savePurse(player->idx, purse);

    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    // These are the totals after payment, not the amounts gained.
    put(json, "ticket", purse.pockets);
    put(json, "coin", clientGold(purse.coin));
    put(json, "abpotion", purse.abpotion);
    put(json, "pupotion", purse.pupotion);
    return reply.finish();
}

Reply couponPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    const std::string typed = in.text("coupon", 1, kLongestCouponField);
    if (!in.ok())
        return refusal(kResultBadField);
    const Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);
    const PlayerRecord& player = *caller.player;

    const std::int64_t now = context.clock.now();
    ShopStore shop(context.store.database());
    // No coupon can mean an unknown number or a list that cannot be read. The judge is given
    // readable() separately to tell these apart.
    const Coupon* coupon = context.coupons.readable() ? context.coupons.find(typed) : nullptr;
    // The leading coupon tests keep a null pointer from being followed and spare the store a
    // needless question. A single coupon is looked up by its code alone, whoever used it; the
    // event is looked up for this player, so another code of an event already used counts as used
    // too.
    const int verdict = judgeRedemption({context.coupons.readable(), coupon, now,
                                         coupon && coupon->single && shop.couponSpent(coupon->code),
                                         coupon && shop.eventCouponUsed(coupon->event, player.idx)});
    if (verdict != kResultOk)
        return refusal(verdict);

    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): only a coupon is judged redeemable
    shop.recordCoupon(coupon->event, player.idx, coupon->code, coupon->single, now);
    MailStore mailbox(context.store.database());
    // The gifts go out as mail and the purse is not touched here; they are paid when the player
    // takes the mail through mailReceiptPage.
    for (const MailRecord& mail : couponMails(*coupon, now))
        mailbox.add(player.idx, mail);

    ReplyBuilder reply(kResultOk);
    put(reply.json(), "event", std::string_view(coupon->namekr));
    // The unread count is read after the gifts were added and so includes them. The player record
    // from before is still right, since redeeming changed only the mail box and the coupon
    // records.
    UserDocument document(reply.json(), player, context.store.unreadMailCount(player.idx), now);
    document.end();
    return reply.finish();
}

} // namespace kvs
