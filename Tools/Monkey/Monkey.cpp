/*
 * Plays the game with random touches, typing, Back presses and pauses, and stops at the first sign
 * that it is stuck or has logged an assertion. play() prepares the data folder and the log sink
 * and runs one Player. Its loop makes an input, restarts the game if it asked to end, then checks
 * its health and, at intervals, that a way out exists. frame() moves the game on and settles the
 * network first. Each launch gives the game a new transport, to which Player keeps a bare pointer
 * that must be cleared before that game goes.
 */
#include "Tools/Monkey/Monkey.h"

#include "Classes/Kit/BaseLayer.h"
#include "Engine/Log.h"
#include "Engine/Menu.h"
#include "Engine/Stage.h"
#include "Hosts/Headless/Harness.h"
#include "Tools/Drive/Game.h"
#include "Tools/Monkey/UnreliableTransport.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <random>
#include <system_error>
#include <typeinfo>
#include <unistd.h>

namespace monkey
{
namespace
{

constexpr double kFrame = ke::headless::Harness::kFrameSeconds;
constexpr double kLongestBusySeconds = 60;
constexpr int kWayOutSteps = 90; // one game-second apart

// What a player sees of the running scene, as far as getting on goes.
struct Look
{
    std::vector<ke::Rect> buttons; // visible, enabled items in enabled menus
    bool busy = false;             // a loading cover is up, or a layer says it waits for the server
};

// Walks the tree depth first. A hidden node ends its branch, so nothing beneath it counts as busy
// or as a button.
void lookAt(const ke::Node& node, Look& look)
{
    if (!node.isVisible())
        return;
    if (node.tag() == LoadingOverlayTag)
        look.busy = true;
    if (const auto* layer = dynamic_cast<const BaseLayer*>(&node); layer && layer->isLoading())
        look.busy = true;
    if (const auto* item = dynamic_cast<const ke::MenuItem*>(&node); item && item->isEnabled())
    {
        // An item whose parent is no Menu has no menu to switch it off, so its own state decides.
        const auto* menu = dynamic_cast<const ke::Menu*>(item->parent());
        if (!menu || menu->isEnabled())
            look.buttons.push_back(item->worldBox());
    }
    for (const ke::Node* child : node.drawOrder())
        lookAt(*child, look);
}

// Texts a player might type: plain, Korean, empty, very long, and ones that upset forms and documents.
const std::array<const char*, 12> kTexts = {
    "kelva", "용사", "", "0", "-1", "99999999999999999999", "%zz%", "a&b=c", "\"}]", "😀😀", " ", "이름이름이름이름이름",
};

class Player
{
public:
    // options is kept by reference and must outlive the Player; game is a separate copy, because
    // play() may have given it another data folder.
    Player(GameOptions game, const MonkeyOptions& options)
        : gameOptions_(std::move(game)), options_(options), random_(options.seed)
    {
    }

    // Starts the game, again after the player has left it, on the same data folder.
    bool launch(std::string& error)
    {
        // The old transport goes with the old game, so its counts are added to the total first.
        // The pointer is then cleared, or finish() would read a destroyed transport after a failed
        // start.
        if (network_)
            addCounts(network_->counts());
        network_ = nullptr;
        game_.reset();
        // The launch number shifts both seeds, so a restarted game meets other chances while the
        // whole run still repeats: seed 5 gives 5 to the first launch and 6 to the second.
        auto network = std::make_unique<UnreliableTransport>(ke::makeCurlTransport(), options_.seed + launches_);
        UnreliableTransport* faults = network.get();
        game_ = drive::Game::start(gameOptions_, options_.seed + launches_, &error, std::move(network));
        if (!game_)
            return false;
        network_ = faults;
        ++launches_;
        // The scene and busy time belong to the game before; kept, they could be taken for those
        // of the new one.
        lastScene_ = nullptr;
        busySince_ = -1;
        return true;
    }

    MonkeyResult play()
    {
        MonkeyResult result;
        if (std::string error; !launch(error))
        {
            result.failure = "the game cannot start: " + error;
            return result;
        }
        run(2);
        for (input_ = 1; input_ <= options_.inputs; ++input_)
        {
            oneInput();
            // A game that has left is replaced before its health is judged, so the checks below
            // look at a running one.
            if (hasLeft() && !relaunch(result))
                return finish(result);
            // With checkEvery at 1000 the way out is looked for after inputs 1000, 2000 and so on.
            // checkEvery must not be 0, since it divides here.
            if (!healthy(result) || (input_ % options_.checkEvery == 0 && !wayOut(result)))
                return finish(result);
        }
        // The loop ends with input_ one too high, 21 after 20 inputs; stepping back makes the
        // messages and the summary name the last input played.
        --input_;
        if (wayOut(result))
            result.passed = true;
        return finish(result);
    }

private:
    ke::headless::Harness& harness() { return game_->harness(); }
    ke::Stage& stage() { return harness().stage(); }

    // The game asked the host to end it, as its exit dialogs do.
    bool hasLeft()
    {
        bool left = false;
        for (const auto& call : game_->session().takeCalls())
            left =
                left || call.front() == "Terminate" || call.front() == "ExitGame" || call.front() == "ExitGameWithAds";
        return left;
    }

    // delivered is left out, as the summary does not print it.
    void addCounts(const UnreliableTransport::Counts& more)
    {
        net_.sent += more.sent;
        net_.droppedBefore += more.droppedBefore;
        net_.droppedAfter += more.droppedAfter;
        net_.timedOut += more.timedOut;
    }

    void frame()
    {
        // Settling comes first, so replies that are due reach the game before the frame that
        // follows them.
        network_->settle(harness().clock().wallSeconds());
        game_->session().run(kFrame);
        ++frames_;
        if (stage().runningScene() != lastScene_)
        {
            lastScene_ = stage().runningScene();
            ++sceneChanges_;
        }
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }
    void run(double seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }

    Look look()
    {
        Look seen;
        if (const ke::Node* scene = stage().runningScene())
            lookAt(*scene, seen);
        return seen;
    }

    // Both ends can come up, and low must not exceed high.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    float coordinate(float size) { return std::uniform_real_distribution<float>(0, size)(random_); }
    ke::Vec2 anywhere()
    {
        const ke::Size win = stage().winSize();
        return {coordinate(win.width), coordinate(win.height)};
    }

    void tap(ke::Vec2 at)
    {
        const int id = nextTouch_++;
        stage().touchBegan(id, at);
        // One tap in four is held for a frame; the others begin and end with no frame between.
        if (between(0, 3) == 0)
            frame(); // a slow finger
        stage().touchEnded(id, at);
    }

    void tapButton()
    {
        const Look seen = look();
        if (seen.buttons.empty())
            return tap(anywhere());
        // Each button has the same chance whatever its size. lookAt() does not test whether
        // something drawn later covers it, so the tap may land on that instead.
        const ke::Rect box = seen.buttons[static_cast<size_t>(between(0, static_cast<int>(seen.buttons.size()) - 1))];
        tap({box.minX() + coordinate(box.size.width), box.minY() + coordinate(box.size.height)});
    }

    void drag()
    {
        const int id = nextTouch_++;
        const ke::Vec2 from = anywhere();
        const ke::Vec2 to = anywhere();
        const int moves = between(1, 12);
        stage().touchBegan(id, from);
        // Equal steps with a frame before each: with 4 moves the touch is reported at 1/4, 2/4,
        // 3/4 and finally at the end point itself.
        for (int i = 1; i <= moves; ++i)
        {
            frame();
            stage().touchMoved(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        }
        if (between(0, 9) == 0)
            stage().touchCancelled(id, to);
        else
            stage().touchEnded(id, to);
    }

    void type()
    {
        ke::headless::ScriptedTextEntry& entry = harness().textEntry();
        // With no edit box open the input becomes a button tap, which may open one.
        if (!entry.isOpen())
            return tapButton();
        // Composing, deleting and cancelling have one chance in six each; plain typing has the
        // other three.
        switch (between(0, 5))
        {
        case 0:
            entry.compose(kTexts[static_cast<size_t>(between(0, kTexts.size() - 1))]);
            break;
        case 1:
            entry.deleteBackward();
            break;
        case 2:
            entry.cancel();
            break;
        default:
            entry.type(kTexts[static_cast<size_t>(between(0, kTexts.size() - 1))]);
        }
    }

    void oneInput()
    {
        // One draw from 0 to 99 is split by rising limits: 35 in 100 tap a button, 20 tap
        // anywhere, 10 drag, 10 type, 12 press Back, 3 go to the background and 10 only wait.
        const int kind = between(0, 99);
        if (kind < 35)
            tapButton();
        else if (kind < 55)
            tap(anywhere());
        else if (kind < 65)
            drag();
        else if (kind < 75)
            type();
        else if (kind < 87)
            harness().back();
        else if (kind < 90)
        {
            game_->session().background();
            // These frames settle the network too, so replies can arrive while the game is in the
            // background.
            frames(between(0, 60));
            game_->session().foreground();
        }
        else
            frames(between(1, 90));
        frames(between(0, 2));
    }

    bool relaunch(MonkeyResult& result)
    {
        if (std::string error; !launch(error))
            return fail(result, "the game cannot start again: " + error);
        run(2);
        return true;
    }

    // No assertion line, and no cover that stays up for good.
    bool healthy(MonkeyResult& result)
    {
        if (ke::assertionCount() > 0)
            return fail(result, "an assertion line was logged");
        // busySince_ holds the time at which a busy stretch was first seen, and one look without a
        // cover resets it. First seen at 100 seconds, a cover still passes at 160 and fails after
        // that.
        const double now = harness().clock().wallSeconds();
        if (!look().busy)
            busySince_ = -1;
        else if (busySince_ < 0)
            busySince_ = now;
        else if (now - busySince_ > kLongestBusySeconds)
            return fail(result, fmt::format("the loading cover has been up for {:.0f} game-seconds", now - busySince_));
        return true;
    }

    // The player waits out the cover, then presses Back and taps until a button can be pressed.
    bool wayOut(MonkeyResult& result)
    {
        ++checks_;
        for (int step = 0; step < kWayOutSteps; ++step)
        {
            // Asked before look(), so that the stage read below belongs to a game that has not
            // ended.
            if (hasLeft())
                return relaunch(result); // leaving the game is a way out too
            const Look seen = look();
            // With a scene change pending, the buttons seen belong to a scene about to go, so they
            // do not count.
            if (!stage().hasPendingScene() && !seen.busy && !seen.buttons.empty())
                return true;
            // Under a cover the step only waits. Otherwise Back and a random tap take turns, Back
            // on the even steps.
            if (!seen.busy)
            {
                if (step % 2 == 0)
                    harness().back();
                else
                    tap(anywhere());
            }
            run(1);
            // A cover that was up before this check keeps its starting time, so its limit can run
            // out before the steps do.
            if (!healthy(result))
                return false;
        }
        return fail(result, fmt::format("no way out: {} game-seconds of Back presses and taps reached no scene with "
                                        "an enabled button and no loading cover",
                                        kWayOutSteps));
    }

    bool fail(MonkeyResult& result, const std::string& why)
    {
        // What was on screen, for finding the place again: the running scene's layers, bottom first.
        std::string screen;
        // After a failed relaunch there is no game, and stage() must not be called.
        if (game_ && stage().runningScene())
            for (const ke::Node* child : stage().runningScene()->drawOrder())
                screen += fmt::format("{}{}#{}", screen.empty() ? "" : ", ", typeid(*child).name(), child->tag());
        result.failure = fmt::format("after input {} (seed {}): {}; on screen: {}", input_, options_.seed, why,
                                     screen.empty() ? "nothing" : screen);
        return false;
    }

    MonkeyResult& finish(MonkeyResult& result)
    {
        // Clearing the pointer keeps these counts from being added twice. After a failed relaunch
        // it is already null, because launch() has added them.
        if (network_)
            addCounts(network_->counts());
        network_ = nullptr;
        const UnreliableTransport::Counts& net = net_;
        result.summary = fmt::format(
            "{} inputs, {} frames, {:.0f} game-seconds, {} launches, {} scene changes, {} way-out checks; requests: {} "
            "sent, {} lost before the server, {} lost after it, {} too late",
            input_, frames_, static_cast<double>(frames_) * kFrame, launches_, sceneChanges_, checks_, net.sent,
            net.droppedBefore, net.droppedAfter, net.timedOut);
        return result;
    }

    GameOptions gameOptions_;
    std::unique_ptr<drive::Game> game_;
    UnreliableTransport* network_ = nullptr; // owned by the game's HTTP client
    UnreliableTransport::Counts net_;
    std::uint64_t launches_ = 0;
    const MonkeyOptions& options_;
    std::mt19937 random_;
    std::uint64_t input_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t sceneChanges_ = 0;
    std::uint64_t checks_ = 0;
    // Only compared by address, never read through, since the scene may be gone.
    const ke::Node* lastScene_ = nullptr;
    double busySince_ = -1;
    int nextTouch_ = 1000000;
};

} // namespace

MonkeyResult play(const MonkeyOptions& options)
{
    MonkeyResult result;
    GameOptions game = options.game;
    std::filesystem::path scratch;
    if (game.dataDir.empty())
    {
        // A fresh player each run, unless a data folder is given.
        scratch =
            std::filesystem::temp_directory_path() / fmt::format("kelvadore-monkey-{}-{}", options.seed, getpid());
        std::filesystem::create_directories(scratch);
        game.dataDir = scratch;
    }
    if (options.quiet)
        ke::setLogSink(
            [](ke::LogLevel, std::string_view tag, std::string_view line)
            {
                if (tag == ke::kAssertTag)
                    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
            });

    // The Player is a temporary, so it and its game are gone at the end of this statement, before
    // the data folder is removed.
    result = Player(game, options).play();
    if (!scratch.empty())
    {
        // scratch is set only for a folder made here; one given by the caller stays. A failed
        // removal does not change the result.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return result;
}

} // namespace monkey
