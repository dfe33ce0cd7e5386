/*
 * Loads and changes the player's own row and what hangs on it: items, heroes, flags, cutscene
 * rewards, welcome mail and notices. A lookup gives a PlayerRecord, which state() completes with
 * items, heroes and equipment; createPlayer() goes the other way and spreads a starting state over
 * the tables, leaving the hero to HeroStore. Most other methods are single statements that change
 * a few columns in place, so a PlayerRecord read earlier does not show their effect. Changes that
 * belong together need a transaction held by the caller.
 */
#include "Server/Store/PlayerStore.h"

#include "Server/Store/HeroStore.h"

#include <SQLiteCpp/Statement.h>

#include <string>

namespace kvs
{
namespace
{

// The order is a contract with readPlayer(), which counts through the columns one by one.
constexpr const char* kPlayerColumns =
    "idx, guest_key, user_id, name, name_changes, name_changed_at, client_type, push_key, push_enabled, "
    "installed_apps, coin, ruby, abpotion, pupotion, hppotion, level, exp, grade, now_hp, hp_changed_at, "
    "tutorial_mode, total_piece, gate_ending, created_at, last_login_at, power, upgrades, upgrade_successes, "
    "upgrade_failures, enchants, enchant_successes, enchant_failures";

// Expects a row that the caller has already stepped to. SQLite converts between types without
// complaint, so a column added in one list but not at the same place in the other shifts every
// later field and gives wrong values instead of an error.
PlayerRecord readPlayer(SQLite::Statement& row)
{
    PlayerRecord p;
    int c = 0;
    p.idx = row.getColumn(c++).getInt();
    p.guestKey = row.getColumn(c++).getString();
    p.userId = row.getColumn(c++).getString();
    p.name = row.getColumn(c++).getString();
    p.nameChanges = row.getColumn(c++).getInt();
    p.nameChangedAt = row.getColumn(c++).getInt64();
    p.clientType = row.getColumn(c++).getInt();
    p.pushKey = row.getColumn(c++).getString();
    p.pushEnabled = row.getColumn(c++).getInt() != 0;
    p.installedApps = row.getColumn(c++).getInt();
    p.coin = row.getColumn(c++).getInt64();
    p.ruby = row.getColumn(c++).getInt64();
    p.abpotion = row.getColumn(c++).getInt();
    p.pupotion = row.getColumn(c++).getInt();
    p.hppotion = row.getColumn(c++).getInt();
    p.level = row.getColumn(c++).getInt();
    p.exp = row.getColumn(c++).getInt();
    p.grade = row.getColumn(c++).getInt();
    p.nowHp = row.getColumn(c++).getInt();
    p.hpChangedAt = row.getColumn(c++).getInt64();
    p.tutorialMode = row.getColumn(c++).getInt();
    p.totalPiece = row.getColumn(c++).getInt();
    p.gateEnding = row.getColumn(c++).getInt();
    p.createdAt = row.getColumn(c++).getInt64();
    p.lastLoginAt = row.getColumn(c++).getInt64();
    p.power = row.getColumn(c++).getInt();
    p.upgrades = row.getColumn(c++).getInt();
    p.upgradeSuccesses = row.getColumn(c++).getInt();
    p.upgradeFailures = row.getColumn(c++).getInt();
    p.enchants = row.getColumn(c++).getInt();
    p.enchantSuccesses = row.getColumn(c++).getInt();
    p.enchantFailures = row.getColumn(c++).getInt();
    return p;
}

// Steps the query itself, unlike readPlayer(), so the caller only binds. No row gives nothing.
std::optional<NoticeRecord> readNotice(SQLite::Statement& query)
{
    if (!query.executeStep())
        return std::nullopt;
    NoticeRecord n;
    n.idx = query.getColumn(0).getInt();
    n.name = query.getColumn(1).getString();
    n.subname = query.getColumn(2).getString();
    n.type = query.getColumn(3).getInt();
    n.sub = query.getColumn(4).getInt();
    n.value = query.getColumn(5).getInt();
    n.createdAt = query.getColumn(6).getInt64();
    return n;
}

// readNotice() reads these by fixed index, 0 for idx to 6 for created_at.
constexpr const char* kNoticeColumns = "idx, name, subname, type, sub, value, created_at";

} // namespace

std::optional<PlayerRecord> PlayerStore::player(int idx)
{
    SQLite::Statement query(db_, std::string("SELECT ") + kPlayerColumns + " FROM players WHERE idx = ?");
    query.bind(1, idx);
    if (!query.executeStep())
        return std::nullopt;
    return readPlayer(query);
}

std::optional<PlayerRecord> PlayerStore::playerWithGuestKey(std::string_view guestKey)
{
    SQLite::Statement query(db_, std::string("SELECT ") + kPlayerColumns + " FROM players WHERE guest_key = ?");
    // A string_view need not end in a null character and SQLiteCpp takes a std::string, hence the
    // copy; the binding keeps its own copy, so the temporary may go.
    query.bind(1, std::string(guestKey));
    if (!query.executeStep())
        return std::nullopt;
    return readPlayer(query);
}

// Takes the player as given and does not read the row again, so the result is only as fresh as
// that record. Items and heroes come in the order of their numbers, which is the order they were
// added.
PlayerState PlayerStore::state(const PlayerRecord& player)
{
    PlayerState state{player, {}, {}};
    SQLite::Statement items(db_,
                            "SELECT idx, type, level, atk_added, def_added, spd_added, luk_added, hp_added FROM items "
                            "WHERE player = ? ORDER BY idx");
    items.bind(1, player.idx);
    while (items.executeStep())
    {
        ItemRecord item;
        item.idx = items.getColumn(0).getInt();
        item.type = items.getColumn(1).getInt();
        item.level = items.getColumn(2).getInt();
        item.added = {items.getColumn(3).getInt(), items.getColumn(4).getInt(), items.getColumn(5).getInt(),
                      items.getColumn(6).getInt(), items.getColumn(7).getInt()};
        state.items.push_back(item);
    }
    // A hero without a place is stored as NULL. Reading NULL as an int would give 0, which looks
    // like a real place, so the query turns it into -1.
    SQLite::Statement heroes(db_, "SELECT idx, IFNULL(place, -1), type, level, exp, now_hp, hp_changed_at, "
                                  "skill_level FROM heroes WHERE player = ? ORDER BY idx");
    heroes.bind(1, player.idx);
    while (heroes.executeStep())
    {
        HeroRecord hero;
        hero.idx = heroes.getColumn(0).getInt();
        hero.place = heroes.getColumn(1).getInt();
        hero.type = heroes.getColumn(2).getInt();
        hero.level = heroes.getColumn(3).getInt();
        hero.exp = heroes.getColumn(4).getInt();
        hero.nowHp = heroes.getColumn(5).getInt();
        hero.hpChangedAt = heroes.getColumn(6).getInt64();
        hero.skillLevel = heroes.getColumn(7).getInt();
        state.heroes.push_back(hero);
    }
    // One statement serves all the heroes, reset before each new binding. It runs after the hero
    // list is complete and fills the heroes in place through the reference.
    SQLite::Statement worn(db_, "SELECT slot, item FROM equipment WHERE hero = ?");
    for (HeroRecord& hero : state.heroes)
    {
        worn.reset();
        worn.bind(1, hero.idx);
        // `worn` gets the item's number here, while HeroStore::addHero() expects positions in the
        // recruit's item list, so a hero loaded this way cannot be passed there unchanged. Slots
        // without a row keep the record's default, and a slot outside the array throws.
        while (worn.executeStep())
            hero.worn.at(worn.getColumn(0).getInt()) = worn.getColumn(1).getInt();
    }
    return state;
}

int PlayerStore::playerCount()
{
    return db_.execAndGet("SELECT COUNT(*) FROM players").getInt();
}

// The player's row goes in first, since the items, the hero and the mail all refer to its number.
// Columns that the insert does not name, such as `name_key` and `power`, take the table's defaults
// whatever `start.player` holds. Several inserts depend on each other, so without a transaction a
// failure would leave half a player behind.
int PlayerStore::createPlayer(const StartingState& start, std::string_view guestKey, std::string_view userId)
{
    const PlayerRecord& p = start.player;
    SQLite::Statement player(
        db_, "INSERT INTO players (guest_key, user_id, name, coin, ruby, abpotion, pupotion, hppotion, level, exp, "
             "grade, now_hp, hp_changed_at, tutorial_mode, created_at, last_login_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int c = 1;
    player.bind(c++, std::string(guestKey));
    player.bind(c++, std::string(userId));
    player.bind(c++, p.name);
    player.bind(c++, p.coin);
    player.bind(c++, p.ruby);
    player.bind(c++, p.abpotion);
    player.bind(c++, p.pupotion);
    player.bind(c++, p.hppotion);
    player.bind(c++, p.level);
    player.bind(c++, p.exp);
    player.bind(c++, p.grade);
    player.bind(c++, p.nowHp);
    player.bind(c++, p.hpChangedAt);
    player.bind(c++, p.tutorialMode);
    player.bind(c++, p.createdAt);
    player.bind(c++, p.lastLoginAt);
    player.exec();
    // Has to be read before addHero(), whose own inserts change the last row number.
    const int idx = static_cast<int>(db_.getLastInsertRowid());

    HeroStore(db_).addHero(idx, Recruit{start.hero, start.items});

    const MailRecord& m = start.welcome;
    // `received_at` is left out, so the welcome mail is waiting for the player like any other, and
    // its age counts from the `sentAt` of the starting state.
    SQLite::Statement mail(db_, "INSERT INTO mail (player, sender, message, message_kr, item_type, item_count, "
                                "sent_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    mail.bind(1, idx);
    mail.bind(2, m.sender);
    mail.bind(3, m.message);
    mail.bind(4, m.messageKr);
    mail.bind(5, m.itemType);
    mail.bind(6, m.itemCount);
    mail.bind(7, m.sentAt);
    mail.exec();
    return idx;
}

// Overwrites all the login fields, so an empty push key replaces a stored one. A number without a
// player changes nothing and raises no error.
void PlayerStore::recordLogin(int idx, const Login& login)
{
    SQLite::Statement update(db_, "UPDATE players SET user_id = ?, client_type = ?, push_key = ?, push_enabled = ?, "
                                  "installed_apps = ?, last_login_at = ? WHERE idx = ?");
    update.bind(1, std::string(login.userId));
    update.bind(2, login.clientType);
    update.bind(3, std::string(login.pushKey));
    update.bind(4, login.pushEnabled ? 1 : 0);
    update.bind(5, login.installedApps);
    update.bind(6, login.at);
    update.bind(7, idx);
    update.exec();
}

// Compares name keys rather than names as shown, so `key` has to come from nameKey(). `exceptIdx`
// leaves out the player's own row, which lets them change to another spelling with the same key.
bool PlayerStore::nameTaken(std::string_view key, int exceptIdx)
{
    SQLite::Statement query(db_, "SELECT 1 FROM players WHERE name_key = ? AND idx <> ?");
    query.bind(1, std::string(key));
    query.bind(2, exceptIdx);
    return query.executeStep();
}

// Does not check whether the name is free; the caller asks nameTaken() first, in the same
// transaction. Name and key are written together because a stale key would block the old name and
// leave the new one open. The change count is raised in SQL, so it does not depend on a record
// read earlier.
void PlayerStore::rename(int idx, std::string_view name, std::string_view key, std::int64_t at)
{
    SQLite::Statement update(db_, "UPDATE players SET name = ?, name_key = ?, name_changes = name_changes + 1, "
                                  "name_changed_at = ? WHERE idx = ?");
    update.bind(1, std::string(name));
    update.bind(2, std::string(key));
    update.bind(3, at);
    update.bind(4, idx);
    update.exec();
}

void PlayerStore::setTutorialMode(int idx, int mode)
{
    SQLite::Statement update(db_, "UPDATE players SET tutorial_mode = ? WHERE idx = ?");
    update.bind(1, mode);
    update.bind(2, idx);
    update.exec();
}

// An insert that the table's key refuses is skipped without an error, so the stored `set_at` stays
// that of the first time.
void PlayerStore::setFlag(int idx, int flag, std::int64_t at)
{
    SQLite::Statement insert(db_, "INSERT OR IGNORE INTO flags (player, flag, set_at) VALUES (?, ?, ?)");
    insert.bind(1, idx);
    insert.bind(2, flag);
    insert.bind(3, at);
    insert.exec();
}

// A row counts as rewarded whatever its amount, even 0 coins.
bool PlayerStore::rewardedForCutscene(int idx, int cutscene)
{
    SQLite::Statement query(db_, "SELECT 1 FROM cutscene_rewards WHERE player = ? AND cutscene = ?");
    query.bind(1, idx);
    query.bind(2, cutscene);
    return query.executeStep();
}

// The record goes in before the coins, so a repeated reward throws while the balance is still
// untouched. The amount is added in SQL, which leaves a PlayerRecord loaded earlier out of date:
// with 500 coins and a reward of 200 the row holds 700, and passing the old record to
// HeroStore::saveStanding() would set it back to 500.
void PlayerStore::rewardCutscene(int idx, int cutscene, std::int64_t coin, std::int64_t at)
{
    // The primary key refuses a second reward for the same scene.
    SQLite::Statement insert(db_,
                             "INSERT INTO cutscene_rewards (player, cutscene, coin, granted_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, idx);
    insert.bind(2, cutscene);
    insert.bind(3, coin);
    insert.bind(4, at);
    insert.exec();
    SQLite::Statement update(db_, "UPDATE players SET coin = coin + ? WHERE idx = ?");
    update.bind(1, coin);
    update.bind(2, idx);
    update.exec();
}

void PlayerStore::setGateEnding(int idx, int state)
{
    SQLite::Statement update(db_, "UPDATE players SET gate_ending = ? WHERE idx = ?");
    update.bind(1, state);
    update.bind(2, idx);
    update.exec();
}

// Applies no age limit, unlike MailStore::waiting(), so the two agree once MailStore::dropOld()
// has removed the expired mail.
int PlayerStore::unreadMailCount(int idx)
{
    SQLite::Statement query(db_, "SELECT COUNT(*) FROM mail WHERE player = ? AND received_at IS NULL");
    query.bind(1, idx);
    // COUNT gives one row even when nothing matches, so the result of the step needs no check.
    query.executeStep();
    return query.getColumn(0).getInt();
}

// The returned number is the notice's place in the sequence that firstNoticeAfter() walks.
int PlayerStore::addNotice(int playerIdx, const NoticeRecord& notice)
{
    SQLite::Statement insert(
        db_, "INSERT INTO notices (player, name, subname, type, sub, value, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, playerIdx);
    insert.bind(2, notice.name);
    insert.bind(3, notice.subname);
    insert.bind(4, notice.type);
    insert.bind(5, notice.sub);
    insert.bind(6, notice.value);
    insert.bind(7, notice.createdAt);
    insert.exec();
    return static_cast<int>(db_.getLastInsertRowid());
}

// Newest means the highest number, not the latest `created_at`. An empty table gives nothing.
std::optional<NoticeRecord> PlayerStore::newestNotice()
{
    SQLite::Statement query(db_, std::string("SELECT ") + kNoticeColumns + " FROM notices ORDER BY idx DESC LIMIT 1");
    return readNotice(query);
}

// Lets a reader move through the notices one at a time by passing the number of the last one seen.
// With notices 4, 7 and 9, asking after 4 gives 7, after 7 gives 9 and after 9 nothing; gaps in
// the numbers do no harm.
std::optional<NoticeRecord> PlayerStore::firstNoticeAfter(int idx)
{
    SQLite::Statement query(db_, std::string("SELECT ") + kNoticeColumns +
                                     " FROM notices WHERE idx > ? ORDER BY idx LIMIT 1");
    query.bind(1, idx);
    return readNotice(query);
}

} // namespace kvs
