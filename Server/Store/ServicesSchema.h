#pragma once

namespace kvs
{

// The pop-up services' tables: store receipts and monthly passes, and coupons redeemed. Gold, potions and
// pockets stay in the players' table; the mail table serves the mail box as it is.
inline constexpr const char* kServicesSchema = R"sql(
    -- A store receipt pays once: its transaction id is the key.
    CREATE TABLE receipts (
        txid TEXT PRIMARY KEY,
        player INTEGER NOT NULL REFERENCES players(idx),
        product INTEGER NOT NULL,
        credited_at INTEGER NOT NULL
    ) WITHOUT ROWID;
    -- The starter kit is sold once to a player.
    CREATE UNIQUE INDEX one_starter_kit_a_player ON receipts(player) WHERE product = 19000;
    -- A monthly pass pays one mail a day for thirty days.
    CREATE TABLE month_passes (
        receipt TEXT PRIMARY KEY REFERENCES receipts(txid),
        player INTEGER NOT NULL REFERENCES players(idx),
        starts_at INTEGER NOT NULL,
        days_paid INTEGER NOT NULL DEFAULT 0 CHECK (days_paid BETWEEN 0 AND 30)
    ) WITHOUT ROWID;
    CREATE INDEX month_passes_of_player ON month_passes(player, starts_at);
    -- A player redeems one coupon of an event; a coupon for one player only is redeemed once at all.
    CREATE TABLE coupon_uses (
        event TEXT NOT NULL,
        player INTEGER NOT NULL REFERENCES players(idx),
        code TEXT NOT NULL,
        single INTEGER NOT NULL CHECK (single IN (0, 1)),
        used_at INTEGER NOT NULL,
        PRIMARY KEY (event, player)
    ) WITHOUT ROWID;
    CREATE UNIQUE INDEX one_use_of_a_single_coupon ON coupon_uses(code) WHERE single = 1;
    CREATE INDEX mail_by_time ON mail(player, sent_at);
)sql";

} // namespace kvs
