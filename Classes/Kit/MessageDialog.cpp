/*
 * Builds a modal box around its own origin and sends the player's answer to the handlers it was
 * given. The init functions only store texts and handlers; the children are built on the first
 * onEnter, once the sheet with the pictures is loaded. From then on a tap goes through OnButton
 * and the back key through onBack, and both end in the same two handlers. Neither closes the box,
 * so a handler has to remove it.
 */
#include "Classes/Kit/MessageDialog.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/UserData.h"
#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <algorithm>

namespace
{
constexpr const char* kSheet = "Images/message_dialog.plist";
constexpr const char* kPanel = "message_dialog/dialog_back.png";

constexpr uint8_t kDimming = 200;
constexpr ke::Color3 kTextColour{251, 232, 135};
constexpr ke::Color3 kUpperTextColour{226, 162, 9};
constexpr ke::Size kTextBox{400, 400};
constexpr ke::Vec2 kTextAt{0, 22};
// How far the pair of texts may rise above its middle.
constexpr float kMaxHalfHeight = 70;

constexpr float kButtonScale = 1.12f;
constexpr ke::Vec2 kCancelAt{-82, -107};
constexpr ke::Vec2 kOkBesideCancelAt{80, -107};
constexpr ke::Vec2 kOkAloneAt{0, -107};
} // namespace

// The language is read once here, so a dialog that already exists keeps its pictures when the
// language changes. SetButtonPictures can still replace them until the dialog is built.
MessageDialog::MessageDialog() : winSize_(ke::stage().winSize())
{
    setTouchEnabled(true);
    const bool korean = UserData::getCurrentLanguage() == kLanguageKorean;
    okNormal_ = korean ? "message_dialog/btn_ok_kr_normal.png" : "message_dialog/btn_ok_normal.png";
    okPressed_ = korean ? "message_dialog/btn_ok_kr_selected.png" : "message_dialog/btn_ok_selected.png";
    cancelNormal_ = korean ? "message_dialog/btn_cancel_kr_normal.png" : "message_dialog/btn_cancel_normal.png";
    cancelPressed_ = korean ? "message_dialog/btn_cancel_kr_selected.png" : "message_dialog/btn_cancel_selected.png";
}

// The other two overloads end here. A handler left out gives a CallWithNode that tests false, and
// build() then makes no button for it.
bool MessageDialog::InitWithTarget(DialogText text, DialogText secondText, CallWithNode ok, CallWithNode cancel)
{
    text_ = std::move(text.text);
    secondText_ = std::move(secondText.text);
    ok_ = std::move(ok);
    cancel_ = std::move(cancel);
    return true;
}

bool MessageDialog::InitWithTarget(DialogText text, CallWithNode ok, CallWithNode cancel)
{
    return InitWithTarget(std::move(text), DialogText(""), std::move(ok), std::move(cancel));
}

bool MessageDialog::InitWithTarget(int fontSize, DialogText text, CallWithNode ok, CallWithNode cancel)
{
    fontSize_ = fontSize;
    return InitWithTarget(std::move(text), std::move(ok), std::move(cancel));
}

void MessageDialog::SetButtonPictures(std::string okNormal, std::string okPressed, std::string cancelNormal,
                                      std::string cancelPressed)
{
    okNormal_ = std::move(okNormal);
    okPressed_ = std::move(okPressed);
    cancelNormal_ = std::move(cancelNormal);
    cancelPressed_ = std::move(cancelPressed);
}

void MessageDialog::RemoveDialogFromTarget(ke::Node* parent)
{
    if (parent)
        parent->removeChild(this, true);
}

void MessageDialog::registerTouch()
{
    // Priority and swallowing are set before the base class registers the touch, so that it
    // registers with these values.
    setTouchPriority(kDialogTouchPriority);
    setSwallowsTouches(true);
    Layer::registerTouch();
}

void MessageDialog::onEnter()
{
    Layer::onEnter();
    setBackEnabled(true);
    // The sheet must be loaded before build(), which looks its frames up by name. It is loaded
    // again on each entry because onExit drops it, while built_ keeps the children from being
    // added twice.
    ke::stage().frames().addSheet(kSheet);
    if (!built_)
        build();
}

void MessageDialog::onExit()
{
    Layer::onExit();
    ke::stage().frames().removeSheet(kSheet);
}

void MessageDialog::build()
{
    built_ = true;
    auto dimming = ke::ColorLayer::create({0, 0, 0, kDimming}, winSize_);
    // The dialog's origin is the middle of the screen, so its owner places it at the window's
    // centre. The dimming starts half a window to the left and below to cover everything.
    dimming->setPosition(-winSize_.width / 2, -winSize_.height / 2);
    addChild(dimming);

    auto panel = ke::Sprite::createWithFrame(kPanel);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(0, 0);
    addChild(panel);

    // One text is centred in a fixed box. With two, each label takes its own size and they are
    // stacked. A second text without a first shows nothing.
    if (!text_.empty() && secondText_.empty())
    {
        auto label = ke::Label::create(text_, kGameFont, static_cast<float>(fontSize_), kTextBox, ke::HAlign::Center,
                                       ke::VAlign::Center);
        label->setColor(kTextColour);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(kTextAt);
        addChild(label);
    }
    else if (!text_.empty())
    {
        auto upper = ke::Label::create(text_, kGameFont, static_cast<float>(fontSize_));
        auto lower = ke::Label::create(secondText_, kGameFont, static_cast<float>(fontSize_));
        const float h1 = upper->contentSize().height;
        const float h2 = lower->contentSize().height;
        // The pair is centred near y = 12. Heights 30 and 60 give half = 45: the upper text starts
        // at 57, the lower at 12 + 45 - 30 - 2 = 25. Heights 60 and 120 would give 90, so the
        // limit of 70 puts the top at 82 and the rest grows downwards.
        const float half = std::min((h1 + h2) / 2, kMaxHalfHeight);
        upper->setColor(kUpperTextColour);
        upper->setAnchorPoint({0.5f, 1});
        upper->setPosition(0, 12 + half);
        lower->setColor(kTextColour);
        lower->setAnchorPoint({0.5f, 1});
        lower->setPosition(0, 12 + half - h1 - 2);
        addChild(upper);
        addChild(lower);
    }

    menu_ = ke::Menu::create();
    menu_->setTouchPriority(kDialogButtonPriority);
    menu_->setPosition(0, 0);
    addChild(menu_);
    const auto tapped = [this](ke::Node* item) { OnButton(item); };
    // This tests whether a handler was given, not whether its target still lives. If the target
    // has gone, the button is there but a tap on it calls nothing.
    if (cancel_)
    {
        auto cancel = ke::MenuItemPicture::fromFrames(cancelNormal_, cancelPressed_, tapped);
        cancel->setAnchorPoint({0.5f, 0.5f});
        cancel->setScale(kButtonScale);
        cancel->setPosition(kCancelAt);
        menu_->addItem(cancel, 0, kCancelButton);
    }
    if (ok_)
    {
        auto ok = ke::MenuItemPicture::fromFrames(okNormal_, okPressed_, tapped);
        ok->setAnchorPoint({0.5f, 0.5f});
        ok->setScale(kButtonScale);
        // OK moves to the middle when there is no Cancel beside it.
        ok->setPosition(cancel_ ? kOkBesideCancelAt : kOkAloneAt);
        menu_->addItem(ok, 0, kOkButton);
    }
}

void MessageDialog::OnButton(ke::Node* item)
{
    // The handler usually removes this dialog from its parent, which may drop the last owner. This
    // reference keeps the dialog alive until the function returns.
    const auto self = shared_from_this();
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    switch (item->tag())
    {
    case kOkButton:
        ok_(this);
        break;
    case kCancelButton:
        cancel_(this);
        break;
    default:
        break;
    }
}

// Back means Cancel where there is one, otherwise OK, so a box with a single button can also be
// answered with the key. With no handler it does nothing.
void MessageDialog::onBack()
{
    const auto self = shared_from_this();
    if (cancel_)
        cancel_(this);
    else if (ok_)
        ok_(this);
}
