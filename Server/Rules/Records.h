#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvs
{

// What the server keeps of a player, as plain values. The store fills them from its tables; the rules read them.

inline constexpr int kPartySize = 5;
inline constexpr int kEquipmentSlots = 6;
inline constexpr int kAppCount = 10;

struct StatBlock
{
    int atk = 0;
    int def = 0;
    int spd = 0;
    int luk = 0;
    int hp = 0;
};

struct PlayerRecord
{
    int idx = 0;
    std::string guestKey;
    std::string userId;
    std::string name;
    int nameChanges = 0;
    std::int64_t nameChangedAt = 0;
    int clientType = 0;
    std::string pushKey;
    bool pushEnabled = true;
    int installedApps = 0; // bit i set: app i is installed
    std::int64_t coin = 0;
    std::int64_t ruby = 0;
    int abpotion = 0;
    int pupotion = 0;
    int hppotion = 0;
    int level = 1;
    int exp = 0;
    int grade = 1;
    int nowHp = 0;
    std::int64_t hpChangedAt = 0;
    int tutorialMode = 0;
    int totalPiece = 0;
    int gateEnding = 0;
    std::int64_t createdAt = 0;
    std::int64_t lastLoginAt = 0;
    int power = 0; // the party's statistics summed, as last worked out; the leader board ranks by it
    int upgrades = 0;
    int upgradeSuccesses = 0;
    int upgradeFailures = 0;
    int enchants = 0;
    int enchantSuccesses = 0;
    int enchantFailures = 0;
};

struct ItemRecord
{
    int idx = 0;
    int type = 0;
    int level = 0;
    StatBlock added; // the item's own bonuses, rolled when it was made
};

struct HeroRecord
{
    int idx = 0;
    int place = -1; // party place 0..4, -1 when the hero is not in the party
    int type = 0;
    int level = 1;
    int exp = 0;
    int nowHp = 0;
    std::int64_t hpChangedAt = 0;
    std::array<int, kEquipmentSlots> worn{-1, -1, -1, -1, -1, -1}; // item idx per slot, -1 none
    int skillLevel = 0;                                            // 0 until the hero has trained its skill
};

struct MailRecord
{
    int idx = 0;
    std::string sender;
    std::string message;
    std::string messageKr;
    int itemType = 0;
    int itemCount = 0;
    std::int64_t sentAt = 0;
};

struct NoticeRecord
{
    int idx = 0;
    std::string name;
    std::string subname;
    int type = 0;
    int sub = 0;
    int value = 0;
    std::int64_t createdAt = 0;
};

// A player with everything the login download shows.
struct PlayerState
{
    PlayerRecord player;
    std::vector<HeroRecord> heroes;
    std::vector<ItemRecord> items;
};

} // namespace kvs
