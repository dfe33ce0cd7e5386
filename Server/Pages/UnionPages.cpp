// The union pages: the union list (the player's own union, the browser and its search), the members' actions,
// the master's management and donations, and founding. These pages carry the player's number; founding and
// donating also carry the guest key.
#include "Server/Pages/UnionPages.h"

#include "Protocol/UnionActions.h"
#include "Server/Pages/UserDocument.h"
#include "Server/Rules/Names.h"
#include "Server/Store/UnionStore.h"

#include <climits>
#include <functional>
#include <string>

namespace kvs
{
namespace
{

// What the member and manage pages are asked to do.
using protocol::kUnionManageBuffOffers;
using protocol::kUnionManageBuyBuff;
using protocol::kUnionManageCloseSignup;
using protocol::kUnionManageDissolve;
using protocol::kUnionManageDonate;
using protocol::kUnionManageIntroduce;
using protocol::kUnionManageLevelInfo;
using protocol::kUnionManageLevelUp;
using protocol::kUnionManageOpenSignup;
using protocol::kUnionMemberExpel;
using protocol::kUnionMemberIntroduce;
using protocol::kUnionMemberJoin;
using protocol::kUnionMemberLeave;

// The reader's upper bound for the search keyword on the list page. The lower bound there is 0, so
// an empty keyword is accepted and is still passed on as a keyword.
constexpr std::size_t kLongestKeyword = 150;

// Makes a fresh store over the request's database at each call. Stores made at different points of
// one request all work on the same tables, so a helper may make its own rather than be handed one.
UnionStore unions(PageContext& context)
{
    return UnionStore(context.store.database());
}

// Writes the members only. The caller opens and closes the object, which lets putOwnUnion add the
// funds, rank and buffs to the same object.
void putUnion(JsonWriter& json, const UnionRecord& u, bool mine)
{
    put(json, "index", u.idx);
    put(json, "name", std::string_view(u.name));
    put(json, "masterName", std::string_view(u.masterName));
    put(json, "master", u.master);
    put(json, "introduce", std::string_view(u.introduce));
    put(json, "level", u.level);
    put(json, "point", u.point);
    put(json, "nowMember", u.members);
    put(json, "maxMember", u.capacity);
    put(json, "opened", u.opened);
    put(json, "avrLevel", u.averageLevel);
    put(json, "avrGrade", u.averageGrade);
    // Sent as the number 1 or 0, not as a JSON boolean.
    put(json, "myguild", mine ? 1 : 0);
}

// The player's own union, with what only its members see: funds, rank and buffs.
void putOwnUnion(JsonWriter& json, UnionStore& store, const UnionRecord& u, std::int64_t now)
{
    json.StartObject();
    putUnion(json, u, true);
    put(json, "stCoin", u.coin);
    put(json, "stAbp", 0);
    put(json, "stPup", 0);
    // Both neighbours in the ranking are optional. A union with nobody above it sends hpoint 0 and
    // an empty hname, and one with nobody below does the same with lpoint and lname.
    const UnionRank rank = store.rank(u);
    put(json, "rank", rank.rank);
    put(json, "hpoint", rank.above ? rank.above->point : 0);
    // The conditional makes a temporary string that lives until the end of this statement. The
    // view must therefore be used within the call; kept in a variable, it would point at freed
    // text.
    put(json, "hname", std::string_view(rank.above ? rank.above->name : std::string()));
    put(json, "lpoint", rank.below ? rank.below->point : 0);
    put(json, "lname", std::string_view(rank.below ? rank.below->name : std::string()));
    for (const UnionBuff& buff : store.buffs(u.idx))
    {
        // The store may still hold buffs that have run out, so each one is checked against the
        // clock before it is shown.
        if (!buffActive(buff, now))
            continue;
        // The member names come from the buff's type: a running buff of type 2 gives "buff2" with
        // its end time, "buff2_type" and "buff2_value". Two running buffs of one type would write
        // the same names twice; buyBuff refuses a purchase that would lead to that.
        const std::string slot = "buff" + std::to_string(buff.type);
        put(json, slot.c_str(), buff.endsAt);
        put(json, (slot + "_type").c_str(), buff.type);
        put(json, (slot + "_value").c_str(), buff.value);
    }
    json.EndObject();
}

void putMembers(JsonWriter& json, UnionStore& store, int unionIdx)
{
    // This array stands beside "Guilds" in the reply, not inside the union's object, so it must be
    // written after that array is closed.
    json.Key("GuildMembers");
    json.StartArray();
    for (const MemberRecord& m : store.members(unionIdx))
    {
        json.StartObject();
        put(json, "index", m.player);
        put(json, "name", std::string_view(m.name));
        put(json, "introduce", std::string_view(m.introduce));
        put(json, "lastconnect", m.lastConnect);
        put(json, "level", m.level);
        put(json, "grade", m.grade);
        put(json, "givePoint", m.givenPoint);
        put(json, "giveCoin", m.givenCoin);
        put(json, "giveAbp", 0);
        put(json, "givePup", 0);
        json.EndObject();
    }
    json.EndArray();
}

// A reply of 100 with the player's document as it stands after the action, then the page's own members.
Reply documentReply(PageContext& context, int useridx, std::optional<int> type,
                    const std::function<void(JsonWriter&)>& more = {})
{
    const std::int64_t now = context.clock.now();
    // The player is read again here, so the gold in the document already includes what the action
    // took or gave. The callers have found the player through asker or findCaller beforehand, and
    // the dereference below relies on that.
    const auto player = context.store.player(useridx);
    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    // Goes at the top level of the reply, ahead of "UserData". The manage page passes the action
    // it carried out; the list, member and founding pages pass nothing and the member is left out.
    if (type)
        put(json, "type", *type);
    UserDocument document(json, *player, context.store.unreadMailCount(useridx), now);
    // Looked up after the action, so a player who has just joined sees the new union's index. A
    // player without a union gets 0.
    put(json, "guild", unions(context).unionOf(useridx).value_or(0));
    putUnionFeatures(json, playerUnionBonus(context, useridx, now));
    document.end();
    // Runs after the user document is closed, so what it writes lands beside "UserData" and not
    // within it.
    if (more)
        more(json);
    return reply.finish();
}

// The caller of a page that carries only the player's number, and their union if any.
struct Asker
{
    PlayerRecord player;
    std::optional<UnionRecord> own;
};

// Gathers what the action checks need in one go. The result is a snapshot from before the action:
// the store calls that follow do not change its gold, level or member count. Nothing is returned
// for an unknown player, while a known player without a union comes back with `own` empty.
std::optional<Asker> asker(PageContext& context, int useridx)
{
    auto player = context.store.player(useridx);
    if (!player)
        return std::nullopt;
    Asker a{*player, {}};
    if (const auto idx = unions(context).unionOf(useridx))
        a.own = unions(context).find(*idx);
    return a;
}

// The union actions after the checks that the master alone may take them.
int masterProblem(const Asker& a)
{
    // Comes first because the next check reads the union. A caller that gets kResultOk may use
    // `own` without testing it again.
    if (!a.own)
        return kResultNoUnion;
    if (a.own->master != a.player.idx)
        return kResultNotMaster;
    return kResultOk;
}

// Here the target is a union's index. The checks run from the player's own state to the union's
// and then to the price, and the first that fails decides the refusal. Nothing is written until
// all have passed.
Reply join(PageContext& context, const Asker& a, int target)
{
    UnionStore store = unions(context);
    if (a.own)
        return refusal(kResultInUnion);
    const auto u = store.find(target);
    if (!u)
        return refusal(kResultUnionGone);
    if (u->opened == 0)
        return refusal(kResultUnionClosed);
    // With a capacity of 10, a union of 9 still takes a member and one of 10 does not. The count
    // may be out of date by the time of the insert, which is why addMember's result is tested as
    // well.
    if (u->members >= u->capacity)
        return refusal(kResultUnionFull);
    // Having exactly the fee is enough.
    if (a.player.coin < kUnionSignUpFee)
        return refusal(kResultUnionNoGold);
    // The table's own rule has the last word, whatever else has happened meanwhile.
    if (!store.addMember(u->idx, a.player.idx, context.clock.now()))
        return refusal(kResultUnionFull);
    // The fee is booked as a donation by the new member, with the points a gift of that size
    // earns. It comes after addMember, so a join refused by the table costs nothing.
    store.donate(u->idx, a.player.idx, kUnionSignUpFee, donationPoints(kUnionSignUpFee));
    return documentReply(context, a.player.idx, std::nullopt);
}

Reply leave(PageContext& context, const Asker& a, int target)
{
    if (!a.own)
        return refusal(kResultNoUnion);
    // The request must name the union the player is in: a member of union 7 who asks to leave
    // union 9 is refused and stays in 7.
    if (a.own->idx != target)
        return refusal(kResultUnionGone);
    // A union keeps its master for as long as it exists, so here the master can get out only by
    // dissolving it.
    if (a.own->master == a.player.idx)
        return refusal(kResultMasterStays);
    // What the member gave stays with the union.
    unions(context).removeMember(a.player.idx);
    return documentReply(context, a.player.idx, std::nullopt);
}

// Here the target is a player's number, unlike in join and leave, where it is a union's index.
Reply expel(PageContext& context, const Asker& a, int target)
{
    if (const int problem = masterProblem(a); problem != kResultOk)
        return refusal(problem);
    // Only the master gets this far, so this stops the master from expelling themselves and
    // leaving the union without one.
    if (target == a.player.idx)
        return refusal(kResultMasterStays);
    UnionStore store = unions(context);
    // The lookup is limited to the master's own union, so members of other unions are not found
    // and cannot be expelled from here.
    const auto member = store.member(a.own->idx, target);
    if (!member)
        return refusal(kResultNoUnion);
    // The refund is worked out from what the member gave and what the union holds, and is booked
    // while the target is still a member. In leave there is no such step.
    store.refund(a.own->idx, target, expulsionRefund(member->givenCoin, a.own->coin));
    store.removeMember(target);
    return documentReply(context, a.player.idx, std::nullopt);
}

// Reads its own fields from the page's reader, which has already taken the player's number and the
// action. Any member may donate, so the master check is not made.
Reply donate(PageContext& context, FieldReader& in, int useridx)
{
    const std::string guestKey = in.bytes("guestidx", 1, 256);
    // The lower bound of 1 rules out a gift of nothing and a negative one, which would turn the
    // donation into a withdrawal.
    const int gold = in.integer("gcoin", 1, INT_MAX);
    // Potions are not taken: the client always offers none.
    in.optionalInteger("gabp", 0, 0);
    in.optionalInteger("gpup", 0, 0);
    if (!in.ok())
        return refusal(kResultBadField);
    // Unlike the other manage actions, this one looks the caller up by number and guest key
    // together before going on.
    const Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);
    // findCaller has just found this player, so the result is used without a test for an unknown
    // one.
    const auto a = asker(context, useridx);
    if (!a->own)
        return refusal(kResultNoUnion);
    if (a->player.coin < gold)
        return refusal(kResultUnionNoGold);
    unions(context).donate(a->own->idx, useridx, gold, donationPoints(gold));
    return documentReply(context, useridx, kUnionManageDonate);
}

// Open to every member, not just the master, since it only reads. An empty price means that there
// is no higher level.
Reply levelInfo(const Asker& a)
{
    if (!a.own)
        return refusal(kResultNoUnion);
    ReplyBuilder reply(kResultUnionInfo);
    JsonWriter& json = reply.json();
    const auto price = levelUpPrice(a.own->level);
    // Stored levels run one behind the shown ones. A union stored at level 3 has next = 4 and
    // sends "level" 5, while unionCapacity is still asked for the stored number 4. At the top
    // level -1 is sent instead.
    const int next = a.own->level + 1;
    // The level the union goes to, counted as the players see it (from 1), as the boards and the panel count it.
    put(json, "level", price ? next + 1 : -1);
    put(json, "coin", price.value_or(0));
    put(json, "abp", 0);
    put(json, "pup", 0);
    if (price)
    {
        put(json, "message", std::string_view("Up to " + std::to_string(unionCapacity(next)) + " members"));
        put(json, "messagekr", std::string_view("최대 인원 " + std::to_string(unionCapacity(next)) + "명"));
    }
    else
    {
        put(json, "message", std::string_view("The guild is at its highest level."));
        put(json, "messagekr", std::string_view("연맹이 최고 레벨입니다."));
    }
    return reply.finish();
}

Reply buffOfferList(PageContext& context, const Asker& a)
{
    if (!a.own)
        return refusal(kResultNoUnion);
    const std::int64_t now = context.clock.now();
    // Read once and searched again for every offer below.
    const std::vector<UnionBuff> running = unions(context).buffs(a.own->idx);
    ReplyBuilder reply(kResultUnionOffers);
    JsonWriter& json = reply.json();
    json.Key("buff");
    json.StartArray();
    for (const BuffOffer& offer : buffOffers())
    {
        // Stays 0 unless a buff of the offer's type is running, and then serves as both the end
        // time and the test for "enable".
        std::int64_t endsAt = 0;
        for (const UnionBuff& buff : running)
            if (buff.type == offer.type && buffActive(buff, now))
                endsAt = buff.endsAt;
        json.StartObject();
        put(json, "idx", offer.idx);
        put(json, "type", offer.type);
        put(json, "value", offer.value);
        put(json, "message", offer.message);
        put(json, "messagekr", offer.messagekr);
        // Availability goes by type, as in buyBuff. While a buff of type 2 runs, each offer of
        // type 2 has enable 0 and the running buff's end time, whatever its own value; other types
        // without a running buff have enable 1 and endtime 0.
        put(json, "enable", endsAt > 0 ? 0 : 1);
        put(json, "endtime", endsAt);
        put(json, "coin", offer.coin);
        put(json, "abp", 0);
        put(json, "pup", 0);
        put(json, "length", offer.hours);
        json.EndObject();
    }
    json.EndArray();
    return reply.finish();
}

// unionManagePage has already limited bidx to 0 through kBuffTypes - 1 and made sure that the
// asker is the master of a union. This function relies on both and tests neither again.
Reply buyBuff(PageContext& context, const Asker& a, int bidx)
{
    const BuffOffer* offer = buffOffer(bidx);
    const std::int64_t now = context.clock.now();
    UnionStore store = unions(context);
    // A running buff blocks any purchase of the same type, even with another value, so time cannot
    // be added to it early. One that has run out does not block.
    for (const UnionBuff& buff : store.buffs(a.own->idx))
        if (buff.type == offer->type && buffActive(buff, now))
            return refusal(kResultBuffInUse);
    if (a.own->coin < offer->coin)
        return refusal(kResultUnionFundsShort);
    store.spend(a.own->idx, offer->coin);
    // Offers last a number of hours and the clock counts seconds: 24 hours gives now + 86400. The
    // 64-bit factor keeps the product from being computed in int.
    store.setBuff(a.own->idx, {offer->type, offer->value, now + offer->hours * std::int64_t{3600}});
    return documentReply(context, a.player.idx, kUnionManageBuyBuff);
}

// Called only after the master check, so `own` is set. The price and the new level both come from
// the same snapshot of the union.
Reply levelUp(PageContext& context, const Asker& a)
{
    const auto price = levelUpPrice(a.own->level);
    if (!price)
        return refusal(kResultUnionTopLevel);
    // The union's funds pay for this, not the master's gold.
    if (a.own->coin < *price)
        return refusal(kResultUnionFundsShort);
    UnionStore store = unions(context);
    store.spend(a.own->idx, *price);
    store.setLevel(a.own->idx, a.own->level + 1);
    return documentReply(context, a.player.idx, kUnionManageLevelUp);
}

Reply dissolve(PageContext& context, const Asker& a)
{
    UnionStore store = unions(context);
    // Must be read before the union is dissolved, because the payout needs to know who belonged to
    // it.
    const std::vector<MemberRecord> members = store.members(a.own->idx);
    const std::vector<std::int64_t> shares = dissolutionShares(a.own->coin, members.size());
    // The shares match the members by position: shares[k] goes to members[k], so neither list may
    // be reordered or filtered on its own.
    for (std::size_t k = 0; k < members.size(); ++k)
        store.addPlayerGold(members[k].player, shares[k]);
    store.dissolve(a.own->idx);
    return documentReply(context, a.player.idx, kUnionManageDissolve);
}

} // namespace

void putUnionFeatures(JsonWriter& json, const UnionBonus& bonus)
{
    put(json, "guildenable", 1);
    // The same constants that unionMakePage and join charge, so the price shown and the price
    // taken change together.
    put(json, "guildprice", static_cast<int>(kUnionFoundingPrice));
    put(json, "guildregistprice", static_cast<int>(kUnionSignUpFee));
    put(json, "cacheGuildAtk", bonus.atk);
    put(json, "cacheGuildDef", bonus.def);
    put(json, "cacheGuildSpd", bonus.spd);
    put(json, "cacheGuildLuk", bonus.luk);
    put(json, "cacheGuildCri", bonus.cri);
    put(json, "cacheGuildAvo", bonus.avo);
}

UnionBonus playerUnionBonus(PageContext& context, int player, std::int64_t now)
{
    const auto idx = unions(context).unionOf(player);
    // Without a union all bonuses are those of a default UnionBonus. The time is passed on along
    // with the buffs, since the stored list may hold some that have ended.
    return idx ? unionBonus(unions(context).buffs(*idx), now) : UnionBonus{};
}

// Three requests share this page. A guildidx above 0 shows that union; 0 or -1 shows the player's
// own; no guildidx opens the browser. A player without a union who sends 0 or -1 also gets the
// browser.
Reply unionListPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::optional<int> guildidx = in.optionalInteger("guildidx", -1, INT_MAX);
    std::optional<std::string> keyword;
    // The form is asked first so that an absent keyword stays apart from an empty one: without it
    // the store is asked for the plain list.
    if (form.find("keyword"))
        keyword = in.text("keyword", 0, kLongestKeyword);
    if (!in.ok())
        return refusal(kResultBadField);
    const auto a = asker(context, useridx);
    if (!a)
        return refusal(kResultUnknown);
    const std::int64_t now = context.clock.now();
    UnionStore store = unions(context);

    // One union: the player's own (any index below 1), or the one named.
    if (guildidx && (*guildidx > 0 || a->own))
    {
        const auto shown = *guildidx > 0 ? store.find(*guildidx) : a->own;
        if (!shown)
            return refusal(kResultUnionGone);
        // Decided by index, so a player who names their own union by number also gets the full
        // view with funds and buffs.
        const bool mine = a->own && a->own->idx == shown->idx;
        // The lambda holds references to this function's locals. That works because documentReply
        // calls it before returning and does not keep it.
        return documentReply(context, useridx, std::nullopt,
                             [&](JsonWriter& json)
                             {
                                 json.Key("Guilds");
                                 json.StartArray();
                                 if (mine)
                                     putOwnUnion(json, store, *shown, now);
                                 else
                                 {
                                     json.StartObject();
                                     putUnion(json, *shown, false);
                                     json.EndObject();
                                 }
                                 json.EndArray();
                                 // The member list goes out for any single union shown, also one
                                 // the player is not in.
                                 putMembers(json, store, shown->idx);
                             });
    }
    // The browser: the unions by points, or those whose name holds the keyword.
    const std::vector<UnionRecord> listed =
        store.list(keyword ? std::optional<std::string_view>(*keyword) : std::nullopt, kUnionsListed);
    return documentReply(context, useridx, std::nullopt,
                         [&](JsonWriter& json)
                         {
                             json.Key("Guilds");
                             json.StartArray();
                             for (const UnionRecord& u : listed)
                             {
                                 json.StartObject();
                                 // The player's own union is marked here too, but without the
                                 // funds, rank and buffs that putOwnUnion adds.
                                 putUnion(json, u, a->own && a->own->idx == u.idx);
                                 json.EndObject();
                             }
                             json.EndArray();
                         });
}

Reply unionMemberPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const int type = in.integer("type", 0, INT_MAX);
    // Filled for joining, leaving and expelling. Its meaning depends on the action: a union for
    // the first two, a player for the last.
    int target = 0;
    std::string text;
    // The action decides which further field is read, so it has to be known before the reader's
    // final check. An unknown action is refused at once.
    if (type == kUnionMemberIntroduce)
        text = in.text("name", 0, kIntroductionMostBytes);
    else if (type == kUnionMemberJoin || type == kUnionMemberLeave || type == kUnionMemberExpel)
        target = in.integer("target", 1, INT_MAX);
    else
        return refusal(kResultBadField);
    if (!in.ok() || !isWellFormedText(text))
        return refusal(kResultBadField);
    const auto a = asker(context, useridx);
    if (!a)
        return refusal(kResultUnknown);

    switch (type)
    {
    case kUnionMemberJoin:
        return join(context, *a, target);
    case kUnionMemberLeave:
        return leave(context, *a, target);
    case kUnionMemberExpel:
        return expel(context, *a, target);
    // Only the introduction is left here, since the chain above let just four actions through. A
    // new action needs a place in both.
    default:
        break;
    }
    if (!a->own)
        return refusal(kResultNoUnion);
    // This is the player's own introduction as shown in the member list; the union's is set on the
    // manage page.
    unions(context).setPlayerIntroduction(useridx, text);
    return documentReply(context, useridx, std::nullopt);
}

Reply unionManagePage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const int type = in.integer("type", 0, INT_MAX);
    if (!in.ok())
        return refusal(kResultBadField);
    // Branches off before the rest because donate reads other fields, including the guest key, and
    // is open to members who are not the master.
    if (type == kUnionManageDonate)
        return donate(context, in, useridx);

    std::string text;
    int bidx = 0;
    if (type == kUnionManageIntroduce)
        text = in.text("name", 0, kIntroductionMostBytes);
    else if (type == kUnionManageBuyBuff)
        bidx = in.integer("bidx", 0, kBuffTypes - 1);
    else if (type != kUnionManageLevelInfo && type != kUnionManageLevelUp && type != kUnionManageBuffOffers &&
             type != kUnionManageOpenSignup && type != kUnionManageCloseSignup && type != kUnionManageDissolve)
        return refusal(kResultBadField);
    if (!in.ok() || !isWellFormedText(text))
        return refusal(kResultBadField);
    const auto a = asker(context, useridx);
    if (!a)
        return refusal(kResultUnknown);
    // The two enquiries are answered before the master check, so that ordinary members can see the
    // next level and the buffs on offer.
    if (type == kUnionManageLevelInfo)
        return levelInfo(*a);
    if (type == kUnionManageBuffOffers)
        return buffOfferList(context, *a);
    // Everything below changes the union and needs its master. The helpers and cases that follow
    // use `own` without a test on the strength of this check.
    if (const int problem = masterProblem(*a); problem != kResultOk)
        return refusal(problem);

    switch (type)
    {
    case kUnionManageLevelUp:
        return levelUp(context, *a);
    case kUnionManageBuyBuff:
        return buyBuff(context, *a, bidx);
    case kUnionManageDissolve:
        return dissolve(context, *a);
    case kUnionManageIntroduce:
        unions(context).setIntroduction(a->own->idx, text);
        break;
    // Only opening and closing the sign-up reach this case, because every other action was handled
    // or refused above. The comparison gives true for opening and false for closing.
    default:
        unions(context).setOpened(a->own->idx, type == kUnionManageOpenSignup);
        break;
    }
    return documentReply(context, useridx, type);
}

Reply unionMakePage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.bytes("guestidx", 1, 256);
    const std::string name = in.text("name", kUnionNameFewestBytes, kUnionNameMostBytes);
    if (!in.ok() || !isWellFormedText(name))
        return refusal(kResultBadField);
    const Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);
    UnionStore store = unions(context);
    if (store.unionOf(useridx))
        return refusal(kResultInUnion);
    // Whether a name is taken is decided by its key and not by its spelling, so two names with the
    // same key count as one. The key is handed to create together with the name.
    const std::string key = nameKey(name);
    if (store.nameTaken(key))
        return refusal(kResultUnionNameTaken);
    if (caller.player->coin < kUnionFoundingPrice)
        return refusal(kResultUnionNoGold);
    // The price is taken as a negative addition, and only after the name, the membership and the
    // gold have been checked, so a refused founding costs nothing.
    store.addPlayerGold(useridx, -kUnionFoundingPrice);
    store.create(name, key, useridx, context.clock.now());
    return documentReply(context, useridx, std::nullopt);
}

} // namespace kvs
