// The login download: the player's document from the chosen server, then every base-data table whose date changed,
// one after the other. The title scene watches the four status flags.

#include "Classes/State/BaseDataFiles.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/StateHost.h"
#include "Classes/Support/File.h"

#include <tuple>

namespace
{

// The client's own version; a document that asks for a newer one asks for an update.
constexpr std::tuple<int, int, int> kClientVersion{3, 0, 1};

// An account id that the server has not tied to the document.
constexpr std::string_view kNoAccount = "EMPTY";

bool asksForNewerClient(JsonView user)
{
    const auto major = user["verm"].toInt();
    const auto minor = user["vern"].toInt();
    const auto build = user["verb"].toInt();
    return major && minor && build && std::tuple(*major, *minor, *build) > kClientVersion;
}

} // namespace

void UserData::RequestDownloadSave()
{
    finished = failed = updateRequired = maintenance = false;
    StateHost& host = stateHost();
    guestKey = host.guestKey();
    userId = accountIdOf(host);

    ServerCall call(protocol::kPageLogin, "userinfo");
    call.field("userid", userId)
        .field("useridx", useridx)
        .field("guestid", guestKey)
        .field("key", simpleEncrypt(userId))
        .build();
    for (int app = 0; app < kInstalledApps; ++app)
        if (installed[app] == 1)
            call.field("app" + std::to_string(app), 1);
    username = host.accountName();
    call.field("pushkey", host.pushKey()).field("pushenabled", push_enable);
    call.send(this, &UserData::OnDownloadCompleted);
}

void UserData::OnDownloadCompleted(const ke::HttpResponse& response)
{
    const Reply reply = Reply::decoded(response);
    if (!reply.answered())
    {
        finished = failed = true;
        updateRequired = maintenance = false;
        return;
    }
    switch (reply.result())
    {
    case kResultOk:
        break;
    case protocol::kResultLoginMaintenance:
        finished = maintenance = true;
        failed = false;
        return;
    case protocol::kResultLoginOutdated:
        finished = updateRequired = true;
        failed = false;
        return;
    case protocol::kResultLoginUpload:
        // Nothing can be uploaded; the login ends as refused rather than waiting for ever.
        RequestUploadSave();
        finished = failed = true;
        return;
    default:
        finished = failed = true;
        return;
    }

    const JsonView user = reply.object("UserData");
    if (!user.exists())
    {
        finished = true;
        return;
    }
    if (asksForNewerClient(user))
    {
        finished = updateRequired = true;
        return;
    }
    if (user["version"].toInt().value_or(0) > 2)
    {
        const auto guestOf = user["guestid"].toString();
        const auto accountOf = user["userid"].toString();
        const bool ours = (guestOf && *guestOf == guestKey) || (accountOf && *accountOf == userId) ||
                          (guestOf == kNoAccount && accountOf == kNoAccount);
        if (!ours)
        {
            // Another account's document: not read, and the login fails.
            finished = failed = true;
            return;
        }
        ReadUserDocument(reply.root(), false);
        CalculateHeroStat();
        SaveUserData(false);
    }
    continueBaseDataChain();
}

void UserData::continueBaseDataChain()
{
    for (int kind = 0; kind < kBaseDataKinds; ++kind)
        if (refreshBaseData[kind])
            return RequestBaseData(kind);
    finished = true;
}

void UserData::RequestBaseData(int kind)
{
    if (kind < 0 || kind >= kBaseDataKinds)
        return;
    baseDataKind = kind;
    const ServerCall call = ServerCall(protocol::kPageBaseInfo, "baseinfo").field("info", kBaseDataFiles[kind].info);
    // Each reply is stored as the table it asked for, even when a second login's chain overlaps this one.
    if (auto self = weak_from_this().lock())
        return call.sendWith(
            [self = std::move(self), kind](const ke::HttpResponse& response)
            {
                self->baseDataKind = kind;
                self->OnBaseDataCompleted(response);
            });
    call.send(this, &UserData::OnBaseDataCompleted);
}

void UserData::OnBaseDataCompleted(const ke::HttpResponse& response)
{
    const auto fail = [this]
    {
        finished = failed = true;
        updateRequired = false;
    };
    if (!response.succeeded || response.body.empty() || baseDataKind < 0 || baseDataKind >= kBaseDataKinds)
        return fail();
    // An error page or a cut-off transfer must not replace the stored table: the flag stays for the next login.
    const Reply table = Reply::raw(response);
    if (!table.root().isObject())
        return fail();
    const BaseDataFile& target = kBaseDataFiles[baseDataKind];
    if (!File::WriteWritableFile(target.file, response.body))
        return fail();
    refreshBaseData[baseDataKind] = false;
    LoadBaseData(baseDataKind);

    for (int kind = 0; kind < kBaseDataKinds; ++kind)
        if (refreshBaseData[kind])
            return RequestBaseData(kind);
    finished = true;
    failed = updateRequired = false;
}
