/*
 * Builds the options panel and applies each flipped switch at once: the sound switches through
 * SoundManager, push through UserData and a request to the push server. An item's tag ties a row
 * of kRows to its starting state in switchOn and its effect in SettingCallback, and toggle index 0
 * means on in both. The requests put the loading cover up and their reply handlers take it down;
 * neither handler stores anything.
 */
#include "Classes/HeroManage/SettingView.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/Settings.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Engine/Label.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

using kelvadore::SoundManager;

namespace
{
constexpr const char* kSheet = "Images/setting.plist";
constexpr const char* kTitle = "Setting/setting_title.png";
// The push server keeps its pages under this path.
constexpr std::string_view kPushPath = protocol::kPushRealm;

struct SwitchRow
{
    int tag;
    const char* title;
    float y; // from the centre
};
// The rows sit 70 apart. A new row needs its own case in switchOn and in SettingCallback; without
// them it would start with the push setting's state and do nothing when flipped.
constexpr SwitchRow kRows[] = {
    {kSettingMusic, "Setting/setting_title_bgm.png", 101},
    {kSettingEffects, "Setting/setting_title_sound.png", 31},
    {kSettingVibration, "Setting/setting_title_vib.png", -39},
    {kSettingPush, "Setting/setting_title_push.png", -109},
};
constexpr float kTitleX = -180;
constexpr float kSwitchX = 180;
constexpr int kSwitchZ = 1;
constexpr int kCloseZ = 10;
constexpr float kFooterY = -221;
constexpr float kFooterHalfWidth = 190;
constexpr float kFooterGap = 12;
constexpr int kVibrationMilliseconds = 300;

constexpr Text kNameRefused{"이름을 변경할 수 없습니다..", "You can't change name."};
constexpr Text kNameNoMore{"이름을 더 이상\n 변경할 수 없습니다..", "You can't change name more."};
constexpr Text kNameUnusable{"사용할 수 없는 이름입니다.\n다른 이름을 사용해주세요.",
                             "You can't use this name.\nPlease use other name."};
constexpr Text kNameTaken{"이미 존재하는 이름입니다.\n다른 이름을 사용해주세요.",
                          "This name was already exist.\nPlease use other name."};

bool switchOn(int tag)
{
    const SoundManager& sound = SoundManager::sharedManager();
    switch (tag)
    {
    case kSettingMusic:
        return sound.IsBackgroundMusicOn();
    case kSettingEffects:
        return sound.IsSoundEffectsOn();
    case kSettingVibration:
        return sound.IsVibrationOn();
    default:
        return UserData::getInstance().push_enable;
    }
}

std::string pushPage(std::string_view page)
{
    return std::string(kPushPath) + std::string(page);
}
} // namespace

bool SettingView::initWithLayer(ke::Node* owner)
{
    // Kept as a weak pointer, so the pop-up does not hold its owner alive; without an owner it
    // stays empty.
    if (owner)
        owner_ = owner->weak_from_this();
    setTouchEnabled(true);
    return true;
}

void SettingView::onEnter()
{
    PopupView::onEnter();
    ke::stage().frames().addSheet(kSheet);
    AddDimLayer();
    AddPanel(kSmallPopupPanel);
    // Only the panel goes with the pop-up: the coupon and donate pop-ups use the frames too.
    DropOnExit(kSmallPopupPanel);
    auto title = ke::Sprite::createWithFrame(kTitle);
    title->setPosition(centre_.x, centre_.y + 183);
    addChild(title);

    auto switches = ke::Menu::create();
    switches->setPosition(0, 0);
    for (const SwitchRow& row : kRows)
    {
        auto name = ke::Sprite::createWithFrame(row.title);
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(centre_.x + kTitleX, centre_.y + row.y);
        addChild(name);

        // The order gives the index its meaning: 0 is on and 1 is off, both when the starting
        // state is set and when SettingCallback reads it. The pictures have no handler of their
        // own; the toggle's one handles the flip.
        std::vector<std::shared_ptr<ke::MenuItem>> states = {
            ke::MenuItemPicture::fromFrames("Setting/btn_on_normal.png", "Setting/btn_on_selected.png", nullptr),
            ke::MenuItemPicture::fromFrames("Setting/btn_off_normal.png", "Setting/btn_off_selected.png", nullptr)};
        auto toggle = ke::MenuItemToggle::create(std::move(states), [this](ke::Node* item) { SettingCallback(item); });
        toggle->setAnchorPoint({1, 0.5f});
        toggle->setPosition(centre_.x + kSwitchX, centre_.y + row.y);
        toggle->setSelectedIndex(switchOn(row.tag) ? 0 : 1);
        switches->addItem(std::move(toggle), 0, row.tag);
    }
    addChild(std::move(switches), kSwitchZ);
    AddCloseButton(kSmallPanelCloseAt, kCloseZ);

    auto version = ke::Label::create(fmt::sprintf("Ver %s", kClientVersionText), kGameFont, 18);
    version->setAnchorPoint({1, 0.5f});
    version->setPosition(centre_.x + kFooterHalfWidth, centre_.y + kFooterY);
    // The width is measured here because the id gets only what the version leaves: the footer is
    // 380 wide, so a version of 80 leaves 380 - 80 - 12 = 288 for the id.
    const float versionWidth = version->contentSize().width;
    addChild(version);

    const UserData& user = UserData::getInstance();
    // A user id of "EMPTY" means there is none, and the guest key is shown in its place.
    const std::string id =
        user.userId != "EMPTY" ? fmt::sprintf("UserID: %s", user.userId) : fmt::sprintf("GuestID: %s", user.guestKey);
    auto idLabel = ke::Label::create(id, kGameFont, 18);
    idLabel->setAnchorPoint({0, 0.5f});
    idLabel->setPosition(centre_.x - kFooterHalfWidth, centre_.y + kFooterY);
    // A guest key is long: the id is made smaller rather than run into the version.
    FitLabelWidth(*idLabel, 2 * kFooterHalfWidth - versionWidth - kFooterGap);
    addChild(idLabel);
}

void SettingView::SettingCallback(ke::Node* item)
{
    if (item && item->tag() == kSettingHelp)
        return helpCallback_(this);
    // The cast gives null for a null item as well as for one that is not a switch, so the check
    // below covers both.
    auto* toggle = dynamic_cast<ke::MenuItemToggle*>(item);
    if (!toggle)
        return;
    const bool on = toggle->selectedIndex() == 0;
    SoundManager& sound = SoundManager::sharedManager();
    switch (toggle->tag())
    {
    case kSettingMusic:
        sound.SetBackgroundMusicOn(on);
        sound.Save();
        sound.PlayEffect(kButtonClickSound, false);
        break;
    case kSettingEffects:
        // Set before the click below: the other way round, switching effects off would still click
        // and switching them on would stay silent.
        sound.SetSoundEffectsOn(on);
        sound.Save();
        // Heard only when the effects are now on.
        sound.PlayEffect(kButtonClickSound, false);
        break;
    case kSettingVibration:
        sound.SetVibration(on);
        sound.Save();
        // The click with a buzz that shows the new state.
        sound.PlayEffectVib(kButtonClickSound, false, true, kVibrationMilliseconds);
        break;
    case kSettingPush:
    {
        // The choice is stored without waiting for the reply, so the switch and the save agree
        // even when the push server cannot be reached.
        RequestPushBlock(on ? 1 : 0);
        UserData& user = UserData::getInstance();
        user.push_enable = on;
        user.SaveUserData(false);
        break;
    }
    default:
        break;
    }
}

// ---- The push server --------------------------------------------------------------------------------------------

void SettingView::RequestPushBlock(int enabled)
{
    // The cover goes up before the request and comes down in the reply handler, so the switch is
    // not flipped again in between. `enabled` is 1 to receive notices and 0 to stop them.
    EnableLoadingOnTop();
    ServerCall(pushPage(protocol::kPageSavePushKey), "changepush")
        .at(kelvadore::settings().pushServerHost)
        .player()
        .guest()
        .field("pushkey", kelvadore::Native::getPushKey())
        .field("enabled", enabled)
        .send(this, &SettingView::OnMovChangePushCompleted);
}

void SettingView::OnMovChangePushCompleted(const ke::HttpResponse&)
{
    // The switch keeps the player's choice whatever the push server says.
    DisableLoadingOnTop();
}

void SettingView::RequestChangeName(const std::string& name)
{
    EnableLoadingOnTop();
    ServerCall(pushPage(protocol::kPageSaveName), "changepush")
        .at(kelvadore::settings().pushServerHost)
        .player()
        .guest()
        .field("name", name)
        .send(this, &SettingView::OnMovChangeNameCompleted);
}

void SettingView::OnMovChangeNameCompleted(const ke::HttpResponse& response)
{
    // Comes before the running check, so a reply that arrives after the pop-up has closed still
    // takes the cover away.
    DisableLoadingOnTop();
    if (!isRunning())
        return;
    // Each of the four refusals has its own message. Other results, success among them, end here
    // without one, and the new name is not stored in UserData.
    switch (Reply::decoded(response).result())
    {
    case protocol::kResultNameNotNow:
        return reserveMessageBox(kNameRefused.get());
    case protocol::kResultNameNoMore:
        return reserveMessageBox(kNameNoMore.get());
    case protocol::kResultNameUnusable:
        return reserveMessageBox(kNameUnusable.get());
    case protocol::kResultNameTaken:
        return reserveMessageBox(kNameTaken.get());
    default:
        break;
    }
}
