/*
 * Turns a text score into sound: a reader builds a list of parts with timed notes, a renderer
 * mixes them into interleaved float samples, and a writer encodes those to an audio file. The
 * reader first collects the commands, then resolves parts, because note times need the final tempo
 * and meter. Rendering goes voice by voice into a dry buffer, then through panning, reverb, loop
 * folding, offset removal and level setting, in that order. Random values come from seeds built
 * from part and note positions, so the same score gives the same samples.
 */
#include "Tools/ResourceBuilder/Score.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>

namespace kvres
{

namespace
{

constexpr double kTau = 2 * std::numbers::pi;

[[noreturn]] void fail(const std::filesystem::path& file, int line, const std::string& message)
{
    throw std::runtime_error(fmt::format("{}:{}: {}", file.string(), line, message));
}

// Takes plain decimals and fractions. The split is at the first slash and the right side is read
// again, so "3/4" is 0.75 and "1/2/4" is 1 / (2/4) = 2. On false, `out` may already hold a partly
// read value, so callers must not use it.
bool readNumber(std::string_view text, double& out)
{
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos)
    {
        double a = 0, b = 0;
        if (!readNumber(text.substr(0, slash), a) || !readNumber(text.substr(slash + 1), b) || b == 0)
            return false;
        out = a / b;
        return true;
    }
    // std::from_chars refuses a leading plus sign, which a setting such as transpose=+12 may
    // carry.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be used up: "0.5x" parses as 0.5 but leaves the x, so it is refused.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A comment starts with a word that begins with '#' (C#4 is a note, not a comment).
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string w; in >> w;)
    {
        if (w[0] == '#')
            break;
        result.push_back(w);
    }
    return result;
}

// "C4", "F#3", "Bb5", "A-1": MIDI numbering, A4 = 440 Hz.
bool readPitch(std::string_view text, double& semitone)
{
    // Semitones above C, indexed by letter from A. Octave numbers change at C, so A and B are the
    // highest steps, not the lowest.
    static constexpr std::array<int, 7> kSteps{9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G')
        return false;
    int note = kSteps[static_cast<std::size_t>(text[0] - 'A')];
    text.remove_prefix(1);
    // Accidentals add up, so "F##3" is two semitones above F3. The flat is a small b, which keeps
    // it apart from the note B.
    while (!text.empty() && (text[0] == '#' || text[0] == 'b'))
    {
        note += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    int octave = 0;
    // The octave is required and may be negative. Text after it, or no digits at all, makes the
    // note invalid.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), octave);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    // Octave -1 starts at 0, hence the + 1. "Bb5" gives 11 - 1 = 10, then 6 * 12 + 10 = 82; "A4"
    // gives 5 * 12 + 9 = 69.
    semitone = (octave + 1) * 12 + note;
    return true;
}

// Each 12 steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz. The argument may be
// fractional, so a transposition can be finer than a semitone.
double frequencyOf(double midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Splits at the first '=', so the value may hold further ones or be empty. A key given twice keeps
// its last value.
void readSetting(const std::string& word, Settings& into, const std::filesystem::path& file, int line)
{
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
        fail(file, line, fmt::format("'{}' should be key=value", word));
    into[word.substr(0, equals)] = word.substr(equals + 1);
}

// Reads one score in two passes: read() stores settings, instruments, patterns and the raw tokens
// of parts, then readPart() turns each part into notes. A part may therefore use a pattern or an
// instrument that is defined below it.
class ScoreReader
{
public:
    ScoreReader(const std::filesystem::path& file, const std::map<std::string, Settings>& instruments, double transpose)
        : file_(file), instruments_(instruments), transpose_(transpose)
    {
        score_.file = file;
    }

    // Meant for one call per reader, since the finished score is moved out at the end.
    Score read()
    {
        std::ifstream in(file_);
        if (!in)
            fail(file_, 0, "cannot read");
        // The lines are kept with their numbers because a pattern or part reads ahead to its
        // 'end', and errors found in the second pass still need a line to point to.
        std::vector<std::pair<int, std::string>> lines;
        int number = 0;
        for (std::string line; std::getline(in, line);)
            lines.emplace_back(++number, line);

        double bars = 0, length = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const auto [line, text] = lines[i];
            const std::vector<std::string> w = words(text);
            if (w.empty())
                continue;
            const std::string& command = w[0];
            auto number1 = [&, line = line]()
            {
                double v = 0;
                // Zero is refused as well as negative values: the tempo is later a divisor, and
                // the meter is the divisor of the bar check.
                if (w.size() != 2 || !readNumber(w[1], v) || v <= 0)
                    fail(file_, line, fmt::format("'{}' takes one positive number", command));
                return v;
            };
            if (command == "tempo")
                score_.tempo = number1();
            else if (command == "meter")
                score_.meter = number1();
            else if (command == "bars")
                bars = number1();
            else if (command == "length")
                length = number1();
            else if (command == "rate")
                score_.rate = static_cast<int>(number1());
            else if (command == "loop" && w.size() == 1)
                score_.loop = true;
            else if (command == "mono" && w.size() == 1)
                score_.channels = 1;
            else if (command == "stereo" && w.size() == 1)
                score_.channels = 2;
            else if (command == "reverb" || command == "level")
            {
                Settings s;
                for (std::size_t k = 1; k < w.size(); ++k)
                    readSetting(w[k], s, file_, line);
                for (const auto& [key, value] : s)
                {
                    double v = 0;
                    if (!readNumber(value, v))
                        fail(file_, line, fmt::format("{}={} is not a number", key, value));
                    if (command == "reverb" && key == "mix")
                        score_.reverbMix = v;
                    else if (command == "reverb" && key == "room")
                        score_.reverbRoom = v;
                    else if (command == "reverb" && key == "damp")
                        score_.reverbDamp = v;
                    else if (command == "level" && key == "rms")
                        score_.levelRms = v;
                    else if (command == "level" && key == "peak")
                        score_.levelPeak = v;
                    else
                        fail(file_, line, fmt::format("'{}' has no setting '{}'", command, key));
                }
            }
            else if (command == "instrument")
            {
                if (w.size() < 2)
                    fail(file_, line, "instrument needs a name");
                Settings s;
                for (std::size_t k = 2; k < w.size(); ++k)
                    readSetting(w[k], s, file_, line);
                // The settings are resolved at once, before the name is entered. So like= reaches
                // instruments above this line or in the shared table, and an instrument may extend
                // a shared one of its own name.
                local_[w[1]] = resolve(s, line);
            }
            else if (command == "pattern" || command == "part")
            {
                if (w.size() < 2)
                    fail(file_, line, fmt::format("{} needs a name", command));
                std::vector<std::pair<int, std::string>> body;
                std::size_t j = i + 1;
                for (; j < lines.size(); ++j)
                {
                    const std::vector<std::string> inner = words(lines[j].second);
                    // The closing word has to stand alone on its line (a comment may follow).
                    // Together with other words it is taken as a token of the body.
                    if (inner.size() == 1 && inner[0] == "end")
                        break;
                    // Each token keeps the number of the line it was written on, so an error in a
                    // pattern points into the pattern and not at the part that uses it.
                    for (const auto& token : inner)
                        body.emplace_back(lines[j].first, token);
                }
                if (j == lines.size())
                    fail(file_, line, fmt::format("{} '{}' has no 'end'", command, w[1]));
                // Leaves the index on the 'end' line; the loop's own increment then steps past it.
                i = j;
                if (command == "pattern")
                    patterns_[w[1]] = std::move(body);
                else
                    parts_.push_back({line, w, std::move(body)});
            }
            else
                fail(file_, line, fmt::format("unknown command '{}'", command));
        }

        // Seconds per beat. At tempo 120 a beat is 0.5 s, so 8 bars of meter 4 last 8 * 4 * 0.5 =
        // 16 s. When both are given, 'bars' wins over 'length'.
        const double beat = 60.0 / score_.tempo;
        if (bars > 0)
            score_.seconds = bars * score_.meter * beat;
        else if (length > 0)
            score_.seconds = length;
        else
            fail(file_, 0, "the score needs 'bars N' or 'length SECONDS'");
        // A loop folds its tail back onto its frames, of which it needs one at least.
        if (std::llround(score_.seconds * score_.rate) < 1)
            fail(file_, 0, "the score is shorter than one sample");

        // Runs after the loop above, since the beat and the total length are not settled until the
        // last line is read.
        for (const auto& p : parts_)
            readPart(p, beat);
        return std::move(score_);
    }

private:
    struct PendingPart
    {
        int line;
        std::vector<std::string> header;
        std::vector<std::pair<int, std::string>> tokens;
    };

    // Both references point at the caller's objects, which must outlive the reader. readScore()
    // creates and uses the reader within one expression, so its arguments last long enough.
    const std::filesystem::path& file_;
    const std::map<std::string, Settings>& instruments_;
    double transpose_;
    Score score_;
    std::map<std::string, Settings> local_;
    std::map<std::string, std::vector<std::pair<int, std::string>>> patterns_;
    std::vector<PendingPart> parts_;

    // "like=NAME" starts from another instrument's settings.
    Settings resolve(Settings s, int line) const
    {
        if (auto like = s.find("like"); like != s.end())
        {
            // A copy, because the erase below destroys the string that the iterator refers to.
            const std::string base = like->second;
            // 'like' has done its work here; left in place, Voice::from() would reject it as an
            // unknown setting.
            s.erase(like);
            const Settings* parent = find(base);
            if (!parent)
                fail(file_, line, fmt::format("no instrument named '{}'", base));
            // The parent's settings come first and the instrument's own overwrite them. One step
            // is enough, as a parent was itself resolved when it was stored.
            Settings merged = *parent;
            for (const auto& [k, v] : s)
                merged[k] = v;
            return merged;
        }
        return s;
    }

    // The score's own instruments hide shared ones of the same name. The pointer leads into one of
    // the two maps, or is null when neither has the name.
    const Settings* find(const std::string& name) const
    {
        if (auto it = local_.find(name); it != local_.end())
            return &it->second;
        if (auto it = instruments_.find(name); it != instruments_.end())
            return &it->second;
        return nullptr;
    }

    // Turns a part's header and tokens into notes in seconds and hertz. Positions and lengths are
    // counted in beats until a note is stored.
    void readPart(const PendingPart& pending, double beat)
    {
        Part part;
        part.instrument = pending.header[1];
        const Settings* base = find(part.instrument);
        if (!base)
            fail(file_, pending.line, fmt::format("no instrument named '{}'", part.instrument));
        part.settings = *base;
        // The header's transpose adds to the one given for the whole score, while its velocity
        // multiplies that of each note. `position` is in beats from the start of the score.
        double transpose = transpose_, velocityScale = 1, position = 0;
        for (std::size_t k = 2; k < pending.header.size(); ++k)
        {
            Settings s;
            readSetting(pending.header[k], s, file_, pending.line);
            // One word gives exactly one entry, so the first is the one just read. The references
            // stay valid while `s` lives, to the end of this round.
            const auto& [key, value] = *s.begin();
            double v = 0;
            const bool numeric = readNumber(value, v);
            if ((key == "transpose" || key == "velocity" || key == "start") && !numeric)
                fail(file_, pending.line, fmt::format("{}={} is not a number", key, value));
            if (key == "transpose")
                transpose += v;
            else if (key == "velocity")
                velocityScale = v;
            else if (key == "start")
                position = v;
            else
                part.settings[key] = value;
        }

        // A length holds until the next one is given, also across rests and pattern borders,
        // whereas velocity goes back to 1 at each token. "C4:1/2 D4 r:1" puts C4 at beat 0, D4 at
        // 0.5 and the rest from 1 to 2.
        double duration = 1;
        std::vector<std::pair<int, std::string>> tokens = pending.tokens;
        expandPatterns(tokens, 0);
        const double partStart = position;
        for (const auto& [line, token] : tokens)
        {
            if (token == "|")
            {
                // A bar line makes no sound; it checks that the lengths add up, counted from the
                // part's own start. Rounding can leave the remainder just below a full bar, so
                // both ends count: at meter 4, beat 7.9999999 leaves 3.9999999, which is 1e-7 from
                // a bar and passes.
                const double inBar = std::fmod(position - partStart, score_.meter);
                if (std::min(inBar, score_.meter - inBar) > 1e-6)
                    fail(file_, line,
                         fmt::format("bar line at beat {} of the part, which is not the start of a bar",
                                     position - partStart));
                continue;
            }
            std::string_view t = token;
            double velocity = 1;
            // The suffixes come off from the right, velocity before length. "C4+E4:2v0.8" gives
            // velocity 0.8, then length 2, and leaves "C4+E4".
            if (const std::size_t v = t.find('v'); v != std::string_view::npos)
            {
                if (!readNumber(t.substr(v + 1), velocity))
                    fail(file_, line, fmt::format("bad velocity in '{}'", token));
                t = t.substr(0, v);
            }
            if (const std::size_t colon = t.find(':'); colon != std::string_view::npos)
            {
                if (!readNumber(t.substr(colon + 1), duration) || duration <= 0)
                    fail(file_, line, fmt::format("bad length in '{}'", token));
                t = t.substr(0, colon);
            }
            if (t != "r")
            {
                // All notes of a chord get the same start, length and velocity; the position moves
                // on once, after the loop.
                for (std::size_t start = 0;;)
                {
                    const std::size_t plus = t.find('+', start);
                    double midi = 0;
                    // For the last note `plus` is npos, and substr cuts the huge count down to
                    // what is left.
                    if (!readPitch(t.substr(start, plus - start), midi))
                        fail(file_, line,
                             fmt::format("'{}' is not a note (like C4, F#3:0.5, C4+E4:2v0.8 or r:1)", token));
                    part.notes.push_back(
                        {position * beat, duration * beat, frequencyOf(midi + transpose), velocity * velocityScale});
                    if (plus == std::string_view::npos)
                        break;
                    start = plus + 1;
                }
            }
            // Rests advance the time too, which is all that they do.
            position += duration;
        }
        // Counts written lengths, not releases, which may ring past the end and are folded back by
        // renderScore(). The small allowance covers rounding of the beat sums. A score that does
        // not loop is simply cut at its length.
        if (score_.loop && position * beat > score_.seconds + 1e-6)
            fail(file_, pending.line,
                 fmt::format("part '{}' runs {:.3f} s past the end of the loop", part.instrument,
                             position * beat - score_.seconds));
        score_.parts.push_back(std::move(part));
    }

    // "@name" and "@name*3" stand for the pattern's notes.
    void expandPatterns(std::vector<std::pair<int, std::string>>& tokens, int depth) const
    {
        // Each call opens one level of patterns and the next call opens what came out of it.
        // Patterns that name each other would go on for ever; sixteen levels of nesting pass and
        // the seventeenth is an error.
        if (depth > 16)
            fail(file_, tokens.empty() ? 0 : tokens[0].first, "patterns refer to each other without end");
        // Built apart from the input, since inserting into the vector being walked would
        // invalidate the loop's iterators.
        std::vector<std::pair<int, std::string>> out;
        bool any = false;
        for (const auto& [line, token] : tokens)
        {
            if (token.empty() || token[0] != '@')
            {
                out.emplace_back(line, token);
                continue;
            }
            any = true;
            std::string name = token.substr(1);
            double times = 1;
            if (const std::size_t star = name.find('*'); star != std::string::npos)
            {
                // The count is cut to a whole number below, so "@a*2.5" plays twice. Refusing less
                // than 1 means that a pattern is played at least once.
                if (!readNumber(name.substr(star + 1), times) || times < 1)
                    fail(file_, line, fmt::format("bad repeat in '{}'", token));
                name = name.substr(0, star);
            }
            auto it = patterns_.find(name);
            if (it == patterns_.end())
                fail(file_, line, fmt::format("no pattern named '{}'", name));
            for (int k = 0; k < static_cast<int>(times); ++k)
                out.insert(out.end(), it->second.begin(), it->second.end());
        }
        tokens = std::move(out);
        // A pass that found no '@' has nothing left to open and ends the recursion.
        if (any)
            expandPatterns(tokens, depth + 1);
    }
};

// ---- synthesis ----

double setting(const Settings& s, const std::string& key, double fallback)
{
    auto it = s.find(key);
    if (it == s.end())
        return fallback;
    double v = 0;
    // The message has no file or line, as neither is known here; readInstruments() and
    // renderScore() catch it and add the place.
    if (!readNumber(it->second, v))
        throw std::runtime_error(fmt::format("instrument setting {}={} is not a number", key, it->second));
    return v;
}

std::string word(const Settings& s, const std::string& key, const std::string& fallback)
{
    auto it = s.find(key);
    return it == s.end() ? fallback : it->second;
}

// An instrument's settings, parsed and brought into range, as renderNote() needs them. from() sets
// each field, so the defaults that count for a score are the ones written there; keep these in
// step with them.
struct Voice
{
    enum class Wave
    {
        Sine,
        Triangle,
        Saw,
        Square,
        Noise,
        Partials
    } wave = Wave::Sine;
    std::vector<std::pair<double, double>> partials; // ratio, amplitude
    double ring = 0, damping = 1;                    // partial k decays in ring / ratio^damping seconds
    // Share of a cycle for which the square wave is high.
    double width = 0.5;
    int unison = 1;
    // `detune` is in cents to either side, `sub` the level of a sine an octave below, `noise` the
    // level of noise mixed in.
    double detune = 0, sub = 0, noise = 0;
    // Times are in seconds, but `sustain` is a level and `gate` the share of the note's length
    // after which the release begins.
    double attack = 0.005, hold = 0, decay = 0.3, sustain = 0.8, release = 0.2, gate = 0.95;
    // Semitones away from the note at its start, and the time constant in seconds with which that
    // distance dies away.
    double sweep = 0, sweepTime = 0.05;
    enum class Filter
    {
        None,
        Low,
        High,
        Band
    } filter = Filter::None;
    // `fenv` is in octaves. `keytrack` is an exponent: at 0 the cutoff stays put, at 1 it moves
    // with the pitch.
    double cutoff = 20000, q = 0.707, fenv = 0, fattack = 0.001, fdecay = 0.2, keytrack = 0;
    int stages = 1;
    // Rate in hertz, depth in cents, and the seconds over which the depth grows to its full size.
    double vibRate = 5, vibDepth = 0, vibDelay = 0.2;
    // Random swelling of the level: its depth, and how many new random targets are drawn in a
    // second.
    double wobble = 0, wobbleRate = 8;
    double drive = 0, gain = 0.5, pan = 0, reverb = 0;
    // Random differences between notes: pitch in cents and velocity as a fraction.
    double jitter = 0, vjitter = 0;

    // Throws on an unknown key, name or bad number, which is how the table reader checks its rows.
    // A new setting has to be added both to the list of known keys and to the assignments below.
    static Voice from(const Settings& s)
    {
        static const std::set<std::string> kKnown = {
            "wave",     "partials", "ring",       "damping", "width",   "unison",   "detune", "sub",       "noise",
            "attack",   "hold",     "decay",      "sustain", "release", "gate",     "sweep",  "sweeptime", "filter",
            "cutoff",   "q",        "fenv",       "fattack", "fdecay",  "keytrack", "stages", "vibrato",   "vibdepth",
            "vibdelay", "wobble",   "wobblerate", "drive",   "gain",    "pan",      "reverb", "jitter",    "vjitter"};
        for (const auto& [key, value] : s)
            if (!kKnown.contains(key))
                throw std::runtime_error(fmt::format("unknown instrument setting '{}'", key));
        Voice v;
        const std::string wave = word(s, "wave", "sine");
        static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},   {"triangle", Wave::Triangle},
                                                           {"saw", Wave::Saw},     {"square", Wave::Square},
                                                           {"noise", Wave::Noise}, {"partials", Wave::Partials}};
        if (!kWaves.contains(wave))
            throw std::runtime_error(fmt::format("unknown wave '{}'", wave));
        v.wave = kWaves.at(wave);
        // The partials apply to each wave shape, not just to the one named after them. "1:1,2:0.5"
        // sounds the wave at the note's pitch and again an octave higher at half the level. The
        // default is one partial at the pitch itself.
        const std::string list = word(s, "partials", "1:1");
        for (std::size_t start = 0;;)
        {
            const std::size_t comma = list.find(',', start);
            const std::string item = list.substr(start, comma - start);
            const std::size_t colon = item.find(':');
            double ratio = 0, amp = 1;
            // Without a colon the whole item is the ratio and the amplitude stays 1. An empty item
            // is refused, so the finished list has at least one entry.
            if (!readNumber(item.substr(0, colon), ratio) ||
                (colon != std::string::npos && !readNumber(item.substr(colon + 1), amp)))
                throw std::runtime_error(fmt::format("partials={} should be ratio:amplitude,...", list));
            v.partials.emplace_back(ratio, amp);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        v.ring = setting(s, "ring", 0);
        v.damping = setting(s, "damping", 1);
        v.width = setting(s, "width", 0.5);
        // At least one copy, because renderNote() divides by the square root of this number.
        v.unison = std::clamp(static_cast<int>(setting(s, "unison", 1)), 1, 8);
        v.detune = setting(s, "detune", 0);
        v.sub = setting(s, "sub", 0);
        v.noise = setting(s, "noise", 0);
        // The lower bound keeps envelopeAt() from dividing by zero and leaves a short ramp in
        // place of a click. The bounds on release, sweep time, filter times and q likewise protect
        // divisors.
        v.attack = std::max(0.001, setting(s, "attack", 0.005));
        v.hold = setting(s, "hold", 0);
        v.decay = setting(s, "decay", 0.3);
        v.sustain = setting(s, "sustain", 0.8);
        v.release = std::max(0.002, setting(s, "release", 0.2));
        v.gate = setting(s, "gate", 0.95);
        v.sweep = setting(s, "sweep", 0);
        v.sweepTime = std::max(0.001, setting(s, "sweeptime", 0.05));
        const std::string filter = word(s, "filter", "none");
        static const std::map<std::string, Filter> kFilters = {
            {"none", Filter::None}, {"lp", Filter::Low}, {"hp", Filter::High}, {"bp", Filter::Band}};
        if (!kFilters.contains(filter))
            throw std::runtime_error(fmt::format("unknown filter '{}' (none, lp, hp, bp)", filter));
        v.filter = kFilters.at(filter);
        v.cutoff = setting(s, "cutoff", 20000);
        v.q = std::max(0.1, setting(s, "q", 0.707));
        v.fenv = setting(s, "fenv", 0);
        v.fattack = std::max(0.0005, setting(s, "fattack", 0.001));
        v.fdecay = std::max(0.001, setting(s, "fdecay", 0.2));
        v.keytrack = setting(s, "keytrack", 0);
        // renderNote() holds two filters per note, so a larger number would index past them.
        v.stages = std::clamp(static_cast<int>(setting(s, "stages", 1)), 1, 2);
        v.vibRate = setting(s, "vibrato", 5);
        v.vibDepth = setting(s, "vibdepth", 0);
        v.vibDelay = setting(s, "vibdelay", 0.2);
        v.wobble = setting(s, "wobble", 0);
        v.wobbleRate = std::max(0.1, setting(s, "wobblerate", 8));
        v.drive = setting(s, "drive", 0);
        v.gain = setting(s, "gain", 0.5);
        // The range is what the quarter circle in renderScore() needs; beyond it one side would
        // turn negative.
        v.pan = std::clamp(setting(s, "pan", 0), -1.0, 1.0);
        v.reverb = setting(s, "reverb", 0);
        v.jitter = setting(s, "jitter", 0);
        v.vjitter = setting(s, "vjitter", 0);
        return v;
    }
};

// An xorshift generator: small, quick and the same on each platform, unlike the distributions of
// the standard library.
class Random
{
public:
    // The state must not be zero, since shifts and xors would then give zero for ever. The + 1
    // gives seed 0 the state 1, and the multiplication spreads neighbouring seeds apart.
    explicit Random(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}
    double uniform() // [0, 1)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the
        // result stays below 1.
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    double signedUniform() { return uniform() * 2 - 1; }

private:
    std::uint64_t state_;
};

// Topology-preserving state-variable filter: stays stable while its cutoff moves.
struct StateVariableFilter
{
    // `ic1` and `ic2` are the filter's memory; the others are coefficients, which have no useful
    // values until tune() has run.
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.4;
    // Changes coefficients and leaves the memory alone, so it can be called in the middle of a
    // note.
    void tune(double cutoff, double q, double rate)
    {
        // The tangent grows without bound towards half the sample rate, so the cutoff stops at
        // 0.45 of the rate: 19845 Hz at 44100.
        const double g = std::tan(std::numbers::pi * std::clamp(cutoff, 20.0, rate * 0.45) / rate);
        k = 1 / q;
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Computes the band (v1) and low (v2) outputs together, and the high one is what remains of
    // the input. The memory moves on whichever output is asked for.
    double run(double v0, Voice::Filter mode)
    {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode)
        {
        case Voice::Filter::Low:
            return v2;
        case Voice::Filter::Band:
            return v1;
        case Voice::Filter::High:
            return v0 - k * v1 - v2;
        case Voice::Filter::None:
            break;
        }
        return v0;
    }
};

// Rounds off the jump of a saw or square where the phase wraps, which would otherwise alias. `t`
// is the phase in [0, 1) and `dt` its step per sample. The result is non-zero within one step of
// the wrap: -1 at t = 0, so a saw there becomes -1 - (-1) = 0, the middle of its jump. `dt` must
// be below 0.5, or the two zones would overlap.
double polyBlep(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt)
    {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double envelopeAt(const Voice& v, double t)
{
    if (t < v.attack)
        return t / v.attack;
    t -= v.attack;
    if (t < v.hold)
        return 1;
    t -= v.hold;
    if (v.decay <= 0)
        return v.sustain;
    return v.sustain + (1 - v.sustain) * std::exp(-5 * t / v.decay);
}

// Adds one note of a voice into `out` (mono), from sample `first` on.
void renderNote(const Voice& v, const Note& note, int rate, std::uint64_t seed, std::vector<float>& out)
{
    // The order of the draws is part of the sound: one more draw anywhere shifts the values that
    // come after it.
    Random random(seed);
    const double pitchJitter = std::pow(2.0, v.jitter * random.signedUniform() / 1200.0);
    const double velocity = note.velocity * (1 + v.vjitter * random.signedUniform());
    const double off = note.length * v.gate;
    // At 1.6 releases the level is down to exp(-8), about 0.03 % of where the release began.
    const double end = off + v.release * 1.6;
    const auto first = static_cast<std::size_t>(std::llround(note.start * rate));
    const auto count = static_cast<std::size_t>(end * rate);
    if (first >= out.size())
        return;
    // A note that runs past the buffer is cut there, and the fade at the bottom of the loop then
    // works on the cut.
    const std::size_t last = std::min(out.size(), first + count);

    const double base = note.frequency * pitchJitter;
    // The release starts from the level reached by then, so a note let go during its attack does
    // not jump up to full level first.
    const double offLevel = envelopeAt(v, off);
    // One phase for each partial of each unison copy. The random starts keep the copies from
    // lining up into a peak at the onset.
    std::vector<double> phases(static_cast<std::size_t>(v.unison) * v.partials.size());
    for (double& p : phases)
        p = random.uniform();
    double subPhase = 0;
    std::array<StateVariableFilter, 2> filters{};
    double wobbleFrom = random.signedUniform(), wobbleTo = random.signedUniform(), wobblePos = 0;
    // 261.63 Hz is middle C, where the tracking has no effect. With keytrack 1 a note an octave
    // above doubles the cutoff.
    const double keyFactor = std::pow(base / 261.63, v.keytrack);

    double frequency = base;
    for (std::size_t i = first; i < last; ++i)
    {
        const double t = static_cast<double>(i - first) / rate;
        const std::size_t step = i - first;
        // Pitch and filter need costly functions, so they are renewed once in 16 samples. The
        // phases run on across the steps, so the wave does not jump. Step 0 is included, which
        // tunes the filters before their first use.
        if (step % 16 == 0)
        {
            frequency = base;
            // With sweep 12 the note starts at twice its frequency and glides down to it.
            if (v.sweep != 0)
                frequency *= std::pow(2.0, v.sweep * std::exp(-t / v.sweepTime) / 12.0);
            if (v.vibDepth != 0)
                frequency *= std::pow(2.0, v.vibDepth * std::min(1.0, t / std::max(v.vibDelay, 1e-3)) *
                                               std::sin(kTau * v.vibRate * t) / 1200.0);
            if (v.filter != Voice::Filter::None)
            {
                // Rises to 1 and falls away like the level does, but has no sustain. With fenv 2
                // the cutoff is four times its base value at the top.
                const double fe = t < v.fattack ? t / v.fattack : std::exp(-5 * (t - v.fattack) / v.fdecay);
                const double cutoff = v.cutoff * keyFactor * std::pow(2.0, v.fenv * fe);
                for (auto& f : filters)
                    f.tune(cutoff, v.q, rate);
            }
        }

        double sample = 0;
        std::size_t p = 0;
        for (int u = 0; u < v.unison; ++u)
        {
            // Spreads the copies evenly from -1 to 1: three of them get -1, 0 and 1. A single copy
            // is handled apart, as the formula would divide by zero.
            const double spread = v.unison == 1 ? 0 : (2.0 * u / (v.unison - 1) - 1);
            const double f = frequency * std::pow(2.0, spread * v.detune / 1200.0);
            for (const auto& [ratio, amp] : v.partials)
            {
                // The index moves on before a partial can be skipped, so the partials behind it
                // keep their own phases.
                double& phase = phases[p++];
                const double dt = f * ratio / rate;
                if (dt >= 0.5)
                    continue; // above the Nyquist frequency
                double s = 0;
                switch (v.wave)
                {
                case Voice::Wave::Sine:
                case Voice::Wave::Partials:
                    s = std::sin(kTau * phase);
                    // Higher partials die sooner, as on a struck or plucked body: with ring 2 and
                    // damping 1, the partial at ratio 4 has a time constant of 2 / 4 = 0.5 s.
                    if (v.ring > 0)
                        s *= std::exp(-t * std::pow(ratio, v.damping) / v.ring);
                    break;
                case Voice::Wave::Triangle:
                    // Goes from 1 at phase 0 to -1 at 0.5 and back. It has corners but no jump, so
                    // it gets no polyBlep.
                    s = 4 * std::abs(phase - 0.5) - 1;
                    break;
                case Voice::Wave::Saw:
                    s = 2 * phase - 1 - polyBlep(phase, dt);
                    break;
                case Voice::Wave::Square:
                {
                    s = phase < v.width ? 1 : -1;
                    // The square jumps up at phase 0 and down at `width`, and each edge needs its
                    // own correction. The fmod shifts the phase so that the falling edge lies at
                    // 0.
                    s += polyBlep(phase, dt);
                    s -= polyBlep(std::fmod(phase + 1 - v.width, 1.0), dt);
                    break;
                }
                case Voice::Wave::Noise:
                    s = random.signedUniform();
                    break;
                }
                sample += s * amp;
                phase += dt;
                // Brings the phase back into [0, 1), the range that the wave shapes and polyBlep()
                // expect.
                phase -= std::floor(phase);
            }
        }
        // Copies out of step with each other add up in power, not in amplitude, so the root keeps
        // the loudness about level as copies are added.
        sample /= std::sqrt(static_cast<double>(v.unison));
        if (v.sub > 0)
        {
            sample += v.sub * std::sin(kTau * subPhase);
            subPhase += frequency * 0.5 / rate;
            subPhase -= std::floor(subPhase);
        }
        if (v.noise > 0)
            sample += v.noise * random.signedUniform();
        if (v.filter != Voice::Filter::None)
            for (int s = 0; s < v.stages; ++s)
                sample = filters[static_cast<std::size_t>(s)].run(sample, v.filter);
        // Dividing by tanh(drive) maps an input of 1 to 1 again, so more drive bends the wave
        // without lowering its full level.
        if (v.drive > 0)
            sample = std::tanh(v.drive * sample) / std::tanh(v.drive);

        // Past the gate the envelope is frozen at `offLevel` and falls exponentially from there.
        double level = t < off ? envelopeAt(v, t) : offLevel * std::exp(-5 * (t - off) / v.release);
        if (v.wobble > 0)
        {
            wobblePos += v.wobbleRate / rate;
            // On reaching its target the movement takes that as the new start, so the level runs
            // on without a step.
            if (wobblePos >= 1)
            {
                wobblePos -= 1;
                wobbleFrom = wobbleTo;
                wobbleTo = random.signedUniform();
            }
            const double smooth = 0.5 - 0.5 * std::cos(std::numbers::pi * wobblePos);
            // Held at zero, because a negative factor would turn the wave over instead of
            // silencing it.
            level *= std::max(0.0, 1 + v.wobble * (wobbleFrom + (wobbleTo - wobbleFrom) * smooth));
        }
        // The last millisecond fades, so that a cut-off voice never clicks.
        const double tail = static_cast<double>(last - i) / rate;
        if (tail < 0.001)
            level *= tail / 0.001;
        // Adds to the buffer, so notes of a part may overlap.
        out[i] += static_cast<float>(sample * level * velocity * v.gain);
    }
}

// A small Schroeder-Moorer reverberator: eight damped combs and four all-passes a side.
class Reverb
{
public:
    Reverb(int rate, double room, double damp)
    {
        // Delay lengths in samples at 44100 Hz, scaled to the rate in use: at 22050 the comb of
        // 1116 becomes 558. Each line on the right is 23 samples longer, so that the two sides
        // differ and the room sounds wide.
        static constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<int, 4> kPasses{556, 441, 341, 225};
        const double scale = rate / 44100.0;
        for (int side = 0; side < 2; ++side)
        {
            for (int c : kCombs)
                combs_[side].push_back({std::vector<float>(static_cast<std::size_t>((c + side * 23) * scale)), 0, 0});
            for (int a : kPasses)
                passes_[side].push_back({std::vector<float>(static_cast<std::size_t>((a + side * 23) * scale)), 0});
        }
        // Runs from 0.7 to 0.98. It has to stay below 1, or the echoes would not die away.
        feedback_ = static_cast<float>(0.7 + 0.28 * std::clamp(room, 0.0, 1.0));
        damp_ = static_cast<float>(0.4 * std::clamp(damp, 0.0, 1.0));
    }

    // Feeds one mono sample to both sides. `left` and `right` are overwritten with the wet sound
    // alone; mixing is up to the caller.
    void process(float input, float& left, float& right)
    {
        // Eight combs with strong feedback add up to far more than their input, so the input is
        // made small first.
        const float in = input * 0.015f;
        for (int side = 0; side < 2; ++side)
        {
            float sum = 0;
            for (auto& comb : combs_[side])
            {
                float& cell = comb.buffer[comb.pos];
                // Averages the echo with the one before it inside the feedback path, so high tones
                // fade faster than low ones, the more so with a higher `damp_`.
                comb.store = cell * (1 - damp_) + comb.store * damp_;
                // A copy, because `cell` is a reference into the buffer and is overwritten on the
                // next line.
                const float out = cell;
                cell = in + comb.store * feedback_;
                sum += out;
                comb.pos = (comb.pos + 1) % comb.buffer.size();
            }
            // The combs run side by side on the same input, but these run one after another, each
            // on the output of the last. They thicken the echoes.
            for (auto& pass : passes_[side])
            {
                float& cell = pass.buffer[pass.pos];
                const float out = cell - sum;
                // Reads the old content of the cell on the right-hand side, so it must come after
                // `out` is taken.
                cell = sum + cell * 0.5f;
                sum = out;
                pass.pos = (pass.pos + 1) % pass.buffer.size();
            }
            (side == 0 ? left : right) = sum;
        }
    }

private:
    struct Comb
    {
        std::vector<float> buffer;
        std::size_t pos;
        float store;
    };
    struct Pass
    {
        std::vector<float> buffer;
        std::size_t pos;
    };
    std::array<std::vector<Comb>, 2> combs_;
    std::array<std::vector<Pass>, 2> passes_;
    float feedback_ = 0.84f, damp_ = 0.2f;
};

// Takes out what sits below hearing (a few hertz and the offset that a decaying sweep or a folded tail leaves), so
// that the wave swings about zero. A loop is filtered as the circle it is: a first round settles the filter on the
// end, so that the start goes on from there.
void removeOffset(std::vector<float>& samples, int rate, bool loop)
{
    // At 44100 Hz this is about 0.99886. The closer it is to 1, the lower the corner.
    const double keep = 1 - kTau * 8.0 / rate; // an 8 Hz corner
    // Declared outside the lambda so that the state left by a first round carries into the second.
    double before = 0, after = 0;
    auto run = [&](bool write)
    {
        for (float& s : samples)
        {
            after = s - before + keep * after;
            before = s;
            if (write)
                s = static_cast<float>(after);
        }
    };
    if (loop)
        run(false);
    run(true);
}

} // namespace

// The first cell of a row is the name; the others hold key=value words, several to a cell if
// wanted. A later row of the same name replaces the earlier one.
std::map<std::string, Settings> readInstruments(const std::filesystem::path& file)
{
    std::map<std::string, Settings> instruments;
    for (const TableRow& row : readTable(file))
    {
        Settings s;
        for (std::size_t k = 1; k < row.cells.size(); ++k)
            for (const std::string& w : words(row.cells[k]))
                readSetting(w, s, file, row.line);
        if (auto like = s.find("like"); like != s.end())
        {
            // Rows are stored already merged, so one look-up covers a whole chain of parents.
            auto parent = instruments.find(like->second);
            if (parent == instruments.end())
                fail(file, row.line, fmt::format("no instrument named '{}' above this row", like->second));
            Settings merged = parent->second;
            s.erase("like");
            for (const auto& [k, v] : s)
                merged[k] = v;
            s = std::move(merged);
        }
        // The voice is thrown away. It is built to find bad settings now, while the row's line
        // number is known, and not when a score first uses the instrument.
        try
        {
            (void)Voice::from(s);
        }
        catch (const std::runtime_error& e)
        {
            fail(file, row.line, e.what());
        }
        instruments[row.cells[0]] = std::move(s);
    }
    return instruments;
}

Score readScore(const std::filesystem::path& file, const std::map<std::string, Settings>& instruments, double transpose)
{
    return ScoreReader(file, instruments, transpose).read();
}

// Returns interleaved samples, exactly `frames` per channel. Sound past the end is rendered too: a
// loop folds it back, other scores drop it.
std::vector<float> renderScore(const Score& score)
{
    const auto frames = static_cast<std::size_t>(std::llround(score.seconds * score.rate));
    // Enough room for the longest release and the reverb's tail.
    const std::size_t tail = static_cast<std::size_t>(score.rate) * 6;
    const std::size_t total = frames + tail;
    // `send` is the mono input of the reverb, gathered from the parts in proportion to their
    // reverb setting.
    std::vector<float> left(total), right(total), send(total);

    for (std::size_t p = 0; p < score.parts.size(); ++p)
    {
        const Part& part = score.parts[p];
        Voice voice;
        try
        {
            voice = Voice::from(part.settings);
        }
        catch (const std::runtime_error& e)
        {
            throw std::runtime_error(fmt::format("{}: part '{}': {}", score.file.string(), part.instrument, e.what()));
        }
        std::vector<float> dry(total);
        // Part numbers are spaced 100003 apart so that notes of different parts get different
        // seeds, short of parts with more notes than that. Reordering parts or notes changes their
        // random details.
        for (std::size_t n = 0; n < part.notes.size(); ++n)
            renderNote(voice, part.notes[n], score.rate, (p + 1) * 100003 + n, dry);
        // An encoder fed a NaN crashes; say which part went wrong instead.
        if (!std::all_of(dry.begin(), dry.end(), [](float x) { return std::isfinite(x); }))
            throw std::runtime_error(fmt::format("{}: part '{}' does not give finite samples (check its settings)",
                                                 score.file.string(), part.instrument));
        // Turns the pan into a quarter circle, which keeps the summed power equal. In the middle
        // both gains are 1; at -1 the left is about 1.414 and the right 0.
        const double angle = (voice.pan + 1) * std::numbers::pi / 4;
        const auto l = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
        const auto r = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
        const auto s = static_cast<float>(voice.reverb);
        for (std::size_t i = 0; i < total; ++i)
        {
            left[i] += dry[i] * l;
            right[i] += dry[i] * r;
            send[i] += dry[i] * s;
        }
    }
    if (score.reverbMix > 0)
    {
        Reverb reverb(score.rate, score.reverbRoom, score.reverbDamp);
        const auto mix = static_cast<float>(score.reverbMix);
        // Covers the extra seconds as well, so that the reverb can ring out into them.
        for (std::size_t i = 0; i < total; ++i)
        {
            float wl = 0, wr = 0;
            reverb.process(send[i], wl, wr);
            left[i] += wl * mix;
            right[i] += wr * mix;
        }
    }

    if (score.loop)
    {
        // What rings on past the end is what the start hears when the music comes round again; a loop of no
        // frames has no start to hear it.
        for (std::size_t i = frames; frames > 0 && i < total; ++i)
        {
            // The remainder lets a tail longer than the loop go round several times: 6 s over a 2
            // s loop is folded in three times. Writes stay below `frames` and reads start there,
            // so no folded sample is read again.
            left[(i - frames) % frames] += left[i];
            right[(i - frames) % frames] += right[i];
        }
        left.resize(frames);
        right.resize(frames);
    }
    // Comes after the folding, which can leave an offset and makes the loop the circle that the
    // filter expects, and before the fade, so that the fade still ends on zero.
    removeOffset(left, score.rate, score.loop);
    removeOffset(right, score.rate, score.loop);
    if (!score.loop)
    {
        const std::size_t fade = std::min<std::size_t>(frames, static_cast<std::size_t>(score.rate * 0.02));
        // Counts back from the end: the last sample gets 0 and the gain rises towards 1 over 20
        // ms, or over the whole sound when that is shorter.
        for (std::size_t k = 0; k < fade; ++k)
        {
            const auto g = static_cast<float>(k) / static_cast<float>(fade);
            left[frames - 1 - k] *= g;
            right[frames - 1 - k] *= g;
        }
    }

    std::vector<float> out(frames * static_cast<std::size_t>(score.channels));
    for (std::size_t i = 0; i < frames; ++i)
    {
        if (score.channels == 1)
            out[i] = 0.5f * (left[i] + right[i]);
        else
        {
            out[2 * i] = left[i];
            out[2 * i + 1] = right[i];
        }
    }
    // The parts were finite one by one, but their sum or the reverb may still overflow. It is
    // checked before the level is set, since the peak search passes over a NaN.
    if (!std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }))
        throw std::runtime_error(fmt::format("{}: the mix does not give finite samples", score.file.string()));
    normalise(out, score.channels, score.rate, score.levelRms, score.levelPeak);
    return out;
}

// Applies one gain to the whole sound, so its dynamics stay as they are. `rms` and `peak` are in
// decibels relative to 1. Empty or silent input is left alone, as there is no level to scale from.
void normalise(std::vector<float>& samples, int channels, int rate, double rms, double peak)
{
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (frames == 0)
        return;
    double highest = 0;
    for (float s : samples)
        highest = std::max(highest, static_cast<double>(std::abs(s)));
    if (highest <= 0)
        return;
    // The loudest window of 300 ms (or the whole sound, when shorter).
    const std::size_t window = std::min(frames, static_cast<std::size_t>(rate * 0.3));
    std::vector<double> power(frames);
    for (std::size_t i = 0; i < frames; ++i)
    {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
        {
            const double s = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            sum += s * s;
        }
        power[i] = sum / channels;
    }
    double running = 0, loudest = 0;
    for (std::size_t i = 0; i < frames; ++i)
    {
        running += power[i];
        // Drops the frame that has just left the window, so each frame is added and removed once,
        // however long the window is.
        if (i >= window)
            running -= power[i - window];
        // Waits until the window is full; a partial sum divided by the full length would come out
        // too low.
        if (i + 1 >= window)
            loudest = std::max(loudest, running / static_cast<double>(window));
    }
    // The smaller gain wins, so the peak limit holds even if the loudness target is then missed.
    // With rms -20 and a loudest window of 0.04 (rms 0.2) this gives 0.1 / 0.2 = 0.5; with peak -1
    // and a highest sample of 0.5 the other gives 0.891 / 0.5 = 1.78, so 0.5 is used.
    const double byRms = std::pow(10.0, rms / 20.0) / std::sqrt(std::max(loudest, 1e-12));
    const double byPeak = std::pow(10.0, peak / 20.0) / highest;
    const auto gain = static_cast<float>(std::min(byRms, byPeak));
    for (float& s : samples)
        s *= gain;
}

// The extension picks the format, and the comparison is case-sensitive. `samples` is interleaved,
// with `channels` values to a frame.
void writeAudio(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    const std::string extension = file.extension().string();
    if (extension == ".wav")
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    else if (extension == ".ogg")
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    else if (extension == ".mp3")
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    else
        throw std::runtime_error(fmt::format("{}: sounds are .wav, .ogg or .mp3", file.string()));

    std::filesystem::create_directories(file.parent_path());
    // Written under another name and renamed at the end, so a failed run leaves the old target in
    // place. The format comes from `info`, so the odd extension does not matter to the encoder.
    const std::filesystem::path part = file.string() + ".part";
    SNDFILE* out = sf_open(part.c_str(), SFM_WRITE, &info);
    if (!out)
        throw std::runtime_error(fmt::format("{}: cannot write: {}", file.string(), sf_strerror(nullptr)));
    // Samples beyond full scale are then held at the limit when turned into integers, where they
    // could otherwise wrap round to the opposite sign.
    sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if (extension == ".ogg")
    {
        double quality = 0.5;
        sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    // In blocks: the Vorbis encoder falls over when handed a long piece in one call.
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
    constexpr sf_count_t kBlock = 4096;
    std::string problem;
    for (sf_count_t at = 0; at < frames && problem.empty(); at += kBlock)
    {
        // The last block takes what is left: 10000 frames go out as 4096, 4096 and 1808.
        const sf_count_t count = std::min(kBlock, frames - at);
        if (sf_writef_float(out, samples.data() + at * channels, count) != count)
            problem = sf_strerror(out);
    }
    // Closing writes out what the encoder still holds and completes the header, so it must come
    // before the rename.
    sf_close(out);
    if (!problem.empty())
        throw std::runtime_error(fmt::format("{}: cannot write: {}", file.string(), problem));
    std::filesystem::rename(part, file);
}

} // namespace kvres
