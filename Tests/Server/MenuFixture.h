#pragma once

#include "Tests/Server/ServerFixture.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>

namespace servertest
{

// Random numbers that the test writes down: each draw takes the next value (held inside the draw's bounds), and
// the lowest value once they run out.
// The server draws on its own thread.
class ScriptedRandom final : public kvs::Random
{
public:
    void next(std::initializer_list<int> values)
    {
        const std::lock_guard guard(lock_);
        values_.insert(values_.end(), values.begin(), values.end());
    }
    int between(int low, int high) override
    {
        const std::lock_guard guard(lock_);
        if (values_.empty())
            return low;
        const int value = values_.front();
        values_.pop_front();
        return std::clamp(value, low, std::max(low, high));
    }

private:
    std::mutex lock_;
    std::deque<int> values_;
};

// The sword (type 0) from level 0 to kSwordTop. Its odds in percent, as the client shows them: from level 2 on
// every outcome has a share, so that a draw picks any of the six.
inline constexpr int kSwordTop = 12;
inline int swordUpgradePrice(int level)
{
    return 100 + 10 * level;
}
inline int swordEnchantPrice(int level)
{
    return 60 + 5 * level;
}
inline int swordBonusMax(int level)
{
    return 4 + level;
}

inline std::string menuItemBase()
{
    std::string items;
    for (int level = 0; level <= kSwordTop; ++level)
    {
        const bool early = level < 2;
        items += R"({"type": 0, "level": )" + std::to_string(level) + R"(, "name": "Sword +)" + std::to_string(level) +
                 R"(", "namekr": "검 +)" + std::to_string(level) + R"(", "icon": 1, "atk": )" +
                 std::to_string(40 + 5 * level) + R"(, "atk_added_min": )" + std::to_string(1 + level / 2) +
                 R"(, "atk_added_max": )" + std::to_string(swordBonusMax(level)) + R"(, "enf_price": )" +
                 std::to_string(swordUpgradePrice(level)) + R"(, "enc_price": )" +
                 std::to_string(swordEnchantPrice(level)) + R"(, "prob_superfail": )" + (early ? "0" : "10") +
                 R"(, "prob_largefail": )" + (early ? "0" : "10") + R"(, "prob_fail": )" + (early ? "2" : "20") +
                 R"(, "prob_success": )" + (early ? "90" : "40") + R"(, "prob_largesuccess": )" + (early ? "6" : "10") +
                 R"(, "prob_supersuccess": )" + (early ? "2" : "10") + "},\n";
    }
    // The spear for the second hero, and the pieces everyone wears: the cap is at its only level, the gloves
    // cannot be enchanted, and the armour at level 1 always breaks.
    return R"({"itembasetime": 1700000100, "ItemBase": [)" + items +
           R"({"type": 1, "level": 0, "name": "Spear", "namekr": "창", "icon": 4, "atk": 35, "spd": 10,
     "spd_added_min": 0, "spd_added_max": 3, "enf_price": 150, "enc_price": 90, "prob_success": 100},
    {"type": 5, "level": 0, "name": "Cap", "namekr": "모자", "icon": 16, "def": 5, "def_added_min": 0,
     "def_added_max": 1, "enf_price": 100, "enc_price": 40, "prob_success": 100},
    {"type": 6, "level": 0, "name": "Armour", "namekr": "갑옷", "icon": 19, "def": 10, "hp": 150,
     "hp_added_min": 0, "hp_added_max": 30, "enf_price": 100, "enc_price": 40, "prob_success": 100},
    {"type": 6, "level": 1, "name": "Armour +1", "namekr": "갑옷 +1", "icon": 19, "def": 12, "hp": 190,
     "hp_added_min": 0, "hp_added_max": 40, "enf_price": 120, "enc_price": 50, "prob_superfail": 100},
    {"type": 6, "level": 2, "name": "Armour +2", "namekr": "갑옷 +2", "icon": 19, "def": 14, "hp": 230},
    {"type": 7, "level": 0, "name": "Gloves", "namekr": "장갑", "icon": 22, "atk": 10, "luk": 5,
     "enf_price": 100, "enc_price": 0, "prob_success": 100},
    {"type": 8, "level": 0, "name": "Boots", "namekr": "장화", "icon": 25, "def": 3, "spd": 15,
     "enf_price": 100, "enc_price": 40, "prob_success": 100},
    {"type": 9, "level": 0, "name": "Ring", "namekr": "반지", "icon": 28, "hp": 50, "luk": 10,
     "enf_price": 100, "enc_price": 40, "prob_success": 100}]})";
}

inline constexpr const char* kMenuStageBase = R"({"stagebasetime": 1700000200, "StageBase": [], "HeroBase": [
    {"type": 0, "name": "Swordsman", "namekr": "검사", "price": 1000, "hp": 1000, "atk": 60, "def": 20, "spd": 30,
     "luk": 10, "extra": "Sword skill: Power Strike", "extrakr": "검술: 강타"},
    {"type": 1, "name": "Lancer", "namekr": "창기사", "price": 5000, "hp": 800, "atk": 70, "def": 15, "spd": 40,
     "luk": 10, "extra": "Spear skill: Piercing Charge", "extrakr": "창술: 관통 돌격"}]})";

// The main menu's pages over real HTTP, with the base data above and the test's own random numbers.
class MenuFixture : public ServerFixture
{
protected:
    struct Player
    {
        int idx = 0;
        std::string guest;
        std::string key() const { return "useridx=" + std::to_string(idx) + "&guestidx=" + guest; }
        std::string number() const { return "useridx=" + std::to_string(idx); }
    };

    MenuFixture()
    {
        write("Json/itembase_list.json", menuItemBase());
        write("Json/stage_list.json", kMenuStageBase);
    }
    // The server draws from draws_, which is gone before the base fixture would stop it.
    ~MenuFixture() override { server_.stop(); }

    void SetUp() override
    {
        const kvs::Started started = server_.start(settings_, clock_, draws_);
        ASSERT_TRUE(started) << started.error;
        port_ = started.port;
    }

    Player join(const std::string& guest) { return {newPlayer(guest), guest}; }

    // The number of the player's item of this type.
    int itemOfType(const Player& player, int type)
    {
        const Answer answer = login(player.guest, player.idx);
        for (const auto& item : answer.user()["Items"].GetArray())
            if (item["type"].GetInt() == type)
                return item["index"].GetInt();
        ADD_FAILURE() << "no item of type " << type;
        return -1;
    }

    void set(const std::string& table, int idx, const std::string& assignments)
    {
        execute("UPDATE " + table + " SET " + assignments + " WHERE idx = " + std::to_string(idx));
    }

    Answer reinforce(const std::string& page, const Player& player, int item, int abp = 0, int pup = 0)
    {
        return post(page, player.key() + "&type=" + std::to_string(item) + "&abp=" + std::to_string(abp) +
                              "&pup=" + std::to_string(pup));
    }

    std::string skillBody(const Player& player, int place)
    {
        return player.number() + "&language=en&usertype=1&verm=3&vern=0&verb=1&heroidx=" + std::to_string(place) +
               "&slotidx=0";
    }

    // The value of one column of one row.
    std::string column(const std::string& table, int idx, const std::string& name)
    {
        SQLite::Database db(settings_.database.string(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT " + name + " FROM " + table + " WHERE idx = ?");
        query.bind(1, idx);
        return query.executeStep() ? query.getColumn(0).getString() : "";
    }

    ScriptedRandom draws_;
};

} // namespace servertest
