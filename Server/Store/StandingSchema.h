#pragma once

namespace kvs
{

// A player's place on a board is a count of those above, which an index can only give by walking every entry above
// it. `standings` keeps the count of entries under each prefix of a board's key, one hexadecimal digit at a time
// (depth d holds key >> 4d), so that the count above any key is the sum of at most fifteen siblings at each of
// sixteen depths, whatever the number of players. Triggers keep it in step with the tables it counts, in the same
// transaction as the change; rows that count nobody are taken out.
//
// Boards and their keys: 0, a player's power; 1, (level << 32) + experience; 2, the field war's (week << 32) +
// weekly score.
inline constexpr const char* kStandingSchema = R"sql(
    CREATE TABLE standing_digits (
        depth INTEGER PRIMARY KEY,
        top INTEGER NOT NULL CHECK (top IN (0, 1)) -- the last depth, whose buckets have no parent to stay under
    );
    WITH RECURSIVE digits(depth) AS (SELECT 0 UNION ALL SELECT depth + 1 FROM digits WHERE depth < 15)
    INSERT INTO standing_digits (depth, top) SELECT depth, depth = 15 FROM digits;
    CREATE TABLE standings (
        board INTEGER NOT NULL,
        depth INTEGER NOT NULL,
        bucket INTEGER NOT NULL,
        n INTEGER NOT NULL CHECK (n > 0),
        PRIMARY KEY (board, depth, bucket)
    ) WITHOUT ROWID;

    CREATE TRIGGER players_stand AFTER INSERT ON players BEGIN
        INSERT INTO standings (board, depth, bucket, n)
            SELECT 0, depth, NEW.power >> (4 * depth), 1 FROM standing_digits WHERE true
            ON CONFLICT DO UPDATE SET n = n + 1;
        INSERT INTO standings (board, depth, bucket, n)
            SELECT 1, depth, ((NEW.level << 32) + NEW.exp) >> (4 * depth), 1 FROM standing_digits WHERE true
            ON CONFLICT DO UPDATE SET n = n + 1;
    END;
    CREATE TRIGGER players_leave AFTER DELETE ON players BEGIN
        DELETE FROM standings WHERE n = 1 AND (board, depth, bucket) IN
            (SELECT 0, depth, OLD.power >> (4 * depth) FROM standing_digits UNION ALL
             SELECT 1, depth, ((OLD.level << 32) + OLD.exp) >> (4 * depth) FROM standing_digits);
        UPDATE standings SET n = n - 1 WHERE (board, depth, bucket) IN
            (SELECT 0, depth, OLD.power >> (4 * depth) FROM standing_digits UNION ALL
             SELECT 1, depth, ((OLD.level << 32) + OLD.exp) >> (4 * depth) FROM standing_digits);
    END;
    CREATE TRIGGER players_power_moves AFTER UPDATE OF power ON players WHEN OLD.power <> NEW.power BEGIN
        INSERT INTO standings (board, depth, bucket, n)
            SELECT 0, depth, NEW.power >> (4 * depth), 1 FROM standing_digits WHERE true
            ON CONFLICT DO UPDATE SET n = n + 1;
        DELETE FROM standings WHERE n = 1 AND (board, depth, bucket) IN
            (SELECT 0, depth, OLD.power >> (4 * depth) FROM standing_digits);
        UPDATE standings SET n = n - 1 WHERE (board, depth, bucket) IN
            (SELECT 0, depth, OLD.power >> (4 * depth) FROM standing_digits);
    END;
    CREATE TRIGGER players_level_moves AFTER UPDATE OF level, exp ON players
    WHEN OLD.level <> NEW.level OR OLD.exp <> NEW.exp BEGIN
        INSERT INTO standings (board, depth, bucket, n)
            SELECT 1, depth, ((NEW.level << 32) + NEW.exp) >> (4 * depth), 1 FROM standing_digits WHERE true
            ON CONFLICT DO UPDATE SET n = n + 1;
        DELETE FROM standings WHERE n = 1 AND (board, depth, bucket) IN
            (SELECT 1, depth, ((OLD.level << 32) + OLD.exp) >> (4 * depth) FROM standing_digits);
        UPDATE standings SET n = n - 1 WHERE (board, depth, bucket) IN
            (SELECT 1, depth, ((OLD.level << 32) + OLD.exp) >> (4 * depth) FROM standing_digits);
    END;

    CREATE TRIGGER field_wars_stand AFTER INSERT ON field_wars BEGIN
        INSERT INTO standings (board, depth, bucket, n)
            SELECT 2, depth, ((NEW.week << 32) + NEW.weekly_score) >> (4 * depth), 1 FROM standing_digits WHERE true
            ON CONFLICT DO UPDATE SET n = n + 1;
    END;
    CREATE TRIGGER field_wars_leave AFTER DELETE ON field_wars BEGIN
        DELETE FROM standings WHERE n = 1 AND (board, depth, bucket) IN
            (SELECT 2, depth, ((OLD.week << 32) + OLD.weekly_score) >> (4 * depth) FROM standing_digits);
        UPDATE standings SET n = n - 1 WHERE (board, depth, bucket) IN
            (SELECT 2, depth, ((OLD.week << 32) + OLD.weekly_score) >> (4 * depth) FROM standing_digits);
    END;
    CREATE TRIGGER field_wars_score_moves AFTER UPDATE OF week, weekly_score ON field_wars
    WHEN OLD.week <> NEW.week OR OLD.weekly_score <> NEW.weekly_score BEGIN
        INSERT INTO standings (board, depth, bucket, n)
            SELECT 2, depth, ((NEW.week << 32) + NEW.weekly_score) >> (4 * depth), 1 FROM standing_digits WHERE true
            ON CONFLICT DO UPDATE SET n = n + 1;
        DELETE FROM standings WHERE n = 1 AND (board, depth, bucket) IN
            (SELECT 2, depth, ((OLD.week << 32) + OLD.weekly_score) >> (4 * depth) FROM standing_digits);
        UPDATE standings SET n = n - 1 WHERE (board, depth, bucket) IN
            (SELECT 2, depth, ((OLD.week << 32) + OLD.weekly_score) >> (4 * depth) FROM standing_digits);
    END;

    INSERT INTO standings (board, depth, bucket, n)
        SELECT 0, depth, power >> (4 * depth), COUNT(*) FROM players, standing_digits GROUP BY 2, 3;
    INSERT INTO standings (board, depth, bucket, n)
        SELECT 1, depth, ((level << 32) + exp) >> (4 * depth), COUNT(*) FROM players, standing_digits GROUP BY 2, 3;
    INSERT INTO standings (board, depth, bucket, n)
        SELECT 2, depth, ((week << 32) + weekly_score) >> (4 * depth), COUNT(*) FROM field_wars, standing_digits
        GROUP BY 2, 3;
)sql";

} // namespace kvs
