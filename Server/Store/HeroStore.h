#pragma once

#include "Server/Rules/Heroes.h"
#include "Server/Rules/Records.h"

#include <SQLiteCpp/Database.h>

namespace kvs
{

// The tables that the main menu changes: items, heroes and what the player pays with. Every statement binds its
// values; callers hold the request's transaction and have checked what they write.
class HeroStore
{
public:
    explicit HeroStore(SQLite::Database& db) : db_(db) {}

    void saveItem(const ItemRecord& item);

    // Gold, potions, HP, grade, power and the reinforcement counters of the player.
    void saveStanding(const PlayerRecord& player);

    // Stores a hero and the items it wears; gives back the hero's number.
    int addHero(int playerIdx, const Recruit& joining);

    void setSkillLevel(int heroIdx, int level);

    // How many players the leader board puts above this power.
    int playersAbove(int power);

private:
    SQLite::Database& db_;
};

} // namespace kvs
