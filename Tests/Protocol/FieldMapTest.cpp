#include "Protocol/FieldMap.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

struct Territory
{
    int index = 0;
    int icon = 1;
    int owner = 0;
    int closed[protocol::kTerritoryNeighbours] = {-1, -1, -1, -1, -1, -1};
};

// A small map: castle 0 (own) - 1 (enemy) - 2 (enemy) - 3 (nobody's), and 4 (own, no castle) next to 2.
struct Map
{
    std::map<int, Territory> territories;

    Map()
    {
        territories[0] = {0, protocol::kCastleIcon, 1, {1, -1, -1, -1, -1, -1}};
        territories[1] = {1, 1, 0, {0, 2, -1, -1, -1, -1}};
        territories[2] = {2, 1, 0, {1, 3, 4, -1, -1, -1}};
        territories[3] = {3, 1, -1, {2, 7, -1, -1, -1, -1}}; // 7 is no territory of this field
        territories[4] = {4, 1, 2, {2, -1, -1, -1, -1, -1}};
    }

    auto finder() const
    {
        return [this](int index) -> const Territory*
        {
            const auto found = territories.find(index);
            return found == territories.end() ? nullptr : &found->second;
        };
    }
};

TEST(FieldMap, AttackNeedsAnOwnNeighbourAndATargetThatIsNotOwn)
{
    Map map;
    const auto find = map.finder();
    EXPECT_EQ(protocol::attackingNeighbour(map.territories[1], find), 0);
    EXPECT_EQ(protocol::attackingNeighbour(map.territories[2], find), 4);  // first own neighbour in order
    EXPECT_EQ(protocol::attackingNeighbour(map.territories[0], find), -1); // own
    EXPECT_EQ(protocol::attackingNeighbour(map.territories[3], find), -1); // no own neighbour, missing one skipped

    map.territories[2].owner = 5; // taken: nobody's land next to it can now be attacked too
    EXPECT_TRUE(protocol::canAttack(map.territories[3], find));
}

TEST(FieldMap, BordersRunOnlyBetweenOwnAndEnemyLand)
{
    Map map;
    const auto find = map.finder();
    const protocol::BorderState first = protocol::borderOf(map.territories[1], find);
    EXPECT_TRUE(first.hasBorder);
    EXPECT_TRUE(first.allCastles);
    const protocol::BorderState second = protocol::borderOf(map.territories[2], find);
    EXPECT_TRUE(second.hasBorder);
    EXPECT_FALSE(second.allCastles);
    EXPECT_FALSE(protocol::borderOf(map.territories[3], find).hasBorder); // nobody's borders nothing
    EXPECT_FALSE(protocol::borderOf(map.territories[3], find).allCastles);
}

TEST(FieldMap, InstantPriceAndGauge)
{
    EXPECT_EQ(protocol::instantBattlePrice(0), 10000);
    EXPECT_EQ(protocol::instantBattlePrice(2), 30000);
    EXPECT_EQ(protocol::instantBattlePrice(-4), 10000);
    EXPECT_EQ(protocol::instantBattlePrice(1 << 30), protocol::kInstantBattleMaxPrice);

    EXPECT_DOUBLE_EQ(protocol::hitPointGauge(250, 1000), 25.0);
    EXPECT_DOUBLE_EQ(protocol::hitPointGauge(999, 1000), 99.0); // 99.9 shows as 99
    EXPECT_DOUBLE_EQ(protocol::hitPointGauge(-5, 1000), 0.0);
    EXPECT_DOUBLE_EQ(protocol::hitPointGauge(1000, 1000), -1.0);
    EXPECT_DOUBLE_EQ(protocol::hitPointGauge(-1, 0), -1.0); // no hit points: nothing to divide
}

} // namespace
