#include "Classes/HeroManage/MenuPopup.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Engine/Layer.h"
#include "Engine/Stage.h"

using kelvadore::SoundManager;

namespace
{
constexpr const char* kScheduledMessage = "scheduledMessageBox";
constexpr int kMenuZ = 10;
} // namespace

MenuPopup::MenuPopup() : centre_(winSize_.width / 2, winSize_.height / 2) {}

bool MenuPopup::initWithLayer(HeroLayer* owner)
{
    if (owner)
        if (std::shared_ptr<ke::Node> held = owner->weak_from_this().lock())
            owner_ = std::shared_ptr<HeroLayer>(held, owner);
    if (!init())
        return false;
    setTouchEnabled(true);
    return true;
}

void MenuPopup::onBack()
{
    fireClose();
}

void MenuPopup::fireClose()
{
    // The owner removes this pop-up inside the call: nothing of it is touched afterwards.
    if (close_)
        close_(this);
}

void MenuPopup::ButtonCallback(ke::Node* sender)
{
    SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    if (sender && sender->tag() == kCloseButton)
        onBack();
}

void MenuPopup::MessageBox(DialogText text)
{
    auto dialog = MessageDialog::create(std::move(text), this, &MenuPopup::OnMessageBoxOkButton, nullptr);
    if (!dialog)
        return;
    dialog->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(std::move(dialog), kMessageDialogZ, MessageDialogTag);
}

void MenuPopup::reserveMessageBox(std::string_view text)
{
    pendingMessage_ = text;
    scheduleOnce(
        kScheduledMessage, [this] { scheduledMessageBox(); }, kMessageDelay);
}

void MenuPopup::scheduledMessageBox()
{
    MessageBox(pendingMessage_);
}

void MenuPopup::OnMessageBoxOkButton(ke::Node* dialog)
{
    if (dialog && dialog->parent() == this)
        removeChild(dialog, true);
}

void MenuPopup::AddDimLayer()
{
    auto dim = ke::ColorLayer::create({0, 0, 0, 200});
    dim->setPosition(0, 0);
    addChild(std::move(dim));
}

void MenuPopup::AddBackPanel(const char* picture, ke::Vec2 at, float scale)
{
    auto panel = ke::Sprite::create(picture);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(centre_.x + at.x, centre_.y + at.y);
    panel->setScale(scale);
    addChild(std::move(panel), 0);
}

std::shared_ptr<ke::MenuItemPicture> MenuPopup::MakeButton(std::string_view normal, std::string_view selected,
                                                           bool frames, int tag)
{
    auto callback = [this](ke::Node* item) { ButtonCallback(item); };
    auto button = frames ? ke::MenuItemPicture::fromFrames(normal, selected, callback)
                         : ke::MenuItemPicture::fromFiles(normal, selected, callback);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setTag(tag);
    return button;
}

ke::Menu* MenuPopup::AddMenuWithCloseButton(ke::Vec2 at)
{
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    auto close = MakeButton(kCloseNormal, kCloseSelected, false, kCloseButton);
    close->setPosition(centre_.x + at.x, centre_.y + at.y);
    menu->addItem(std::move(close), 0, kCloseButton);
    ke::Menu* added = menu.get();
    addChild(std::move(menu), kMenuZ);
    return added;
}
