// The main menu's smaller services: buying the hero of an empty party place, buying back missing HP, and the
// player's places on the leader boards. These pages carry only the player's number.
#include "Server/Pages/FieldPages.h"
#include "Server/Pages/Pages.h"
#include "Server/Pages/UserDocument.h"
#include "Server/Rules/Health.h"
#include "Server/Rules/Heroes.h"
#include "Server/Rules/Standing.h"
#include "Server/Store/HeroStore.h"

#include <algorithm>
#include <climits>

namespace kvs
{
namespace
{

// The common answer of the purchase and the HP page. Nothing is recalculated here: the caller
// passes a state that has been through settle, together with the standing that belongs to it.
Reply partyReply(PageContext& context, const PlayerState& state, const Standing& standing, std::int64_t now)
{
    ReplyBuilder reply(kResultOk);
    UserDocument document(reply.json(), state.player, context.store.unreadMailCount(state.player.idx), now);
    document.standing(standing);
    document.roster(state, context.base);
    document.end();
    return reply.finish();
}

} // namespace

Reply heroPurchasePage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const int type = in.integer("type", 0, kHeroTypes - 1);
    if (!in.ok())
        return refusal(kResultBadField);
    const auto player = context.store.player(useridx);
    if (!player || recruitProblem(context.base, type))
        return refusal(kResultUnknown);

    const std::int64_t now = context.clock.now();
    PlayerState state = context.store.state(*player);
    const Standing before = settle(state, context.base, now);
    // This test stands before the price check, so a repeat succeeds even when the remaining gold
    // no longer covers the price. With 1000 gold and a price of 800 the first request leaves 200,
    // and the second still gets the party instead of kResultNotEnoughGold.
    const int place = placeOfHeroType(type);
    // The place is taken: a purchase that was answered already, or one sent twice. Either way it is paid for.
    if (std::any_of(state.heroes.begin(), state.heroes.end(), [&](const HeroRecord& h) { return h.place == place; }))
        return partyReply(context, state, before, now);
    const int price = context.base.hero(type)->price;
    // Gold equal to the price is enough and leaves 0.
    if (state.player.coin < price)
        return refusal(kResultNotEnoughGold);

    // The hero arrives at full health, and brings its HP to the party's.
    const Recruit joining = recruit(context.base, type, context.random, now);
    HeroStore heroes(context.store.database());
    // The hero is stored before the state is read again, so that the second settle and the reply
    // count it. The lower gold and the added HP exist only in buyer until saveStanding, which is
    // why the state is built from buyer and not from the stored player.
    heroes.addHero(state.player.idx, joining);
    PlayerRecord buyer = state.player;
    buyer.coin -= price;
    buyer.nowHp += joining.hero.nowHp;
    state = context.store.state(buyer);
    const Standing after = settle(state, context.base, now);
    heroes.saveStanding(state.player);
    return partyReply(context, state, after, now);
}

Reply chargeHpPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    if (!in.ok())
        return refusal(kResultBadField);
    const auto player = context.store.player(useridx);
    if (!player)
        return refusal(kResultUnknown);

    const std::int64_t now = context.clock.now();
    PlayerState state = context.store.state(*player);
    const Standing standing = settle(state, context.base, now);
    // A reference, not a copy: the changes below must show in the reply, which is written from
    // state.
    PlayerRecord& p = state.player;
    const std::int64_t cost = recoveryCost(p.nowHp, standing.maxHp);
    if (p.coin < cost)
        return refusal(kResultNotEnoughGold);
    // With nothing to pay, nothing is changed or saved, and the player still gets the whole party
    // as an answer.
    if (cost > 0)
    {
        p.coin -= cost;
        p.nowHp = standing.maxHp;
        // The HP and its time change together, so that the stored time belongs to the stored
        // amount.
        p.hpChangedAt = now;
        HeroStore(context.store.database()).saveStanding(p);
    }
    return partyReply(context, state, standing, now);
}

Reply rankingPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    if (!in.ok())
        return refusal(kResultBadField);
    const auto player = context.store.player(useridx);
    if (!player)
        return refusal(kResultUnknown);

    PlayerState state = context.store.state(*player);
    // The standing is refreshed before the ranking is counted, so the power compared with the
    // other players is the same one sent as the score.
    const Standing standing = refreshStanding(state, context);
    HeroStore heroes(context.store.database());

    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    json.Key("ranking");
    json.StartObject();
    // The place is one more than the number of players above: nobody above gives 1, four above
    // give 5.
    put(json, "myrank_power", heroes.playersAbove(standing.power) + 1);
    put(json, "myscore_power", standing.power);
    // This rank is already a place, so nothing is added; 0 means no battle this week and must
    // reach the client as 0.
    const WeeklyStanding weekly = weeklyStanding(context, useridx, context.clock.now());
    put(json, "myrank_weekly", weekly.rank);
    put(json, "myscore_weekly", weekly.score);
    json.EndObject();
    return reply.finish();
}

} // namespace kvs
