/*
 * Runs the weekly war over a map of territories: weeks counted from a Monday, hit points that heal
 * with time, and strikes from both sides. Healing is not stored as it happens: a Holding keeps its
 * hp and the moment it was set, and hitPoints works out the value for the time asked. In WarMap,
 * settle plays the counter-attacks due up to a given moment in order of time, and schedule starts
 * or clears their timers as borders move. nextChange then tells when the map will next change by
 * itself.
 */
#include "Server/Rules/Field.h"

#include "Protocol/FieldMap.h"

#include <algorithm>
#include <cmath>

namespace kvs
{
namespace
{

constexpr std::int64_t kFirstMonday = std::int64_t{4} * 86400; // 1970-01-01 was a Thursday

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Plain division rounds toward zero, so one is taken off when the signs differ and a remainder
    // is left: -1 over 7 gives -1, not 0. Without it, times just before the first Monday would
    // fall into week 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t counterPeriod(const TerritoryKind& territory)
{
    // settle moves a timer on by this period, so a period of zero would repeat the same moment
    // without end.
    return std::max<std::int64_t>(territory.counterSeconds, kShortestCounterSeconds);
}

// A share of `whole` hit points, at least one and at most `left`.
int share(int whole, double part, int left)
{
    // The part is cut to 1 before the conversion, so even the huge value that ratio returns for a
    // zero divisor fits an int.
    const double points = std::ceil(static_cast<double>(whole) * std::clamp(part, 0.0, 1.0));
    return std::clamp(static_cast<int>(points), 1, std::max(left, 1));
}

double ratio(std::int64_t a, std::int64_t b)
{
    return b <= 0 ? 1e9 : static_cast<double>(a) / static_cast<double>(b);
}

// The map as the shared rules read it.
struct MapView
{
    int index = 0;
    int icon = 0;
    int owner = 0;
    std::array<int, protocol::kTerritoryNeighbours> closed{};
};

} // namespace

std::int64_t weekOf(std::int64_t now)
{
    return floorDiv(now - kFirstMonday, kWeekSeconds);
}

std::int64_t weekStart(std::int64_t week)
{
    return kFirstMonday + week * kWeekSeconds;
}

std::int64_t battleEnd(std::int64_t week)
{
    return weekStart(week + 1) - kTallySeconds;
}

bool warOpen(std::int64_t now)
{
    // False during the last kTallySeconds of the week; the next Monday at 00:00 UTC opens the war
    // again.
    return now < battleEnd(weekOf(now));
}

Holding freshHolding(const TerritoryKind& territory)
{
    return {territory.index, territory.castle() ? 1 : 0, territory.hp, 0, 0, false};
}

int hitPoints(const TerritoryKind& territory, const Holding& holding, std::int64_t at)
{
    if (holding.hp >= territory.hp || territory.recoverSeconds <= 0)
        return territory.hp;
    // A time before hpAt heals nothing. With 1000 full hit points and a recovery of 3600 seconds,
    // 360 seconds bring back 100.
    const std::int64_t since = std::max<std::int64_t>(at - holding.hpAt, 0);
    const std::int64_t healed = since * territory.hp / territory.recoverSeconds;
    return static_cast<int>(std::min<std::int64_t>(std::max(holding.hp, 0) + healed, territory.hp));
}

void setHitPoints(const TerritoryKind& territory, Holding& holding, int hp, std::int64_t at)
{
    // The two fields belong together: hp is the value at hpAt. A new hp with the old time would be
    // healed again for seconds already counted.
    holding.hp = std::clamp(hp, 0, territory.hp);
    holding.hpAt = at;
}

std::int64_t wholeAt(const TerritoryKind& territory, const Holding& holding, std::int64_t at)
{
    if (hitPoints(territory, holding, at) >= territory.hp)
        return 0;
    // Rounded up to match the rounding down in hitPoints: with 7 full hit points, 3 missing and a
    // recovery of 100 seconds, it takes 43 seconds, as 42 would heal only 2.
    const std::int64_t missing = territory.hp - std::max(holding.hp, 0);
    // The first second at which the healing has made up all that was missing.
    return holding.hpAt + (missing * territory.recoverSeconds + territory.hp - 1) / territory.hp;
}

std::int64_t attackStrength(const Army& army)
{
    return 2LL * army.atk + army.def + army.spd + army.luk;
}

std::int64_t defenceStrength(const Army& army)
{
    return army.atk + 2LL * army.def + army.spd + army.luk;
}

Army garrisonOf(const TerritoryKind& territory)
{
    return {territory.atk, territory.def, territory.spd, territory.luk};
}

Strike battle(const Army& party, const TerritoryKind& garrison, int garrisonHp, Random& random)
{
    const Army defender = garrisonOf(garrison);
    // Equal luck, or none on either side, gives 0.5 and so a critical in 15 of 100 strikes; the
    // most is 30.
    const double luck = party.luk + defender.luk > 0
                            ? static_cast<double>(party.luk) / static_cast<double>(party.luk + defender.luk)
                            : 0.5;
    Strike strike;
    strike.critical = random.between(1, 100) <= static_cast<int>(std::lround(30 * luck));
    // Equal strengths take 40 to 60 percent of the garrison's full hit points, not of what is
    // left; a critical takes 60 to 90.
    double part = 0.5 * ratio(attackStrength(party), defenceStrength(defender)) * random.between(80, 120) / 100.0;
    if (strike.critical)
        part *= 1.5;
    strike.damage = share(garrison.hp, part, garrisonHp);
    return strike;
}

int counterAttack(const TerritoryKind& from, const Army& party, const TerritoryKind& target, int targetHp,
                  Random& random)
{
    // Equal strengths take 20 to 30 percent of the target's full hit points, and there is no
    // critical.
    const double part =
        0.25 * ratio(attackStrength(garrisonOf(from)), defenceStrength(party)) * random.between(80, 120) / 100.0;
    return share(target.hp, part, targetHp);
}

WarMap::WarMap(const FieldData& data, int field, std::vector<Holding> holdings)
    : data_(data), field_(field), holdings_(std::move(holdings))
{
}

Holding* WarMap::holding(int territory)
{
    const auto found =
        std::find_if(holdings_.begin(), holdings_.end(), [&](const Holding& h) { return h.territory == territory; });
    return found == holdings_.end() ? nullptr : &*found;
}

const Holding* WarMap::holding(int territory) const
{
    const auto found =
        std::find_if(holdings_.begin(), holdings_.end(), [&](const Holding& h) { return h.territory == territory; });
    return found == holdings_.end() ? nullptr : &*found;
}

int WarMap::attackingNeighbour(int territory) const
{
    // The list is finished before `find` hands out pointers into it; adding to it afterwards could
    // leave them dangling.
    std::vector<MapView> views;
    for (const Holding& h : holdings_)
        if (const TerritoryKind* k = data_.territory(h.territory))
            views.push_back({h.territory, k->icon, h.owner, k->closed});
    const auto find = [&](int index) -> const MapView*
    {
        const auto found = std::find_if(views.begin(), views.end(), [&](const MapView& v) { return v.index == index; });
        return found == views.end() ? nullptr : &*found;
    };
    const MapView* target = find(territory);
    return target ? protocol::attackingNeighbour(*target, find) : -1;
}

bool WarMap::taken() const
{
    return std::none_of(holdings_.begin(), holdings_.end(),
                        [](const Holding& h) { return protocol::isEnemyTerritory(h.owner); });
}

int WarMap::counterTarget(const TerritoryKind& from, std::int64_t at) const
{
    int target = -1;
    int weakest = 0;
    for (const int index : from.closed)
    {
        const auto h = std::find_if(holdings_.begin(), holdings_.end(),
                                    [&](const Holding& one) { return one.territory == index; });
        const TerritoryKind* kind = data_.territory(index);
        if (index < 0 || h == holdings_.end() || !kind || kind->castle() || !protocol::isOwnTerritory(h->owner))
            continue;
        const int hp = hitPoints(*kind, *h, at);
        // The strict comparison keeps the earlier neighbour in `closed` when two are equally weak.
        if (target < 0 || hp < weakest)
        {
            target = index;
            weakest = hp;
        }
    }
    return target;
}

void WarMap::schedule(std::int64_t at)
{
    for (Holding& h : holdings_)
    {
        // A timer that is already running is left alone, so calling this again does not put an
        // attack off.
        const TerritoryKind* kind = data_.territory(h.territory);
        if (!kind || !protocol::isEnemyTerritory(h.owner) || counterTarget(*kind, at) < 0)
            h.nextAttackTime = 0;
        else if (h.nextAttackTime <= 0)
            h.nextAttackTime = at + counterPeriod(*kind);
    }
}

int WarMap::settle(const Army& party, std::int64_t until, Random& random)
{
    int lost = 0;
    for (;;)
    {
        // The earliest due attack goes first, because one strike can change the targets of the
        // next. The search starts afresh each round, as a lost territory may itself gain a timer
        // that falls due before `until`.
        Holding* striker = nullptr;
        for (Holding& h : holdings_)
            if (protocol::isEnemyTerritory(h.owner) && h.nextAttackTime > 0 && h.nextAttackTime <= until &&
                (!striker || h.nextAttackTime < striker->nextAttackTime))
                striker = &h;
        if (!striker)
            break;
        const std::int64_t at = striker->nextAttackTime;
        const TerritoryKind& from = *data_.territory(striker->territory);
        const int targetIndex = counterTarget(from, at);
        if (targetIndex < 0)
        {
            striker->nextAttackTime = 0;
            continue;
        }
        // Set before the strike, since schedule below may clear it again when the striker has no
        // target left.
        striker->nextAttackTime = at + counterPeriod(from);
        Holding& target = *holding(targetIndex);
        const TerritoryKind& targetKind = *data_.territory(targetIndex);
        const int hp = hitPoints(targetKind, target, at);
        const int left = hp - counterAttack(from, party, targetKind, hp, random);
        if (left <= 0)
        {
            // The enemy takes it back with a fresh garrison.
            target.owner = 0;
            setHitPoints(targetKind, target, targetKind.hp, at);
            target.nextAttackTime = 0;
            ++lost;
            schedule(at); // the borders have moved
        }
        else
            setHitPoints(targetKind, target, left, at);
    }
    // Enemy territories that have a target but no timer start counting from `until`.
    schedule(until);
    return lost;
}

std::int64_t WarMap::nextChange(std::int64_t now) const
{
    std::int64_t next = 0;
    const auto consider = [&](std::int64_t at)
    {
        // Cleared timers and the 0 that wholeAt gives for a whole territory drop out here, so a
        // result of 0 means that nothing is pending.
        if (at > now && (next == 0 || at < next))
            next = at;
    };
    for (const Holding& h : holdings_)
    {
        consider(h.nextAttackTime);
        if (const TerritoryKind* kind = data_.territory(h.territory))
            consider(wholeAt(*kind, h, now));
    }
    return next;
}

} // namespace kvs
