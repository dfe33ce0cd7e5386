/*
 * Takes small scores the whole way from text to sound file: readScore parses a file against a
 * table of instruments, renderScore turns the result into float samples, and writeAudio encodes
 * them. Each test writes its score into a scratch folder that is made before it and removed after
 * it. The sound is judged by lengths, peaks and single samples, so the synthesis may change as
 * long as those limits hold. Faulty scores are judged by the text of the error they raise.
 */
#include "Tools/ResourceBuilder/Score.h"

#include "Tests/ResourceBuilder/Scratch.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>

namespace kvres
{
namespace
{

class ScoreTest : public ::testing::Test
{
protected:
    std::filesystem::path folder = scratchFolder();
    // Two opposite voices: the bell has no sustain and rings away after the stroke, while the pad
    // holds its tone. The mistakes test relies on there being no "horn" here.
    std::map<std::string, Settings> instruments{
        {"bell",
         {{"wave", "partials"},
          {"partials", "1:1,2.7:0.5"},
          {"ring", "2"},
          {"decay", "3"},
          {"sustain", "0"},
          {"release", "1"},
          {"reverb", "0.5"}}},
        {"pad", {{"wave", "saw"}, {"attack", "0.2"}, {"sustain", "0.8"}, {"release", "0.5"}}},
    };

    void TearDown() override { std::filesystem::remove_all(folder); }
    void SetUp() override { std::filesystem::create_directories(folder); }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed to readScore.
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        std::filesystem::path file = folder / name;
        std::ofstream(file) << text;
        return file;
    }
};

// The largest absolute sample in [from, to); an empty range gives 0, and `to` must not pass the
// end of the samples.
double peakOf(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    double peak = 0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, static_cast<double>(std::abs(samples[i])));
    return peak;
}

TEST_F(ScoreTest, LoopIsWholeBarsAndItsTailRingsIntoTheStart)
{
    // Silent for three bars, then a bell on the last beat: its ring must come round to the start.
    const Score score = readScore(write("loop.score", "tempo 120\nmeter 4\nbars 4\nloop\nmono\nreverb mix=0.5\n"
                                                      "part bell\n | r:4 | r:4 | r:4 | r:3 C5:1 |\nend\n"),
                                  instruments);
    // Four bars of four beats at 120 beats a minute are 16 x 0.5 s = 8 s. The bell enters on the
    // last beat, at 7.5 s, so most of its ring falls beyond the end.
    EXPECT_DOUBLE_EQ(score.seconds, 8.0);
    const std::vector<float> samples = renderScore(score);
    // The ring must not lengthen the loop: with one channel there are exactly 8 x 44100 samples.
    ASSERT_EQ(samples.size(), 8u * 44100u);
    EXPECT_GT(peakOf(samples, 0, 4410), 0.05);      // the ring, folded into the first 0.1 s
    EXPECT_LT(peakOf(samples, 44100, 88200), 0.05); // quiet well before the note
    // The score sets no level, and still its peak has to stay within -1 dBFS, about 0.891; the
    // small addition allows for rounding.
    EXPECT_LE(peakOf(samples, 0, samples.size()), std::pow(10.0, -1.0 / 20.0) + 1e-4);
    // The seam is no louder a step than the music around it.
    const double seam = std::abs(samples.front() - samples.back());
    EXPECT_LT(seam, 2 * peakOf(samples, 0, 64));
}

TEST_F(ScoreTest, EffectsReachTheLevelWithoutPassingThePeak)
{
    // The velocity of 0.01 makes the raw notes almost inaudible, so only the level step can bring
    // them up to the range checked below.
    const Score soft = readScore(write("soft.score", "tempo 60\nlength 1\nmono\nlevel rms=-20 peak=-3\n"
                                                     "part pad velocity=0.01\n C4+G4:0.5\nend\n"),
                                 instruments);
    const std::vector<float> samples = renderScore(soft);
    ASSERT_EQ(samples.size(), 44100u);
    const double peak = peakOf(samples, 0, samples.size());
    EXPECT_LE(peak, std::pow(10.0, -3.0 / 20.0) + 1e-4);
    // -20 dB is 0.1. A peak is never lower than the RMS of the same signal, so a sound raised to
    // -20 dB RMS must pass this mark.
    EXPECT_GT(peak, std::pow(10.0, -20.0 / 20.0)); // raised from its whisper
    EXPECT_EQ(samples.back(), 0.0f);               // faded, not cut
}

TEST_F(ScoreTest, ScoreMistakesNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"tempo 60\nbars 1\npart pad\n C4:3 | C4:1\nend\n", ":4: bar line at beat 3"},
        {"tempo 60\nbars 1\npart pad\n H4:1\nend\n", ":4: 'H4:1' is not a note"},
        {"tempo 60\nbars 1\npart horn\n C4:1\nend\n", ":3: no instrument named 'horn'"},
        {"tempo 60\nbars 1\nloop\npart pad\n C4:5\nend\n", "runs 1.000 s past the end"},
        {"tempo 60\nbars 1\npart pad\n @missing\nend\n", "no pattern named 'missing'"},
        {"tempo 60\npart pad\n C4:1\nend\n", "needs 'bars N' or 'length SECONDS'"},
        {"tempo 60\nbars 1\nrate 0.5\nloop\npart pad\n C4:1\nend\n", "shorter than one sample"},
        {"tempo 60\nlength 0.00001\nloop\npart pad\n C4:1\nend\n", "shorter than one sample"},
        {"tempo 60\nbars 1\nwobbly\n", ":3: unknown command 'wobbly'"},
    };
    for (const auto& [text, message] : cases)
    {
        try
        {
            readScore(write("bad.score", text), instruments);
            ADD_FAILURE() << text << " gave no error";
        }
        catch (const std::runtime_error& e)
        {
            // Only a part of the message is compared, since the path in front of it differs from
            // run to run.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST_F(ScoreTest, WritesEachFormatByItsName)
{
    const Score score =
        readScore(write("note.score", "tempo 60\nlength 0.5\nmono\npart bell\n A4:0.3\nend\n"), instruments);
    const std::vector<float> samples = renderScore(score);
    for (const char* name : {"note.wav", "note.ogg", "note.mp3"})
    {
        const std::filesystem::path file = folder / name;
        writeAudio(file, samples, score.channels, score.rate);
        SF_INFO info{};
        SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
        ASSERT_NE(in, nullptr) << name;
        EXPECT_EQ(info.samplerate, 44100) << name;
        EXPECT_EQ(info.channels, 1) << name;
        // Half a second at 44100 Hz is 22050 frames. The tolerance is a little more than one MP3
        // frame of 1152 samples.
        EXPECT_NEAR(static_cast<double>(info.frames), 22050.0, 1200.0) << name; // mp3 pads its frames
        sf_close(in);
    }
    // The extension alone picks the format, and one that is not supported must throw.
    EXPECT_THROW(writeAudio(folder / "note.flac", samples, 1, 44100), std::runtime_error);
}

} // namespace
} // namespace kvres
