/*
 * Runs the mixer's audio object through music, volume, effects and shutdown, using short wav files
 * written to a temporary directory. The same sequence runs once with SDL's dummy driver and once
 * with a driver name that does not exist, and must report the same state both times. A separate
 * test covers sound files that are missing although the device works.
 */
#include "Engine/Audio.h"
#include "Engine/Files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A mono 16-bit wav of a quiet tone.
void writeWav(const fs::path& path, int milliseconds)
{
    const uint32_t rate = 22050;
    const uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the header's 44 bytes less 8 is 36, plus the
    // samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: one channel of two bytes per sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // A square wave that changes sign every 50 samples, so a period is 100 samples, or about 220
    // Hz at this rate.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i / 50) % 2 ? 800 : -800));
}

// The parameter is the SDL driver name. It goes into the environment during SetUp, because it must
// be there before a test creates its audio object.
class AudioTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's files.
        root = fs::temp_directory_path() / ("kelvadore-audio-" + std::to_string(::getpid()));
        fs::create_directories(root / "Sound");
        writeWav(root / "Sound/theme.wav", 3000);
        writeWav(root / "Sound/click.wav", 200);
        ::setenv("SDL_AUDIODRIVER", GetParam(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(root);
    }

    fs::path root;
};

// "dummy" is a sound device that plays into nothing; the other has no device at all, and the game must not notice.
TEST_P(AudioTest, PlaysOrStaysSilentWithTheSameState)
{
    const ke::Files files(root, root);
    auto audio = ke::makeMixerAudio(files);

    audio->preloadMusic("Sound/theme.wav");
    audio->playMusic("Sound/theme.wav", true);
    // Also expected without a device: the state follows what was asked for, not what can be heard.
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    audio->resumeMusic();
    audio->rewindMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic(true);
    EXPECT_FALSE(audio->isMusicPlaying());

    audio->setMusicVolume(1.5f);
    audio->setEffectsVolume(0.25f);
    // 1.5 is limited to full volume.
    EXPECT_EQ(audio->musicVolume(), 1.f);
    EXPECT_EQ(audio->effectsVolume(), 0.25f);

    audio->preloadEffect("Sound/click.wav");
    // Looped, so it is certainly still playing when it is stopped by its id. An id of 0 would mean
    // that nothing was started.
    const unsigned first = audio->playEffect("Sound/click.wav", true);
    const unsigned second = audio->playEffect("Sound/click.wav", false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    audio->stopEffect(first);
    // Unloading what still plays must not leave a channel on freed samples.
    audio->unloadEffect("Sound/click.wav");
    audio->stopAllEffects();

    audio->shutdown();
    EXPECT_FALSE(audio->isMusicPlaying());
    // A second shutdown must do no harm.
    audio->shutdown();
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioTest, ::testing::Values("dummy", "no-such-device"));

TEST(Audio, MissingSoundsOnARealDeviceAreNotPlaying)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const ke::Files files(fs::temp_directory_path(), fs::temp_directory_path());
    auto audio = ke::makeMixerAudio(files);
    audio->playMusic("Sound/none.ogg", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->playEffect("Sound/none.wav", false), 0u);
    // Destroyed by hand, so that the audio object is gone before its driver setting is.
    audio.reset();
    ::unsetenv("SDL_AUDIODRIVER");
}

} // namespace
