#pragma once

namespace kvs
{

// The weekly field war: each player's war of the week, their battles in each field and their hold on each
// territory. A player's rows belong to the week in `field_wars`; a new week clears them.
inline constexpr const char* kFieldSchema = R"sql(
    CREATE TABLE field_wars (
        player INTEGER PRIMARY KEY REFERENCES players(idx),
        week INTEGER NOT NULL,
        field INTEGER NOT NULL DEFAULT 0 CHECK (field BETWEEN 0 AND 10),
        cooldown_until INTEGER NOT NULL DEFAULT 0,
        weekly_score INTEGER NOT NULL DEFAULT 0 CHECK (weekly_score >= 0),
        seen_fields INTEGER NOT NULL DEFAULT 0 CHECK (seen_fields >= 0) -- bit f: field f reached in a past week
    );
    CREATE INDEX field_wars_by_score ON field_wars(week, weekly_score);
    CREATE TABLE field_battles (
        player INTEGER NOT NULL REFERENCES players(idx),
        field INTEGER NOT NULL CHECK (field BETWEEN 0 AND 9),
        instant_battles INTEGER NOT NULL DEFAULT 0 CHECK (instant_battles >= 0),
        battles INTEGER NOT NULL DEFAULT 0 CHECK (battles >= 0),
        last_battle_at INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (player, field)
    ) WITHOUT ROWID;
    CREATE TABLE territory_holdings (
        player INTEGER NOT NULL REFERENCES players(idx),
        territory INTEGER NOT NULL CHECK (territory BETWEEN 0 AND 99),
        owner INTEGER NOT NULL CHECK (owner BETWEEN -1 AND 10),
        hp INTEGER NOT NULL CHECK (hp >= 0),
        hp_at INTEGER NOT NULL,
        next_attack_time INTEGER NOT NULL DEFAULT 0,
        rewarded INTEGER NOT NULL DEFAULT 0 CHECK (rewarded IN (0, 1)),
        PRIMARY KEY (player, territory)
    ) WITHOUT ROWID;
    -- The weeks whose best players have been told on the ticker.
    CREATE TABLE field_weeks_announced (
        week INTEGER PRIMARY KEY,
        announced_at INTEGER NOT NULL
    );
)sql";

} // namespace kvs
