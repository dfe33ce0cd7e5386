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

// What a new guest key starts with: the first hero as it joins (see `recruit`), gold, potions and a welcome.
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
