#pragma once
// Scores: instruments, parts of notes, tempo and length, read from the text format described in
// Resources/README.md, and rendered to samples.

#include "Tools/ResourceBuilder/Tables.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kvres
{

// Every setting of a voice, by name, as numbers or words ("wave=saw", "cutoff=1800", ...).
using Settings = std::map<std::string, std::string>;

struct Note
{
    double start = 0;  // seconds
    double length = 0; // seconds the key is held
    double frequency = 0;
    double velocity = 1;
};

struct Part
{
    std::string instrument;
    Settings settings; // the instrument's, with the part's own on top
    std::vector<Note> notes;
};

struct Score
{
    std::filesystem::path file;
    double tempo = 120; // beats a minute
    double meter = 4;   // beats a bar
    double seconds = 0; // length of the file
    bool loop = false;  // the tail wraps into the start, so the end meets the start without a seam
    int channels = 2;
    int rate = 44100;
    double reverbMix = 0, reverbRoom = 0.7, reverbDamp = 0.4;
    double levelRms = -18, levelPeak = -1; // dBFS; see normalise()
    std::vector<Part> parts;
};

// `instruments` are the shared definitions; a score may add its own. `transpose` shifts every note
// by that many semitones.
Score readScore(const std::filesystem::path& file, const std::map<std::string, Settings>& instruments,
                double transpose = 0);
std::map<std::string, Settings> readInstruments(const std::filesystem::path& file);

// Interleaved samples in [-1, 1], exactly seconds * rate frames long.
std::vector<float> renderScore(const Score& score);

// Scales to the loudness target: the loudest 300 ms reach `rms` dBFS, unless that would put a peak
// above `peak` dBFS.
void normalise(std::vector<float>& samples, int channels, int rate, double rms, double peak);

// .wav (16-bit PCM), .ogg (Vorbis) or .mp3, by the file's extension.
void writeAudio(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int rate);

} // namespace kvres
