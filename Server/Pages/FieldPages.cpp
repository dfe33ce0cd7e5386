// The weekly field war: each poll plays the enemy's counter-attacks due so far and shows the map; each battle is
// decided from the party's statistics against the garrison's.
#include "Server/Pages/FieldPages.h"

#include "Protocol/FieldMap.h"
#include "Server/Pages/UserDocument.h"
#include "Server/Rules/Accounts.h"
#include "Server/Rules/Combat.h"
#include "Server/Rules/Standing.h"
#include "Server/Store/FieldStore.h"

#include <algorithm>
#include <climits>

namespace kvs
{
namespace
{

// A field's scripts have been told once they have been reached in a past week; the client then skips them.
constexpr int kScriptsTold = 2;
// Taking a whole field is told on every player's ticker, in the notice kind of free texts; so are the best
// three of each week, in the kind of weekly places.
constexpr int kFieldTakenNotice = 99;
constexpr int kWeeklyPlaceNotice = 2;
constexpr int kWeeklyPlacesTold = 3;

FieldStore fields(PageContext& context)
{
    return FieldStore(context.store.database());
}

Army armyOf(const Standing& standing)
{
    const HeroTotals& p = standing.party;
    return {p.base.atk + p.added.atk, p.base.def + p.added.def, p.base.spd + p.added.spd, p.base.luk + p.added.luk};
}

WarRecord freshWar(std::int64_t now)
{
    WarRecord war;
    war.week = weekOf(now);
    return war;
}

// Everything a field page works with for one player.
struct Campaign
{
    PlayerState state;
    Standing standing;
    WarRecord war;
    std::map<int, FieldBattles> battles;
    std::optional<WarMap> map; // none once every field has been taken
};

Campaign campaign(PageContext& context, const PlayerRecord& player, const WarRecord& war)
{
    Campaign c{context.store.state(player), {}, war, fields(context).battles(player.idx), std::nullopt};
    c.standing = standing(c.state, context.base);
    const FieldData& data = context.base.fields();
    if (data.field(war.field))
        c.map.emplace(data, war.field, fields(context).holdings(player.idx, data.territoriesOf(war.field)));
    return c;
}

// The week has turned since the player last fought: the new week starts on the first field with fresh maps, the
// fields reached so far keep their scripts told.
WarRecord nextWeek(const WarRecord& old, std::int64_t now)
{
    WarRecord war = freshWar(now);
    war.seenFields = old.seenFields;
    for (int field = 0; field <= std::min(old.field, kHighestField); ++field)
        war.seenFields |= 1 << field;
    return war;
}

std::vector<Holding> freshHoldings(const FieldData& data, int field)
{
    std::vector<Holding> holdings;
    for (const TerritoryKind* territory : data.territoriesOf(field))
        holdings.push_back(freshHolding(*territory));
    return holdings;
}

void putHolding(JsonWriter& json, const TerritoryKind& kind, const Holding& holding, std::int64_t now)
{
    json.StartObject();
    put(json, "index", kind.index);
    put(json, "owner", holding.owner);
    put(json, "nowHP", hitPoints(kind, holding, now));
    put(json, "hp_full_time", wholeAt(kind, holding, now));
    put(json, "next_attack_time", holding.nextAttackTime);
    put(json, "reward_receive", holding.rewarded ? 1 : 0);
    json.EndObject();
}

void putWar(JsonWriter& json, const BaseData& base, const WarRecord& war, const std::map<int, FieldBattles>& battles,
            const std::optional<WarMap>& map, std::int64_t now)
{
    const FieldData& data = base.fields();
    put(json, "fieldidx", war.field);
    put(json, "fieldtime", battleEnd(war.week));
    // The client polls again at this time: when the map next changes, and no later than its usual interval.
    const std::int64_t change = map ? map->nextChange(now) : 0;
    put(json, "fieldnext", change > 0 ? std::min(change, now + kPollSeconds) : now + kPollSeconds);
    put(json, "battletimefield", war.cooldownUntil);
    put(json, "weekly_score", war.weeklyScore);

    json.Key("Fields");
    json.StartArray();
    for (int index = 0; index <= kHighestField; ++index)
    {
        if (!data.field(index))
            continue;
        const auto found = battles.find(index);
        const FieldBattles fought = found == battles.end() ? FieldBattles{} : found->second;
        json.StartObject();
        put(json, "index", index);
        put(json, "locked", index <= war.field ? 0 : 1);
        put(json, "item_used0", fought.instantBattles);
        put(json, "item_used1", 0);
        put(json, "item_used2", 0);
        put(json, "battleCount", fought.battles);
        put(json, "lastProcessTime", fought.lastBattleAt);
        if (war.seenFields & (1 << index))
            put(json, "readScript", kScriptsTold);
        json.EndObject();
    }
    json.EndArray();

    // Every field's map: those behind the player taken, the current one as it stands, those ahead untouched.
    json.Key("Territory");
    json.StartArray();
    for (int index = 0; index <= kHighestField; ++index)
        for (const TerritoryKind* kind : data.territoriesOf(index))
        {
            Holding holding = freshHolding(*kind);
            if (index < war.field)
                holding.owner = 1;
            else if (index == war.field && map)
                if (const Holding* held = map->holding(kind->index))
                    holding = *held;
            putHolding(json, *kind, holding, now);
        }
    json.EndArray();
}

Reply documentReply(int result, PageContext& context, int playerIdx, const Campaign& c, std::int64_t now)
{
    const auto player = context.store.player(playerIdx);
    ReplyBuilder reply(result);
    UserDocument document(reply.json(), *player, context.store.unreadMailCount(playerIdx), now);
    document.standing(c.standing);
    putWar(document.json(), context.base, c.war, c.battles, c.map, now);
    document.end();
    return reply.finish();
}

// The first field request of a week tells the last week's best players, the winner last so that the ticker
// shows it first.
void announceLastWeek(PageContext& context, std::int64_t now)
{
    const std::int64_t last = weekOf(now) - 1;
    if (!fields(context).markAnnounced(last, now))
        return;
    const std::vector<FieldStore::Winner> winners = fields(context).winners(last, kWeeklyPlacesTold);
    for (int place = static_cast<int>(winners.size()); place >= 1; --place)
    {
        NoticeRecord notice;
        notice.name = winners[static_cast<std::size_t>(place - 1)].name;
        notice.type = kWeeklyPlaceNotice;
        notice.value = place;
        notice.createdAt = now;
        context.store.addNotice(winners[static_cast<std::size_t>(place - 1)].player, notice);
    }
}

// The checks that both pages make first: the caller, the week's battle still running, the week not turned since
// the player's last request. A refusal is given back, or the player's war as it stands.
struct Entry
{
    std::optional<PlayerRecord> player;
    WarRecord war;
    std::optional<Reply> refused;
};

Entry enter(PageContext& context, int useridx, const std::string& guestKey, std::int64_t now)
{
    Entry entry;
    const Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
    {
        entry.refused = refusal(caller.refusal);
        return entry;
    }
    entry.player = caller.player;
    if (!warOpen(now))
    {
        entry.refused = refusal(kResultWarClosed);
        return entry;
    }
    announceLastWeek(context, now);
    const auto stored = fields(context).war(useridx);
    if (!stored)
    {
        entry.war = freshWar(now);
        fields(context).saveWar(useridx, entry.war);
    }
    else if (stored->week < weekOf(now))
    {
        fields(context).clearWeek(useridx);
        fields(context).saveWar(useridx, nextWeek(*stored, now));
        Reply turned = refusal(kResultWeekTurned);
        turned.keepChanges = true; // the next request finds the new week begun
        entry.refused = std::move(turned);
    }
    else
        entry.war = *stored;
    return entry;
}

// Counter-attacks due so far, and the map kept as they left it.
void settleMap(PageContext& context, int playerIdx, Campaign& c, std::int64_t now)
{
    if (!c.map)
        return;
    c.map->settle(armyOf(c.standing), now, context.random);
    fields(context).saveHoldings(playerIdx, c.map->holdings());
}

Reply cannotBattleYet(std::int64_t remaining, int price)
{
    ReplyBuilder reply(kResultCannotBattleYet);
    put(reply.json(), "remaintime", static_cast<int>(std::clamp<std::int64_t>(remaining, 0, INT_MAX)));
    put(reply.json(), "instprice", price);
    return reply.finish();
}

void announceField(PageContext& context, const PlayerRecord& player, const FieldKind& field, std::int64_t now)
{
    NoticeRecord notice;
    notice.name = player.name;
    notice.subname = field.namekr + " 전역을 점령했습니다.";
    notice.type = kFieldTakenNotice;
    notice.value = field.index + 1;
    notice.createdAt = now;
    context.store.addNotice(player.idx, notice);
}

} // namespace

Reply fieldProcessPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    in.integer("fieldidx", 0, INT_MAX);
    if (!in.ok())
        return refusal(kResultBadField);
    const std::int64_t now = context.clock.now();
    Entry entry = enter(context, useridx, guestKey, now);
    if (entry.refused)
        return std::move(*entry.refused);
    Campaign c = campaign(context, *entry.player, entry.war);
    settleMap(context, useridx, c, now);
    return documentReply(kResultOk, context, useridx, c, now);
}

Reply fieldBattlePage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    in.integer("fieldidx", 0, INT_MAX);
    const int teridx = in.integer("teridx", 0, kHighestTerritory);
    const bool force = in.integer("force", 0, 1) == 1;
    if (!in.ok())
        return refusal(kResultBadField);
    const std::int64_t now = context.clock.now();
    Entry entry = enter(context, useridx, guestKey, now);
    if (entry.refused)
        return std::move(*entry.refused);
    Campaign c = campaign(context, *entry.player, entry.war);
    const FieldData& data = context.base.fields();
    const FieldKind* field = data.field(c.war.field);
    const TerritoryKind* target = data.territory(teridx);
    if (!field || !c.map || !target || target->field != field->index || c.standing.grade < field->openGrade)
        return refusal(kResultNotOnField);

    const Army party = armyOf(c.standing);
    c.map->settle(party, now, context.random);
    if (c.map->attackingNeighbour(teridx) < 0)
        return refusal(kResultNotAttackable);

    FieldBattles& fought = c.battles[field->index];
    PlayerRecord& player = c.state.player;
    const std::int64_t remaining = c.war.cooldownUntil - now;
    if (remaining > 0)
    {
        // Before the cooldown is over only a paid battle is fought.
        const int price = protocol::instantBattlePrice(fought.instantBattles);
        if (!force || player.coin < price)
            return cannotBattleYet(remaining, price);
        player.coin -= price;
        fought.instantBattles =
            static_cast<int>(std::min<std::int64_t>(saturatingAdd(fought.instantBattles, 1), INT_MAX));
    }

    Holding& holding = *c.map->holding(teridx);
    const int hp = hitPoints(*target, holding, now);
    const Strike strike = battle(party, *target, hp, context.random);
    fought.battles = static_cast<int>(std::min<std::int64_t>(saturatingAdd(fought.battles, 1), INT_MAX));
    fought.lastBattleAt = now;
    c.war.cooldownUntil = now + field->cooldown + target->extraCooldown;
    if (hp - strike.damage > 0)
        setHitPoints(*target, holding, hp - strike.damage, now);
    else
    {
        // Taken: the player's own garrison moves in, whole.
        holding.owner = 1;
        holding.nextAttackTime = 0;
        setHitPoints(*target, holding, target->hp, now);
        c.war.weeklyScore =
            static_cast<int>(std::min<std::int64_t>(saturatingAdd(c.war.weeklyScore, target->occupation), INT_MAX));
        if (!holding.rewarded)
        {
            holding.rewarded = true;
            player.coin = saturatingAdd(player.coin, target->reward);
        }
    }
    c.map->settle(party, now, context.random);
    fields(context).saveHoldings(useridx, c.map->holdings());
    fields(context).saveBattles(useridx, field->index, fought);

    if (c.map->taken())
    {
        // The whole field: its reward, and on to the next.
        player.coin = saturatingAdd(player.coin, field->reward);
        announceField(context, player, *field, now);
        ++c.war.field;
        c.war.cooldownUntil = 0;
        c.map.reset();
        if (data.field(c.war.field))
            c.map.emplace(data, c.war.field, fields(context).holdings(useridx, data.territoriesOf(c.war.field)));
    }
    fields(context).setCoin(useridx, player.coin);
    fields(context).saveWar(useridx, c.war);
    if (c.map)
    {
        c.map->settle(party, now, context.random);
        fields(context).saveHoldings(useridx, c.map->holdings());
    }
    return documentReply(kResultOk, context, useridx, c, now);
}

void putFieldWar(JsonWriter& json, PageContext& context, int playerIdx, std::int64_t now)
{
    const FieldData& data = context.base.fields();
    const auto stored = fields(context).war(playerIdx);
    WarRecord war = stored ? *stored : freshWar(now);
    std::map<int, FieldBattles> battles;
    std::optional<WarMap> map;
    if (war.week < weekOf(now))
    {
        // Shown as the new week will begin, so that the game opens the field it will fight on.
        war = nextWeek(war, now);
        if (data.field(war.field))
            map.emplace(data, war.field, freshHoldings(data, war.field));
    }
    else
    {
        battles = fields(context).battles(playerIdx);
        if (data.field(war.field))
            map.emplace(data, war.field, fields(context).holdings(playerIdx, data.territoriesOf(war.field)));
    }
    putWar(json, context.base, war, battles, map, now);
}

WeeklyStanding weeklyStanding(PageContext& context, int playerIdx, std::int64_t now)
{
    const auto war = fields(context).war(playerIdx);
    if (!war || war->week != weekOf(now) || war->weeklyScore <= 0)
        return {};
    return {war->weeklyScore, fields(context).playersAboveScore(war->week, war->weeklyScore) + 1};
}

} // namespace kvs
