// The union scene's requests and their replies, its dialogs and its error texts. Every successful action reads the
// user document, chooses the mode again, sets the gold counter going toward the new gold and, in a member mode,
// ends with exactly one list request: the list reply's own choice of mode finds that request still pending and
// sends nothing.

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Classes/union/UnionLayer.h"
#include "Engine/Http.h"

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr int kGenericFailure = 999;

constexpr Text kLevelledUp{"연맹의 레벨이 올랐습니다.", "Level Up!!!"};
constexpr Text kDissolved{"연맹이 해산되었습니다.", "The Guild was Break up."};
} // namespace

// ---- Requests ---------------------------------------------------------------------------------------------------

void UnionLayer::HoldForRequest()
{
    EnableLoadingOnTop();
    SetBusy(true);
}

void UnionLayer::RequestUnionList(int guildIndex)
{
    if (listPending)
        return;
    listPending = true;
    HoldForRequest();
    ServerCall(protocol::kPageGuildList, "UnionList")
        .player()
        .field("guildidx", guildIndex)
        .send(this, &UnionLayer::OnProcessCompleted);
}

void UnionLayer::RequestUnionMember(int type, int target)
{
    HoldForRequest();
    ServerCall(protocol::kPageGuildMember, "UnionMember")
        .player()
        .field("type", type)
        .field("target", target)
        .send(this, &UnionLayer::OnMemberCompleted);
}

void UnionLayer::RequestUnionMyIntroduce(const std::string& text)
{
    HoldForRequest();
    ServerCall(protocol::kPageGuildMember, "UnionMember_introduce")
        .player()
        .field("type", kUnionMemberIntroduce)
        .field("name", text)
        .send(this, &UnionLayer::OnMemberCompleted);
}

void UnionLayer::RequestUnionManage(int type, std::optional<int> buff)
{
    HoldForRequest();
    ServerCall call(protocol::kPageGuildManage, "UnionManage");
    call.player().field("type", type);
    if (buff)
        call.field("bidx", *buff);
    call.send(this, &UnionLayer::OnManageCompleted);
}

void UnionLayer::RequestUnionIntroduce(const std::string& text)
{
    HoldForRequest();
    ServerCall(protocol::kPageGuildManage, "UnionMember_introduce")
        .player()
        .field("type", kUnionManageIntroduce)
        .field("name", text)
        .send(this, &UnionLayer::OnManageCompleted);
}

// ---- Replies ----------------------------------------------------------------------------------------------------

void UnionLayer::OnProcessCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    const Reply reply = Reply::decoded(response);
    if (!reply.answered())
    {
        // A list that did not come leaves the panel as it was, and says nothing.
        listPending = false;
        SetBusy(false);
        return;
    }
    const int result = reply.result() == kNoResult ? 0 : reply.result();
    if (result != kResultOk)
        showErrorDialog(result);
    else
    {
        UserData& user = UserData::getInstance();
        user.ReadUserDocument(reply.root(), false);
        user.CalculateHeroStat();
        // A scene that has gone keeps what the server said of the player, and builds no panel.
        if (isRunning())
        {
            ChooseMode();
            ReadUnionReply(reply.array("Guilds"), reply.array("GuildMembers"));
            refreshFromState();
        }
    }
    SetBusy(false);
    listPending = false;
}

bool UnionLayer::AfterAction(const Reply& reply)
{
    if (!reply.answered())
    {
        showErrorDialog(kGenericFailure);
        return false;
    }
    const int result = reply.result() == kNoResult ? 0 : reply.result();
    if (result != kResultOk)
    {
        showErrorDialog(result);
        return false;
    }
    UserData::getInstance().ReadUserDocument(reply.root(), false);
    if (!isRunning())
        return false;
    ChooseMode();
    // The gold follows the user document that every action's reply carries.
    OnUserDataChangedCallback(nullptr);
    return true;
}

namespace
{
// No reply at all, as against a reply that failed: the first says nothing.
bool noReplyAtAll(const ke::HttpResponse& response)
{
    return !response.succeeded && response.status == 0;
}
} // namespace

void UnionLayer::OnMemberCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    if (noReplyAtAll(response))
        return SetBusy(false);
    AfterAction(Reply::decoded(response));
}

void UnionLayer::OnManageCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    if (noReplyAtAll(response))
        return SetBusy(false);
    const Reply reply = Reply::decoded(response);
    if (!AfterAction(reply))
        return;
    switch (reply["type"].toInt().value_or(0))
    {
    case kUnionManageLevelUp:
        return MessageDialogBox(kLevelledUp.get());
    case kUnionManageDissolve:
        return MessageDialogBox(kDissolved.get());
    default:
        return;
    }
}

void UnionLayer::showErrorDialog(int code)
{
    // Only a late reply asks once the scene has gone; there is nothing to tell it on.
    if (!isRunning())
        return SetBusy(false);
    SoundManager::sharedManager().PlayEffectVib(kButtonClickSound, false, true, 10);
    refreshFromState();
    SetBusy(false);
    QuestDialogBox(UnionErrorText(code).get(), kErrorDialogFace);
}

// ---- Dialogs ----------------------------------------------------------------------------------------------------

void UnionLayer::MessageDialogBox(DialogText text)
{
    SceneSkeleton::MessageDialogBoxWithCallback(std::move(text),
                                                CallWithNode(this, &UnionLayer::OnMessageDialogBoxOkButton), {});
    if (childByTag(MessageDialogTag))
        listPending = true;
}

void UnionLayer::MessageDialogBoxWithCallback(DialogText text, CallWithNode ok, CallWithNode cancel)
{
    SceneSkeleton::MessageDialogBoxWithCallback(std::move(text), std::move(ok), std::move(cancel));
}

void UnionLayer::QuestDialogBox(DialogText text, int face)
{
    SceneSkeleton::QuestDialogBox(std::move(text), face);
}

void UnionLayer::ReleaseAfterDialog(ke::Node* dialog)
{
    RemovePopup(dialog);
    listPending = false;
    SetBusy(false);
}

void UnionLayer::OnMessageDialogBoxOkButton(ke::Node* dialog)
{
    ReleaseAfterDialog(dialog);
}

void UnionLayer::OnMessageDialogBoxCancelButton(ke::Node* dialog)
{
    ReleaseAfterDialog(dialog);
}

void UnionLayer::OnQuestDialogBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    SetBusy(false);
    Native::hideAds();
}

void UnionLayer::OnMDUnionSigninButton(ke::Node* dialog)
{
    ReleaseAfterDialog(dialog);
    RequestUnionMember(kUnionMemberJoin, joinTarget);
}

void UnionLayer::OnMDUnionSignOutButton(ke::Node* dialog)
{
    ReleaseAfterDialog(dialog);
    RequestUnionMember(kUnionMemberLeave, myUnion_.index);
}

void UnionLayer::OnMDUnionForceSignoutButton(ke::Node* dialog)
{
    ReleaseAfterDialog(dialog);
    RequestUnionMember(kUnionMemberExpel, joinTarget);
}

void UnionLayer::OnMDUniondismissButton(ke::Node* dialog)
{
    ReleaseAfterDialog(dialog);
    RequestUnionManage(kUnionManageDissolve);
}

void UnionLayer::OnMDUnionChangeGIntroButton(ke::Node* dialog)
{
    ReleaseAfterDialog(dialog);
    RequestUnionIntroduce(editBox_ ? editBox_->string() : std::string());
}

void UnionLayer::OnMDUnionChangeMyIntroButton(ke::Node* dialog)
{
    ReleaseAfterDialog(dialog);
    RequestUnionMyIntroduce(editBox_ ? editBox_->string() : std::string());
}
