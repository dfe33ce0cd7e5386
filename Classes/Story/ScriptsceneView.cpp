/*
 * Plays a script document line by line. startCutscene finds the text, readScript parses it into
 * script_ and resets the position, and showNextLine feeds lines to actOnLine until one has to wait
 * for the player. The handlers that close a dialog call showNextLine again, so the script advances
 * by callbacks and not by a timer. busy_ stands for an open message dialog: while it is set,
 * touches are turned away and close() does nothing. A script without waiting lines can reach
 * close() inside startCutscene itself, so the owner sets its close callback before that call.
 */
#include "Classes/Story/ScriptsceneView.h"

#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/File.h"
#include "Engine/Stage.h"

#include <fmt/format.h>

using namespace ke;

namespace
{

// Above everything the script shows.
constexpr int kScriptMessageZ = 100;
constexpr int kSideRight = 0;
constexpr int kSideLeft = 1;
// Flags that stand for a step of the tutorial.
constexpr int kFirstTutorialFlag = 1;
constexpr int kLastTutorialFlag = 5;

} // namespace

ScriptsceneView::ScriptsceneView() : winSize_(stage().winSize()) {}

ScriptsceneView::~ScriptsceneView()
{
    // A box that is still held elsewhere would otherwise call back into a destroyed view.
    if (nameBox_)
        nameBox_->setDelegate(nullptr);
}

std::shared_ptr<ScriptsceneView> ScriptsceneView::create()
{
    auto view = Node::make<ScriptsceneView>();
    return view->init() ? view : nullptr;
}

bool ScriptsceneView::init()
{
    // Transparent until a script colours it.
    setColor(kBlack);
    setOpacity(0);
    setContentSize(winSize_);
    busy_ = false;
    setTouchPriority(kDialogTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setBackEnabled(true);
    return true;
}

void ScriptsceneView::onEnter()
{
    ColorLayer::onEnter();
    createNameBox();
}

// ---- Loading -----------------------------------------------------------------------------------------------

void ScriptsceneView::startCutscene(int n)
{
    // For n = 3 this is script_3.json in the writable folder and script/script_3.json in the
    // packaged resources. The writable folder comes first, so a downloaded script overrides the
    // packaged one.
    const std::string name = fmt::format("script_{}.json", n);
    std::optional<std::string> text = File::ReadWritableFile(name);
    if (!text)
        text = File::ReadResourceFile("script/" + name);
    if (!text)
    {
        // The one asynchronous path: startCutscene returns with nothing shown yet, and
        // OnCutsceneCompleted goes on from there.
        ServerCall(protocol::kPageCutscene, "show Cutscene")
            .player()
            .guest()
            .field("cutscene", n)
            .send(this, &ScriptsceneView::OnCutsceneCompleted);
        return;
    }
    const Reply document = Reply::fromText(*text, false);
    // The server is asked only when both local copies are missing. A local copy that can't be read
    // as a document ends the scene.
    if (!document.answered())
        return close();
    readScript(document.root());
}

void ScriptsceneView::OnCutsceneCompleted(const HttpResponse& response)
{
    // A view that was taken away while its script was on the way has nothing left to play.
    if (!isRunning())
        return;
    // The body is the script itself; its "result" means nothing here.
    const Reply document = Reply::decoded(response);
    if (!document.answered())
        return close();
    readScript(document.root());
}

void ScriptsceneView::readScript(protocol::JsonView document)
{
    ReadSceneScript(document, script_);
    currentLine_ = -1;
    setColor({script_.color.r, script_.color.g, script_.color.b});
    setOpacity(script_.color.a);
    showNextLine();
}

// ---- The interpreter ---------------------------------------------------------------------------------------

void ScriptsceneView::showNextLine()
{
    // The owner may remove the view when it closes.
    auto self = shared_from_this();
    // Lines that need no player are worked off in this loop, so a long run of them does not nest
    // calls.
    while (true)
    {
        ++currentLine_;
        if (currentLine_ > script_.highestLine || currentLine_ >= kSceneScriptLines)
            return close();
        if (actOnLine(script_.lines[static_cast<size_t>(currentLine_)]))
            return;
    }
}

// After true, a later callback has to call showNextLine or the script stands still. An empty or
// unknown command gives false, so gaps between the lines are passed over.
bool ScriptsceneView::actOnLine(const _SceneScript& line)
{
    const std::string& command = line.command;
    if (command == "script" || command == "scriptleft")
    {
        // Skipping leaves out dialogue only; a name entry or a flag further on still takes effect.
        if (skipping_)
            return false;
        showStoryLine(line, command == "script" ? kSideRight : kSideLeft);
        return true;
    }
    if (command == "messagebox" || command == "messageboxleft")
    {
        // Shown even while skipping; the script goes on beneath it, and closing it moves one line further.
        showStoryLine(line, command == "messagebox" ? kSideRight : kSideLeft);
        return false;
    }
    if (command == "inputname")
    {
        // Any name other than this placeholder counts as chosen, so the question is passed over
        // for such a player.
        if (UserData::getInstance().username != "NoName")
            return false;
        askName();
        return true;
    }
    if (command == "setflag")
    {
        // The icon field carries the flag number here, not a picture. The server gets whatever
        // number the line holds, but only 1 to 5 also become the local tutorial_mode: flag 7 is
        // sent and leaves the mode unchanged.
        RequestSetFlag(line.icon);
        if (line.icon >= kFirstTutorialFlag && line.icon <= kLastTutorialFlag)
            UserData::getInstance().tutorial_mode = line.icon;
        return false;
    }
    // Pictures and plain texts are not shown by this scene.
    return false;
}

void ScriptsceneView::showStoryLine(const _SceneScript& line, int side)
{
    const bool korean = UserData::isKorean();
    auto dialog = QuestMessageDialog::create(SceneScriptFontSize(line), korean ? line.namekr : line.name,
                                             korean ? line.textkr : line.text, line.icon, side, this, nullptr, nullptr,
                                             &ScriptsceneView::OnStoryDialogClose, &ScriptsceneView::OnStoryDialogSkip);
    if (!dialog)
        return;
    dialog->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(dialog, kQuestDialogZ, QuestDialogTag);
}

void ScriptsceneView::OnStoryDialogClose(Node* sender)
{
    removeChild(sender);
    busy_ = false;
    showNextLine();
}

void ScriptsceneView::OnStoryDialogSkip(Node*)
{
    // Nothing advances here; the flag is looked at when showNextLine reaches the next dialogue
    // line.
    skipping_ = true;
}

void ScriptsceneView::RequestSetFlag(int flag)
{
    // Nobody waits for the answer.
    ServerCall(protocol::kPageSetFlag, "show Cutscene")
        .player()
        .guest()
        .field("flag", flag)
        .field("key", flag)
        .sendWith([](const HttpResponse&) {});
}

void ScriptsceneView::close()
{
    // A script that runs out under an open message dialog is not lost: the dialog's Ok handler
    // clears busy_ and calls showNextLine, which finds the position past the end and comes back
    // here.
    if (busy_)
        return;
    auto self = shared_from_this();
    closeCallback_(this);
}

// ---- Touches and the offered helpers -----------------------------------------------------------------------

bool ScriptsceneView::onTouchBegan(const Touch&)
{
    // The open message dialog gets the touches; otherwise nothing below the script may be touched.
    return !busy_;
}

void ScriptsceneView::onTouchEnded(const Touch&)
{
    // While the script waits for a nickname, a finished touch on the view opens the entry.
    if (nameInput_)
        openNameEntry();
}

void ScriptsceneView::UpdateUserData()
{
    auto self = shared_from_this();
    changedCallback_(this);
}

void ScriptsceneView::MessageDialogBox(const std::string& text)
{
    openMessageDialog(text, &ScriptsceneView::OnMessageDialogOkButton, nullptr);
}

void ScriptsceneView::openMessageDialog(const std::string& text, Handler ok, Handler cancel)
{
    // Whichever handler is passed in has to clear busy_ again, as OnMessageDialogOkButton does;
    // until then the view takes no touches and can't close.
    busy_ = true;
    auto dialog = MessageDialog::create(text, this, ok, cancel);
    if (!dialog)
        return;
    dialog->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(dialog, kScriptMessageZ, kScriptMessageDialogTag);
}

void ScriptsceneView::OnMessageDialogOkButton(Node* sender)
{
    removeChild(sender);
    busy_ = false;
    showNextLine();
}

void ScriptsceneView::RemoveDialogFromTarget(Node* parent)
{
    if (parent)
        parent->removeChildByTag(kScriptMessageDialogTag);
}

void ScriptsceneView::MenuCallback(Node* sender)
{
    // A second press turns skipping off again, whereas the skip of a story dialog only turns it
    // on.
    if (sender && sender->tag() == kScriptSkipButtonTag)
        skipping_ = !skipping_;
}
