#pragma once

#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/CallWithNode.h"
#include "Classes/Kit/MessageDialog.h"
#include "Engine/Menu.h"
#include "Engine/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The close button of every pop-up, and the two panels that most pop-ups stand on.
inline constexpr const char* kCloseButtonNormal = "Images/btn_close_normal.png";
inline constexpr const char* kCloseButtonSelected = "Images/btn_close_selected.png";
inline constexpr int kCloseButtonTag = 100;
inline constexpr const char* kSmallPopupPanel = "Images/Back/popup_back.png";
inline constexpr const char* kLargePopupPanel = "Images/Back/rank_back2.png";
// Every panel sits a little below the window's centre.
inline constexpr ke::Vec2 kPanelOffset{0, -7};
// Where the close button sits, from the pop-up's centre, on each panel.
inline constexpr ke::Vec2 kSmallPanelCloseAt{173, 208};
inline constexpr ke::Vec2 kLargePanelCloseAt{250, 248};
// How dark the window behind a pop-up is (of 255).
inline constexpr uint8_t kPopupDimming = 200;

// What every pop-up shares: the owner's callbacks, the dim layer, the panel, the close button, Back, and the
// message box that opens a moment after a reply.
//
//     auto shop = ke::Node::make<ShopView>();
//     shop->init();
//     shop->SetCloseCallback(this, &HeroLayer::CloseCallback);
//     shop->SetChangedCallback(this, &HeroLayer::OnUserDataChangedCallback);
//     addChild(shop, z, tag);
//
// A pop-up fires each callback with itself as the node. The owner removes the pop-up in its close callback, so a
// pop-up takes what it still needs before it fires that one, and touches nothing of itself afterwards.
//
// A reply that changed the game state reaches the owner whether the pop-up is still open or not: the reply handler
// calls ReportChange whatever became of the pop-up, and leaves what only the pop-up shows (its dialogs, sounds,
// effects) to a pop-up that still runs.
class PopupView : public BaseLayer
{
public:
    // Setting a slot again replaces what it held; a null target or member leaves it empty.
    template <typename T> void SetCloseCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        closeCallback_ = CallWithNode(target, handler);
    }
    template <typename T> void SetChangedCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        changedCallback_ = CallWithNode(target, handler);
    }
    void SetCloseCallback(CallWithNode call) { closeCallback_ = std::move(call); }
    void SetChangedCallback(CallWithNode call) { changedCallback_ = std::move(call); }

    // Back is on from the moment the pop-up is on screen.
    void onEnter() override;
    // Drops the pictures named by DropOnExit from the texture cache.
    void onExit() override;
    // Closes the pop-up; pop-ups that lock themselves while busy say so here.
    void onBack() override;

    // Keeps the text and opens the message box when the delay has passed; a second reservation before that only
    // changes the text.
    void reserveMessageBox(std::string text);
    // A message box with one OK button, over the pop-up.
    virtual void MessageBox(DialogText text);
    // Removes the message box.
    virtual void OnMessageBoxOkButton(ke::Node* dialog);

    const std::string& reservedMessage() const { return reservedMessage_; }

protected:
    static constexpr float kMessageDelay = 0.5f;

    // `messageDelay` is the wait of a reserved message box.
    explicit PopupView(float messageDelay = kMessageDelay);

    void FireCloseCallback();
    void FireChangedCallback();

    // A reply changed the game state. The owner hears of it at once; with `afterOutcome`, a running pop-up holds it
    // until its outcome has played (OutcomeShown), or until it leaves the scene first. An owner whose scene no
    // longer runs hears nothing.
    void ReportChange(bool afterOutcome = false);
    // The outcome has played: the owner hears of the change that it held.
    void OutcomeShown();
    // What telling the owner of a change means: its changed callback, unless the pop-up says more.
    virtual void OnUserInfoChanged();

    // The window dimmed: the first child of a pop-up.
    void AddDimLayer();
    // A picture centred on the pop-up's centre moved by `offset`; a missing picture logs an assertion line.
    ke::Sprite* AddPanel(std::string_view file, ke::Vec2 offset = kPanelOffset, int z = 0);
    // A dialog over the pop-up, at its centre; false when there is none to show.
    bool AddDialog(std::shared_ptr<MessageDialog> dialog);
    // A picture that goes from the texture cache when the pop-up leaves the scene.
    void DropOnExit(std::string picture);
    // The close button, centred at the pop-up's centre moved by `offset`, in a menu of its own at (0, 0); other
    // buttons may join that menu.
    ke::Menu* AddCloseButton(ke::Vec2 offset, int z, int tag = kCloseButtonTag);
    // The close button alone, for a pop-up that puts it in its own menu; a tap calls OnCloseButton.
    std::shared_ptr<ke::MenuItemPicture> MakeCloseButton(int tag = kCloseButtonTag);
    // A tap on the close button: the click, then what Back does.
    virtual void OnCloseButton(ke::Node* item);
    // What the reserved message's timer does: opens the box with the text.
    virtual void scheduledMessageBox();

    // The window's centre: every pop-up is laid out from it.
    ke::Vec2 centre_;

private:
    void TellOwnerOfChange();

    CallWithNode closeCallback_;
    CallWithNode changedCallback_;
    std::string reservedMessage_;
    float messageDelay_;
    std::vector<std::string> droppedOnExit_;
    // The node that the pop-up was added to: the owner whose scene must still run to hear of a change.
    std::weak_ptr<ke::Node> addedTo_;
    bool changeHeld_ = false;
};
