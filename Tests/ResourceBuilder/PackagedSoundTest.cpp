// The packaged sounds, measured as a listener would hear them: nothing clips, effects sit level with each other and
// start and end in silence, music comes round without a click, and every sound the game names is there.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace kvres
{
namespace
{

namespace fs = std::filesystem;

const fs::path kResources = KELVADORE_TEST_RESOURCES;

double decibels(double amplitude)
{
    return 20 * std::log10(std::max(amplitude, 1e-9));
}

struct Sound
{
    std::string name; // below the packaged folder, as the game asks for it
    int channels = 0;
    int rate = 0;
    std::vector<float> samples; // interleaved, as decoded, not clipped

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    float at(std::size_t frame, int channel) const
    {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }

    double peak() const
    {
        double peak = 0;
        for (float s : samples)
            peak = std::max(peak, static_cast<double>(std::abs(s)));
        return peak;
    }

    double offset(int channel) const
    {
        double sum = 0;
        for (std::size_t i = 0; i < frames(); ++i)
            sum += at(i, channel);
        return sum / static_cast<double>(frames());
    }

    // The loudness of the loudest 300 ms (the whole sound, when shorter), in dBFS.
    double loudness() const
    {
        const std::size_t window = std::min(frames(), static_cast<std::size_t>(rate * 3 / 10));
        double running = 0, loudest = 0;
        for (std::size_t i = 0; i < frames(); ++i)
        {
            for (int c = 0; c < channels; ++c)
                running += at(i, c) * at(i, c) / channels;
            if (i >= window)
                for (int c = 0; c < channels; ++c)
                    running -= at(i - window, c) * at(i - window, c) / channels;
            if (i + 1 >= window)
                loudest = std::max(loudest, running / static_cast<double>(window));
        }
        return decibels(std::sqrt(loudest));
    }

    double largestSample(std::size_t first, std::size_t count, int channel) const
    {
        double largest = 0;
        for (std::size_t i = first; i < first + count; ++i)
            largest = std::max(largest, static_cast<double>(std::abs(at(i, channel))));
        return largest;
    }

    // The largest change from one sample to the next among `count` frames from `first`.
    double largestStep(std::size_t first, std::size_t count, int channel) const
    {
        double largest = 0;
        for (std::size_t i = first + 1; i < first + count; ++i)
            largest = std::max(largest, static_cast<double>(std::abs(at(i, channel) - at(i - 1, channel))));
        return largest;
    }
};

Sound load(const fs::path& file)
{
    SF_INFO info{};
    SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
    if (!in)
    {
        ADD_FAILURE() << file << ": " << sf_strerror(nullptr);
        return {};
    }
    Sound sound;
    sound.name = fs::relative(file, kResources).generic_string();
    sound.channels = info.channels;
    sound.rate = info.samplerate;
    // Decoded values past full scale must show, not be folded back into it.
    sf_command(in, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(in, sound.samples.data(), info.frames);
    sf_close(in);
    EXPECT_EQ(read, info.frames) << file;
    sound.samples.resize(static_cast<std::size_t>(read * info.channels));
    return sound;
}

// Every packaged sound: the music in Sound/, the effects in Sound/Effects/.
std::vector<Sound> packaged(bool music)
{
    std::vector<Sound> sounds;
    const fs::path folder = kResources / (music ? "Sound" : "Sound/Effects");
    if (!fs::is_directory(folder))
        return sounds;
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && std::set<std::string>{".ogg", ".wav", ".mp3"}.contains(entry.path().extension()))
            files.insert(entry.path());
    for (const fs::path& file : files)
        sounds.push_back(load(file));
    return sounds;
}

class PackagedSound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::is_directory(kResources / "Sound"))
            GTEST_SKIP() << "the sounds are not built";
    }
};

TEST_F(PackagedSound, NothingReachesFullScaleOrSitsOffCentre)
{
    for (bool music : {true, false})
        for (const Sound& sound : packaged(music))
        {
            ASSERT_GT(sound.frames(), 0u) << sound.name;
            EXPECT_LT(decibels(sound.peak()), -0.1) << sound.name << " clips";
            for (int c = 0; c < sound.channels; ++c)
                EXPECT_LT(std::abs(sound.offset(c)), 0.001) << sound.name << " channel " << c << " is off centre";
        }
}

TEST_F(PackagedSound, EffectsAreLevelWithEachOtherAndStartAndEndInSilence)
{
    const std::vector<Sound> effects = packaged(false);
    ASSERT_GE(effects.size(), 2u);
    std::multimap<double, std::string> byLoudness;
    for (const Sound& sound : effects)
    {
        byLoudness.emplace(sound.loudness(), sound.name);
        // A sound rises out of silence and falls back into it: its first and last samples are small beside the
        // 10 ms next to them. One that jumps in or is cut off clicks.
        const std::size_t edge = std::min(sound.frames(), static_cast<std::size_t>(sound.rate / 100));
        for (int c = 0; c < sound.channels; ++c)
        {
            EXPECT_LE(std::abs(sound.at(0, c)), 0.1 * sound.largestSample(0, edge, c))
                << sound.name << " starts with a click";
            EXPECT_LE(std::abs(sound.at(sound.frames() - 1, c)),
                      0.1 * sound.largestSample(sound.frames() - edge, edge, c))
                << sound.name << " ends with a click";
        }
    }
    const auto quietest = byLoudness.begin();
    const auto loudest = std::prev(byLoudness.end());
    EXPECT_LT(loudest->first - quietest->first, 3.0) << loudest->second << " at " << loudest->first << " dBFS against "
                                                     << quietest->second << " at " << quietest->first << " dBFS";
}

TEST_F(PackagedSound, MusicLoopsWithoutAClick)
{
    const std::vector<Sound> music = packaged(true);
    ASSERT_FALSE(music.empty());
    for (const Sound& sound : music)
    {
        EXPECT_GT(sound.loudness(), -22) << sound.name << " is too quiet beside the effects";
        // Across the seam the wave moves no more than it does in the few milliseconds on either side of it.
        const std::size_t around = static_cast<std::size_t>(sound.rate / 200);
        for (int c = 0; c < sound.channels; ++c)
        {
            const double seam = std::abs(sound.at(0, c) - sound.at(sound.frames() - 1, c));
            const double near =
                std::max(sound.largestStep(0, around, c), sound.largestStep(sound.frames() - around, around, c));
            EXPECT_LE(seam, 1.5 * near) << sound.name << " channel " << c << ": the step from the last sample to the "
                                        << "first is " << seam << ", beside steps of " << near << " around it";
        }
    }
}

TEST(PackagedSounds, EverySoundTheGameNamesIsThere)
{
    if (!fs::is_directory(kResources / "Sound"))
        GTEST_SKIP() << "the sounds are not built";
    const std::regex named("\"(Sound/[^\"%]+\\.(ogg|wav|mp3))\"");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KELVADORE_SOURCE_DIR) / "Classes"))
    {
        if (!entry.is_regular_file() || !std::set<std::string>{".cpp", ".h"}.contains(entry.path().extension()))
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1]);
    }
    EXPECT_GE(names.size(), 10u);
    for (const std::string& name : names)
        EXPECT_TRUE(fs::exists(kResources / name)) << name;
}

} // namespace
} // namespace kvres
