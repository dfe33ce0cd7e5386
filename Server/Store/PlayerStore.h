#pragma once

#include "Server/Rules/Records.h"
#include "Server/Rules/Starting.h"

#include <SQLiteCpp/Database.h>

#include <optional>
#include <string_view>

namespace kvs
{

// The players' tables. Every statement binds its values; callers hold the request's transaction.
class PlayerStore
{
public:
    explicit PlayerStore(SQLite::Database& db) : db_(db) {}
    SQLite::Database& database() { return db_; }

    std::optional<PlayerRecord> player(int idx);
    std::optional<PlayerRecord> playerWithGuestKey(std::string_view guestKey);
    PlayerState state(const PlayerRecord& player);
    int playerCount();

    // Stores a new player and gives back their number.
    int createPlayer(const StartingState& start, std::string_view guestKey, std::string_view userId);

    struct Login
    {
        std::string_view userId;
        int clientType = 0;
        std::string_view pushKey;
        bool pushEnabled = true;
        int installedApps = 0;
        std::int64_t at = 0;
    };
    void recordLogin(int idx, const Login& login);

    bool nameTaken(std::string_view key, int exceptIdx);
    void rename(int idx, std::string_view name, std::string_view key, std::int64_t at);

    void setTutorialMode(int idx, int mode);
    void setFlag(int idx, int flag, std::int64_t at); // a flag set again keeps its first time

    bool rewardedForCutscene(int idx, int cutscene);
    void rewardCutscene(int idx, int cutscene, std::int64_t coin, std::int64_t at);
    void setGateEnding(int idx, int state);

    int unreadMailCount(int idx);

    int addNotice(int playerIdx, const NoticeRecord& notice);
    std::optional<NoticeRecord> newestNotice();
    std::optional<NoticeRecord> firstNoticeAfter(int idx);

private:
    SQLite::Database& db_;
};

} // namespace kvs
