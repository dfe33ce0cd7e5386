// The nickname entry of a scripted scene: a new player must choose a name before the script goes on.
#include "Classes/Kit/Layout.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Classes/Story/ScriptsceneView.h"
#include "Engine/NineSlice.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

using namespace ke;

namespace
{

constexpr const char* kNameBoxSheet = "Images/hero_manage.plist";
constexpr const char* kNameBoxFrame = "list_cell.png";
constexpr Size kNameBoxSize{542, 60};
// Below the screen while no name is asked for.
constexpr Vec2 kNameBoxAway{0, -148};
constexpr int kNameBoxZ = 11;
constexpr float kNameFontSize = 24;
constexpr Color3 kYellow{255, 255, 0};
constexpr int kNameMaxCharacters = 50;
// A name must be longer than this many bytes.
constexpr size_t kShortestRefusedName = 2;
constexpr float kReservedMessageDelay = 0.5f;

constexpr Text kNamePlaceholder{"닉네임 ", "Nickname"};
constexpr Text kNameRequired{"닉네임 필수 - 이곳을 터치해서 입력해주세요.", "Nickname required. Touch Here."};
constexpr Text kNameConfirm{"%s\n로 닉네임을 정하시겠습니까?", "Would to set your Nicnname to \n%s ?"};
constexpr Text kNameFailed{"이름을 변경에 실패했습니다.\n다시 시도해주세요..", "An Error occured.\nplease retry again"};
constexpr Text kNameUnchangeable{"이름을 변경할 수 없습니다..", "You can't change name."};
constexpr Text kNameNoMoreChanges{"이름을 더 이상\n 변경할 수 없습니다..", "You can't change name more."};
constexpr Text kNameUnusable{"사용할 수 없는 이름입니다.\n다른 이름을 사용해주세요.",
                             "You can't use this name.\nPlease use other name."};
constexpr Text kNameTaken{"이미 존재하는 이름입니다.\n다른 이름을 사용해주세요.",
                          "This name was already exist.\nPlease use other name."};

// What the name page answers.
enum NameResult
{
    kNameSaved = protocol::kResultOk,
    kNameCannotChange = protocol::kResultNameNotNow,
    kNameNoMore = protocol::kResultNameNoMore,
    kNameRefused = protocol::kResultNameUnusable,
    kNameExists = protocol::kResultNameTaken,
};

} // namespace

void ScriptsceneView::createNameBox()
{
    // One box serves the view for its whole life; later questions move it back into place.
    if (nameBox_)
        return;
    // The box's picture lives on the main menu's sheet; a scene that has not loaded it gets it here.
    if (!stage().frames().find(kNameBoxFrame) && stage().frames().addSheet(kNameBoxSheet))
        loadedNameSheet_ = true;
    nameBox_ = EditBox::create(kNameBoxSize, NineSlice::createWithFrame(kNameBoxFrame));
    nameBox_->setPosition(kNameBoxAway);
    nameBox_->setFont(kGameFont, kNameFontSize);
    nameBox_->setFontColor(kWhite);
    nameBox_->setPlaceholder(kNamePlaceholder.get());
    nameBox_->setPlaceholderColor(kYellow);
    nameBox_->setMaxLength(kNameMaxCharacters);
    nameBox_->setInputFlag(InputFlag::CapitalSentences);
    nameBox_->setReturnKey(ReturnKey::Done);
    nameBox_->setDelegate(this);
    addChild(nameBox_, kNameBoxZ, kScriptNameBoxTag);
}

void ScriptsceneView::onExit()
{
    ColorLayer::onExit();
    // Removes the sheet only if createNameBox() loaded it; a sheet that was already there belongs
    // to another scene.
    if (loadedNameSheet_)
        stage().frames().removeSheet(kNameBoxSheet);
    loadedNameSheet_ = false;
}

void ScriptsceneView::askName()
{
    if (!nameBox_)
        createNameBox();
    // Replaces the short placeholder from createNameBox(): here the player must be told that a
    // name is required and where to touch.
    nameBox_->setPlaceholder(kNameRequired.get());
    nameBox_->setPlaceholderColor(kYellow);
    nameBox_->setMaxLength(kNameMaxCharacters);
    nameBox_->setTag(kScriptNameBoxTag);
    openNameEntry();
}

void ScriptsceneView::openNameEntry()
{
    // Set before the entry opens: while it is true, editingEnded() opens the entry again, so
    // closing the keyboard does not get the player past the question.
    nameInput_ = true;
    nameBox_->setPosition(winSize_.width / 2, winSize_.height / 2);
    nameBox_->openEntry();
}

void ScriptsceneView::editingBegan(EditBox&)
{
    nameInput_ = true;
}

void ScriptsceneView::editingEnded(EditBox&)
{
    // Closing the keyboard does not refuse the name.
    if (nameInput_)
        openNameEntry();
}

// Takes the text that was entered. Names of up to two bytes open the entry again; longer ones go
// on to the confirm dialog.
void ScriptsceneView::textChanged(EditBox& box, const std::string& text)
{
    // Cleared first, so that an editingEnded() after this does not reopen the entry over the
    // confirm dialog. openNameEntry() sets it again if the name is too short.
    nameInput_ = false;
    if (box.tag() != kScriptNameBoxTag)
        return;
    // The size counts bytes, not characters: "ab" has 2 and is turned down, while a single Hangul
    // syllable has 3 in UTF-8 and passes.
    if (text.size() <= kShortestRefusedName)
        return openNameEntry();
    // Off the screen while the dialog is open; openNameEntry() brings it back to the centre.
    box.setPosition(kNameBoxAway);
    confirmName(text);
}

void ScriptsceneView::returnPressed(EditBox&) {}

void ScriptsceneView::confirmName(const std::string& name)
{
    // The name fills the one %s that both languages' texts contain. OK sends it to the server, the
    // other button returns to the entry.
    openMessageDialog(fmt::sprintf(kNameConfirm.get(), name), &ScriptsceneView::OnNameConfirmOkButton,
                      &ScriptsceneView::OnNameEnterAgainButton);
}

// Serves two cases: the player declines the name in the confirm dialog, or the server has turned
// it down and its message is acknowledged. Both empty the box and ask again.
void ScriptsceneView::OnNameEnterAgainButton(Node* sender)
{
    removeChild(sender);
    busy_ = false;
    nameBox_->setString("");
    openNameEntry();
}

void ScriptsceneView::OnNameConfirmOkButton(Node* sender)
{
    // Only the dialog goes here; the name is still in the box and is read from there.
    removeChild(sender);
    // Busy until the reply has been handled: the script waits for the name.
    RequestChangeName(nameBox_->string());
}

void ScriptsceneView::RequestChangeName(const std::string& name)
{
    // Kept until the reply, because the box may hold another text by then and the reply handler
    // stores this one as the user's name.
    requestedName_ = name;
    ServerCall(protocol::kPageSaveName, "changepush")
        .player()
        .guest()
        .field("name", name)
        .send(this, &ScriptsceneView::OnMovChangeNameCompleted);
}

// Handles the reply in two stages: a saved name goes into the user data in any case, then the
// view, if it is still running, shows the next script line, a message or the entry again.
void ScriptsceneView::OnMovChangeNameCompleted(const HttpResponse& response)
{
    const Reply reply = Reply::decoded(response);
    // Without an answer there is no result to read; kNoResult stands in for it, and the failure
    // message follows below.
    const int result = reply.answered() ? reply.result() : kNoResult;
    if (result == kNameSaved)
        UserData::getInstance().username = requestedName_;
    // A view that was taken away meanwhile shows nothing more.
    if (!isRunning())
        return;
    if (!reply.answered())
        return reserveMessageBox(kNameFailed.get(), &ScriptsceneView::OnMessageDialogOkButton);
    switch (result)
    {
    case kNameSaved:
        // Cleared before the script goes on, which ends the wait that began with the confirm
        // dialog.
        busy_ = false;
        return showNextLine();
    case kNameCannotChange:
        return reserveMessageBox(kNameUnchangeable.get(), &ScriptsceneView::OnMessageDialogOkButton);
    case kNameNoMore:
        return reserveMessageBox(kNameNoMoreChanges.get(), &ScriptsceneView::OnMessageDialogOkButton);
    case kNameRefused:
        // Unlike the two cases above, another name can help here, so the OK button leads back to
        // an empty entry.
        return reserveMessageBox(kNameUnusable.get(), &ScriptsceneView::OnNameEnterAgainButton);
    case kNameExists:
        return reserveMessageBox(kNameTaken.get(), &ScriptsceneView::OnNameEnterAgainButton);
    default:
        // Stays busy until the next confirmation is answered.
        return openNameEntry();
    }
}

// Opens a message half a second later instead of at once. There is a single slot, so a second call
// before the timer fires replaces the first message and its handler.
void ScriptsceneView::reserveMessageBox(const char* text, Handler ok)
{
    // The null is the cancel handler: these messages are only acknowledged.
    reserved_ = {text, ok, nullptr};
    scheduleOnce(
        "reservedMessage", [this] { scheduledMessageBox(); }, kReservedMessageDelay);
}

void ScriptsceneView::scheduledMessageBox()
{
    // Reads the slot when the timer fires, so it shows whatever was reserved last.
    openMessageDialog(reserved_.text, reserved_.ok, reserved_.cancel);
}
