// The leader boards, the notice of the week and the push option. The boards and the notice carry only the
// player's number; the push option carries the guest key too.
#include "Protocol/UrlCoding.h"
#include "Server/Pages/FieldPages.h"
#include "Server/Pages/ServicePages.h"
#include "Server/Rules/Accounts.h"
#include "Server/Rules/Notice.h"
#include "Server/Rules/Standing.h"
#include "Server/Store/BoardStore.h"
#include "Server/Store/FieldStore.h"
#include "Server/Store/HeroStore.h"
#include "Server/Store/ShopStore.h"
#include "Server/Store/UnionStore.h"

#include <climits>

namespace kvs
{
namespace
{

// The most rows that any one board shows.
constexpr int kBoardLength = 10;
constexpr std::size_t kLongestPushKey = 1024;

// The fields that the boards and the notice share; true when the player reads Korean.
struct BoardRequest
{
    int useridx = 0;
    bool korean = false;
    bool ok = false;
};

// Reads the whole form before judging it: ok holds the verdict on all fields together, and the
// callers must look at it before they use the rest.
BoardRequest readBoardRequest(const Form& form)
{
    FieldReader in(form);
    BoardRequest request;
    request.useridx = in.integer("useridx", 1, INT_MAX);
    request.korean = in.word("language", {"kr", "en"}) == "kr";
    // These four are read only for their range check; their values are dropped.
    in.integer("usertype", 0, INT_MAX);
    in.integer("verm", 0, INT_MAX);
    in.integer("vern", 0, INT_MAX);
    in.integer("verb", 0, INT_MAX);
    request.ok = in.ok();
    return request;
}

// Ranks are simply positions, counted from 1, so the entries must arrive already sorted and two
// equal scores still get different ranks. No entries give an empty array.
void putBoard(JsonWriter& json, const char* key, const std::vector<BoardEntry>& entries)
{
    json.Key(key);
    json.StartArray();
    int rank = 0;
    for (const BoardEntry& entry : entries)
    {
        json.StartObject();
        put(json, "rank", ++rank);
        put(json, "name", std::string_view(entry.name));
        put(json, "grade", entry.grade);
        put(json, "score", entry.score);
        json.EndObject();
    }
    json.EndArray();
}

// The notice as the client reads it: percent-decoded, so that its line breaks and any "%" come through.
std::string encodedNotice(bool korean, std::int64_t now)
{
    return protocol::urlEncode(weeklyNotice(korean, now));
}

} // namespace

// Answers with the player's own place and score for each of the four boards, followed by the
// boards themselves. The own place is sent whether or not the player is among the rows shown.
Reply leaderBoardPage(const Form& form, PageContext& context)
{
    const BoardRequest request = readBoardRequest(form);
    if (!request.ok)
        return refusal(kResultBadField);
    const auto player = context.store.player(request.useridx);
    if (!player)
        return refusal(kResultUnknown);

    PlayerState state = context.store.state(*player);
    // Worked out before the ranks are read; the same power then serves for both the player's score
    // and the count of players above it.
    const Standing standing = refreshStanding(state, context);
    HeroStore heroes(context.store.database());

    BoardStore boards(context.store.database());
    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    json.Key("ranking");
    json.StartObject();
    // The place is the number of players above plus one: with four above, the player is fifth.
    put(json, "myrank_power", heroes.playersAbove(standing.power) + 1);
    put(json, "myscore_power", standing.power);
    put(json, "myrank_level", boards.playersAboveLevel(player->level, player->exp) + 1);
    put(json, "myscore_level", player->level);
    // Read once and used for the weekly standing, the weekly board and the notice, so that these
    // agree even if the week turns during the request.
    const std::int64_t now = context.clock.now();
    const WeeklyStanding weekly = weeklyStanding(context, request.useridx, now);
    put(json, "myrank_weekly", weekly.rank);
    put(json, "myscore_weekly", weekly.score);
    // Unions rank by their points; the player's place is their union's.
    UnionStore unions(context.store.database());
    const auto ownIdx = unions.unionOf(player->idx);
    // A player without a union, or whose union is not found, gets rank 0 and score 0 below, and
    // the name and level are left out of the reply.
    const auto own = ownIdx ? unions.find(*ownIdx) : std::nullopt;
    // Despite the differing key names, myrank_total and myscore_guild both belong to the "guild"
    // board.
    put(json, "myrank_total", own ? unions.rank(*own).rank : 0);
    put(json, "myscore_guild", own ? own->point : 0);
    if (own)
    {
        put(json, "myguild_name", std::string_view(own->name));
        // Union levels are stored from 0 and shown from 1. The rows of the union board add the
        // same one, so both figures for a union match.
        put(json, "myguild_level", own->level + 1);
    }
    put(json, "notice", std::string_view(encodedNotice(request.korean, now)));
    putBoard(json, "power", boards.byPower(kBoardLength));
    putBoard(json, "level", boards.byLevel(kBoardLength));
    putBoard(json, "weekly", FieldStore(context.store.database()).byWeeklyScore(weekOf(now), kBoardLength));
    std::vector<BoardEntry> unionBoard;
    for (const UnionRecord& u : unions.list(std::nullopt, kBoardLength))
        unionBoard.push_back({u.name, u.level + 1, u.point}); // the level where the others show a grade
    putBoard(json, "guild", unionBoard);
    // Closes "ranking", which holds everything written since its key, the boards included; it has
    // to be closed before finish().
    json.EndObject();
    return reply.finish();
}

// Sends the same notice text as the leader boards do, under its own keys. The player is looked up
// only to refuse unknown numbers; nothing of the player goes into the reply.
Reply weeklyNoticePage(const Form& form, PageContext& context)
{
    const BoardRequest request = readBoardRequest(form);
    if (!request.ok)
        return refusal(kResultBadField);
    if (!context.store.player(request.useridx))
        return refusal(kResultUnknown);
    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    json.Key("weeknotice");
    json.StartObject();
    put(json, "notice1", std::string_view(encodedNotice(request.korean, context.clock.now())));
    json.EndObject();
    return reply.finish();
}

// Stores the push key and the on/off choice for a caller who is identified by number and guest key
// together.
Reply pushKeyPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    // May be empty, unlike the guest key, so a request can come without a push key.
    const std::string pushKey = in.text("pushkey", 0, kLongestPushKey);
    const bool enabled = in.integer("enabled", 0, 1) == 1;
    if (!in.ok())
        return refusal(kResultBadField);
    // Comes before the save, so a refused caller changes nothing; the refusal code is the one that
    // findCaller chose.
    const Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);
    // Kept because the reply is kResultOk: the server commits a request's transaction on that
    // result.
    ShopStore(context.store.database()).savePush(caller.player->idx, pushKey, enabled);
    return ReplyBuilder(kResultOk).finish();
}

} // namespace kvs
