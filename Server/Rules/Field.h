#pragma once

#include "Server/Data/FieldData.h"
#include "Server/Rules/Clock.h"
#include "Server/Rules/Results.h"

#include <cstdint>
#include <vector>

namespace kvs
{

// The war runs by weeks, Monday 00:00 to the next Monday (UTC). In the week's last hour the scores are final and
// no battle is fought.
inline constexpr std::int64_t kWeekSeconds = std::int64_t{7} * 86400;
inline constexpr std::int64_t kTallySeconds = 3600;
// The client polls about this often; a document never asks it to wait longer.
inline constexpr std::int64_t kPollSeconds = 30;
// A garrison that names no time between counter-attacks strikes no more often than this.
inline constexpr std::int64_t kShortestCounterSeconds = 60;

// Weeks counted from the Monday 1970-01-05.
std::int64_t weekOf(std::int64_t now);
std::int64_t weekStart(std::int64_t week);
// When the week's battle ends and its tally begins.
std::int64_t battleEnd(std::int64_t week);
bool warOpen(std::int64_t now);

// The player's hold on one territory.
struct Holding
{
    int territory = 0;
    int owner = 0; // above 0 the player's, 0 the enemy's, below 0 nobody's
    int hp = 0;    // the garrison's hit points at `hpAt`, from which it heals
    std::int64_t hpAt = 0;
    std::int64_t nextAttackTime = 0; // when the enemy strikes from here; 0 none due
    bool rewarded = false;           // its gold has been paid this week
};

// The holding of a territory nobody has fought over this week.
Holding freshHolding(const TerritoryKind& territory);

// Hit points of the garrison at `at`: it heals evenly, from nothing to whole in the territory's recovery time.
int hitPoints(const TerritoryKind& territory, const Holding& holding, std::int64_t at);
// Leaves the garrison at `hp` hit points at `at`, healing from there.
void setHitPoints(const TerritoryKind& territory, Holding& holding, int hp, std::int64_t at);
// When the garrison is whole again; 0 when it is whole at `at`.
std::int64_t wholeAt(const TerritoryKind& territory, const Holding& holding, std::int64_t at);

// The player's party as a battle sees it: attack, defence, speed and luck, bonuses included.
struct Army
{
    int atk = 0;
    int def = 0;
    int spd = 0;
    int luk = 0;
};

// Strength in attack counts attack twice; strength in defence counts defence twice.
std::int64_t attackStrength(const Army& army);
std::int64_t defenceStrength(const Army& army);
Army garrisonOf(const TerritoryKind& territory);

struct Strike
{
    int damage = 0;
    bool critical = false;
};

// One battle of the player's party against a garrison: it takes half the garrison's hit points when both are
// equally strong, more or less as the strengths compare, a fifth either way by chance, and half again more on a
// critical blow (likelier the luckier the party is against the garrison). At least one point; never more than the
// garrison has.
Strike battle(const Army& party, const TerritoryKind& garrison, int garrisonHp, Random& random);
// A counter-attack from `from` on the player's `target`: a quarter of the target's hit points when the enemy's
// attack matches the party's defence, more or less as they compare.
int counterAttack(const TerritoryKind& from, const Army& party, const TerritoryKind& target, int targetHp,
                  Random& random);

// One field as the player holds it, territory by territory in index order.
class WarMap
{
public:
    WarMap(const FieldData& data, int field, std::vector<Holding> holdings);

    int field() const { return field_; }
    const std::vector<Holding>& holdings() const { return holdings_; }
    Holding* holding(int territory);
    const Holding* holding(int territory) const;
    const TerritoryKind* kind(int territory) const { return data_.territory(territory); }

    // Where the player's land touches the territory: the neighbour an attack comes from, -1 none.
    int attackingNeighbour(int territory) const;
    // Every territory is the player's.
    bool taken() const;

    // Plays the enemy's counter-attacks due up to `until`, in the order they fall; a territory of the player's
    // that falls to one is the enemy's again, whole. An enemy territory that newly borders the player's land
    // (castles aside, which never fall) strikes a counter-attack time after `until`; one that borders none
    // stops. Returns how many territories were lost.
    int settle(const Army& party, std::int64_t until, Random& random);
    // The next moment something changes on the map after `now`: a counter-attack or a garrison whole again.
    // 0 when nothing will.
    std::int64_t nextChange(std::int64_t now) const;

private:
    // An enemy territory's target: the weakest of the player's land next to it, castles aside. -1 none.
    int counterTarget(const TerritoryKind& from, std::int64_t at) const;
    void schedule(std::int64_t at);

    const FieldData& data_;
    int field_;
    std::vector<Holding> holdings_;
};

} // namespace kvs
