// What the story scenes send: cut-scene rewards and scripts, flags, the player's name, and the notices ticker.
#include "Server/Pages/Pages.h"
#include "Server/Pages/UserDocument.h"
#include "Server/Rules/Accounts.h"
#include "Server/Rules/Names.h"
#include "Server/Rules/Story.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

namespace kvs
{
namespace
{

// Names are checked by the rules; a field longer than this is not a name at all.
constexpr std::size_t kLongestNameField = 256;

// Members of a script that a reply keeps for itself.
constexpr std::array<std::string_view, 3> kReplyMembers{"result", "rcoin", "UserData"};

void putScript(JsonWriter& json, const rapidjson::Document& script)
{
    for (const auto& member : script.GetObject())
    {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        if (std::find(kReplyMembers.begin(), kReplyMembers.end(), name) != kReplyMembers.end())
            continue;
        json.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        member.value.Accept(json);
    }
}

} // namespace

Reply userNoticePage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int lastId = in.integer("lastid", 0, INT_MAX);
    if (!in.ok())
        return refusal(kResultBadField);
    // A client that has seen none gets the newest; one that has seen some gets the next, one poll at a time.
    const auto notice = lastId == 0 ? context.store.newestNotice() : context.store.firstNoticeAfter(lastId);
    ReplyBuilder reply(kResultOk);
    if (notice)
        putNotice(reply.json(), *notice);
    return reply.finish();
}

Reply cutscenePage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    const int cutscene = in.integer("cutscene", 0, INT_MAX);
    if (!in.ok())
        return refusal(kResultBadField);
    Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);
    PlayerRecord& player = *caller.player;

    const std::int64_t now = context.clock.now();
    const std::int64_t reward =
        cutsceneReward(cutscene, player.totalPiece, context.store.rewardedForCutscene(player.idx, cutscene));
    if (reward > 0)
    {
        context.store.rewardCutscene(player.idx, cutscene, reward, now);
        context.store.setGateEnding(player.idx, kGateEndingSeen);
        player = *context.store.player(player.idx);
    }

    // The same page hands out the scripted scenes that a client lacks: the script's members go in the reply.
    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    if (reward > 0)
        put(json, "rcoin", static_cast<int>(reward));
    if (const rapidjson::Document* script = context.scripts.find(cutscene))
        putScript(json, *script);
    UserDocument document(json, player, context.store.unreadMailCount(player.idx), now);
    // The ending once seen stays seen: a document read meanwhile may still say it was due.
    put(json, "gate_ending", player.gateEnding);
    document.end();
    return reply.finish();
}

Reply setFlagPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    const int flag = in.integer("flag", 0, kHighestFlag);
    const int key = in.integer("key", 0, INT_MAX);
    if (!in.ok())
        return refusal(kResultBadField);
    Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);
    if (key != flag)
        return refusal(kResultWrongKey);
    PlayerRecord& player = *caller.player;

    const std::int64_t now = context.clock.now();
    context.store.setFlag(player.idx, flag, now);
    if (const auto mode = tutorialModeOfFlag(flag))
    {
        context.store.setTutorialMode(player.idx, *mode);
        player.tutorialMode = *mode;
    }

    ReplyBuilder reply(kResultOk);
    UserDocument document(reply.json(), player, context.store.unreadMailCount(player.idx), now);
    put(document.json(), "tutorial_mode", player.tutorialMode);
    document.end();
    return reply.finish();
}

Reply saveNamePage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    const std::string wanted = in.text("name", 0, kLongestNameField);
    if (!in.ok())
        return refusal(kResultBadField);
    Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);
    PlayerRecord& player = *caller.player;

    const std::int64_t now = context.clock.now();
    const std::string key = nameKey(wanted);
    const int verdict = judgeNameChange(
        {player.name, player.nameChanges, player.nameChangedAt, now, wanted, context.store.nameTaken(key, player.idx)});
    if (verdict != kResultOk)
        return refusal(verdict);
    const bool firstNaming = player.name == kUnnamed;
    context.store.rename(player.idx, wanted, key, now);
    if (firstNaming)
        context.store.addNotice(player.idx, namingNotice(wanted, now));
    player.name = wanted;

    ReplyBuilder reply(kResultOk);
    UserDocument document(reply.json(), player, context.store.unreadMailCount(player.idx), now);
    put(document.json(), "username", std::string_view(player.name));
    document.end();
    return reply.finish();
}

} // namespace kvs
