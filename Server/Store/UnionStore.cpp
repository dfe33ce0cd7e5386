/*
 * Keeps unions, their members, funds and buffs, with each method running its SQL on the shared
 * handle. Reads of whole unions share one column list and one reader, so find, list and rank
 * return records of the same shape. Changes that touch several rows, such as donate, refund,
 * create and dissolve, are separate statements and are whole only inside the caller's transaction.
 * Limits on capacity, funds and levels are enforced by the tables' checks and triggers, which
 * surface as exceptions; addMember alone turns a refusal into false.
 */
#include "Server/Store/UnionStore.h"

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace kvs
{
namespace
{

// The order here is the order readUnion takes the columns in, so change both together. The text
// ends in a space so that a WHERE clause can be appended. The inner join leaves out a union whose
// master has no players row. AVG over no members is NULL, which COALESCE turns into 0.
constexpr const char* kUnionColumns =
    "SELECT u.idx, u.name, u.master, p.name, u.level, u.point, u.capacity, u.opened, u.introduce, u.coin, "
    "(SELECT COUNT(*) FROM union_members m WHERE m.union_idx = u.idx), "
    "(SELECT COALESCE(AVG(q.level), 0) FROM union_members m JOIN players q ON q.idx = m.player "
    " WHERE m.union_idx = u.idx), "
    "(SELECT COALESCE(AVG(q.grade), 0) FROM union_members m JOIN players q ON q.idx = m.player "
    " WHERE m.union_idx = u.idx) "
    "FROM unions u JOIN players p ON p.idx = u.master ";

// Expects a statement built on kUnionColumns and already standing on a row. Averages are cut, not
// rounded: members of levels 10, 11 and 11 average 10.67 and give 10.
UnionRecord readUnion(SQLite::Statement& q)
{
    UnionRecord u;
    int c = 0;
    u.idx = q.getColumn(c++).getInt();
    u.name = q.getColumn(c++).getString();
    u.master = q.getColumn(c++).getInt();
    u.masterName = q.getColumn(c++).getString();
    u.level = q.getColumn(c++).getInt();
    u.point = q.getColumn(c++).getInt();
    u.capacity = q.getColumn(c++).getInt();
    u.opened = q.getColumn(c++).getInt();
    u.introduce = q.getColumn(c++).getString();
    u.coin = q.getColumn(c++).getInt64();
    u.members = q.getColumn(c++).getInt();
    u.averageLevel = static_cast<int>(q.getColumn(c++).getDouble());
    u.averageGrade = static_cast<int>(q.getColumn(c++).getDouble());
    return u;
}

// For statements with two integer parameters; a goes to the first and b to the second, so the SQL
// must number them in that order.
void run(SQLite::Database& db, const char* sql, std::int64_t a, std::int64_t b)
{
    SQLite::Statement s(db, sql);
    s.bind(1, a);
    s.bind(2, b);
    s.exec();
}

} // namespace

std::optional<int> UnionStore::unionOf(int player)
{
    SQLite::Statement q(db_, "SELECT union_idx FROM union_members WHERE player = ?");
    q.bind(1, player);
    if (!q.executeStep())
        return std::nullopt;
    return q.getColumn(0).getInt();
}

std::optional<UnionRecord> UnionStore::find(int idx)
{
    SQLite::Statement q(db_, std::string(kUnionColumns) + "WHERE u.idx = ?");
    q.bind(1, idx);
    if (!q.executeStep())
        return std::nullopt;
    return readUnion(q);
}

// Highest points first, and among equals the lower idx, the same order rank uses.
std::vector<UnionRecord> UnionStore::list(std::optional<std::string_view> keyword, int most)
{
    // An absent keyword leaves the first parameter unbound, which SQLite reads as NULL, and the
    // filter then passes every union. instr matches the keyword literally, so % and _ are ordinary
    // characters; SQLite's built-in lower folds ASCII letters only.
    SQLite::Statement q(db_, std::string(kUnionColumns) + "WHERE ?1 IS NULL OR instr(lower(u.name), lower(?1)) > 0 "
                                                          "ORDER BY u.point DESC, u.idx LIMIT ?2");
    if (keyword)
        q.bind(1, std::string(*keyword));
    q.bind(2, most);
    std::vector<UnionRecord> all;
    while (q.executeStep())
        all.push_back(readUnion(q));
    return all;
}

// Works from the points and idx in the given record, not from a fresh read, so a record fetched
// before a donation gives the old place. Since idx breaks ties, no two unions share a rank.
UnionRank UnionStore::rank(const UnionRecord& u)
{
    UnionRank r;
    SQLite::Statement place(db_, "SELECT COUNT(*) FROM unions WHERE point > ?1 OR (point = ?1 AND idx < ?2)");
    place.bind(1, u.point);
    place.bind(2, u.idx);
    place.executeStep();
    r.rank = place.getColumn(0).getInt() + 1;
    // The nearest union above has the fewest points of those above and, among equals, the highest
    // idx. With points 50, 80, 50 and 50 for unions 1 to 4, union 3 has unions 2 and 1 above it,
    // so its rank is 3, its neighbour above is union 1 and the one below is union 4.
    SQLite::Statement above(db_, std::string(kUnionColumns) + "WHERE u.point > ?1 OR (u.point = ?1 AND u.idx < ?2) "
                                                              "ORDER BY u.point, u.idx DESC LIMIT 1");
    above.bind(1, u.point);
    above.bind(2, u.idx);
    if (above.executeStep())
        r.above = readUnion(above);
    SQLite::Statement below(db_, std::string(kUnionColumns) + "WHERE u.point < ?1 OR (u.point = ?1 AND u.idx > ?2) "
                                                              "ORDER BY u.point DESC, u.idx LIMIT 1");
    below.bind(1, u.point);
    below.bind(2, u.idx);
    if (below.executeStep())
        r.below = readUnion(below);
    return r;
}

// Compares with the stored key exactly, so the caller must derive the key the same way as for
// create.
bool UnionStore::nameTaken(std::string_view key)
{
    SQLite::Statement q(db_, "SELECT 1 FROM unions WHERE name_key = ?");
    q.bind(1, std::string(key));
    return q.executeStep();
}

// Throws if the name key is taken or the player is already master of a union.
int UnionStore::create(std::string_view name, std::string_view key, int master, std::int64_t now)
{
    SQLite::Statement insert(db_, "INSERT INTO unions (name, name_key, master, capacity, created_at) "
                                  "VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, std::string(name));
    insert.bind(2, std::string(key));
    insert.bind(3, master);
    // The level column defaults to 0, so the capacity must be the one for level 0.
    insert.bind(4, unionCapacity(0));
    insert.bind(5, now);
    insert.exec();
    // Read before addMember, whose own insert may change the last row id. The union row must also
    // exist by then, because the members' trigger looks up its capacity and treats a missing union
    // as full.
    const int idx = static_cast<int>(db_.getLastInsertRowid());
    addMember(idx, master, now);
    return idx;
}

bool UnionStore::addMember(int unionIdx, int player, std::int64_t now)
{
    SQLite::Statement insert(db_, "INSERT INTO union_members (player, union_idx, joined_at) VALUES (?, ?, ?)");
    insert.bind(1, player);
    insert.bind(2, unionIdx);
    insert.bind(3, now);
    try
    {
        insert.exec();
    }
    catch (const SQLite::Exception& refused)
    {
        // A full or unknown union raises ABORT in the trigger, which arrives as a constraint
        // error. It undoes only this insert and leaves the transaction open. Other errors, such as
        // a busy database, go on to the caller.
        if (refused.getErrorCode() == SQLITE_CONSTRAINT)
            return false;
        throw;
    }
    return true;
}

// The record of what the member gave goes with the row, while the union's funds and its master
// column stay as they are.
void UnionStore::removeMember(int player)
{
    SQLite::Statement remove(db_, "DELETE FROM union_members WHERE player = ?");
    remove.bind(1, player);
    remove.exec();
}

std::vector<MemberRecord> UnionStore::members(int unionIdx)
{
    SQLite::Statement q(db_, "SELECT p.idx, p.name, p.introduce, p.level, p.grade, m.given_coin, m.given_point, "
                             "p.last_login_at FROM union_members m JOIN players p ON p.idx = m.player "
                             "WHERE m.union_idx = ? ORDER BY m.joined_at, m.player");
    q.bind(1, unionIdx);
    std::vector<MemberRecord> all;
    while (q.executeStep())
    {
        MemberRecord m;
        int c = 0;
        m.player = q.getColumn(c++).getInt();
        m.name = q.getColumn(c++).getString();
        m.introduce = q.getColumn(c++).getString();
        m.level = q.getColumn(c++).getInt();
        m.grade = q.getColumn(c++).getInt();
        m.givenCoin = q.getColumn(c++).getInt64();
        m.givenPoint = q.getColumn(c++).getInt();
        m.lastConnect = q.getColumn(c++).getInt64();
        all.push_back(std::move(m));
    }
    return all;
}

// Loads the whole member list and searches it, so a player of another union gives nullopt.
std::optional<MemberRecord> UnionStore::member(int unionIdx, int player)
{
    for (MemberRecord& m : members(unionIdx))
        if (m.player == player)
            return std::move(m);
    return std::nullopt;
}

// Moves gold from player to union and adds to the member's totals: 500 gold lowers the player's
// coin by 500 and raises both the union's coin and given_coin by 500. The member row is found by
// player alone, so unionIdx must be the union they belong to.
void UnionStore::donate(int unionIdx, int player, std::int64_t gold, int points)
{
    addPlayerGold(player, -gold);
    SQLite::Statement u(db_, "UPDATE unions SET coin = coin + ?, point = point + ? WHERE idx = ?");
    u.bind(1, gold);
    u.bind(2, points);
    u.bind(3, unionIdx);
    u.exec();
    SQLite::Statement m(db_, "UPDATE union_members SET given_coin = given_coin + ?, given_point = given_point + ? "
                             "WHERE player = ?");
    m.bind(1, gold);
    m.bind(2, points);
    m.bind(3, player);
    m.exec();
}

// The CHECK on coin makes this throw when the union has less than the amount, so the funds never
// go below zero.
void UnionStore::spend(int unionIdx, std::int64_t gold)
{
    run(db_, "UPDATE unions SET coin = coin - ?1 WHERE idx = ?2", gold, unionIdx);
}

// Spending comes first so that a shortage throws before the player is paid. The member's given
// totals are not lowered.
void UnionStore::refund(int unionIdx, int player, std::int64_t gold)
{
    spend(unionIdx, gold);
    addPlayerGold(player, gold);
}

// A relative change; a negative amount takes gold away, as donate does.
void UnionStore::addPlayerGold(int player, std::int64_t gold)
{
    run(db_, "UPDATE players SET coin = coin + ?1 WHERE idx = ?2", gold, player);
}

// Level and capacity change in one statement so they cannot disagree. A trigger refuses a capacity
// below the present number of members, and the CHECK a level outside 0 to 9.
void UnionStore::setLevel(int unionIdx, int level)
{
    SQLite::Statement s(db_, "UPDATE unions SET level = ?, capacity = ? WHERE idx = ?");
    s.bind(1, level);
    s.bind(2, unionCapacity(level));
    s.bind(3, unionIdx);
    s.exec();
}

void UnionStore::setOpened(int unionIdx, bool opened)
{
    run(db_, "UPDATE unions SET opened = ?1 WHERE idx = ?2", opened ? 1 : 0, unionIdx);
}

void UnionStore::setIntroduction(int unionIdx, std::string_view text)
{
    SQLite::Statement s(db_, "UPDATE unions SET introduce = ? WHERE idx = ?");
    s.bind(1, std::string(text));
    s.bind(2, unionIdx);
    s.exec();
}

void UnionStore::setPlayerIntroduction(int player, std::string_view text)
{
    SQLite::Statement s(db_, "UPDATE players SET introduce = ? WHERE idx = ?");
    s.bind(1, std::string(text));
    s.bind(2, player);
    s.exec();
}

// Buffs whose end has passed are returned too; the caller compares endsAt with the present.
std::vector<UnionBuff> UnionStore::buffs(int unionIdx)
{
    SQLite::Statement q(db_, "SELECT type, value, ends_at FROM union_buffs WHERE union_idx = ? ORDER BY type");
    q.bind(1, unionIdx);
    std::vector<UnionBuff> all;
    while (q.executeStep())
        all.push_back({q.getColumn(0).getInt(), q.getColumn(1).getInt(), q.getColumn(2).getInt64()});
    return all;
}

// A union has one row per buff type, so buying a type again replaces its value and end. Remaining
// time is not added: an end of 1000 set again to 900 becomes 900.
void UnionStore::setBuff(int unionIdx, const UnionBuff& buff)
{
    SQLite::Statement s(db_, "INSERT INTO union_buffs (union_idx, type, value, ends_at) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (union_idx, type) DO UPDATE SET value = excluded.value, "
                             "ends_at = excluded.ends_at");
    s.bind(1, unionIdx);
    s.bind(2, buff.type);
    s.bind(3, buff.value);
    s.bind(4, buff.endsAt);
    s.exec();
}

// The rows that belong to the union go first and the union last, since buffs refer to it by
// foreign key. Any funds left disappear with the union row.
void UnionStore::dissolve(int unionIdx)
{
    for (const char* sql :
         {"DELETE FROM union_buffs WHERE union_idx = ?", "DELETE FROM union_members WHERE union_idx = ?",
          "DELETE FROM union_monsters WHERE union_idx = ?", "DELETE FROM unions WHERE idx = ?"})
    {
        SQLite::Statement s(db_, sql);
        s.bind(1, unionIdx);
        s.exec();
    }
}

} // namespace kvs
