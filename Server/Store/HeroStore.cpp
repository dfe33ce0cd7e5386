/*
 * Writes what the main menu changes about a player: item levels and bonuses, the player's purse
 * and counters, and new heroes with their equipment. The save methods update existing rows by
 * number and overwrite them with the record's values, while addHero() spreads one recruit over
 * three tables linked by the row numbers that SQLite hands out. playersAbove() passes its count on
 * to the shared standings.
 */
#include "Server/Store/HeroStore.h"

#include "Server/Store/Standings.h"

#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <vector>

namespace kvs
{

// Owner and type are not written. A number that matches no row changes nothing and raises no
// error.
void HeroStore::saveItem(const ItemRecord& item)
{
    SQLite::Statement update(db_, "UPDATE items SET level = ?, atk_added = ?, def_added = ?, spd_added = ?, "
                                  "luk_added = ?, hp_added = ? WHERE idx = ?");
    update.bind(1, item.level);
    update.bind(2, item.added.atk);
    update.bind(3, item.added.def);
    update.bind(4, item.added.spd);
    update.bind(5, item.added.luk);
    update.bind(6, item.added.hp);
    update.bind(7, item.idx);
    update.exec();
}

// Ruby, level and exp are not among the columns, so changes to them in the record are not stored
// here. The rest replaces what the row holds, so `p` has to be read in the same transaction.
void HeroStore::saveStanding(const PlayerRecord& p)
{
    SQLite::Statement update(db_, "UPDATE players SET coin = ?, abpotion = ?, pupotion = ?, hppotion = ?, now_hp = ?, "
                                  "hp_changed_at = ?, grade = ?, power = ?, upgrades = ?, upgrade_successes = ?, "
                                  "upgrade_failures = ?, enchants = ?, enchant_successes = ?, enchant_failures = ? "
                                  "WHERE idx = ?");
    // The binds run in the order of the placeholders, with idx last for the WHERE; a new column
    // needs its bind at the same place in the list.
    int c = 1;
    update.bind(c++, p.coin);
    update.bind(c++, p.abpotion);
    update.bind(c++, p.pupotion);
    update.bind(c++, p.hppotion);
    update.bind(c++, p.nowHp);
    update.bind(c++, p.hpChangedAt);
    update.bind(c++, p.grade);
    update.bind(c++, p.power);
    update.bind(c++, p.upgrades);
    update.bind(c++, p.upgradeSuccesses);
    update.bind(c++, p.upgradeFailures);
    update.bind(c++, p.enchants);
    update.bind(c++, p.enchantSuccesses);
    update.bind(c++, p.enchantFailures);
    update.bind(c++, p.idx);
    update.exec();
}

// Items go in first, then the hero, then the equipment that joins them, since each equipment row
// needs both row numbers.
int HeroStore::addHero(int playerIdx, const Recruit& joining)
{
    std::vector<std::int64_t> itemIdx;
    SQLite::Statement item(db_, "INSERT INTO items (player, type, level, atk_added, def_added, spd_added, luk_added, "
                                "hp_added) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ItemRecord& i : joining.items)
    {
        item.reset();
        item.bind(1, playerIdx);
        item.bind(2, i.type);
        item.bind(3, i.level);
        item.bind(4, i.added.atk);
        item.bind(5, i.added.def);
        item.bind(6, i.added.spd);
        item.bind(7, i.added.luk);
        item.bind(8, i.added.hp);
        item.exec();
        // Has to be read right after its own insert, as the next insert replaces it. The list
        // stays parallel to `joining.items`.
        itemIdx.push_back(db_.getLastInsertRowid());
    }

    const HeroRecord& h = joining.hero;
    SQLite::Statement hero(db_, "INSERT INTO heroes (player, place, type, level, exp, now_hp, hp_changed_at) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)");
    hero.bind(1, playerIdx);
    hero.bind(2, h.place);
    hero.bind(3, h.type);
    hero.bind(4, h.level);
    hero.bind(5, h.exp);
    hero.bind(6, h.nowHp);
    hero.bind(7, h.hpChangedAt);
    hero.exec();
    const std::int64_t heroIdx = db_.getLastInsertRowid();

    SQLite::Statement wear(db_, "INSERT INTO equipment (hero, slot, item) VALUES (?, ?, ?)");
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
    {
        // Here `worn` holds positions in `joining.items`, not item numbers as in a hero loaded by
        // PlayerStore::state(). With worn[2] = 0 and a first item stored as row 57, slot 2 gets
        // item 57. A negative position is an empty slot and gets no row; one past the list throws.
        const int position = h.worn.at(slot);
        if (position < 0)
            continue;
        wear.reset();
        wear.bind(1, heroIdx);
        wear.bind(2, slot);
        wear.bind(3, itemIdx.at(static_cast<std::size_t>(position)));
        wear.exec();
    }
    return static_cast<int>(heroIdx);
}

void HeroStore::setSkillLevel(int heroIdx, int level)
{
    SQLite::Statement update(db_, "UPDATE heroes SET skill_level = ? WHERE idx = ?");
    update.bind(1, level);
    update.bind(2, heroIdx);
    update.exec();
}

int HeroStore::playersAbove(int power)
{
    return static_cast<int>(entriesAbove(db_, StandingBoard::Power, power));
}

} // namespace kvs
