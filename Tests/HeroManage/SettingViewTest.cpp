/*
 * Drives the options popup on the main menu and checks that each switch reaches the place that
 * keeps its state. Sound, music and vibration go through the shared SoundManager and setting.dat,
 * while the push switch changes the user record, writes userinfo.json and asks the push server.
 * open() presses the menu's button and clears the recorded sounds and host calls, so the counts in
 * a test start from nothing. flip() then taps a switch and runs one frame before the results are
 * read.
 */
#include "Classes/HeroManage/SettingView.h"
#include "Classes/Bridge/Settings.h"
#include "Classes/Shop/ShopView.h"
#include "Tests/HeroManage/HeroFixture.h"

#include <filesystem>

using namespace herotest;

class SettingViewTest : public HeroTest
{
protected:
    // The cast gives null when the slot is empty or holds another kind of popup, so a null result
    // means the options are no longer shown.
    SettingView* options() const
    {
        return main() ? dynamic_cast<SettingView*>(main()->popupInSlot(kPopupSetting)) : nullptr;
    }

    SettingView& open()
    {
        enter();
        press(MenuTag::Settings);
        run(1.0 / 60);
        EXPECT_NE(options(), nullptr);
        audio_->effects.clear();
        hostCalls();
        return *options();
    }

    // The switches sit one level below the view's children, so each child is asked in turn and the
    // first match is returned.
    ke::MenuItemToggle* toggle(int tag) const
    {
        for (const auto& child : options()->children())
            if (auto* found = child->childByTag<ke::MenuItemToggle>(tag))
                return found;
        return nullptr;
    }

    ke::MenuItem* closeButton() const
    {
        for (const auto& child : options()->children())
            if (auto* close = child->childByTag<ke::MenuItem>(kCloseButtonTag))
                return close;
        return nullptr;
    }

    void flip(int tag)
    {
        ASSERT_NE(toggle(tag), nullptr) << tag;
        tapNode(*toggle(tag));
        run(1.0 / 60);
    }
};

TEST_F(SettingViewTest, TheOptionsShowTheSwitchesAsTheyAreTheVersionAndTheId)
{
    // Vibration and push are turned off before the view is built, because it reads the states as
    // it opens. Index 0 of a toggle means on and index 1 off.
    auto& sound = kelvadore::SoundManager::sharedManager();
    sound.SetVibration(false);
    user().push_enable = false;
    SettingView& view = open();
    EXPECT_EQ(view.popupKind(), kPopupSetting);
    EXPECT_FLOAT_EQ(view.scale(), 1.1f);
    EXPECT_TRUE(main()->isBusy());
    EXPECT_EQ(toggle(kSettingMusic)->selectedIndex(), 0);
    EXPECT_EQ(toggle(kSettingEffects)->selectedIndex(), 0);
    EXPECT_EQ(toggle(kSettingVibration)->selectedIndex(), 1);
    EXPECT_EQ(toggle(kSettingPush)->selectedIndex(), 1);
    EXPECT_TRUE(hasText("Ver 1.0.1"));
    EXPECT_TRUE(hasText("GuestID: guest-0001"));

    // The shop takes the slot from the options.
    main()->CoinShopCallback(nullptr);
    run(1.0 / 60);
    EXPECT_EQ(options(), nullptr);
    EXPECT_NE(main()->popupInSlot(kPopupShop), nullptr);
    stage_->backPressed();

    // With a user id set, the reopened view shows it in place of the guest id.
    user().userId = "kelva@example.com";
    main()->SettingCallback(nullptr);
    run(1.0 / 60);
    EXPECT_TRUE(hasText("UserID: kelva@example.com"));
    tapNode(*closeButton());
    EXPECT_EQ(options(), nullptr);
    // The shop and the second opening were started by direct calls, so the close button accounts
    // for the one click counted since open().
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(main()->isBusy());
}

TEST_F(SettingViewTest, SoundSwitchesGoThroughTheSoundManagerAndItsFile)
{
    auto& sound = kelvadore::SoundManager::sharedManager();
    open();
    const std::filesystem::path file = writable_ / "setting.dat";
    // Removed first, so that finding the file after the flip proves that the flip wrote it.
    std::filesystem::remove(file);

    // The switch takes effect before the click is played: turning the effects off is silent, and
    // turning them on again is heard.
    flip(kSettingEffects);
    EXPECT_FALSE(sound.IsSoundEffectsOn());
    EXPECT_EQ(clicks(), 0) << "no click once the effects are off";
    EXPECT_TRUE(std::filesystem::exists(file));
    flip(kSettingEffects);
    EXPECT_TRUE(sound.IsSoundEffectsOn());
    EXPECT_EQ(clicks(), 1);

    flip(kSettingMusic);
    EXPECT_FALSE(sound.IsBackgroundMusicOn());
    EXPECT_EQ(clicks(), 2);

    flip(kSettingVibration);
    EXPECT_FALSE(sound.IsVibrationOn());
    EXPECT_FALSE(contains(hostMethods(), "Vibrate"));
    // Turning vibration on gives one sample vibration; turning it off gives none. The argument has
    // to be an int32, since the expected HostValue is built from that type.
    flip(kSettingVibration);
    const auto calls = hostCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "Vibrate");
    EXPECT_EQ(calls[0].arguments, std::vector<kelvadore::HostValue>{std::int32_t{300}});
    EXPECT_EQ(clicks(), 4);
    EXPECT_EQ(toggle(kSettingVibration)->selectedIndex(), 0);
}

TEST_F(SettingViewTest, ThePushSwitchGoesToThePushServerAndTheSave)
{
    kelvadore::settings().pushServerHost = "push.example.com:9000";
    // The key contains & and =, which would split the form body into extra fields if sent as they
    // are. The body expected below has them percent-encoded, with lower-case hex digits.
    host.setAnswer("GetPushKey", std::string("fcm:tok&enabled=1"));
    open();
    const std::filesystem::path save = writable_ / "userinfo.json";

    // Off comes first because the switch starts on. Each round deletes the save again, so its
    // presence shows that this flip wrote it.
    for (const bool on : {false, true})
    {
        std::filesystem::remove(save);
        flip(kSettingPush);
        EXPECT_EQ(user().push_enable, on);
        EXPECT_TRUE(std::filesystem::exists(save));
        EXPECT_TRUE(main()->childByTag(LoadingOverlayTag));
        const auto* request = held("/option_save_pushkey.php");
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->request.url, "http://push.example.com:9000/kelvdor_test/option_save_pushkey.php");
        EXPECT_EQ(request->request.tag, "changepush");
        EXPECT_EQ(request->request.body, std::string("useridx=42&guestidx=guest-0001&pushkey=fcm%3atok%26enabled%3d1"
                                                     "&enabled=") +
                                             (on ? "1" : "0"));
        // A refusal does not turn the switch back: the new state was stored when the switch was
        // flipped, and the answer just removes the overlay.
        answerPage("/option_save_pushkey.php", 200, R"({"result":500})");
        run(1.0 / 60);
        EXPECT_FALSE(main()->childByTag(LoadingOverlayTag));
        EXPECT_EQ(user().push_enable, on) << "the answer changes nothing";
    }

    // Back closes at once, also while the push server is asked; the late answer only takes the overlay away.
    flip(kSettingPush);
    stage_->backPressed();
    EXPECT_EQ(options(), nullptr);
    // The view is already gone when this answer arrives, so removing the overlay must not depend
    // on it.
    answerPage("/option_save_pushkey.php", 0, "");
    EXPECT_FALSE(main()->childByTag(LoadingOverlayTag));
    // The settings are shared by the whole process, so the push host is put back to its default
    // for later tests.
    kelvadore::settings() = kelvadore::Settings{};
}
