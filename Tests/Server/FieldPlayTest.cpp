// Playing the packaged field war against the server as a client would, on a stepped clock: a battle whenever
// the cooldown is over, at the weakest enemy territory in reach, counter-attacks and all. A party reinforced
// in the first dungeons takes the first field within an evening; the starting party does not.
#include "Tests/Server/FieldFixture.h"

#include <algorithm>
#include <vector>

using namespace servertest;

namespace
{

struct Campaign
{
    bool taken = false;
    int battles = 0;
    double hours = 0;
};

class ServerFieldPlayTest : public FieldFixture
{
protected:
    ServerFieldPlayTest()
    {
        const std::filesystem::path packaged = std::filesystem::path(KELVADORE_TEST_RESOURCES) / "Json";
        for (const char* name : {"itembase_list.json", "stage_list.json", "field_list.json", "dungeon_list.json"})
            std::filesystem::copy_file(packaged / name, folder_ / "Json" / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Every item of the party at `level`, as the first dungeons' gold buys it.
    void reinforce(int level)
    {
        execute("UPDATE items SET level = " + std::to_string(level) + " WHERE player = " + std::to_string(idx_));
    }

    // Fights the first field for at most `hours` of play.
    void play(double hours, Campaign& c)
    {
        const std::int64_t start = clock_.now();
        while (clock_.now() - start < hours * 3600)
        {
            Answer state = poll();
            if (state.result() != 100)
                break;
            if (state.user()["fieldidx"].GetInt() > 0)
            {
                c.taken = true;
                break;
            }
            const auto& user = state.user();
            std::vector<std::pair<int, int>> enemies; // hit points, territory
            for (const auto& t : user["Territory"].GetArray())
            {
                const int index = t["index"].GetInt();
                if (index >= 8) // the first field's territories are 0 to 7
                    continue;
                if (t["owner"].GetInt() == 0)
                    enemies.emplace_back(t["nowHP"].GetInt(), index);
            }
            std::sort(enemies.begin(), enemies.end());
            std::int64_t cooldown = 0;
            for (const auto& [hp, index] : enemies)
            {
                const Answer fought = attack(index);
                if (fought.result() == 940)
                    continue;
                ASSERT_EQ(fought.result(), 100) << fought.body;
                cooldown = fought.user()["battletimefield"].GetInt64();
                ++c.battles;
                break;
            }
            clock_.advance(std::max<std::int64_t>(cooldown - clock_.now(), 30));
        }
        c.hours = static_cast<double>(clock_.now() - start) / 3600;
    }
};

TEST_F(ServerFieldPlayTest, APartyOfTheFirstDungeonsTakesTheFirstField)
{
    reinforce(4);
    Campaign c;
    play(8, c);
    EXPECT_TRUE(c.taken) << c.battles << " battles";
    EXPECT_LT(c.hours, 4) << c.battles << " battles";
    EXPECT_GE(c.battles, 10) << "a field is more than a few battles";
}

TEST_F(ServerFieldPlayTest, TheStartingPartyCannotTakeTheFirstField)
{
    Campaign c;
    play(8, c);
    EXPECT_FALSE(c.taken) << "the last stronghold heals faster than it falls";
}

} // namespace
