#pragma once

namespace kvs
{

// The dungeons' tables: each player's way through every dungeon, the monsters standing in them and the fights
// with them, what unions fight together, and the gate pieces found.
inline constexpr const char* kDungeonSchema = R"sql(
    ALTER TABLE players ADD COLUMN autoheal INTEGER NOT NULL DEFAULT 0 CHECK (autoheal IN (0, 1));
    ALTER TABLE players ADD COLUMN rouletteticket INTEGER NOT NULL DEFAULT 0 CHECK (rouletteticket >= 0);
    ALTER TABLE players ADD COLUMN ep2_open INTEGER NOT NULL DEFAULT 0 CHECK (ep2_open >= 0);
    ALTER TABLE players ADD COLUMN cleared INTEGER NOT NULL DEFAULT 0 CHECK (cleared >= 0);
    ALTER TABLE players ADD COLUMN battled INTEGER NOT NULL DEFAULT 0 CHECK (battled >= 0);
    CREATE TABLE dungeon_runs (
        player INTEGER NOT NULL REFERENCES players(idx),
        dungeon INTEGER NOT NULL CHECK (dungeon BETWEEN 1 AND 511),
        progress INTEGER NOT NULL DEFAULT 0 CHECK (progress >= 0),
        clears INTEGER NOT NULL DEFAULT 0 CHECK (clears >= 0),
        kill_midboss INTEGER NOT NULL DEFAULT 0,
        kill_boss INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (player, dungeon)
    ) WITHOUT ROWID;
    -- A monster standing in a dungeon: one player's, or one that a union's members share.
    CREATE TABLE monsters (
        idx INTEGER PRIMARY KEY AUTOINCREMENT,
        kind INTEGER NOT NULL,
        role INTEGER NOT NULL CHECK (role BETWEEN 0 AND 2),
        now_hp INTEGER NOT NULL CHECK (now_hp >= 0),
        max_hp INTEGER NOT NULL CHECK (max_hp > 0),
        atk INTEGER NOT NULL,
        def INTEGER NOT NULL,
        spd INTEGER NOT NULL,
        luk INTEGER NOT NULL,
        atkdelay REAL NOT NULL CHECK (atkdelay > 0),
        appeared_at INTEGER NOT NULL
    );
    -- A player facing a monster, with what their reports have told of the fight so far. A union's monster that
    -- the others brought down leaves the row behind, with what it paid, until this player hears of it.
    CREATE TABLE fights (
        player INTEGER NOT NULL REFERENCES players(idx),
        dungeon INTEGER NOT NULL,
        monster INTEGER NOT NULL REFERENCES monsters(idx) ON DELETE CASCADE,
        started_at INTEGER NOT NULL,
        hits INTEGER NOT NULL DEFAULT 0 CHECK (hits >= 0),
        damage INTEGER NOT NULL DEFAULT 0 CHECK (damage >= 0),
        healed INTEGER NOT NULL DEFAULT 0 CHECK (healed >= 0),
        blows INTEGER NOT NULL DEFAULT 0 CHECK (blows >= 0),
        paid_gold INTEGER NOT NULL DEFAULT 0,
        paid_exp INTEGER NOT NULL DEFAULT 0,
        paid_rank_gold INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (player, dungeon)
    ) WITHOUT ROWID;
    CREATE INDEX fights_of_monster ON fights(monster);
    -- The union each player belongs to.
    CREATE TABLE union_members (
        player INTEGER PRIMARY KEY REFERENCES players(idx),
        union_idx INTEGER NOT NULL CHECK (union_idx > 0)
    );
    -- The monster that a union's members fight together in a union dungeon, while it stands.
    CREATE TABLE union_monsters (
        union_idx INTEGER NOT NULL,
        dungeon INTEGER NOT NULL,
        monster INTEGER NOT NULL UNIQUE REFERENCES monsters(idx) ON DELETE CASCADE,
        PRIMARY KEY (union_idx, dungeon)
    ) WITHOUT ROWID;
    CREATE TABLE monster_damage (
        monster INTEGER NOT NULL REFERENCES monsters(idx) ON DELETE CASCADE,
        player INTEGER NOT NULL REFERENCES players(idx),
        damage INTEGER NOT NULL CHECK (damage >= 0),
        PRIMARY KEY (monster, player)
    ) WITHOUT ROWID;
    -- A gate piece is found once.
    CREATE TABLE gate_pieces (
        player INTEGER NOT NULL REFERENCES players(idx),
        piece INTEGER NOT NULL CHECK (piece BETWEEN 1 AND 36),
        found_at INTEGER NOT NULL,
        PRIMARY KEY (player, piece)
    ) WITHOUT ROWID;
)sql";

} // namespace kvs
