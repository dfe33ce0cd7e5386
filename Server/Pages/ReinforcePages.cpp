// Upgrading and enchanting an item: the server checks, draws the outcome with the odds of the base data, and
// reports what the item and the party became.
#include "Server/Pages/Pages.h"
#include "Server/Pages/UserDocument.h"
#include "Server/Rules/Accounts.h"
#include "Server/Rules/Reinforce.h"
#include "Server/Rules/Standing.h"
#include "Server/Store/HeroStore.h"

#include <algorithm>
#include <climits>

namespace kvs
{
namespace
{

// What tells an upgrade from an enchant.
struct Reinforcing
{
    const char* member; // the reply's object
    // The two flags are anti-break first, then prob-up; both are bool, so swapping them would
    // still compile.
    Attempt (*attempt)(const ItemRecord&, const BaseData&, const Wallet&, bool, bool);
    ItemRecord (*apply)(const ItemRecord&, int outcome, const BaseData&, Random&);
    // An empty result means that the outcome is not announced.
    std::optional<NoticeRecord> (*notice)(std::string_view, const ItemRecord&, int, const BaseData&, std::int64_t);
    // Passed on to putStanding: true for an upgrade, false for an enchant.
    bool reportsGrade;
    // The player's counters of attempts, successes and failures.
    int PlayerRecord::*count;
    int PlayerRecord::*successes;
    int PlayerRecord::*failures;
};

// Drops the random source, which upgraded() does not take, so that upgrades fit the same apply
// pointer as enchants.
ItemRecord applyUpgrade(const ItemRecord& item, int outcome, const BaseData& base, Random&)
{
    return upgraded(item, outcome, base);
}

constexpr Reinforcing kUpgrade{"upgrade",
                               &upgradeAttempt,
                               &applyUpgrade,
                               &upgradeNotice,
                               true,
                               &PlayerRecord::upgrades,
                               &PlayerRecord::upgradeSuccesses,
                               &PlayerRecord::upgradeFailures};
// enchanted() already has the signature of apply and needs no wrapper.
constexpr Reinforcing kEnchant{"enchant",
                               &enchantAttempt,
                               &enchanted,
                               &enchantNotice,
                               false,
                               &PlayerRecord::enchants,
                               &PlayerRecord::enchantSuccesses,
                               &PlayerRecord::enchantFailures};

// Answers an attempt that the rules turn down. The page itself still succeeds with kResultOk, and
// the reason goes out as "success", the same field that carries the outcome of a real attempt. It
// is called before anything is settled, charged or saved, so the player in the document is as
// loaded.
Reply refused(const Reinforcing& kind, int refusal, const PlayerRecord& player, PageContext& context, std::int64_t now)
{
    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    json.Key(kind.member);
    json.StartObject();
    put(json, "success", refusal);
    json.EndObject();
    UserDocument document(json, player, context.store.unreadMailCount(player.idx), now);
    document.end();
    return reply.finish();
}

// The shared body of both pages: check the fields, the caller and the item, ask the rules for an
// attempt, then draw, apply, charge, save and report. What differs between the two comes from
// `kind`. Bad fields, a wrong caller or an item not among the player's own end in a plain refusal,
// while a rule's refusal goes through refused().
Reply reinforce(const Reinforcing& kind, const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    const int itemIdx = in.integer("type", 1, INT_MAX);
    const bool antiBreak = in.integer("abp", 0, 1) == 1;
    const bool probUp = in.integer("pup", 0, 1) == 1;
    if (!in.ok())
        return refusal(kResultBadField);
    const Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);

    const std::int64_t now = context.clock.now();
    PlayerState state = context.store.state(*caller.player);
    // This is an iterator into state.items, so the later assignment through it changes the state
    // itself, and the second settle and the roster see the new item.
    const auto item =
        std::find_if(state.items.begin(), state.items.end(), [&](const ItemRecord& i) { return i.idx == itemIdx; });
    if (item == state.items.end())
        return refusal(kResultUnknown);
    PlayerRecord& player = state.player;
    // The attempt is judged on the item as it stands now. Its price and odds are kept by value, so
    // they still belong to the old item after apply has replaced it.
    const Attempt attempt =
        kind.attempt(*item, context.base, {player.coin, player.abpotion, player.pupotion}, antiBreak, probUp);
    if (attempt.refusal != kRefusedNone)
        return refused(kind, attempt.refusal, player, context, now);

    // Settled once with the old item and again after the change, both at the same `now`, so no
    // time passes between the two. The second call's result is the standing that the reply
    // reports.
    settle(state, context.base, now);
    const int outcome = drawOutcome(attempt.odds.odds, context.random);
    *item = kind.apply(*item, outcome, context.base, context.random);
    // The price is paid whatever the outcome. A potion is taken only if the odds say it is spent,
    // which is not the same as the player having asked for it.
    player.coin -= attempt.price;
    player.abpotion -= attempt.odds.spendsAntiBreak ? 1 : 0;
    player.pupotion -= attempt.odds.spendsProbUp ? 1 : 0;
    // The member access binds before .*, so this reads as player.*(kind.count) and raises the
    // counter that the kind names.
    player.*kind.count += 1;
    // Outcomes from kOutcomeSuccess upwards count as successes and those below it as failures, so
    // each attempt raises exactly one of the two. The order of the outcome values therefore
    // matters.
    player.*(outcome >= kOutcomeSuccess ? kind.successes : kind.failures) += 1;
    const Standing standing = settle(state, context.base, now);

    HeroStore heroes(context.store.database());
    heroes.saveItem(*item);
    // The only save here that is given the whole player, so it has to follow the charges, the
    // counters and the second settle.
    heroes.saveStanding(player);
    std::optional<NoticeRecord> notice = kind.notice(player.name, *item, outcome, context.base, now);
    // The notice gets its number from the store before it is written into the reply.
    if (notice)
        notice->idx = context.store.addNotice(player.idx, *notice);

    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    json.Key(kind.member);
    json.StartObject();
    put(json, "success", outcome);
    put(json, "nowHP", player.nowHp);
    put(json, "hpChangedTime", player.hpChangedAt);
    put(json, "coin", player.coin);
    put(json, "count", player.*kind.count);
    put(json, "abpotion", player.abpotion);
    put(json, "pupotion", player.pupotion);
    putStanding(json, standing, kind.reportsGrade);
    putResultItem(json, "resultItem", *item, context.base);
    // The kind's object is closed before the user document starts, so the two stand side by side
    // in the reply.
    json.EndObject();

    // The client counts successes and failures itself from "success"; the document leaves its counters alone.
    UserDocument document(json, player, context.store.unreadMailCount(player.idx), now);
    put(document.json(), "abpotion", player.abpotion);
    put(document.json(), "pupotion", player.pupotion);
    document.standing(standing);
    document.roster(state, context.base);
    if (notice)
        putNotice(document.json(), *notice);
    document.end();
    return reply.finish();
}

} // namespace

Reply upgradePage(const Form& form, PageContext& context)
{
    return reinforce(kUpgrade, form, context);
}

Reply enchantPage(const Form& form, PageContext& context)
{
    return reinforce(kEnchant, form, context);
}

} // namespace kvs
