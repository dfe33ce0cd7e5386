#pragma once

#include "Server/Rules/Unions.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvs
{

struct UnionRecord
{
    int idx = 0;
    std::string name;
    int master = 0;
    std::string masterName;
    int level = 0;
    int point = 0;
    int capacity = 0;
    int opened = 1;
    std::string introduce;
    std::int64_t coin = 0;
    int members = 0;
    int averageLevel = 0;
    int averageGrade = 0;
};

struct MemberRecord
{
    int player = 0;
    std::string name;
    std::string introduce;
    int level = 1;
    int grade = 1;
    std::int64_t givenCoin = 0;
    int givenPoint = 0;
    std::int64_t lastConnect = 0;
};

// A union's place among all by points, and its neighbours above and below.
struct UnionRank
{
    int rank = 0;
    std::optional<UnionRecord> above;
    std::optional<UnionRecord> below;
};

// The unions' tables. Every statement binds its values; callers hold the request's transaction.
class UnionStore
{
public:
    explicit UnionStore(SQLite::Database& db) : db_(db) {}

    std::optional<int> unionOf(int player);
    std::optional<UnionRecord> find(int idx);
    // By points, then age; with a keyword, only those whose name holds it.
    std::vector<UnionRecord> list(std::optional<std::string_view> keyword, int most);
    UnionRank rank(const UnionRecord& u);
    bool nameTaken(std::string_view key);

    int create(std::string_view name, std::string_view key, int master, std::int64_t now);
    // False when the union is full or gone: the table's own rule refuses the member.
    bool addMember(int unionIdx, int player, std::int64_t now);
    void removeMember(int player);
    // In joining order.
    std::vector<MemberRecord> members(int unionIdx);
    std::optional<MemberRecord> member(int unionIdx, int player);

    // Gold moves between a player and the union's funds; the player's gifts are counted.
    void donate(int unionIdx, int player, std::int64_t gold, int points);
    void spend(int unionIdx, std::int64_t gold);
    void refund(int unionIdx, int player, std::int64_t gold);
    void addPlayerGold(int player, std::int64_t gold);
    void setLevel(int unionIdx, int level);
    void setOpened(int unionIdx, bool opened);
    void setIntroduction(int unionIdx, std::string_view text);
    void setPlayerIntroduction(int player, std::string_view text);

    std::vector<UnionBuff> buffs(int unionIdx);
    void setBuff(int unionIdx, const UnionBuff& buff);

    // The union, its members, buffs and shared monsters are gone; the funds must have been paid out.
    void dissolve(int unionIdx);

private:
    SQLite::Database& db_;
};

} // namespace kvs
