/*
 * Opens the SQLite file, sets up the connection and raises the schema step by step to the wanted
 * version. The steps sit in kMigrations, where the place of an element is the version it starts
 * from, and the file's user_version tells which one comes next. Connection settings come first,
 * then the version checks, then one transaction for each step. A failure on the way leaves by
 * exception, and the steps committed before it stay in the file.
 */
#include "Server/Store/Database.h"

#include "Server/Store/DungeonSchema.h"
#include "Server/Store/FieldSchema.h"
#include "Server/Store/ServicesSchema.h"
#include "Server/Store/StandingSchema.h"
#include "Server/Store/UnionSchema.h"

#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace kvs
{
namespace
{

// Schema changes by version: element k brings a database from version k to k + 1. Never edit one that has shipped.
constexpr std::array<const char*, kSchemaVersion> kMigrations{
    R"sql(
    CREATE TABLE players (
        idx INTEGER PRIMARY KEY AUTOINCREMENT,
        guest_key TEXT NOT NULL UNIQUE,
        user_id TEXT NOT NULL,
        name TEXT NOT NULL,
        name_key TEXT UNIQUE, -- NULL while the player has no name of their own
        name_changes INTEGER NOT NULL DEFAULT 0 CHECK (name_changes >= 0),
        name_changed_at INTEGER NOT NULL DEFAULT 0,
        client_type INTEGER NOT NULL DEFAULT 0,
        push_key TEXT NOT NULL DEFAULT '',
        push_enabled INTEGER NOT NULL DEFAULT 1 CHECK (push_enabled IN (0, 1)),
        installed_apps INTEGER NOT NULL DEFAULT 0,
        coin INTEGER NOT NULL CHECK (coin >= 0),
        ruby INTEGER NOT NULL DEFAULT 0 CHECK (ruby >= 0),
        abpotion INTEGER NOT NULL CHECK (abpotion >= 0),
        pupotion INTEGER NOT NULL CHECK (pupotion >= 0),
        hppotion INTEGER NOT NULL CHECK (hppotion >= 0),
        level INTEGER NOT NULL CHECK (level >= 1),
        exp INTEGER NOT NULL DEFAULT 0 CHECK (exp >= 0),
        grade INTEGER NOT NULL DEFAULT 1 CHECK (grade BETWEEN 1 AND 16),
        now_hp INTEGER NOT NULL CHECK (now_hp >= 0),
        hp_changed_at INTEGER NOT NULL,
        tutorial_mode INTEGER NOT NULL DEFAULT 0,
        total_piece INTEGER NOT NULL DEFAULT 0 CHECK (total_piece >= 0),
        gate_ending INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL,
        last_login_at INTEGER NOT NULL
    );
    CREATE TABLE items (
        idx INTEGER PRIMARY KEY AUTOINCREMENT,
        player INTEGER NOT NULL REFERENCES players(idx),
        type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 9),
        level INTEGER NOT NULL CHECK (level BETWEEN 0 AND 49),
        atk_added INTEGER NOT NULL DEFAULT 0,
        def_added INTEGER NOT NULL DEFAULT 0,
        spd_added INTEGER NOT NULL DEFAULT 0,
        luk_added INTEGER NOT NULL DEFAULT 0,
        hp_added INTEGER NOT NULL DEFAULT 0
    );
    CREATE INDEX items_of_player ON items(player);
    CREATE TABLE heroes (
        idx INTEGER PRIMARY KEY AUTOINCREMENT,
        player INTEGER NOT NULL REFERENCES players(idx),
        place INTEGER CHECK (place BETWEEN 0 AND 4), -- NULL: not in the party
        type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 4),
        level INTEGER NOT NULL CHECK (level >= 1),
        exp INTEGER NOT NULL DEFAULT 0 CHECK (exp >= 0),
        now_hp INTEGER NOT NULL CHECK (now_hp >= 0),
        hp_changed_at INTEGER NOT NULL,
        UNIQUE (player, place)
    );
    CREATE INDEX heroes_of_player ON heroes(player);
    -- An item is worn by one hero at most, in one slot.
    CREATE TABLE equipment (
        hero INTEGER NOT NULL REFERENCES heroes(idx),
        slot INTEGER NOT NULL CHECK (slot BETWEEN 0 AND 5),
        item INTEGER NOT NULL UNIQUE REFERENCES items(idx),
        PRIMARY KEY (hero, slot)
    ) WITHOUT ROWID;
    CREATE TABLE mail (
        idx INTEGER PRIMARY KEY AUTOINCREMENT,
        player INTEGER NOT NULL REFERENCES players(idx),
        sender TEXT NOT NULL,
        message TEXT NOT NULL,
        message_kr TEXT NOT NULL,
        item_type INTEGER NOT NULL,
        item_count INTEGER NOT NULL CHECK (item_count >= 0),
        sent_at INTEGER NOT NULL,
        received_at INTEGER -- NULL until the player takes it
    );
    CREATE INDEX mail_of_player ON mail(player);
    CREATE TABLE flags (
        player INTEGER NOT NULL REFERENCES players(idx),
        flag INTEGER NOT NULL CHECK (flag BETWEEN 0 AND 255),
        set_at INTEGER NOT NULL,
        PRIMARY KEY (player, flag)
    ) WITHOUT ROWID;
    -- A cut-scene pays a player once.
    CREATE TABLE cutscene_rewards (
        player INTEGER NOT NULL REFERENCES players(idx),
        cutscene INTEGER NOT NULL,
        coin INTEGER NOT NULL CHECK (coin > 0),
        granted_at INTEGER NOT NULL,
        PRIMARY KEY (player, cutscene)
    ) WITHOUT ROWID;
    CREATE TABLE notices (
        idx INTEGER PRIMARY KEY AUTOINCREMENT,
        player INTEGER REFERENCES players(idx),
        name TEXT NOT NULL,
        subname TEXT NOT NULL,
        type INTEGER NOT NULL CHECK (type > 0),
        sub INTEGER NOT NULL,
        value INTEGER NOT NULL,
        created_at INTEGER NOT NULL
    );
    )sql",
    // Reinforcing, hero skills and the leader board.
    R"sql(
    ALTER TABLE players ADD COLUMN power INTEGER NOT NULL DEFAULT 0 CHECK (power >= 0);
    ALTER TABLE players ADD COLUMN upgrades INTEGER NOT NULL DEFAULT 0 CHECK (upgrades >= 0);
    ALTER TABLE players ADD COLUMN upgrade_successes INTEGER NOT NULL DEFAULT 0 CHECK (upgrade_successes >= 0);
    ALTER TABLE players ADD COLUMN upgrade_failures INTEGER NOT NULL DEFAULT 0 CHECK (upgrade_failures >= 0);
    ALTER TABLE players ADD COLUMN enchants INTEGER NOT NULL DEFAULT 0 CHECK (enchants >= 0);
    ALTER TABLE players ADD COLUMN enchant_successes INTEGER NOT NULL DEFAULT 0 CHECK (enchant_successes >= 0);
    ALTER TABLE players ADD COLUMN enchant_failures INTEGER NOT NULL DEFAULT 0 CHECK (enchant_failures >= 0);
    CREATE INDEX players_by_power ON players(power);
    ALTER TABLE heroes ADD COLUMN skill_level INTEGER NOT NULL DEFAULT 0 CHECK (skill_level BETWEEN 0 AND 10);
    )sql",
    // The dungeons.
    kDungeonSchema,
    // The shop, the roulette, coupons and the mail box.
    kServicesSchema,
    // The unions.
    kUnionSchema,
    // The weekly field war.
    kFieldSchema,
    // The leader board by level, and a player's place on it, read from the top.
    "CREATE INDEX players_by_level ON players(level DESC, exp DESC);",
    // Places on the boards counted ahead, so that asking for one costs the same with any number of players.
    kStandingSchema,
};

} // namespace

// Settings such as the busy timeout, foreign keys and the cache size belong to the connection and
// are not kept in the file, so they are set on every opening, even when no migration is due.
std::unique_ptr<SQLite::Database> openDatabase(const std::filesystem::path& path, int wanted)
{
    // A missing file is created empty. It then reads as version 0 and goes through the migrations
    // from the first element on.
    auto db = std::make_unique<SQLite::Database>(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Waits up to 5 seconds for another connection's lock before giving up with a busy error. It
    // comes first because the switch of the journal mode below may itself need a lock.
    db->setBusyTimeout(5000);
    // A reply goes out only after its transaction has reached the log, so a killed server keeps what it reported.
    const std::string mode = db->execAndGet("PRAGMA journal_mode = WAL").getString();
    if (mode != "wal")
        throw std::runtime_error("cannot switch to write-ahead logging (journal mode \"" + mode + "\")");
    // With the write-ahead log, NORMAL syncs at checkpoints and not at each commit. Commits
    // survive the end of the process; a power cut may lose the latest ones but leaves the database
    // consistent.
    db->exec("PRAGMA synchronous = NORMAL");
    db->exec("PRAGMA foreign_keys = ON");
    // The boards and a player's place on them read a good part of the players' indexes on every request.
    db->exec("PRAGMA cache_size = -65536");

    // SQLite keeps this number in the file's header and starts it at 0, which here means that no
    // table has been made yet.
    const int version = db->execAndGet("PRAGMA user_version").getInt();
    // No step leads back to an older schema, so a file at version 9 is refused when kSchemaVersion
    // is 8, before any table is touched.
    if (version > kSchemaVersion)
        throw std::runtime_error("its schema version " + std::to_string(version) + " is newer than this server's (" +
                                 std::to_string(kSchemaVersion) + ")");
    // The stored number is signed, and a negative one has no element in kMigrations. Checking here
    // gives a readable text in place of an out-of-range error from at().
    if (version < 0)
        throw std::runtime_error("its schema version " + std::to_string(version) + " is not one of this server's");
    // A file at version 5 with 8 wanted runs elements 5, 6 and 7: the field war, the index by
    // level and the standings. A wanted version above kSchemaVersion is capped to it, and one at
    // or below the file's version runs nothing, so a schema is never taken back.
    for (int from = version; from < std::min(wanted, kSchemaVersion); ++from)
    {
        // IMMEDIATE takes the write lock at the start and not at the first write. If anything
        // below throws, the destructor rolls this step back, and the next opening tries it again
        // from the same version.
        SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
        // Runs all the statements of the text in turn. SQLite can roll back CREATE and ALTER too,
        // so a step that fails halfway leaves no tables behind.
        db->exec(kMigrations.at(from));
        db->exec("PRAGMA user_version = " + std::to_string(from + 1));
        transaction.commit();
    }
    // The caller owns the connection. BoardStore keeps only a reference to it, so the database
    // must outlive such a store.
    return db;
}

} // namespace kvs
