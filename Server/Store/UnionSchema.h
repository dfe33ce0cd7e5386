#pragma once

namespace kvs
{

// The unions: each union with its funds, what each member gave, the buffs bought, and the players' own
// introductions. A union never holds more members than its capacity, whatever writes the table.
inline constexpr const char* kUnionSchema = R"sql(
    CREATE TABLE unions (
        idx INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        name_key TEXT NOT NULL UNIQUE,
        master INTEGER NOT NULL UNIQUE REFERENCES players(idx),
        level INTEGER NOT NULL DEFAULT 0 CHECK (level BETWEEN 0 AND 9),
        point INTEGER NOT NULL DEFAULT 0 CHECK (point >= 0),
        capacity INTEGER NOT NULL CHECK (capacity > 0),
        opened INTEGER NOT NULL DEFAULT 1 CHECK (opened IN (0, 1)),
        introduce TEXT NOT NULL DEFAULT '',
        coin INTEGER NOT NULL DEFAULT 0 CHECK (coin >= 0),
        created_at INTEGER NOT NULL
    );
    ALTER TABLE union_members ADD COLUMN given_coin INTEGER NOT NULL DEFAULT 0 CHECK (given_coin >= 0);
    ALTER TABLE union_members ADD COLUMN given_point INTEGER NOT NULL DEFAULT 0 CHECK (given_point >= 0);
    ALTER TABLE union_members ADD COLUMN joined_at INTEGER NOT NULL DEFAULT 0;
    CREATE INDEX union_members_of_union ON union_members(union_idx);
    CREATE TRIGGER union_members_fit BEFORE INSERT ON union_members
    WHEN (SELECT COUNT(*) FROM union_members WHERE union_idx = NEW.union_idx) >=
         COALESCE((SELECT capacity FROM unions WHERE idx = NEW.union_idx), 0)
    BEGIN
        SELECT RAISE(ABORT, 'the union is full or does not exist');
    END;
    CREATE TRIGGER union_members_move_fit BEFORE UPDATE OF union_idx ON union_members
    WHEN (SELECT COUNT(*) FROM union_members WHERE union_idx = NEW.union_idx) >=
         COALESCE((SELECT capacity FROM unions WHERE idx = NEW.union_idx), 0)
    BEGIN
        SELECT RAISE(ABORT, 'the union is full or does not exist');
    END;
    CREATE TRIGGER unions_hold_members BEFORE UPDATE OF capacity ON unions
    WHEN NEW.capacity < (SELECT COUNT(*) FROM union_members WHERE union_idx = NEW.idx)
    BEGIN
        SELECT RAISE(ABORT, 'the union holds more members');
    END;
    CREATE TABLE union_buffs (
        union_idx INTEGER NOT NULL REFERENCES unions(idx),
        type INTEGER NOT NULL CHECK (type BETWEEN 1 AND 7),
        value INTEGER NOT NULL CHECK (value > 0),
        ends_at INTEGER NOT NULL,
        PRIMARY KEY (union_idx, type)
    ) WITHOUT ROWID;
    ALTER TABLE players ADD COLUMN introduce TEXT NOT NULL DEFAULT '';
)sql";

} // namespace kvs
