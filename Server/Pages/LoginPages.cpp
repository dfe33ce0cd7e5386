// The way in: the server list, the login download and the base-data tables.
#include "Server/Pages/DungeonDocument.h"
#include "Server/Pages/FieldPages.h"
#include "Server/Pages/Pages.h"
#include "Server/Pages/ServicePages.h"
#include "Server/Pages/UnionPages.h"
#include "Server/Pages/UserDocument.h"
#include "Server/Rules/Accounts.h"
#include "Server/Rules/Starting.h"
#include "Server/Store/DungeonStore.h"
#include "Server/Store/UnionStore.h"

#include <algorithm>
#include <climits>
#include <string>

namespace kvs
{
namespace
{

// Counted in bytes after percent-decoding. The push key may be empty, but its field must be there.
constexpr std::size_t kLongestPushKey = 1024;

// The braces read the three parts in order. A missing part reads as 0 and fails the reader, so
// callers check ok() before they judge the version; otherwise a malformed request would be
// answered as an outdated client.
ClientVersion readVersion(FieldReader& in)
{
    return {in.integer("verm", 0, INT_MAX), in.integer("vern", 0, INT_MAX), in.integer("verb", 0, INT_MAX)};
}

} // namespace

// Lists a single server. A device whose guest key is known also finds its player's summary in that
// entry; for any other device those fields are left out, and no player is made here.
Reply serverListPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    // The result is dropped on purpose: reading the field only checks it, as with usertype, ctype
    // and language below.
    in.text("userid", 1, kLongestDeviceKey);
    const std::string guestKey = in.text("guestid", 1, kLongestDeviceKey);
    in.integer("usertype", 0, INT_MAX);
    const ClientVersion version = readVersion(in);
    in.integer("ctype", 0, INT_MAX);
    in.word("language", {"kr", "en"});
    if (!in.ok())
        return refusal(kResultBadField);
    if (isOutdated(version))
        return refusal(kResultListOutdated);

    const auto player = context.store.playerWithGuestKey(guestKey);
    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    json.Key("server");
    json.StartArray();
    json.StartObject();
    put(json, "serverId", std::string_view("1"));
    put(json, "name", std::string_view("Kelvadore"));
    put(json, "namekr", std::string_view("켈바도르"));
    // The client logs in wherever the list points: here, at the address it reached us by.
    put(json, "address", std::string_view(context.ownAddress));
    put(json, "status", 1);
    put(json, "usercount", context.store.playerCount());
    put(json, "limittime", 0);
    if (player)
    {
        put(json, "useridx", player->idx);
        put(json, "username", std::string_view(player->name));
        // Gold is counted in 64 bits and sent as an int, so it is capped before the cast:
        // 3,000,000,000 goes out as 2,147,483,647.
        put(json, "coin", static_cast<int>(std::min<std::int64_t>(player->coin, INT_MAX)));
        put(json, "level", player->level);
        put(json, "grade", player->grade);
    }
    json.EndObject();
    json.EndArray();
    return reply.finish();
}

// Runs from checks that touch no player, through finding or making the player, to the download.
// The order matters: a refused key or version must not leave a new player behind.
Reply loginPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const std::string userId = in.text("userid", 1, kLongestDeviceKey);
    const int useridx = in.integer("useridx", -1, INT_MAX);
    const std::string guestKey = in.text("guestid", 1, kLongestDeviceKey);
    const std::string key = in.bytes("key", 1, kLongestDeviceKey);
    const int clientType = in.integer("usertype", 0, INT_MAX);
    const ClientVersion version = readVersion(in);
    int installedApps = 0;
    // An app field may be missing, but one that is present must be exactly 1, or the whole login
    // is refused. app0 and app2 together give 1 + 4 = 5.
    for (int app = 0; app < kAppCount; ++app)
        if (in.optionalInteger("app" + std::to_string(app), 1, 1))
            installedApps |= 1 << app;
    const std::string pushKey = in.text("pushkey", 0, kLongestPushKey);
    const bool pushEnabled = in.integer("pushenabled", 0, 1) == 1;
    if (!in.ok())
        return refusal(kResultBadField);
    // The key is judged before the version, so a wrong key gets kResultWrongKey from an outdated
    // client too.
    if (!loginKeyMatches(userId, key, context.scrambleByte))
        return refusal(kResultWrongKey);
    if (isOutdated(version))
        return refusal(kResultLoginOutdated);

    const std::int64_t now = context.clock.now();
    PlayerStore& store = context.store;
    std::optional<PlayerRecord> player;
    if (useridx == -1)
    {
        // A device that does not know its number yet: its guest key finds it, or makes a new player.
        player = store.playerWithGuestKey(guestKey);
        if (!player)
            player =
                store.player(store.createPlayer(startingState(context.base, context.random, now), guestKey, userId));
    }
    else
    {
        // A device that names a number must have it accepted together with its guest key. This
        // branch never creates a player; it passes on the refusal it was given.
        const Caller caller = findCaller(context, useridx, guestKey);
        if (!caller.player)
            return refusal(caller.refusal);
        player = caller.player;
    }
    // The login and the due mail are written before the state and the unread count are read, so
    // the download includes both. From here on only the number of the earlier player record is
    // used, as its other fields may be out of date.
    store.recordLogin(player->idx, {userId, clientType, pushKey, pushEnabled, installedApps, now});
    deliverMail(store, player->idx, now);
    const PlayerState state = store.state(*store.player(player->idx));

    ReplyBuilder reply(kResultOk);
    UserDocument document(reply.json(), state.player, store.unreadMailCount(player->idx), now);
    document.wholeState(state, context.base, store.newestNotice());
    // The following parts write into the same JSON document as the state above, so all of them
    // come before end().
    putFindings(document.json(), *DungeonStore(store.database()).adventurer(player->idx));
    // 0 tells the client that the player is in no union.
    put(document.json(), "guild", UnionStore(store.database()).unionOf(player->idx).value_or(0));
    putUnionFeatures(document.json(), playerUnionBonus(context, player->idx, now));
    putShopState(document.json(), store, player->idx);
    putFieldWar(document.json(), context, player->idx, now);
    document.end();
    return reply.finish();
}

Reply baseInfoPage(const Form& form, PageContext& context)
{
    const std::string* info = form.find("info");
    // A missing field and a name that no table answers to both end without a kind, and get the
    // same refusal.
    const auto kind = info ? BaseData::kindOfRequest(*info) : std::nullopt;
    if (!kind)
        return refusal(kResultBadField);
    // The client stores the table as it comes and reads it later without percent-decoding: the file, whole.
    return {kResultOk, context.base.document(*kind)};
}

} // namespace kvs
