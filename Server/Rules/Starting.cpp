/*
 * Puts together a new player's whole state in memory: hero, items, player record and welcome mail,
 * all stamped with the same `now`. startingStateProblem() tests the same hero type that
 * startingState() recruits, so it can tell beforehand whether the base data suffices.
 */
#include "Server/Rules/Starting.h"

#include "Server/Rules/Heroes.h"
#include "Server/Rules/Names.h"

namespace kvs
{

std::optional<std::string> startingStateProblem(const BaseData& base)
{
    return recruitProblem(base, kFirstHeroType);
}

StartingState startingState(const BaseData& base, Random& random, std::int64_t now)
{
    StartingState start;
    Recruit first = recruit(base, kFirstHeroType, random, now);
    start.hero = first.hero;
    start.items = std::move(first.items);

    PlayerRecord& player = start.player;
    player.name = std::string(kUnnamed);
    player.coin = kStartingGold;
    player.abpotion = kStartingPotions;
    player.pupotion = kStartingPotions;
    player.hppotion = kStartingPotions;
    player.level = 1;
    player.grade = 1;
    // Copied from the recruited hero, so recruiting has to come first.
    player.nowHp = start.hero.nowHp;
    player.hpChangedAt = now;
    player.createdAt = now;
    player.lastLoginAt = now;

    start.welcome.sender = "Kelvadore";
    start.welcome.message = "Welcome, hero! Here is some gold for your first steps.";
    start.welcome.messageKr = "환영합니다, 영웅님! 첫걸음을 위한 골드를 드립니다.";
    start.welcome.itemType = kMailGold;
    // This gold travels in the mail and is not part of the player's starting coin.
    start.welcome.itemCount = kWelcomeGold;
    start.welcome.sentAt = now;
    return start;
}

} // namespace kvs
