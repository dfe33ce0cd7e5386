#pragma once

#include "Server/Data/BaseData.h"
#include "Server/Pages/Reply.h"
#include "Server/Rules/Records.h"
#include "Server/Rules/Standing.h"

#include <cstdint>
#include <optional>

namespace kvs
{

// The "UserData" member of a reply. It opens with what every document must carry, because the client resets
// these when they are absent (the clock, the mail and notice flags, the HP time), then the page adds its own
// members, then `end` closes it. The client's own save members are never sent, but for "version" and "useridx".
class UserDocument
{
public:
    UserDocument(JsonWriter& json, const PlayerRecord& player, int unreadMail, std::int64_t now);
    JsonWriter& json() { return json_; }
    void end();

    // Everything else, for the login download: the account, the player's values, the party's sums, the items and
    // the heroes whole, and the newest user notice.
    void wholeState(const PlayerState& state, const BaseData& base, const std::optional<NoticeRecord>& notice);

    // The party's sums, grade and attack delay.
    void standing(const Standing& standing);
    // The party places and the items and heroes, whole.
    void roster(const PlayerState& state, const BaseData& base);

private:
    JsonWriter& json_;
};

// The members of a user notice, as the notice page and the user document carry them.
void putNotice(JsonWriter& json, const NoticeRecord& notice);

// The party's sums under "cacheBaseAtk" and so on, "aadelay", and with `withGrade` "cacheGrade".
void putStanding(JsonWriter& json, const Standing& standing, bool withGrade);

// An item as an upgrade or enchant reply reports it ("resultItem").
void putResultItem(JsonWriter& json, const char* key, const ItemRecord& item, const BaseData& base);

} // namespace kvs
