/*
 * Gives pop-ups their common parts: dimming, panel, close button, message boxes and the reports to
 * the owner. A change can be reported at once or held while its outcome plays; a held change is
 * released by OutcomeShown or, if the pop-up leaves first, by onExit. changeHeld_ marks that one
 * report is still due, and addedTo_ remembers the parent so it can be reached after the pop-up has
 * been removed.
 */
#include "Classes/Kit/PopupView.h"

#include "Classes/Bridge/SoundManager.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <fmt/format.h>

#include <utility>

namespace
{
constexpr const char* kReservedMessageTimer = "reserveMessageBox";
}

PopupView::PopupView(float messageDelay) : centre_{winSize_.width / 2, winSize_.height / 2}, messageDelay_(messageDelay)
{
}

void PopupView::onEnter()
{
    BaseLayer::onEnter();
    // Kept weakly, so the pop-up does not keep its parent alive. onExit and TellOwnerOfChange use
    // it, since parent() may no longer answer by then.
    if (parent())
        addedTo_ = parent()->weak_from_this();
    setBackEnabled(true);
}

void PopupView::onExit()
{
    BaseLayer::onExit();
    for (const std::string& picture : droppedOnExit_)
        ke::stage().textures().remove(picture);
    // Taking the flag down while reading it means a later OutcomeShown finds nothing to report a
    // second time.
    if (!std::exchange(changeHeld_, false))
        return;
    // The pop-up leaves before its outcome has played, most often inside the owner's own close callback: the owner
    // hears of the change on its next frame, once that callback is done, and the pop-up is kept until then.
    const std::shared_ptr<ke::Node> owner = addedTo_.lock();
    if (!owner || !owner->isRunning())
        return;
    // The address in the timer's name keeps pop-ups that leave in the same frame from replacing
    // each other's timer. The captured pointer keeps this pop-up alive until the call, and the
    // owner is checked again then because it may have stopped meanwhile.
    owner->scheduleOnce(
        fmt::format("popupChange{}", static_cast<const void*>(this)),
        [self = std::static_pointer_cast<PopupView>(shared_from_this())] { self->TellOwnerOfChange(); }, 0);
}

void PopupView::DropOnExit(std::string picture)
{
    droppedOnExit_.push_back(std::move(picture));
}

void PopupView::onBack()
{
    FireCloseCallback();
}

void PopupView::FireCloseCallback()
{
    closeCallback_(this);
}

void PopupView::FireChangedCallback()
{
    changedCallback_(this);
}

// With afterOutcome set on a running pop-up the report waits for OutcomeShown. A pop-up that is
// not running has no outcome to play, so its report goes out now. Several held changes become one
// report.
void PopupView::ReportChange(bool afterOutcome)
{
    if (afterOutcome && isRunning())
    {
        changeHeld_ = true;
        return;
    }
    TellOwnerOfChange();
}

void PopupView::OutcomeShown()
{
    if (std::exchange(changeHeld_, false))
        TellOwnerOfChange();
}

// Every route of a change ends here, so the check for a running owner stands in one place and the
// held flag is cleared whichever way it came.
void PopupView::TellOwnerOfChange()
{
    changeHeld_ = false;
    // A scene that has gone shows nothing more: the game state alone keeps what the server did.
    const std::shared_ptr<ke::Node> owner = addedTo_.lock();
    if (owner && owner->isRunning())
        OnUserInfoChanged();
}

void PopupView::OnUserInfoChanged()
{
    FireChangedCallback();
}

// ---- Building ---------------------------------------------------------------------------------------------------

void PopupView::AddDimLayer()
{
    auto dim = ke::ColorLayer::create({0, 0, 0, kPopupDimming}, winSize_);
    dim->setPosition(0, 0);
    addChild(dim);
}

// The offset counts from the window's centre: in a window of 1280 by 720, {-100, 50} puts the
// panel's middle at (540, 410). The returned pointer belongs to this node.
ke::Sprite* PopupView::AddPanel(std::string_view file, ke::Vec2 offset, int z)
{
    auto panel = ke::Sprite::create(file);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(centre_.x + offset.x, centre_.y + offset.y);
    ke::Sprite* added = panel.get();
    addChild(std::move(panel), z);
    return added;
}

// The item calls back through a bare `this`, so it should live in a menu inside this pop-up.
std::shared_ptr<ke::MenuItemPicture> PopupView::MakeCloseButton(int tag)
{
    auto close = ke::MenuItemPicture::fromFiles(kCloseButtonNormal, kCloseButtonSelected,
                                                [this](ke::Node* item) { OnCloseButton(item); });
    close->setTag(tag);
    return close;
}

ke::Menu* PopupView::AddCloseButton(ke::Vec2 offset, int z, int tag)
{
    auto close = MakeCloseButton(tag);
    close->setAnchorPoint({0.5f, 0.5f});
    close->setPosition(centre_.x + offset.x, centre_.y + offset.y);
    auto menu = ke::Menu::create();
    // With the menu at the origin, the item's position is in the pop-up's own coordinates.
    menu->setPosition(0, 0);
    menu->addItem(std::move(close), 0, tag);
    ke::Menu* added = menu.get();
    addChild(std::move(menu), z);
    return added;
}

// Going through onBack makes the button and the back key close the pop-up the same way.
void PopupView::OnCloseButton(ke::Node*)
{
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    onBack();
}

// ---- The message box --------------------------------------------------------------------------------------------

void PopupView::reserveMessageBox(std::string text)
{
    // A second call before the delay has passed replaces the text and restarts the timer, so only
    // the last message appears.
    reservedMessage_ = std::move(text);
    scheduleOnce(
        kReservedMessageTimer, [this] { scheduledMessageBox(); }, messageDelay_);
}

void PopupView::scheduledMessageBox()
{
    MessageBox(reservedMessage_);
}

void PopupView::MessageBox(DialogText text)
{
    // Without a Cancel handler the box shows OK alone, in the middle, and the back key acts as OK.
    AddDialog(MessageDialog::create(std::move(text), this, &PopupView::OnMessageBoxOkButton, nullptr));
}

bool PopupView::AddDialog(std::shared_ptr<MessageDialog> dialog)
{
    if (!dialog)
        return false;
    // The dialog draws around its own origin, so it has to stand at the centre for its dimming to
    // cover the window.
    dialog->setPosition(centre_);
    addChild(std::move(dialog), kMessageDialogZ, MessageDialogTag);
    return true;
}

void PopupView::OnMessageBoxOkButton(ke::Node* dialog)
{
    // Only a direct child is removed. The dialog is still inside its button handler here and holds
    // itself until that returns.
    if (dialog && dialog->parent() == this)
        removeChild(dialog, true);
}
