/*
 * Runs the shared SoundManager on a ke::Stage whose audio output only writes down requests and
 * whose files lie in a temporary directory. Audio requests end up in heard, log lines in logged
 * and vibrations in the recording host of the base fixture. The manager outlives each test, so
 * SetUp first puts its track and switches into a known state and then empties heard. Tests do the
 * same after their own preparation, so that a comparison covers only the step being checked.
 */
#include "BridgeFixture.h"

#include "Classes/Bridge/SoundManager.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <filesystem>
#include <fmt/format.h>
#include <mutex>

namespace kelvadore::testing
{
namespace
{

// Remembers what the manager asked of the audio output.
class ListeningAudio final : public ke::AudioOutput
{
public:
    // Keeps a reference, so the list must outlive the stage that owns this output.
    explicit ListeningAudio(std::vector<std::string>& heard) : heard_(heard) {}
    void preloadMusic(const std::string& name) override { heard_.push_back("preloadMusic " + name); }
    void playMusic(const std::string& name, bool loop) override
    {
        // Records the volume in force at the moment of playing, which shows whether the manager
        // set it beforehand.
        heard_.push_back(fmt::format("playMusic {} {} at {}", name, loop ? "looping" : "once", musicVolume_));
    }
    void stopMusic(bool release) override { heard_.push_back(release ? "stopMusic release" : "stopMusic"); }
    void pauseMusic() override { heard_.push_back("pauseMusic"); }
    void resumeMusic() override { heard_.push_back("resumeMusic"); }
    void rewindMusic() override { heard_.push_back("rewindMusic"); }
    bool isMusicPlaying() const override { return false; }
    // Volume changes add no line of their own; they show only through the next play.
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    float musicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    float effectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& name) override { heard_.push_back("preloadEffect " + name); }
    void unloadEffect(const std::string& name) override { heard_.push_back("unloadEffect " + name); }
    unsigned playEffect(const std::string& name, bool) override
    {
        heard_.push_back(fmt::format("playEffect {} at {}", name, effectsVolume_));
        // Any fixed id other than 0 will do, since the manager returns 0 when effects are off.
        return 7;
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void shutdown() override { heard_.push_back("shutdown"); }

private:
    std::vector<std::string>& heard_;
    // Starts away from the 1 and 0.5 the tests expect, so those values can only come from the
    // manager.
    float musicVolume_ = 0.3f;
    float effectsVolume_ = 0.3f;
};

class SoundManagerTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // The test name and the fixture's address keep the directories of different tests apart.
        dir = std::filesystem::temp_directory_path() /
              fmt::format("kelvadore-sound-{}-{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                          static_cast<const void*>(this));
        std::filesystem::create_directories(dir);
        ke::StageServices services;
        services.clock = &clock;
        services.resources = dir;
        services.writable = dir;
        services.audio = std::make_unique<ListeningAudio>(heard);
        // The stage must stand before the manager is used below, as its requests end up in the
        // stage's audio output.
        stage = std::make_unique<ke::Stage>(std::move(services));
        // Replaces any track left by an earlier test, which switching music on would otherwise
        // start again.
        sound.PlayBackgroundMusic("", false);
        sound.SetBackgroundMusicOn(true);
        sound.SetSoundEffectsOn(true);
        sound.SetVibration(true);
        heard.clear();
        // Installed after the reset, so setup leaves no log lines. It captures this fixture, so
        // TearDown has to remove it.
        ke::setLogSink([this](ke::LogLevel, std::string_view, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        ke::setLogSink(nullptr);
        // The stage goes before the directory it was given is deleted.
        stage.reset();
        std::filesystem::remove_all(dir);
        BridgeTest::TearDown();
    }
    // A missing file reads as a marker text, which then shows in the failed comparison.
    std::string settingFile() const { return ke::Files::readWhole(dir / "setting.dat").value_or("(none)"); }

    ke::SteppedClock clock;
    std::filesystem::path dir;
    std::vector<std::string> heard;
    std::vector<std::string> logged;
    std::unique_ptr<ke::Stage> stage;
    SoundManager& sound = SoundManager::sharedManager();
};

TEST_F(SoundManagerTest, MusicAskedForWhileOffPlaysWhenMusicIsSwitchedOn)
{
    sound.SetBackgroundMusicOn(false);
    heard.clear();
    logged.clear();
    // A request made while music is off is remembered with its loop setting, but neither played
    // nor logged.
    sound.PlayBackgroundMusic("Sound/main_title.ogg", true);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(logged.empty());

    sound.SetBackgroundMusicOn(true);
    EXPECT_EQ(heard, std::vector<std::string>{"playMusic Sound/main_title.ogg looping at 1"});
    EXPECT_EQ(logged, std::vector<std::string>{"PlayBackgroundMusic(Sound/main_title.ogg)"});

    heard.clear();
    // Switching off stops the music without releasing it and keeps the track, so switching on
    // plays it anew rather than resuming it.
    sound.SetBackgroundMusicOn(false);
    sound.SetBackgroundMusicOn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"stopMusic", "playMusic Sound/main_title.ogg looping at 1"}));
}

TEST_F(SoundManagerTest, SwitchingMusicOnBeforeAnyWasAskedForPlaysNothing)
{
    sound.SetBackgroundMusicOn(false);
    heard.clear();
    sound.SetBackgroundMusicOn(true);
    EXPECT_TRUE(heard.empty());
}

// With music off, a pause still reaches the output, a resume only leaves a log line, and a rewind
// leaves neither.
TEST_F(SoundManagerTest, PauseAlwaysPausesButResumeOnlyWithMusicOn)
{
    sound.SetBackgroundMusicOn(false);
    heard.clear();
    logged.clear();
    sound.PauseBackgroundMusic();
    sound.ResumeBackgroundMusic();
    sound.RewindBackgroundMusic();
    EXPECT_EQ(heard, std::vector<std::string>{"pauseMusic"});
    EXPECT_EQ(logged, (std::vector<std::string>{"PauseBackgroundMusic()", "ResumeBackgroundMusic() - Music Off"}));

    sound.SetBackgroundMusicOn(true);
    sound.ResumeBackgroundMusic();
    // Only the last request is compared, because switching music on may add its own before it.
    EXPECT_EQ(heard.back(), "resumeMusic");
}

TEST_F(SoundManagerTest, EffectsAndVibrationFollowTheirOwnSwitches)
{
    sound.SetSoundEffectsOn(false);
    // Vibration does not depend on the effects switch: the effect is skipped and 0 returned, yet
    // the host still vibrates for 300.
    EXPECT_EQ(sound.PlayEffectVib("Sound/Effects/enforce.wav", false, true, 300), 0u);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(host.takeCalls(), (std::vector<Call>{{"Vibrate", {300}}}));

    sound.SetSoundEffectsOn(true);
    sound.SetEffectsVolume(0.9f);
    EXPECT_EQ(sound.PlayEffectVib("Sound/Effects/win.wav", false, false, 300), 7u);
    // The volume of 0.9 asked for above is not what plays; the output holds 0.5.
    EXPECT_EQ(heard, std::vector<std::string>{"playEffect Sound/Effects/win.wav at 0.5"});
    EXPECT_TRUE(host.calls().empty());

    sound.PlayEffectVibPattern("Sound/Effects/win.wav", false, true, "0,100,50,75");
    // With the switch off, the second pattern is dropped although its own argument asks for
    // vibration, so one call is left.
    sound.SetVibration(false);
    sound.PlayEffectVibPattern("Sound/Effects/win.wav", false, true, "0,100");
    EXPECT_EQ(host.takeCalls(), (std::vector<Call>{{"VibratePattern", {std::string("0,100,50,75")}}}));
}

// Within a Sound object, a missing key, 0, null or the text "false" all switch on; only a JSON
// false switches off. Without such an object at the top level, or with broken text, the switches
// keep their values. The row of 100000 open brackets checks that deep nesting is turned down like
// other malformed input.
TEST_F(SoundManagerTest, OnlyAnExplicitFalseInTheFileTurnsASwitchOff)
{
    const struct
    {
        std::string file;
        bool music, effects, vibration;
    } cases[] = {
        {R"({"Sound":{"bgm":false}})", false, true, true},
        {R"({"Sound":{"bgm":0,"effect":null,"vibrate":"false"}})", true, true, true},
        {R"({"Sound":{}})", true, true, true},
        {R"({"Sound":{"bgm":true,"effect":false,"vibrate":false}})", true, false, false},
        // These change nothing: all stay off.
        {R"({"Other":{}})", false, false, false},
        {R"({"Sound":[false]})", false, false, false},
        {R"([{"Sound":{}}])", false, false, false},
        {R"({"Sound":{"bgm":tr)", false, false, false},
        {std::string(100000, '['), false, false, false},
    };
    for (const auto& c : cases)
    {
        // All switches start off, so each one found on must have been set by Load.
        sound.SetBackgroundMusicOn(false);
        sound.SetSoundEffectsOn(false);
        sound.SetVibration(false);
        // Stops the test if the write fails, since Load would then read the file of the row
        // before.
        ASSERT_TRUE(ke::Files::writeWhole(dir / "setting.dat", c.file));
        sound.Load();
        EXPECT_EQ(sound.IsBackgroundMusicOn(), c.music) << c.file.substr(0, 40);
        EXPECT_EQ(sound.IsSoundEffectsOn(), c.effects) << c.file.substr(0, 40);
        EXPECT_EQ(sound.IsVibrationOn(), c.vibration) << c.file.substr(0, 40);
    }
    // With no file, Load leaves the switches as the last row left them, which is off.
    std::filesystem::remove(dir / "setting.dat");
    sound.Load();
    EXPECT_FALSE(sound.IsBackgroundMusicOn());
}

TEST_F(SoundManagerTest, SavingWritesTheSwitchesWholeOrReportsFailure)
{
    sound.SetBackgroundMusicOn(false);
    sound.SetVibration(false);
    ASSERT_TRUE(sound.Save());
    // The effects switch was not touched here and keeps the true given by SetUp.
    EXPECT_EQ(settingFile(), R"({"Sound":{"bgm":false,"effect":true,"vibrate":false}})");

    // Something in the way of the new copy that is written beside: the old file stays as it was.
    std::filesystem::create_directories(dir / "setting.dat.new" / "in-the-way");
    // Makes the switches differ from the saved file, so a partial or full overwrite would show in
    // the comparison below.
    sound.SetBackgroundMusicOn(true);
    EXPECT_FALSE(sound.Save());
    EXPECT_EQ(settingFile(), R"({"Sound":{"bgm":false,"effect":true,"vibrate":false}})");
}

TEST_F(SoundManagerTest, EveryMusicStartsAtFullVolumeAndScenesPreloadTheEffectList)
{
    sound.SetBackgroundMusicVolume(0.2f);
    sound.PlayBackgroundMusic("Sound/main_dungeon_3.ogg", true);
    // The 0.2 set before does not carry over: starting a track puts the music volume back to 1.
    EXPECT_EQ(heard.back(), "playMusic Sound/main_dungeon_3.ogg looping at 1");

    heard.clear();
    sound.PreloadStageSelectSound();
    // One music line and thirteen more. Stopping here on a wrong size keeps the indexed reads
    // below within the list.
    ASSERT_EQ(heard.size(), 14u);
    EXPECT_EQ(heard.front(), "preloadMusic Sound/main_title.ogg");
    EXPECT_EQ(heard[1], "preloadEffect Sound/Effects/button_click.wav");
    EXPECT_EQ(heard.back(), "preloadEffect Sound/Effects/roulette.wav");
    heard.clear();
    sound.UnloadStageSelectSound();
    EXPECT_EQ(heard.front(), "stopMusic release");
    // Unloading mirrors this with the same count: one stop that releases the music, then thirteen
    // further requests.
    EXPECT_EQ(heard.size(), 14u);
}

} // namespace
} // namespace kelvadore::testing
