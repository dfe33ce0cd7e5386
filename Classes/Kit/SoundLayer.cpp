/*
 * Shows the sound switches and writes each change straight to SoundManager, which holds the real
 * settings; the layer keeps no copy of them. The panel is built on the first entering, with every
 * toggle set from the current setting. A row's tag ties it all together: it selects the setting to
 * read when building and the one to write on a tap.
 */
#include "Classes/Kit/SoundLayer.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/MessageDialog.h"

using kelvadore::SoundManager;

namespace
{
constexpr int kVibrationMilliseconds = 300;

struct SwitchRow
{
    SoundLayer::Tag tag;
    const char* caption;
    float y;
};
constexpr SwitchRow kSwitches[] = {
    {SoundLayer::kMusicToggleTag, "sound_text_bgm.png", 50},
    {SoundLayer::kEffectsToggleTag, "sound_text_effect.png", 0},
    {SoundLayer::kVibrationToggleTag, "sound_text_vibrate.png", -50},
};
constexpr float kCaptionX = -30;
constexpr float kToggleX = 45;

bool isOn(SoundLayer::Tag tag)
{
    const SoundManager& sound = SoundManager::sharedManager();
    switch (tag)
    {
    case SoundLayer::kMusicToggleTag:
        return sound.IsBackgroundMusicOn();
    case SoundLayer::kEffectsToggleTag:
        return sound.IsSoundEffectsOn();
    // Vibration is the fallback, so a new row without its own case here would show the vibration
    // state.
    default:
        return sound.IsVibrationOn();
    }
}
} // namespace

SoundLayer::SoundLayer()
{
    setTouchEnabled(true);
    setSwallowsTouches(true);
    setTouchPriority(ke::kLayerTouchPriority);
}

void SoundLayer::onEnter()
{
    ke::Layer::onEnter();
    // A layer that is entered again keeps its children; building twice would double them.
    if (!menu_)
        build();
}

void SoundLayer::build()
{
    addChild(ke::Sprite::create("Images/Back/pause_back.png"));
    menu_ = ke::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_);

    auto close = ke::MenuItemPicture::fromFrames("sound_btn_close.png", "sound_btn_close.png",
                                                 [this](ke::Node* button) { ButtonCallback(button); });
    close->setPosition(80, 100);
    menu_->addItem(close, 0, kCloseButtonTag);

    for (const SwitchRow& row : kSwitches)
    {
        auto caption = ke::Sprite::createWithFrame(row.caption);
        caption->setPosition(kCaptionX, row.y);
        addChild(caption);

        // The two pictures carry empty handlers because the toggle itself reports the tap. Their
        // order must match kOnIndex and kOffIndex.
        auto toggle =
            ke::MenuItemToggle::create({ke::MenuItemPicture::fromFrames("sound_on.png", "sound_on.png", {}),
                                        ke::MenuItemPicture::fromFrames("sound_off.png", "sound_off.png", {})},
                                       [this](ke::Node* item) { SettingCallback(item); });
        toggle->setSelectedIndex(isOn(row.tag) ? kOnIndex : kOffIndex);
        toggle->setPosition(kToggleX, row.y);
        menu_->addItem(toggle, 0, row.tag);
    }
}

void SoundLayer::ButtonCallback(ke::Node* button)
{
    SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    // The close handler comes last because it may remove this layer; nothing here touches the
    // layer afterwards.
    if (button->tag() == kCloseButtonTag)
        close_(this);
}

void SoundLayer::SettingCallback(ke::Node* item)
{
    auto* toggle = dynamic_cast<ke::MenuItemToggle*>(item);
    if (!toggle)
        return;
    // The index is read as the state after the tap: 0 means the player has just switched it on.
    const bool on = toggle->selectedIndex() == kOnIndex;
    SoundManager& sound = SoundManager::sharedManager();
    switch (toggle->tag())
    {
    case kMusicToggleTag:
        sound.SetBackgroundMusicOn(on);
        break;
    case kEffectsToggleTag:
        sound.SetSoundEffectsOn(on);
        break;
    case kVibrationToggleTag:
        sound.SetVibration(on);
        break;
    default:
        // An unknown tag changes nothing, so it is neither saved nor answered with a click.
        return;
    }
    // The setting is applied and saved before the click, so the click is requested under the new
    // state. The vibration switch answers with a 300 ms vibrating click instead.
    sound.Save();
    if (toggle->tag() == kVibrationToggleTag)
        sound.PlayEffectVib(kButtonClickSound, false, true, kVibrationMilliseconds);
    else
        sound.PlayEffect(kButtonClickSound, false);
}
