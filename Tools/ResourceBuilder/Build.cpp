/*
 * Plans and runs an incremental resource build. build() reads the tables of the source folder,
 * compares the times of outputs with those of their inputs and turns what is stale into Jobs.
 * Planning runs on the calling thread and throws at the first bad row; runJobs then works through
 * two lists in parallel, first copies, fonts, pictures, sheet frames and sounds, then the sheet
 * packers, which need finished frames. Jobs hold references to locals of build(), so those must
 * stay in place until both runs have ended. useFontFolder changes the process environment and
 * belongs before the first use of fonts.
 */
#include "Tools/ResourceBuilder/Build.h"
#include "Tools/ResourceBuilder/BaseData.h"

#include "Tools/ResourceBuilder/Icons.h"
#include "Tools/ResourceBuilder/Raster.h"
#include "Tools/ResourceBuilder/Score.h"
#include "Tools/ResourceBuilder/SheetPacker.h"
#include "Tools/ResourceBuilder/Tables.h"
#include "Tools/ResourceBuilder/Template.h"
#include "Tools/ResourceBuilder/TextMetrics.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace kvres
{

namespace
{

// ---- freshness ----

fs::file_time_type newest(const std::set<fs::path>& inputs)
{
    // With no inputs the result stays at the earliest possible time, so an output that merely
    // exists would count as fresh.
    fs::file_time_type result = fs::file_time_type::min();
    for (const fs::path& input : inputs)
    {
        std::error_code ec;
        const auto time = fs::last_write_time(input, ec);
        // A missing input is an error, whereas a missing output only makes fresh() return false. A
        // table that names a source file which does not exist therefore fails during planning,
        // before a job has started.
        if (ec)
            throw std::runtime_error(fmt::format("{}: cannot read its time ({})", input.string(), ec.message()));
        result = std::max(result, time);
    }
    return result;
}

// An output is fresh when it exists and is newer than every input.
bool fresh(const std::vector<fs::path>& outputs, const std::set<fs::path>& inputs)
{
    const auto inputTime = newest(inputs);
    for (const fs::path& output : outputs)
    {
        std::error_code ec;
        const auto time = fs::last_write_time(output, ec);
        // Equal times count as stale. On a file system with coarse time stamps an input may be
        // edited in the same tick in which the output was written, and rebuilding once too often
        // is the harmless choice.
        if (ec || time <= inputTime)
            return false;
    }
    return true;
}

// ---- jobs ----

struct Job
{
    std::string label;
    // Only compared with the costs of other jobs in the same list: pictures use their pixel area,
    // small work uses 0, and sounds use a fixed large value.
    double cost = 0; // the dearest start first, so that no long job is left for the end
    std::function<void()> run;
};

// Shared by all worker threads. The mutex covers both the counter and the call to print_, so the
// callback needs no locking of its own and the numbers appear in rising order. The callback must
// not call back into done() or warn(), as the mutex is not recursive.
class Progress
{
public:
    Progress(std::size_t total, std::function<void(const std::string&)> print) : total_(total), print_(std::move(print))
    {
    }
    void done(const std::string& label)
    {
        std::lock_guard lock(mutex_);
        ++count_;
        // The count is padded to the width of the total so that the lines align: 7 of 120 prints
        // as "[  7/120]".
        if (print_)
            print_(fmt::format("[{:>{}}/{}] {}", count_, std::to_string(total_).size(), total_, label));
    }
    // Prints without counting, so a job may warn as often as it likes and the last done() still
    // reaches the total.
    void warn(const std::string& text)
    {
        std::lock_guard lock(mutex_);
        if (print_)
            print_(text);
    }

private:
    std::mutex mutex_;
    std::size_t total_, count_ = 0;
    std::function<void(const std::string&)> print_;
};

// Runs the jobs on `threads` threads; gathers every failure, and stops starting jobs after the first.
void runJobs(std::vector<Job>& jobs, unsigned threads, std::vector<std::string>& errors)
{
    // The sort is stable, so jobs of equal cost keep the order in which they were planned.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    auto worker = [&]
    {
        for (;;)
        {
            // The atomic increment hands each index to exactly one worker, which is why the job
            // list itself needs no lock. It must not be resized while workers run.
            const std::size_t i = next++;
            if (i >= jobs.size() || failed)
                return;
            try
            {
                jobs[i].run();
            }
            catch (const std::exception& e)
            {
                // Jobs already running on other threads are left to finish and may fail too, so
                // errors can hold more than one message. The flag only stops workers from taking
                // further jobs.
                failed = true;
                std::lock_guard lock(mutex);
                errors.push_back(e.what());
            }
        }
    };
    // Declared after everything the workers refer to, so it is destroyed first. The destructor of
    // jthread joins, hence no worker outlives the locals, and errors is complete when the function
    // returns.
    std::vector<std::jthread> pool;
    // Never more threads than jobs and never fewer than one: 8 threads for 3 jobs gives 3, and a
    // request for 0 threads gives 1.
    const unsigned count = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(jobs.size())));
    // Starts at 1 because the calling thread is the remaining worker. With a count of 1 no thread
    // is created and the jobs run right here.
    for (unsigned t = 1; t < count; ++t)
        pool.emplace_back(worker);
    worker();
}

// ---- what the templates may ask for ----

class BuildServices : public Services
{
public:
    explicit BuildServices(fs::path icons) : iconFile_(std::move(icons)) {}

    std::string iconPath(const std::string& name) override
    {
        // The icon set is loaded by whichever thread first asks for an icon, and the others wait
        // for it. A build that asks for none never loads it. If loading throws, call_once leaves
        // the flag unset and the next request tries again.
        std::call_once(loaded_, [this] { icons_ = std::make_unique<IconSet>(iconFile_); });
        return icons_->path(name);
    }

    double textWidth(const std::string& text, double size, bool bold, const std::string& family) override
    {
        return metrics_.width(text, size, bold, family);
    }

private:
    fs::path iconFile_;
    std::once_flag loaded_;
    std::unique_ptr<IconSet> icons_;
    TextMetrics metrics_;
};

// ---- pictures ----

using Palettes = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

// One output picture or one sheet frame, after the braces of a table row have been expanded; a
// single row can yield many. The row pointer leads into the tables held by build() and serves to
// name the file and line in errors.
struct Picture
{
    const TableRow* row = nullptr;
    std::string name;  // file path under the output, or frame name in its sheet
    std::string sheet; // "" for a file of its own
    std::string templ;
    int width = 0, height = 0;
    Expanded expanded;
    std::vector<std::pair<std::string, std::string>> params;
    std::set<fs::path> inputs;
};

// Tells whether the token ends at a name boundary. A hit inside a longer word does not end the
// search: in "btn_overlay_over.png" the first "_over" is followed by 'l' and skipped, the second
// by '.' and accepted.
bool hasToken(const std::string& name, const std::string& token)
{
    // "_kr" in "btn_ok_kr_normal.png" or "success_kr.png", not in "_krypton".
    for (std::size_t at = name.find(token); at != std::string::npos; at = name.find(token, at + 1))
    {
        const std::size_t after = at + token.size();
        if (after == name.size() || name[after] == '_' || name[after] == '.' || name[after] == '/')
            return true;
    }
    return false;
}

// Fills the variables a template can use, in an order that matters: built-in values first, then
// the palette, then the row's own parameters, and the caption last. Expressions in the parameters
// can thus refer to everything set before them.
void fillScope(const Picture& p, const Palettes& palettes, Scope& scope, Services& services)
{
    scope.set("w", static_cast<double>(p.width));
    scope.set("h", static_cast<double>(p.height));
    scope.set("name", p.name);
    // "_kr" is tested first, so a name holding both tokens counts as "kr". A name with neither
    // gets an empty language.
    const std::string lang = hasToken(p.name, "_kr") ? "kr" : hasToken(p.name, "_en") ? "en" : "";
    scope.set("lang", lang);
    scope.set("pressed", hasToken(p.name, "_selected") || hasToken(p.name, "_over") ? 1.0 : 0.0);
    // The variables are numbered from 1: the first brace choice gives v1, i1 and n1 (its value,
    // index and number of alternatives), the second v2, i2 and n2.
    for (std::size_t k = 0; k < p.expanded.choices.size(); ++k)
    {
        const auto& choice = p.expanded.choices[k];
        scope.set(fmt::format("v{}", k + 1), choice.value);
        scope.set(fmt::format("i{}", k + 1), static_cast<double>(choice.index));
        scope.set(fmt::format("n{}", k + 1), static_cast<double>(choice.count));
    }
    auto param = [&](const std::string& key) -> const std::string*
    {
        for (const auto& [k, v] : p.params)
            if (k == key)
                return &v;
        return nullptr;
    };
    if (const std::string* palette = param("palette"))
    {
        auto it = palettes.find(*palette);
        if (it == palettes.end())
            throw std::runtime_error(fmt::format("{}: no palette named '{}'", p.row->where(), *palette));
        for (const auto& [k, v] : it->second)
            scope.set(k, v);
    }
    for (const auto& [key, value] : p.params)
    {
        // Only a value wholly enclosed in parentheses is evaluated; others stay text. The length
        // test also keeps front() and back() away from an empty value, which "key=" produces.
        if (value.size() >= 2 && value.front() == '(' && value.back() == ')')
        {
            try
            {
                // Parameters are evaluated from left to right, so an expression may use a
                // parameter written earlier in its row but not a later one. For a row with a
                // canvas, w and h still mean the size of the part here; cutOf changes them
                // afterwards.
                scope.set(key, Expression::parse(value).evaluate(scope, services));
            }
            catch (const std::runtime_error& e)
            {
                throw std::runtime_error(fmt::format("{}: {}={}: {}", p.row->where(), key, value, e.what()));
            }
        }
        else
            scope.set(key, value);
    }
    // The caption: "text" when given, else the language's own ("kr" or "en"), else whichever there is.
    if (!param("text"))
    {
        // When both captions are given and the name carries no language, the English one is taken:
        // kr wins only for "kr" names or when en is absent.
        const std::string* kr = param("kr");
        const std::string* en = param("en");
        if (kr && (lang == "kr" || !en))
            scope.set("text", *kr);
        else if (en)
            scope.set("text", *en);
    }
}

// Whole pictures that several cuts share (the pieces of one larger picture) are drawn once.
class CanvasCache
{
public:
    using Shared = std::shared_ptr<const Surface>;
    // The first caller for a key stores a future in the map and draws the picture itself; later
    // callers find that future and receive the same surface. The key is the size plus the full
    // expanded SVG text, so parts share a canvas only if their templates expand identically. A
    // template that prints the part's name, for example, would give each part a canvas of its own.
    Shared get(const std::string& svg, int width, int height, const std::string& what)
    {
        std::promise<Shared> promise;
        std::shared_future<Shared> future;
        {
            std::lock_guard lock(mutex_);
            auto [it, inserted] = canvases_.try_emplace(fmt::format("{}x{}\n{}", width, height, svg));
            if (inserted)
                it->second = promise.get_future().share();
            else
                return it->second.get();
            future = it->second;
        }
        try
        {
            promise.set_value(std::make_shared<const Surface>(renderSvg(svg, width, height, what)));
        }
        catch (...)
        {
            // The failure is kept like a result, so every part of this canvas fails with the same
            // exception instead of waiting forever. Its text names the picture that asked first.
            promise.set_exception(std::current_exception());
        }
        return future.get();
    }

private:
    std::mutex mutex_;
    // Entries are never removed, so each shared canvas stays in memory until the cache is
    // destroyed at the end of build().
    std::map<std::string, std::shared_future<Shared>> canvases_;
};

// A row with canvas=WxH draws its template at that size and keeps the part of the row's own size whose
// top-left corner is at (cutx, cuty).
struct Cut
{
    bool active = false;
    int canvasWidth = 0, canvasHeight = 0;
    int x = 0, y = 0;
};

// Reads the cut out of the row's parameters and, for a canvas row, switches w and h in the scope
// from the part's size to the canvas size. It has to run after fillScope, which computes cutx and
// cuty, and before the template is expanded, which must see the whole canvas.
Cut cutOf(const Picture& p, Scope& scope)
{
    Cut cut;
    for (const auto& [key, value] : p.params)
        if (key == "canvas")
        {
            parseSize(value, cut.canvasWidth, cut.canvasHeight);
            cut.active = true;
        }
    if (!cut.active)
        return cut;
    auto number = [&](const char* key)
    {
        // Taken from the scope rather than from the raw parameters, so expressions are already
        // evaluated. A missing coordinate means 0, and fractions are rounded to the nearest pixel.
        const Value* v = scope.find(key);
        return v ? static_cast<int>(std::lround(toNumber(*v))) : 0;
    };
    cut.x = number("cutx");
    cut.y = number("cuty");
    // The part must lie wholly inside: a 100x50 part at 150,0 of a 240x50 canvas is refused
    // because 150 + 100 = 250 exceeds 240.
    if (cut.x < 0 || cut.y < 0 || cut.x + p.width > cut.canvasWidth || cut.y + p.height > cut.canvasHeight)
        throw std::runtime_error(fmt::format("the part {}x{} at {},{} lies outside the canvas {}x{}", p.width, p.height,
                                             cut.x, cut.y, cut.canvasWidth, cut.canvasHeight));
    scope.set("w", static_cast<double>(cut.canvasWidth));
    scope.set("h", static_cast<double>(cut.canvasHeight));
    return cut;
}

// Runs on worker threads, with a scope of its own for each call. What is shared is the read-only
// templates and palettes, the services and the canvas cache.
Surface renderPicture(const Picture& p, const TemplateLibrary& templates, const Palettes& palettes, Services& services,
                      CanvasCache& canvases)
{
    Scope scope;
    fillScope(p, palettes, scope, services);
    std::string svg;
    Cut cut;
    // fillScope stays outside this block because its errors already carry the row; those of cutOf
    // and expand do not, and get it here.
    try
    {
        cut = cutOf(p, scope);
        svg = templates.expand(p.templ, scope, services);
    }
    catch (const std::runtime_error& e)
    {
        throw std::runtime_error(fmt::format("{}: {}: {}", p.row->where(), p.name, e.what()));
    }
    const std::string what = fmt::format("{}: {}", p.row->where(), p.name);
    if (!cut.active)
    {
        Surface whole = renderSvg(svg, p.width, p.height, what);
        if (const Value* amount = scope.find("sharpen"))
            sharpen(whole, toNumber(*amount));
        return whole;
    }
    // Sharpening a part alone would mark the seams between the parts.
    if (scope.find("sharpen"))
        throw std::runtime_error(fmt::format("{}: sharpen= is for whole pictures, not parts of a canvas", what));
    const CanvasCache::Shared whole = canvases.get(svg, cut.canvasWidth, cut.canvasHeight, what);
    Surface part = makeSurface(p.width, p.height);
    // The negative offset moves the wanted corner to the part's origin: with a cut at 100,20 the
    // canvas pixel 100,20 lands on 0,0, and what falls outside the part is dropped.
    blit(*whole, part, -cut.x, -cut.y);
    return part;
}

// build() has already refused extensions other than .png and .jpg, so whatever is not .jpg here is
// a PNG.
void writePicture(const Surface& surface, const fs::path& file)
{
    if (file.extension() == ".jpg")
        writeJpeg(surface, file, 92);
    else
        writePng(surface, file);
}

// A missing folder gives an empty list rather than an error. Directory order is unspecified, so
// the files are sorted to keep planning and the first reported error the same from run to run.
// Subfolders are not searched.
std::vector<fs::path> tablesIn(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == extension)
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// One texture with its description. rendered[k] belongs to frames[k]; it is sized only when the
// sheet is stale, and build() relies on it being empty for fresh sheets when it counts the work.
struct Sheet
{
    std::string plist;
    std::string texture;
    int width = 0, height = 0;
    const TableRow* row = nullptr;
    std::vector<const Picture*> frames;
    std::vector<Surface> rendered;
    std::set<fs::path> inputs;
};

// Copies one file, or every file below a folder, when the copy is older than the original.
void planCopies(const fs::path& from, const fs::path& to, const fs::path& tool, std::vector<Job>& jobs, int& upToDate,
                Progress*& progress)
{
    // A source that does not exist yields no pairs, so optional files and folders are passed over
    // silently.
    std::vector<std::pair<fs::path, fs::path>> pairs;
    if (fs::is_regular_file(from))
        pairs.emplace_back(from, to);
    else if (fs::is_directory(from))
        for (const auto& entry : fs::recursive_directory_iterator(from))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                pairs.emplace_back(entry.path(), to / fs::relative(entry.path(), from));
    for (const auto& [src, dst] : pairs)
    {
        if (fresh({dst}, {src, tool}))
        {
            ++upToDate;
            continue;
        }
        // The paths are copied into the job because pairs is gone by the time it runs. progress is
        // captured by reference for the opposite reason: the caller's pointer is still null now
        // and is set just before the jobs start. The label keeps the top folder, so a copy below
        // Json shows as "Json/...".
        jobs.push_back({dst.filename().string(), 0,
                        [src = src, dst = dst, &progress, label = fs::relative(dst, to.parent_path()).generic_string()]
                        {
                            fs::create_directories(dst.parent_path());
                            // Copied under another name and then renamed, so an interrupted copy
                            // never leaves a half-written file under the final name that the next
                            // run would take for fresh.
                            const fs::path part = dst.string() + ".part";
                            fs::copy_file(src, part, fs::copy_options::overwrite_existing);
                            fs::rename(part, dst);
                            progress->done(label);
                        }});
    }
}

// Gives the code and the character itself in UTF-8, so U+AC00 becomes the bytes EA B0 80. Three
// bytes are the longest form built here, so the argument must be below 0x10000, as all the
// characters that build() checks are.
std::string describe(char32_t c)
{
    std::string utf8;
    if (c < 0x80)
        utf8 += static_cast<char>(c);
    else if (c < 0x800)
        utf8 += {static_cast<char>(0xc0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3f))};
    else
        utf8 += {static_cast<char>(0xe0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3f)),
                 static_cast<char>(0x80 | (c & 0x3f))};
    return fmt::format("U+{:04X} {}", static_cast<unsigned>(c), utf8);
}

} // namespace

// Writes a fontconfig setup that lists only the given folder, so that text does not depend on the
// fonts installed on the machine. fontconfig reads FONTCONFIG_FILE when it initialises, so this
// must come before its first use, and before other threads start, as setenv is not safe beside
// threads reading the environment. Paths are made absolute so that the setup holds in any working
// directory.
void useFontFolder(const fs::path& fontFolder, const fs::path& scratch)
{
    fs::create_directories(scratch / "fontcache");
    const std::string config =
        fmt::format("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                    "<fontconfig>\n  <dir>{}</dir>\n  <cachedir>{}</cachedir>\n</fontconfig>\n",
                    fs::absolute(fontFolder).string(), fs::absolute(scratch / "fontcache").string());
    writeFile(scratch / "fonts.conf", config);
    setenv("FONTCONFIG_FILE", fs::absolute(scratch / "fonts.conf").c_str(), 1);
}

// Plans everything, then runs it. Bad tables and missing required files throw before any job
// starts; failures inside jobs are gathered and thrown as one text, a message per line. Outputs
// finished before a failure remain and are found fresh by the next run.
BuildResult build(const BuildOptions& o)
{
    const fs::path art = o.source / "Art";
    const fs::path sound = o.source / "Sound";
    if (!fs::is_directory(o.source))
        throw std::runtime_error(fmt::format("{}: no such source folder", o.source.string()));
    if (!fs::is_regular_file(o.icons))
        throw std::runtime_error(
            fmt::format("{}: the icon set is missing; run Tools/fetch-icons first", o.icons.string()));
    if (!fs::is_regular_file(o.font))
        throw std::runtime_error(fmt::format("{}: the game font is missing", o.font.string()));

    BuildResult result;
    std::vector<Job> first, second; // sheets are packed once their frames are drawn
    // Stays null while jobs are planned, as the total is not known yet. Jobs capture this variable
    // and not its value, so none may run before it is set below.
    Progress* progress = nullptr;
    const std::set<fs::path> always{o.tool};

    // -- copies --
    planCopies(o.source / "Json", o.out / "Json", o.tool, first, result.upToDate, progress);
    planCopies(o.source / "script", o.out / "script", o.tool, first, result.upToDate, progress);
    planCopies(o.source / "CREDITS.md", o.out / "CREDITS.md", o.tool, first, result.upToDate, progress);
    // The game server's own table: never read by the game.
    planCopies(o.source / "Data" / "coupons.tsv", o.out / "Server" / "coupons.tsv", o.tool, first, result.upToDate,
               progress);
    // -- base data and scripts, made from the compact tables --
    const fs::path data = o.source / "Data";
    if (fs::is_directory(data))
    {
        // The documents are made together by one job, so every entry of the folder is an input of
        // the whole set, and a change to one table rebuilds all of them.
        std::set<fs::path> dataInputs{o.tool};
        for (const auto& entry : fs::directory_iterator(data))
            dataInputs.insert(entry.path());
        const std::vector<fs::path> dataOutputs{o.out / "Json" / "itembase_list.json",
                                                o.out / "Json" / "stage_list.json", o.out / "Json" / "field_list.json",
                                                o.out / "Json" / "dungeon_list.json"};
        if (fresh(dataOutputs, dataInputs))
            ++result.upToDate;
        else
            first.push_back({"base data", 0,
                             [&, data]
                             {
                                 std::string error;
                                 if (!buildBaseData(data, o.out, error))
                                     throw std::runtime_error(error);
                                 progress->done("Json/ and script/ from Data/");
                             }});
    }
    const fs::path fontOut = o.out / kPackagedFont;
    if (fresh({fontOut}, {o.font, o.tool}))
        ++result.upToDate;
    else
        first.push_back({"font", 0,
                         [&]
                         {
                             // The characters checked are these six, the 95 printable ASCII ones
                             // and the 11172 Hangul syllables from U+AC00 to U+D7A3.
                             std::vector<char32_t> wanted{0x3000, 0x2192, 0x2191, 0x25B6, 0x2169, 0xFFE6};
                             for (char32_t c = 0x20; c < 0x7f; ++c)
                                 wanted.push_back(c);
                             for (char32_t c = 0xAC00; c <= 0xD7A3; ++c)
                                 wanted.push_back(c);
                             const std::vector<char32_t> missing = missingCharacters(o.font, wanted);
                             // Missing glyphs do not fail the build. At most 20 are listed, then
                             // the remainder is summed up: 25 missing give 20 lines and "... and 5
                             // more".
                             for (std::size_t k = 0; k < missing.size() && k < 20; ++k)
                                 progress->warn(fmt::format("warning: {} has no glyph for {}",
                                                            o.font.filename().string(), describe(missing[k])));
                             if (missing.size() > 20)
                                 progress->warn(fmt::format("warning: ... and {} more", missing.size() - 20));
                             fs::create_directories(fontOut.parent_path());
                             fs::copy_file(o.font, fontOut.string() + ".part", fs::copy_options::overwrite_existing);
                             fs::rename(fontOut.string() + ".part", fontOut);
                             progress->done(kPackagedFont);
                         }});

    // Without the fallback font the game still plays: what its font lacks shows as boxes.
    if (fs::is_regular_file(o.fallbackFont))
        planCopies(o.fallbackFont, o.out / kPackagedFallbackFont, o.tool, first, result.upToDate, progress);
    else if (o.print)
        o.print(fmt::format("warning: no fallback font{}: characters the game font lacks will show as boxes",
                            o.fallbackFont.empty() ? "" : " at " + o.fallbackFont.string()));

    // -- pictures --
    Palettes palettes;
    const fs::path paletteFile = art / "palettes.tsv";
    std::vector<TableRow> paletteRows = fs::exists(paletteFile) ? readTable(paletteFile) : std::vector<TableRow>{};
    for (const TableRow& row : paletteRows)
    {
        // Rows with the same palette name add to one entry, in table order.
        auto& entry = palettes[row.cells[0]];
        for (std::size_t k = 1; k < row.cells.size(); ++k)
        {
            const std::size_t eq = row.cells[k].find('=');
            if (eq == std::string::npos)
                throw std::runtime_error(fmt::format("{}: '{}' should be key=value", row.where(), row.cells[k]));
            entry.emplace_back(row.cells[k].substr(0, eq), row.cells[k].substr(eq + 1));
        }
    }

    std::map<std::string, Sheet> sheets;
    std::vector<TableRow> sheetRows =
        fs::exists(art / "sheets.tsv") ? readTable(art / "sheets.tsv") : std::vector<TableRow>{};
    for (const TableRow& row : sheetRows)
    {
        if (row.cells.size() != 3)
            throw std::runtime_error(fmt::format("{}: a sheet row is: plist, texture, size", row.where()));
        Sheet sheet;
        sheet.plist = row.cells[0];
        sheet.texture = row.cells[1];
        sheet.row = &row;
        parseSize(row.cells[2], sheet.width, sheet.height);
        // The description is given only the file name of the texture, without a folder, so both
        // must lie side by side.
        if (fs::path(sheet.plist).parent_path() != fs::path(sheet.texture).parent_path())
            throw std::runtime_error(
                fmt::format("{}: a sheet's texture must lie in the folder of its description", row.where()));
        // A later row with the same plist replaces the earlier one.
        sheets[sheet.plist] = std::move(sheet);
    }

    const TemplateLibrary templates(art / "templates");
    std::vector<std::vector<TableRow>> pictureTables;
    std::vector<Picture> pictures;
    std::set<std::string> names;
    const std::vector<fs::path> tableFiles = tablesIn(art / "pictures", ".tsv");
    // Pictures keep pointers to the rows. With the space reserved, the outer vector never
    // reallocates while tables are added.
    pictureTables.reserve(tableFiles.size());
    for (const fs::path& file : tableFiles)
    {
        pictureTables.push_back(readTable(file));
        for (const TableRow& row : pictureTables.back())
        {
            if (row.cells.size() < 4)
                throw std::runtime_error(
                    fmt::format("{}: a picture row is: name, sheet, template, size, key=value...", row.where()));
            int width = 0, height = 0;
            try
            {
                parseSize(row.cells[3], width, height);
            }
            catch (const std::runtime_error& e)
            {
                throw std::runtime_error(fmt::format("{}: {}", row.where(), e.what()));
            }
            if (!templates.has(row.cells[2]))
                throw std::runtime_error(fmt::format("{}: no template named '{}'", row.where(), row.cells[2]));
            const std::string sheet = row.cells[1] == "-" ? "" : row.cells[1];
            if (!sheet.empty() && !sheets.contains(sheet))
                throw std::runtime_error(fmt::format("{}: '{}' is not in sheets.tsv", row.where(), sheet));
            std::vector<std::pair<std::string, std::string>> params;
            for (std::size_t k = 4; k < row.cells.size(); ++k)
            {
                const std::size_t eq = row.cells[k].find('=');
                if (eq == std::string::npos || eq == 0)
                    throw std::runtime_error(fmt::format("{}: '{}' should be key=value", row.where(), row.cells[k]));
                params.emplace_back(row.cells[k].substr(0, eq), row.cells[k].substr(eq + 1));
            }
            // Everything that can change the look of the picture counts as an input, including the
            // tool itself, so a rebuilt tool redraws all pictures. Only the files reported for
            // this row's template are included, so editing another template leaves this picture
            // alone.
            std::set<fs::path> inputs = templates.files(row.cells[2]);
            inputs.insert({file, o.icons, o.font, o.tool});
            if (fs::exists(paletteFile))
                inputs.insert(paletteFile);
            std::vector<Expanded> expanded;
            try
            {
                expanded = expandBraces(row.cells[0]);
            }
            catch (const std::runtime_error& e)
            {
                throw std::runtime_error(fmt::format("{}: {}", row.where(), e.what()));
            }
            for (Expanded& e : expanded)
            {
                // Names must be unique within a sheet or among the separate files; the sheet
                // prefix lets two sheets each have a frame of the same name.
                const std::string key = sheet.empty() ? e.text : sheet + ":" + e.text;
                if (!names.insert(key).second)
                    throw std::runtime_error(fmt::format("{}: '{}' is made twice", row.where(), e.text));
                const std::string extension = fs::path(e.text).extension().string();
                if (extension != ".png" && (extension != ".jpg" || !sheet.empty()))
                    throw std::runtime_error(
                        fmt::format("{}: '{}': pictures are .png (or .jpg outside sheets)", row.where(), e.text));
                // The name is copied from e.text before e is moved from, since the elements of a
                // braced list are evaluated in order.
                pictures.push_back({&row, e.text, sheet, row.cells[2], width, height, std::move(e), params, inputs});
            }
        }
    }

    auto services = std::make_shared<BuildServices>(o.icons);
    CanvasCache canvases;
    // From here on pictures must not grow: sheets and jobs keep pointers and references to its
    // elements.
    for (const Picture& p : pictures)
    {
        if (!p.sheet.empty())
        {
            Sheet& sheet = sheets[p.sheet];
            sheet.frames.push_back(&p);
            sheet.inputs.insert(p.inputs.begin(), p.inputs.end());
            continue;
        }
        const fs::path file = o.out / p.name;
        if (fresh({file}, p.inputs))
        {
            ++result.upToDate;
            continue;
        }
        first.push_back({p.name, static_cast<double>(p.width) * p.height,
                         [&, file, services]
                         {
                             writePicture(renderPicture(p, templates, palettes, *services, canvases), file);
                             progress->done(p.name);
                         }});
    }
    for (auto& entry : sheets)
    {
        // Jobs hold a reference to this sheet. That works because the elements of a std::map keep
        // their address.
        auto& sheet = entry.second;
        if (sheet.frames.empty())
            continue;
        sheet.inputs.insert(art / "sheets.tsv");
        const fs::path plistFile = o.out / sheet.plist, textureFile = o.out / sheet.texture;
        // A sheet is rebuilt as a whole: one stale input of one frame, or a missing texture or
        // description, has all its frames drawn again.
        if (fresh({plistFile, textureFile}, sheet.inputs))
        {
            ++result.upToDate;
            continue;
        }
        // Sized before the jobs exist, so each frame job writes only its own slot and needs no
        // lock.
        sheet.rendered.resize(sheet.frames.size());
        for (std::size_t k = 0; k < sheet.frames.size(); ++k)
        {
            const Picture* p = sheet.frames[k];
            first.push_back({sheet.plist + ":" + p->name, static_cast<double>(p->width) * p->height,
                             [&, k, p, services]
                             { sheet.rendered[k] = renderPicture(*p, templates, palettes, *services, canvases); }});
        }
        second.push_back({sheet.plist, 0,
                          [&, plistFile, textureFile]
                          {
                              std::vector<PackedFrame> frames;
                              // Sizes are listed in the order of the frames. The drawing below
                              // pairs frames[k] with rendered[k], so packing must fill in
                              // positions without reordering the list.
                              for (std::size_t k = 0; k < sheet.frames.size(); ++k)
                                  frames.push_back({sheet.frames[k]->name, surfaceWidth(sheet.rendered[k]),
                                                    surfaceHeight(sheet.rendered[k])});
                              const PackResult size = packFrames(frames, sheet.width, sheet.height);
                              if (size.grown)
                                  progress->warn(fmt::format("note: {} grew from {}x{} to {}x{} to hold its frames",
                                                             sheet.texture, sheet.width, sheet.height, size.width,
                                                             size.height));
                              Surface texture = makeSurface(size.width, size.height);
                              for (std::size_t k = 0; k < frames.size(); ++k)
                                  blit(sheet.rendered[k], texture, frames[k].x, frames[k].y);
                              writePng(texture, textureFile);
                              writeFile(plistFile, sheetXml(fs::path(sheet.texture).filename().string(), size, frames));
                              // Frees the frame surfaces as soon as the texture is written, so
                              // that memory does not pile up over many sheets.
                              sheet.rendered.clear();
                              progress->done(fmt::format("{} ({} frames)", sheet.plist, frames.size()));
                          }});
    }

    // -- sounds --
    const fs::path soundTable = sound / "sounds.tsv";
    const fs::path instrumentTable = sound / "instruments.tsv";
    std::vector<TableRow> soundRows = fs::exists(soundTable) ? readTable(soundTable) : std::vector<TableRow>{};
    std::map<std::string, Settings> instruments;
    // The instruments are read only when there are sounds, so a source without sounds needs no
    // instrument table.
    if (!soundRows.empty())
        instruments = readInstruments(instrumentTable);
    for (const TableRow& row : soundRows)
    {
        if (row.cells.size() < 2)
            throw std::runtime_error(fmt::format("{}: a sound row is: name, score, key=value...", row.where()));
        double transpose = 0;
        for (std::size_t k = 2; k < row.cells.size(); ++k)
        {
            if (!row.cells[k].starts_with("transpose="))
                throw std::runtime_error(fmt::format("{}: unknown setting '{}'", row.where(), row.cells[k]));
            // Skips the ten characters of "transpose=". If the setting is repeated, the last one
            // counts.
            transpose = std::stod(row.cells[k].substr(10));
        }
        const fs::path score = sound / row.cells[1];
        for (const Expanded& e : expandBraces(row.cells[0]))
        {
            const fs::path file = o.out / e.text;
            if (fresh({file}, {soundTable, instrumentTable, score, o.tool}))
            {
                ++result.upToDate;
                continue;
            }
            // Music is the dearest job of all.
            first.push_back({e.text, 1e7,
                             [&, file, score, transpose, label = e.text]
                             {
                                 const Score s = readScore(score, instruments, transpose);
                                 writeAudio(file, renderScore(s), s.channels, s.rate);
                                 progress->done(label);
                             }});
        }
    }

    // Must equal the number of done() calls. Frame jobs make none, so they are taken off: 3 copies
    // and one stale sheet of 10 frames give 13 + 1 - 10 = 4. Each rendered slot has its job in
    // first, so the subtraction cannot go below zero.
    std::size_t total = first.size() + second.size();
    for (const auto& [plist, sheet] : sheets)
        total -= sheet.rendered.size(); // frames are counted with their sheet
    Progress counter(total, o.print);
    progress = &counter;
    // Frames of a sheet report nothing themselves; wrap them so that only files count.
    std::vector<std::string> errors;
    runJobs(first, o.jobs, errors);
    // Skipped after a failure, because packing would read frames that may never have been drawn.
    if (errors.empty())
        runJobs(second, o.jobs, errors);
    if (!errors.empty())
    {
        std::string all;
        for (const std::string& e : errors)
            all += (all.empty() ? "" : "\n") + e;
        throw std::runtime_error(all);
    }
    // Reached only when every job succeeded, so the planned total is also the number built; a
    // sheet counts once, however many frames it has.
    result.built = static_cast<int>(total);
    return result;
}

} // namespace kvres
