/*
 * Two speech dialogs that lay their parts out around their own origin. The init call only stores
 * texts and callbacks; the first onEnter loads the sheet and builds the children from what was
 * stored, so init has to come before the dialog joins a running scene. Taps, buttons and Back then
 * end in the stored callbacks. Neither dialog takes itself down: the receiver of the callback
 * does, which is why a dialog holds a shared pointer to itself while it calls out.
 */
#include "Classes/Kit/QuestDialog.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/UserData.h"
#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

namespace
{
constexpr const char* kSheet = "Images/quest_dialog.plist";
constexpr const char* kPanel = "quest_dialog/quest_back.png";
constexpr const char* kNextNormal = "quest_dialog/btn_quest_next_normal.png";
constexpr const char* kNextPressed = "quest_dialog/btn_quest_next_selected.png";
constexpr const char* kRouletteKeeper = "Images/roulette_npc.png";
constexpr const char* kStoryPortrait = "Images/story_char.png";
constexpr const char* kSkip = "Images/Text/btn_skip_normal.png";

constexpr int kDefaultFontSize = 25;
constexpr float kNameFontSize = 27;

void playClick()
{
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
}

std::shared_ptr<ke::Menu> addButtonMenu(ke::Node& dialog)
{
    auto menu = ke::Menu::create();
    menu->setTouchPriority(kDialogButtonPriority);
    // At (0, 0) the buttons' positions count from the dialog's origin, like those of the panel and
    // the text.
    menu->setPosition(0, 0);
    dialog.addChild(menu);
    return menu;
}

std::shared_ptr<ke::Label> addSpeech(ke::Node& dialog, const std::string& text, int fontSize, ke::Size box, ke::Vec2 at)
{
    auto label =
        ke::Label::create(text, kGameFont, static_cast<float>(fontSize), box, ke::HAlign::Left, ke::VAlign::Top);
    label->setColor(ke::kBlack);
    // Pins the box by its top-left corner, so `at` is where the first line starts and the text
    // runs down from there.
    label->setAnchorPoint({0, 1});
    label->setPosition(at);
    dialog.addChild(label);
    return label;
}
} // namespace

// ---- QuestDialog ---------------------------------------------------------------------------------------------------

QuestDialog::QuestDialog() : winSize_(ke::stage().winSize())
{
    setTouchEnabled(true);
    setBackEnabled(true);
}

bool QuestDialog::InitWithTarget(int fontSize, DialogText text, int face, CallWithNode callback)
{
    fontSize_ = fontSize;
    text_ = std::move(text.text);
    face_ = face;
    callback_ = std::move(callback);
    return true;
}

bool QuestDialog::InitWithTarget(DialogText text, int face, CallWithNode callback)
{
    return InitWithTarget(kDefaultFontSize, std::move(text), face, std::move(callback));
}

void QuestDialog::RemoveDialogFromTarget(ke::Node* parent)
{
    if (parent)
        parent->removeChild(this, true);
}

void QuestDialog::registerTouch()
{
    // Priority and swallowing are set before the base class registers the layer, so that they are
    // in place by then. As onTouchBegan accepts every touch, swallowing keeps taps from what lies
    // behind the dialog.
    setTouchPriority(kDialogTouchPriority);
    setSwallowsTouches(true);
    Layer::registerTouch();
}

void QuestDialog::onEnter()
{
    Layer::onEnter();
    // The frames have to be in the cache before build asks for them. The built_ flag keeps a
    // dialog that enters a second time from getting its children twice.
    ke::stage().frames().addSheet(kSheet);
    if (!built_)
        build();
}

void QuestDialog::onExit()
{
    Layer::onExit();
    ke::stage().frames().removeSheet(kSheet);
}

void QuestDialog::build()
{
    built_ = true;
    auto panel = ke::Sprite::createWithFrame(kPanel);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(0, -230);
    addChild(panel);

    if (face_ == kRouletteKeeperFace)
    {
        auto keeper = ke::Sprite::create(kRouletteKeeper);
        // Anchored at the bottom edge, so the scale grows the picture upwards and its foot stays
        // at y = -334.
        keeper->setAnchorPoint({0.3f, 0});
        keeper->setPosition(250, -334);
        keeper->setScale(1.4f);
        addChild(keeper);
    }

    if (!text_.empty())
        addSpeech(*this, text_, fontSize_, {495, 135}, {-306, -143});

    auto menu = addButtonMenu(*this);
    if (callback_)
    {
        auto next =
            ke::MenuItemPicture::fromFrames(kNextNormal, kNextPressed, [this](ke::Node* item) { OnButton(item); });
        next->setAnchorPoint({0.5f, 0.5f});
        next->setPosition(-270, -297);
        menu->addItem(next, 0, kNextButton);
    }
}

void QuestDialog::fire()
{
    // The callback may remove the dialog and with that drop its last owner. This pointer keeps the
    // dialog, and the callback_ being run, alive until the call returns.
    const auto self = shared_from_this();
    callback_(this);
}

void QuestDialog::OnButton(ke::Node* item)
{
    const auto self = shared_from_this();
    playClick();
    if (item->tag() == kNextButton)
        fire();
}

void QuestDialog::onTouchEnded(const ke::Touch&)
{
    // Goes straight to the callback, without the click sound that OnButton plays.
    fire();
}

void QuestDialog::onBack()
{
    fire();
}

// ---- QuestMessageDialog --------------------------------------------------------------------------------------------

QuestMessageDialog::QuestMessageDialog() : winSize_(ke::stage().winSize())
{
    setTouchEnabled(true);
    setBackEnabled(true);
}

// The callbacks given here decide which buttons build makes: an empty ok, cancel or skip means no
// such button. The close callback differs, as it also follows each of the other buttons and gets a
// Next button of its own only when there is neither OK nor Cancel.
bool QuestMessageDialog::InitWithTarget(int fontSize, DialogText name, DialogText text, int portrait, int side,
                                        CallWithNode ok, CallWithNode cancel, CallWithNode close, CallWithNode skip)
{
    // Sizes below 3 stand for the default: 2 becomes 25, while 3 stays 3. QuestDialog, in
    // contrast, takes its size as given.
    fontSize_ = fontSize < 3 ? kDefaultFontSize : fontSize;
    name_ = std::move(name.text);
    text_ = std::move(text.text);
    portrait_ = portrait;
    side_ = side;
    ok_ = std::move(ok);
    cancel_ = std::move(cancel);
    close_ = std::move(close);
    skip_ = std::move(skip);
    return true;
}

bool QuestMessageDialog::InitWithTarget(int fontSize, DialogText name, DialogText text, int portrait, int side,
                                        CallWithNode close)
{
    // With ok, cancel and skip empty, Next is the one button that build can make, and a tap
    // anywhere closes the dialog as well.
    return InitWithTarget(fontSize, std::move(name), std::move(text), portrait, side, {}, {}, std::move(close), {});
}

bool QuestMessageDialog::InitWithTarget(int fontSize, DialogText text, int portrait, CallWithNode close)
{
    // The empty name makes build leave the name label out.
    return InitWithTarget(fontSize, DialogText(""), std::move(text), portrait, kPortraitRight, std::move(close));
}

bool QuestMessageDialog::InitWithTarget(DialogText text, int portrait, CallWithNode close)
{
    return InitWithTarget(kDefaultFontSize, std::move(text), portrait, std::move(close));
}

void QuestMessageDialog::RemoveDialogFromTarget(ke::Node* parent)
{
    if (parent)
        parent->removeChild(this, true);
}

void QuestMessageDialog::registerTouch()
{
    setTouchPriority(kDialogTouchPriority);
    setSwallowsTouches(true);
    Layer::registerTouch();
}

void QuestMessageDialog::onEnter()
{
    Layer::onEnter();
    ke::stage().frames().addSheet(kSheet);
    if (!built_)
        build();
}

void QuestMessageDialog::onExit()
{
    Layer::onExit();
    ke::stage().frames().removeSheet(kSheet);
}

void QuestMessageDialog::build()
{
    built_ = true;
    const bool left = side_ == kPortraitLeft;
    auto panel = ke::Sprite::createWithFrame(kPanel);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(0, -130);
    addChild(panel);

    // Every line shows the same portrait; a build without it shows none, without complaint.
    if (ke::stage().files().resourceExists(kStoryPortrait))
    {
        auto portrait = ke::Sprite::create(kStoryPortrait);
        // The anchor is the bottom corner next to the dialog's middle, so a portrait of any width
        // extends outwards from x = -255 or 255.
        portrait->setAnchorPoint(left ? ke::Vec2{1, 0} : ke::Vec2{0, 0});
        portrait->setPosition(left ? ke::Vec2{-255, -264} : ke::Vec2{255, -264});
        addChild(portrait);
    }

    if (!name_.empty())
    {
        auto name = ke::Label::create(name_, kGameFont, kNameFontSize);
        name->setColor(ke::kBlack);
        name->setAnchorPoint({0, 0});
        name->setPosition(left ? ke::Vec2{-236, -58} : ke::Vec2{-286, -58});
        addChild(name);
    }

    if (!text_.empty())
        addSpeech(*this, text_, fontSize_, {590, 135}, left ? ke::Vec2{-276, -68} : ke::Vec2{-306, -68});

    auto menu = addButtonMenu(*this);
    const auto tapped = [this](ke::Node* item) { OnButton(item); };
    const bool korean = UserData::getCurrentLanguage() == kLanguageKorean;
    // This is not the opposite of `left`: with side 2 both are false, so portrait and buttons all
    // go to the right.
    const bool buttonsLeft = side_ == kPortraitRight;
    if (cancel_)
    {
        auto cancel = korean ? ke::MenuItemPicture::fromFrames("quest_dialog/btn_quest_cancel_kr_normal.png",
                                                               "quest_dialog/btn_quest_cancel_kr_selected.png", tapped)
                             : ke::MenuItemPicture::fromFrames("quest_dialog/btn_quest_cancel_normal.png",
                                                               "quest_dialog/btn_quest_cancel_selected.png", tapped);
        cancel->setAnchorPoint({0.5f, 0.5f});
        // OK stands to the left of Cancel on either side: 130 and 260 on the right, -260 and -130
        // on the left. A lone button takes the outer place, 260 or -260.
        if (!buttonsLeft)
            cancel->setPosition(260, -205);
        else
            cancel->setPosition(ok_ ? -130 : -260, -205);
        menu->addItem(cancel, 1, kCancelButton);
    }
    if (ok_)
    {
        auto ok = korean ? ke::MenuItemPicture::fromFrames("quest_dialog/btn_quest_ok_kr_normal.png",
                                                           "quest_dialog/btn_quest_ok_kr_selected.png", tapped)
                         : ke::MenuItemPicture::fromFrames("quest_dialog/btn_quest_ok_normal.png",
                                                           "quest_dialog/btn_quest_ok_selected.png", tapped);
        ok->setAnchorPoint({0.5f, 0.5f});
        if (!buttonsLeft)
            ok->setPosition(cancel_ ? 130 : 260, -205);
        else
            ok->setPosition(-260, -205);
        menu->addItem(ok, 1, kOkButton);
    }
    if (skip_)
    {
        auto skip = ke::MenuItemPicture::fromFiles(kSkip, "", tapped);
        // Anchored at its own top-right corner, so the scale grows the button inwards. The
        // position counts on the dialog standing at the window's centre: in a window 800 wide, x
        // is 390, which is 10 short of the right edge.
        skip->setAnchorPoint({1, 1});
        skip->setScale(1.3f);
        // The top-right corner of the screen.
        skip->setPosition(winSize_.width / 2 - 10, winSize_.height / 2 - 10);
        menu->addItem(skip, 1, kSkipButton);
    }
    if (close_ && !ok_ && !cancel_)
    {
        auto next = ke::MenuItemPicture::fromFrames("quest_dialog/btn_quest_next_normal.png",
                                                    "quest_dialog/btn_quest_next_selected.png", tapped);
        next->setAnchorPoint({0.5f, 0.5f});
        if (alternateNext_)
        {
            next->setScale(1.3f);
            next->setPosition(255, -329);
        }
        else
        {
            next->setPosition(260, -205);
        }
        menu->addItem(next, 1, kNextButton);
    }
}

void QuestMessageDialog::OnButton(ke::Node* item)
{
    // Keeps the dialog and its callbacks alive through the calls below. An answer runs before
    // close_, because the receiver of close_ may take the dialog down.
    const auto self = shared_from_this();
    const int tag = item->tag();
    // With both a question's answers on screen, skipping would have to pick one: it does nothing.
    if (tag == kSkipButton && ok_ && cancel_)
        return;
    playClick();
    switch (tag)
    {
    case kNextButton:
        close_(this);
        break;
    case kOkButton:
        ok_(this);
        close_(this);
        break;
    case kCancelButton:
        cancel_(this);
        close_(this);
        break;
    case kSkipButton:
        // Skipping gives the one answer on offer first: with only OK set the order is ok, skip,
        // close, and with only Cancel it is cancel, skip, close. With neither, just skip and close
        // run.
        if (ok_)
            ok_(this);
        else if (cancel_)
            cancel_(this);
        skip_(this);
        close_(this);
        break;
    default:
        break;
    }
}

void QuestMessageDialog::onTouchEnded(const ke::Touch&)
{
    // A question wants one of its buttons, so a stray tap does not close it.
    if (ok_ || cancel_)
        return;
    const auto self = shared_from_this();
    close_(this);
}

void QuestMessageDialog::onBack()
{
    // Back closes a question too, unlike a tap; then close_ runs alone, without ok_ or cancel_.
    const auto self = shared_from_this();
    close_(this);
}
