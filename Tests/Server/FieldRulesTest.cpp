// The field war's rules apart from the pages: the weeks, healing garrisons, battles and counter-attacks.
#include "Server/Rules/Field.h"

#include <gtest/gtest.h>

namespace
{

// Always the middle of every range: no critical blow, no spread.
class MiddleRandom final : public kvs::Random
{
public:
    int between(int low, int high) override { return low == 1 && high == 100 ? 100 : (low + high) / 2; }
};

constexpr std::int64_t kMonday = 1767571200; // 2026-01-05 00:00 UTC

TEST(FieldRules, WeeksRunFromMondayWithATallyHourAtTheirEnd)
{
    struct Case
    {
        std::int64_t at;
        std::int64_t week; // relative to the week of kMonday
        bool open;
    };
    const Case cases[] = {
        {kMonday, 0, true},
        {kMonday - 1, -1, false},                  // Sunday 23:59:59: the last week's tally
        {kMonday + 7 * 86400 - 3600 - 1, 0, true}, // the battle's last second
        {kMonday + 7 * 86400 - 3600, 0, false},    // the tally begins
        {kMonday + 7 * 86400, 1, true},
    };
    const std::int64_t base = kvs::weekOf(kMonday);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(kvs::weekOf(c.at) - base, c.week);
        EXPECT_EQ(kvs::warOpen(c.at), c.open);
    }
    EXPECT_EQ(kvs::weekStart(base), kMonday);
    EXPECT_EQ(kvs::battleEnd(base), kMonday + 7 * 86400 - 3600);
    EXPECT_EQ(kvs::weekOf(0), -1) << "before the first Monday counts as the week before";
}

TEST(FieldRules, AGarrisonHealsEvenlyUntilWhole)
{
    kvs::TerritoryKind kind;
    kind.hp = 1000;
    kind.recoverSeconds = 100; // ten points a second
    kvs::Holding holding = kvs::freshHolding(kind);
    EXPECT_EQ(kvs::hitPoints(kind, holding, 5), 1000);
    EXPECT_EQ(kvs::wholeAt(kind, holding, 5), 0);

    kvs::setHitPoints(kind, holding, 250, 1000);
    EXPECT_EQ(kvs::hitPoints(kind, holding, 1000), 250);
    EXPECT_EQ(kvs::hitPoints(kind, holding, 1030), 550);
    EXPECT_EQ(kvs::wholeAt(kind, holding, 1030), 1075);
    EXPECT_EQ(kvs::hitPoints(kind, holding, 1075), 1000);
    EXPECT_EQ(kvs::wholeAt(kind, holding, 1075), 0);

    kind.recoverSeconds = 0; // heals at once
    EXPECT_EQ(kvs::hitPoints(kind, holding, 1000), 1000);
}

TEST(FieldRules, BattlesFollowTheStrengthsOfBothSides)
{
    MiddleRandom random;
    kvs::TerritoryKind garrison;
    garrison.hp = 10000;
    garrison.atk = 100;
    garrison.def = 100;
    const kvs::Army equal{100, 100, 0, 0}; // attack strength 300 against defence strength 300
    EXPECT_EQ(kvs::battle(equal, garrison, 10000, random).damage, 5000);
    EXPECT_EQ(kvs::battle(equal, garrison, 3000, random).damage, 3000) << "never more than is left";
    EXPECT_EQ(kvs::battle({200, 100, 0, 0}, garrison, 10000, random).damage, 8334);
    EXPECT_EQ(kvs::battle({1000, 100, 0, 0}, garrison, 10000, random).damage, 10000) << "taken at one blow";
    EXPECT_EQ(kvs::battle({0, 0, 0, 0}, garrison, 10000, random).damage, 1) << "a battle always tells";

    kvs::TerritoryKind target;
    target.hp = 4000;
    EXPECT_EQ(kvs::counterAttack(garrison, equal, target, 4000, random), 1000);
    EXPECT_EQ(kvs::counterAttack(garrison, {100, 400, 0, 0}, target, 4000, random), 334);
}

// A line of three: the player's castle 0, their village 1, and the enemy's camp 2 beyond it.
struct Line
{
    kvs::FieldData data;

    Line()
    {
        const char* text = R"({"FieldBase": [{"index": 0}], "Territory": [
            {"index": 0, "field_id": 0, "icon": 99, "closed": "1,1", "hp": 100},
            {"index": 1, "field_id": 0, "icon": 1, "closed": "2,0,2", "hp": 1000, "hp_recovertime": 1000},
            {"index": 2, "field_id": 0, "icon": 1, "closed": "1,1", "hp": 1000, "atk": 100, "def": 100,
             "cooltime_battle": 600}]})";
        rapidjson::Document document;
        document.Parse(text);
        EXPECT_FALSE(data.read(protocol::JsonView(&document)));
    }

    kvs::WarMap map(int villageOwner)
    {
        std::vector<kvs::Holding> holdings;
        for (const kvs::TerritoryKind* kind : data.territoriesOf(0))
            holdings.push_back(kvs::freshHolding(*kind));
        holdings[1].owner = villageOwner;
        return kvs::WarMap(data, 0, holdings);
    }
};

TEST(FieldRules, CounterAttacksStrikeInTurnUntilTheLandFalls)
{
    MiddleRandom random;
    Line line;
    const kvs::Army party{100, 100, 0, 0}; // each counter-attack takes a quarter of the village
    kvs::WarMap map = line.map(1);
    EXPECT_FALSE(map.taken());
    EXPECT_EQ(map.attackingNeighbour(2), 1);
    EXPECT_EQ(map.attackingNeighbour(1), -1);

    EXPECT_EQ(map.settle(party, 1000, random), 0);
    EXPECT_EQ(map.holding(2)->nextAttackTime, 1600);
    EXPECT_EQ(map.nextChange(1000), 1600);

    // Three blows in half an hour, each 250 with 600 seconds of healing (600 points) between: the village
    // stands; the healing has made it whole by the next.
    EXPECT_EQ(map.settle(party, 3400, random), 0);
    EXPECT_EQ(map.holding(2)->nextAttackTime, 3400 + 600);
    EXPECT_EQ(kvs::hitPoints(*map.kind(1), *map.holding(1), 3400), 750);

    // A stronger enemy takes it back at its next blow, and then has nothing left to strike.
    const kvs::Army weak{0, 0, 0, 0};
    EXPECT_EQ(map.settle(weak, 4000, random), 1);
    EXPECT_EQ(map.holding(1)->owner, 0);
    EXPECT_EQ(map.holding(2)->nextAttackTime, 0);
    EXPECT_EQ(map.attackingNeighbour(1), 0) << "the village can be attacked from the castle again";
}

} // namespace
