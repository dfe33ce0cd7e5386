#pragma once

#include "Server/Data/BaseData.h"
#include "Server/Rules/Clock.h"
#include "Server/Rules/Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvs
{

inline constexpr std::int64_t kStartingGold = 100000;
inline constexpr int kStartingPotions = 3; // of each kind
inline constexpr int kFirstHeroType = 0;
inline constexpr int kWelcomeGold = 50000;

// Mail item kinds, as the mail box shows them.
enum MailItem : int
{
    kMailGold = 1,
    kMailRouletteTickets = 2,
    kMailAntiBreakPotions = 3,
    kMailProbUpPotions = 4,
};

// A hero of type t wields the weapon of type t in slot 0; slots 1 to 5 hold the five kinds every hero wears,
// types 5 to 9.
int itemTypeOfSlot(int heroType, int slot);

// What a new guest key starts with. The hero wears a level-0 item in every slot; `items` are in slot order and the
// hero's `worn` holds their positions in `items` until the store gives them their numbers.
struct StartingState
{
    PlayerRecord player;
    HeroRecord hero;
    std::vector<ItemRecord> items;
    MailRecord welcome;
};

// What the base data lacks for making a new player, if anything.
std::optional<std::string> startingStateProblem(const BaseData& base);

StartingState startingState(const BaseData& base, Random& random, std::int64_t now);

} // namespace kvs
