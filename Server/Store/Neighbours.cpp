/*
 * Fills an empty database with computer-made players and their unions, all inside one transaction
 * of its own. Each table row becomes a player through PlayerStore, then founds or joins a union
 * and donates to it; the unions rise in level once all donations are in. The order of the rows
 * matters, since the first player listed for a union becomes its master. When the database already
 * holds a player, nothing is written.
 */
#include "Server/Store/Neighbours.h"

#include "Server/Rules/Names.h"
#include "Server/Rules/Starting.h"
#include "Server/Store/PlayerStore.h"
#include "Server/Store/UnionStore.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <array>
#include <random>
#include <string_view>

namespace kvs
{
namespace
{

struct Neighbour
{
    std::string_view name;
    int hoursAway; // since the last visit
    int unionAt;   // the union of that place in kUnions joined, -1 none
    std::int64_t donated;
    std::string_view introduce;
};

// `level` is the level the union ends at, reached by paying for each step from 0.
struct Founded
{
    std::string_view name;
    std::string_view introduce;
    int level;
    bool opened;
};

constexpr std::array<Founded, 3> kUnions{{
    {"새벽의 검", "함께 던전을 정복해요! 매일 접속하는 분 환영", 1, true},
    {"Iron Wolves", "Steady hands, sharp blades. 100% teamwork.", 0, true},
    {"은빛 서약", "가입은 잠시 쉬어요", 0, false},
}};

// The first of each union is its master.
constexpr std::array<Neighbour, 12> kNeighbours{{
    {"새벽검사", 1, 0, 60000, "맹주입니다"},
    {"Halvard", 3, 1, 40000, "Ask me about the union dungeon"},
    {"은빛방패", 30, 2, 20000, "방패는 내가 든다"},
    {"달빛궁수", 2, 0, 25000, "활 쏘는 중"},
    {"Aria", 5, 0, 12000, "Hello!"},
    {"Kestrel", 50, 0, 8000, ""},
    {"푸른늑대", 4, 1, 15000, "늑대처럼"},
    {"Morwen", 12, 1, 5000, "Healer for hire"},
    {"Tamsin", 80, 2, 7000, ""},
    {"강철곰", 8, 2, 9000, "곰곰"},
    {"불꽃마법사", 6, -1, 0, ""},
    {"Orrin", 20, -1, 0, ""},
}};

// Draws from the random device rather than the seeded sequence, which would give the same keys in
// every world. The 32 hex digits carry up to 128 bits.
std::string unguessableKey(std::random_device& device)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string key = "npc-";
    for (int k = 0; k < 32; ++k)
        key += kHex[device() % 16];
    return key;
}

} // namespace

void settleNeighbours(SQLite::Database& db, const BaseData& base, std::int64_t now)
{
    // IMMEDIATE takes the write lock before the players are counted, so two servers starting
    // together cannot both find the database empty. Leaving without a commit rolls back.
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    PlayerStore players(db);
    if (players.playerCount() > 0)
        return;
    UnionStore unions(db);
    std::random_device device;
    // Their starting items are drawn from a sequence of their own, so that the game's random numbers are untouched.
    SeededRandom random(2026);
    // Holds each union's number by its place in kUnions; 0 means that it is not founded yet.
    std::array<int, kUnions.size()> founded{};
    for (const Neighbour& n : kNeighbours)
    {
        const int idx = players.createPlayer(startingState(base, random, now), unguessableKey(device), "EMPTY");
        // createPlayer() does not store a name key. Renaming does, so that nameTaken() finds these
        // names; it also counts as one name change.
        players.rename(idx, n.name, nameKey(n.name), now);
        SQLite::Statement update(db, "UPDATE players SET last_login_at = ?, introduce = ? WHERE idx = ?");
        // Replaces the login time of the starting state: 30 hours away becomes 108000 seconds
        // before `now`.
        update.bind(1, now - n.hoursAway * std::int64_t{3600});
        update.bind(2, std::string(n.introduce));
        update.bind(3, idx);
        update.exec();
        if (n.unionAt < 0)
            continue;
        const auto place = static_cast<std::size_t>(n.unionAt);
        // A reference, so that the number given by create() below is kept for the members who
        // follow.
        int& unionIdx = founded.at(place);
        const Founded& f = kUnions.at(place);
        if (unionIdx == 0)
        {
            unionIdx = unions.create(f.name, nameKey(f.name), idx, now);
            unions.setIntroduction(unionIdx, f.introduce);
            unions.setOpened(unionIdx, f.opened);
        }
        else
            unions.addMember(unionIdx, idx, now);
        // Comes after founding or joining, so that the giver is already a member.
        unions.donate(unionIdx, idx, n.donated, donationPoints(n.donated));
    }
    // A union that has risen paid for it from what its members gave.
    for (std::size_t k = 0; k < kUnions.size(); ++k)
        for (int level = 0; level < kUnions.at(k).level; ++level)
        {
            // Runs after the loop above because the price needs the gifts of all members. The
            // first union has 60000 + 25000 + 12000 + 8000 = 105000 donated and makes one step,
            // from level 0 to 1; unions at level 0 skip the loop.
            unions.spend(founded.at(k), levelUpPrice(level).value_or(0));
            unions.setLevel(founded.at(k), level + 1);
        }
    // An exception before this point leaves the database without players, so the next start makes
    // them all again.
    transaction.commit();
}

} // namespace kvs
