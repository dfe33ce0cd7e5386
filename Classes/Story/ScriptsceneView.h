#pragma once

#include "Classes/Kit/CallWithNode.h"
#include "Classes/Story/SceneScript.h"
#include "Engine/EditBox.h"
#include "Engine/Layer.h"

#include <memory>
#include <string>

namespace ke
{
struct HttpResponse;
}

inline constexpr int kScriptMessageDialogTag = 109000;
inline constexpr int kScriptNameBoxTag = 100510;
inline constexpr int kScriptSkipButtonTag = 108;

// A scripted dialogue: the lines of a script document shown one after the other in story dialogs. A script may
// also ask a new player for a nickname and raise tutorial flags on the server. When the last line has been
// passed, the owner's close callback removes the view.
class ScriptsceneView : public ke::ColorLayer, public ke::EditBoxDelegate
{
public:
    ScriptsceneView();
    ~ScriptsceneView() override;
    static std::shared_ptr<ScriptsceneView> create();
    bool init() override;

    template <typename T> void SetCloseCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        closeCallback_ = CallWithNode(target, handler);
    }
    template <typename T> void SetChangedCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        changedCallback_ = CallWithNode(target, handler);
    }

    // Loads script n (the downloaded copy, else the packaged one, else the server's) and starts it.
    void startCutscene(int n);
    void UpdateUserData();
    void MessageDialogBox(const std::string& text);
    void RemoveDialogFromTarget(ke::Node* parent);
    void MenuCallback(ke::Node* sender);

    void OnCutsceneCompleted(const ke::HttpResponse& response);
    void OnMovChangeNameCompleted(const ke::HttpResponse& response);

    void onEnter() override;
    void onExit() override;
    void update(float) override {}
    bool onTouchBegan(const ke::Touch& touch) override;
    void onTouchEnded(const ke::Touch& touch) override;
    void onBack() override {}

    void editingBegan(ke::EditBox& box) override;
    void editingEnded(ke::EditBox& box) override;
    void textChanged(ke::EditBox& box, const std::string& text) override;
    void returnPressed(ke::EditBox& box) override;

    bool isBusy() const { return busy_; }
    bool isSkipping() const { return skipping_; }
    bool isAskingName() const { return nameInput_; }
    int currentLine() const { return currentLine_; }
    const SceneScriptSheet& script() const { return script_; }
    ke::EditBox* nameBox() const { return nameBox_.get(); }

private:
    using Handler = void (ScriptsceneView::*)(ke::Node*);

    void readScript(protocol::JsonView document);
    void showNextLine();
    // True when the line waits for the player.
    bool actOnLine(const _SceneScript& line);
    void showStoryLine(const _SceneScript& line, int side);
    void close();
    void RequestSetFlag(int flag);

    void OnStoryDialogClose(ke::Node* sender);
    void OnStoryDialogSkip(ke::Node* sender);
    void OnMessageDialogOkButton(ke::Node* sender);

    // The nickname entry.
    void createNameBox();
    void askName();
    void openNameEntry();
    void confirmName(const std::string& name);
    void OnNameConfirmOkButton(ke::Node* sender);
    void OnNameEnterAgainButton(ke::Node* sender);
    void RequestChangeName(const std::string& name);
    void reserveMessageBox(const char* text, Handler ok);
    void scheduledMessageBox();
    void openMessageDialog(const std::string& text, Handler ok, Handler cancel);

    bool skipping_ = false;
    CallWithNode changedCallback_;
    CallWithNode closeCallback_;
    SceneScriptSheet script_;
    bool busy_ = false;
    ke::Size winSize_;
    int currentLine_ = -1;
    ke::EditBoxPtr nameBox_;
    bool nameInput_ = false;
    bool loadedNameSheet_ = false;
    std::string requestedName_;

    struct ReservedMessage
    {
        std::string text;
        Handler ok = nullptr;
        Handler cancel = nullptr;
    };
    ReservedMessage reserved_;
};
