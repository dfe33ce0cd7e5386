// What a frame costs: the real game off screen against its own server, at 1280 x 720, measured on the screens a
// player sees most. Each benchmark reports its bar as a count or as a ratio within the one run, so that the figures
// do not depend on the machine:
//   drawCalls          the most draw calls in a frame (at most 64)
//   newInMedianIdleFrame  C++ heap allocations in an idle frame of the main menu (none)
//   uploadsInIdleFrames   texture uploads in four idle seconds of the main menu (none)
//   vsPlainQuads       a whole frame against plain textured quads that cover the same pixels (at most 1.25)
//   cpuVsSoftware      stepping a frame and building its vertices against drawing it in software (at most 0.1)
//   rowsRatio          a frame of a table of 10,000 rows against one of 10 (at most 1.2)
//   vsDecoding         building and entering the main menu against only decoding its pictures (at most 1.5)
//   maxTextureMiB      textures resident on the busiest screen (at most 64)
//   heapGrowth, textureGrowth   after 200 rounds of the scenes against after 10 (within 1.02)

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/State/UserData.h"
#include "Engine/Files.h"
#include "Engine/Label.h"
#include "Engine/Renderer.h"
#include "Engine/Stage.h"
#include "Engine/TableView.h"
#include "Engine/Texture.h"
#include "Hosts/Headless/Harness.h"
#include "Tools/Drive/Game.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include "Tools/Bench/Allocations.h"

namespace
{
using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A new player's game, logged in and past the opening and the tutorial, on the main menu.
class Playing
{
public:
    explicit Playing(benchmark::State& state)
    {
        folder_ = std::filesystem::temp_directory_path() / ("kelvadore-bench-game-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        // Each benchmark is a new start of the program.
        UserData::discardInstance();
        GameOptions options;
        options.language = "en";
        options.dataDir = folder_;
        std::string error;
        game_ = drive::Game::start(std::move(options), 1, &error);
        if (!game_)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        run("run 2");
        run("press 1400");
        run("run 90");
        // The tutorial is the main menu's own business; the frames measured here are those of a player past it.
        UserData::getInstance().tutorial_mode = 5;
        toScene(kSceneMainMenu);
    }
    ~Playing()
    {
        game_.reset();
        UserData::discardInstance();
        std::filesystem::remove_all(folder_);
    }
    explicit operator bool() const { return game_ != nullptr; }

    void run(const std::string& line) { game_->execute(line); }
    ke::Stage& stage() { return game_->harness().stage(); }
    ke::headless::Harness& harness() { return game_->harness(); }
    drive::Session& session() { return game_->session(); }

    void toScene(int target)
    {
        game_->session().scene(target);
        run("run 1.5");
    }

    ke::Node* mainLayer()
    {
        return stage().runningScene() ? stage().runningScene()->childByTag(MainLayerTag) : nullptr;
    }

    // One frame as the player's device makes it: step, draw, and wait until the pixels are there.
    void frame()
    {
        harness().stepFrame();
        harness().draw();
        glFinish();
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<drive::Game> game_;
};

// The time of a frame, on average over enough frames to be steady.
template <typename Draw> double timeFrames(int frames, Draw draw)
{
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i)
        draw();
    return seconds(Clock::now() - start) / frames;
}

// The same pixels as the last frame, drawn as plain quads of one small texture: the floor for drawing them.
double plainQuadsFrame(Playing& game, int frames)
{
    ke::Renderer& renderer = game.stage().renderer();
    const ke::Size design = renderer.design();
    const double area = renderer.coveredArea();
    const int whole = static_cast<int>(area / (design.width * design.height));
    const double rest = area / (design.width * design.height) - whole;
    // The largest picture on screen, so that sampling costs what it does in the frame.
    ke::TexturePtr texture = game.stage().textures().white();
    for (const std::string& name : game.stage().textures().loadedNames())
        if (ke::TexturePtr loaded = game.stage().textures().find(name); loaded && loaded->bytes() > texture->bytes())
            texture = loaded;
    const auto quad = [&](float height, ke::Vertex(&q)[4])
    {
        q[0] = {0, 0, 0, 1, 255, 255, 255, 255};
        q[1] = {design.width, 0, 1, 1, 255, 255, 255, 255};
        q[2] = {0, height, 0, 0, 255, 255, 255, 255};
        q[3] = {design.width, height, 1, 0, 255, 255, 255, 255};
    };
    return timeFrames(frames,
                      [&]
                      {
                          renderer.begin(game.stage().framebufferWidth(), game.stage().framebufferHeight(), design);
                          ke::Vertex q[4];
                          quad(design.height, q);
                          for (int i = 0; i < whole; ++i)
                              renderer.drawQuad(*texture, q);
                          quad(static_cast<float>(design.height * rest), q);
                          renderer.drawQuad(*texture, q);
                          renderer.end();
                          glFinish();
                      });
}

// What one screen costs, beside its plain-quad floor, the split between the processor's work and the drawing in
// software, and its draw calls.
// `act` is what the player does before a frame, given its number.
void measureScreen(benchmark::State& state, Playing& game, const std::function<void(int)>& act = {})
{
    constexpr int kFrames = 120;
    for (int i = 0; i < 30; ++i)
        game.frame();
    int frameNumber = 0, mostDrawCalls = 0;
    const auto playedFrame = [&]
    {
        if (act)
            act(frameNumber++);
        game.frame();
        mostDrawCalls = std::max(mostDrawCalls, game.stage().lastDrawCalls());
    };
    double whole = 0, cpu = 0, drawing = 0, plain = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        whole = timeFrames(kFrames, playedFrame);
        game.stage().renderer().setSubmitting(false);
        cpu = timeFrames(kFrames,
                         [&]
                         {
                             if (act)
                                 act(frameNumber++);
                             game.harness().stepFrame();
                             game.stage().draw();
                         });
        game.stage().renderer().setSubmitting(true);
        drawing = whole - cpu;
        game.frame();
        plain = plainQuadsFrame(game, kFrames);
    }
    state.counters["drawCalls"] = mostDrawCalls;
    state.counters["frameMs"] = whole * 1000;
    state.counters["vsPlainQuads"] = whole / plain;
    state.counters["cpuVsSoftware"] = cpu / drawing;
    state.counters["textureMiB"] = static_cast<double>(game.stage().textures().residentBytes()) / (1 << 20);
}

void MainMenuFrame(benchmark::State& state)
{
    Playing game(state);
    if (!game)
        return;
    measureScreen(state, game);
    // An idle frame: nothing is made or uploaded. Now and then the menu starts an animation (the mail button's
    // pulse), which makes its actions; the bar is for the frames in between.
    constexpr int kIdle = 240;
    std::vector<std::uint64_t> made(kIdle);
    const std::uint64_t uploadsBefore = ke::Texture::uploadCount();
    for (std::uint64_t& count : made)
    {
        const std::uint64_t before = benchAllocations();
        game.frame();
        count = benchAllocations() - before;
    }
    state.counters["uploadsInIdleFrames"] = static_cast<double>(ke::Texture::uploadCount() - uploadsBefore);
    state.counters["idleFramesAllocating"] =
        static_cast<double>(std::count_if(made.begin(), made.end(), [](std::uint64_t n) { return n > 0; })) / kIdle;
    std::sort(made.begin(), made.end());
    state.counters["newInMedianIdleFrame"] = static_cast<double>(made[kIdle / 2]);
}

void FightFrame(benchmark::State& state)
{
    Playing game(state);
    if (!game)
        return;
    game.toScene(kSceneDungeon);
    auto* dungeon = dynamic_cast<DungeonLayer*>(game.mainLayer());
    if (!dungeon)
        return state.SkipWithError("the dungeon scene did not open");
    dungeon->openDungeon(1);
    game.run("run 3");
    // Walk until a monster stands in the way, then keep striking it, with every effect that brings.
    for (int step = 0; step < 150 && !dungeon->enemy(); ++step)
    {
        game.run("tap 640 360");
        game.run("run 2.5");
    }
    if (!dungeon->enemy())
        return state.SkipWithError("no monster was met");
    // A strike every fifth of a second, with its damage numbers, slashes and shaking; when the monster falls, on
    // to the next.
    int fighting = 0, frames = 0;
    measureScreen(state, game,
                  [&](int frame)
                  {
                      ++frames;
                      if (dungeon->enemy())
                      {
                          ++fighting;
                          if (frame % 12 == 0)
                              game.harness().tap(640, 420);
                      }
                      else if (frame % 30 == 0)
                          game.harness().tap(640, 360);
                  });
    state.counters["framesInFight"] = frames ? static_cast<double>(fighting) / frames : 0;
}

// A table whose cells are a picture and a line of text, as the game's lists are.
class Rows final : public ke::Layer, public ke::TableViewSource
{
public:
    explicit Rows(size_t count) : count_(count) {}

    size_t numberOfCells(ke::TableView&) override { return count_; }
    ke::Size cellSize(ke::TableView&, size_t) override { return {1000, 90}; }
    ke::TableViewCellPtr cellAtIndex(ke::TableView& table, size_t index) override
    {
        auto cell = table.dequeueCell<ke::TableViewCell>();
        if (!cell)
        {
            cell = ke::Node::make<ke::TableViewCell>();
            auto plate = ke::Sprite::create("Images/Back/rank_back2.png");
            plate->setScale(0.15f);
            plate->setPosition(50, 45);
            cell->addChild(plate, 0, 1);
            auto label = ke::Label::create("", kGameFont, 24);
            label->setPosition(500, 45);
            cell->addChild(label, 1, 2);
        }
        cell->childByTag<ke::Label>(2)->setString("Row " + std::to_string(index));
        return cell;
    }

private:
    size_t count_;
};

void TableRows(benchmark::State& state)
{
    Playing game(state);
    if (!game)
        return;
    const auto frameOfRows = [&](size_t count)
    {
        auto scene = ke::Node::make<ke::Scene>();
        auto rows = ke::Node::make<Rows>(count);
        auto table = ke::TableView::create(rows.get(), {1000, 600});
        table->setPosition(140, 60);
        ke::TableView* view = table.get();
        rows->addChild(std::move(table));
        scene->addChild(std::move(rows));
        game.stage().replaceScene(scene);
        view->reloadData();
        game.frame();
        float y = view->contentOffset().y;
        return timeFrames(240,
                          [&]
                          {
                              // Scrolling, so that cells come and go.
                              y += 3;
                              view->setContentOffset({0, y});
                              game.frame();
                          });
    };
    double few = 0, many = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        few = frameOfRows(10);
        many = frameOfRows(10'000);
    }
    state.counters["rowsRatio"] = many / few;
}

void EnterMainMenu(benchmark::State& state)
{
    Playing game(state);
    if (!game)
        return;
    ke::Stage& stage = game.stage();
    const std::vector<std::string> pictures = stage.textures().loadedNames();
    // The median of several rounds: one slow round on a busy machine says nothing.
    std::vector<double> ratios;
    for ([[maybe_unused]] auto _ : state)
        for (int round = 0; round < 7; ++round)
        {
            // From an empty scene with nothing cached, as after the loading scene purged.
            stage.replaceScene(ke::Node::make<ke::Scene>());
            game.frame();
            stage.frames().removeUnused();
            stage.textures().removeUnused();
            const auto start = Clock::now();
            stage.replaceScene(LoadingScene::sceneWithTargetScene(kSceneMainMenu));
            for (int i = 0; i < 3; ++i)
                game.frame();
            const double entering = seconds(Clock::now() - start);

            std::vector<std::string> encoded;
            for (const std::string& name : pictures)
                if (auto bytes = stage.files().readResource(name))
                    encoded.push_back(std::move(*bytes));
            const auto decodeStart = Clock::now();
            for (const std::string& bytes : encoded)
            {
                ke::Image image;
                ke::decodeImage(bytes, image);
                benchmark::DoNotOptimize(image.rgba.data());
            }
            ratios.push_back(entering / seconds(Clock::now() - decodeStart));
        }
    std::sort(ratios.begin(), ratios.end());
    state.counters["pictures"] = static_cast<double>(pictures.size());
    state.counters["vsDecoding"] = ratios[ratios.size() / 2];
}

// The scenes in turn, 200 times over: what they leave behind must not grow.
void SceneRounds(benchmark::State& state)
{
    Playing game(state);
    if (!game)
        return;
    const int targets[] = {kSceneDungeon, kSceneField, kSceneUnion, kSceneMainMenu};
    const auto round = [&]
    {
        for (int target : targets)
            game.toScene(target);
        // The recording host keeps every call until it is asked for them.
        game.session().takeCalls();
    };
    // The game's heap: the server in this process keeps its database pages in a cache of its own.
    const auto heap = []
    { return static_cast<double>(mallinfo2().uordblks) - static_cast<double>(sqlite3_memory_used()); };
    double heapGrowth = 0, textureGrowth = 0, maxTexture = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        for (int i = 0; i < 10; ++i)
            round();
        const double heapAt10 = heap();
        const double texturesAt10 = static_cast<double>(game.stage().textures().residentBytes());
        for (int i = 10; i < 200; ++i)
        {
            round();
            maxTexture = std::max(maxTexture, static_cast<double>(game.stage().textures().residentBytes()));
        }
        heapGrowth = heap() / heapAt10;
        textureGrowth = static_cast<double>(game.stage().textures().residentBytes()) / texturesAt10;
    }
    state.counters["heapGrowth"] = heapGrowth;
    state.counters["textureGrowth"] = textureGrowth;
    state.counters["maxTextureMiB"] = maxTexture / (1 << 20);
}

} // namespace

BENCHMARK(MainMenuFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FightFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TableRows)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EnterMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneRounds)->Iterations(1)->Unit(benchmark::kMillisecond);
