#pragma once

#include "Server/Rules/Records.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvs
{

// The mail box: mail waiting for its player, taken once. Every statement binds its values; callers hold the
// request's transaction.
class MailStore
{
public:
    explicit MailStore(SQLite::Database& db) : db_(db) {}

    void add(int playerIdx, const MailRecord& mail);
    // Mail not taken and not too old, newest first.
    std::vector<MailRecord> waiting(int playerIdx, std::int64_t now);
    // Takes one mail of the player's that is waiting; nothing when there is none such, whoever's it is.
    std::optional<MailRecord> take(int playerIdx, int mailIdx, std::int64_t now);
    // Takes every mail that is waiting.
    std::vector<MailRecord> takeAll(int playerIdx, std::int64_t now);
    // Mail left too long is thrown away.
    void dropOld(int playerIdx, std::int64_t now);

private:
    SQLite::Database& db_;
};

} // namespace kvs
