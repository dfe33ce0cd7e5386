/*
 * Exercises the sound pop-up, the status bar and the server row through simulated taps, then
 * clipped drawing by reading pixels back. The widget tests share an Owner in the scene that logs
 * each report with its sender, and they also look at saved settings, host calls and held requests.
 * The clipping tests build their own headless harness and small coloured textures, so that each
 * probe's colour tells which part of which frame was drawn there.
 */
#include "Classes/Kit/ClipSprite.h"
#include "Classes/Kit/ProgressBar.h"
#include "Classes/Kit/ServListCell.h"
#include "Classes/Kit/SoundLayer.h"
#include "Classes/Kit/StatBar.h"
#include "Engine/Files.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "Hosts/Headless/Harness.h"
#include "Tests/Kit/KitFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace kittest;
using kelvadore::RecordingHost;
using kelvadore::SoundManager;

namespace
{
// Hears what the widgets report with themselves as the node.
class Owner : public ke::Node
{
public:
    void OnClose(ke::Node* sender) { reports.push_back({"close", sender}); }
    void OnLife(ke::Node* sender) { reports.push_back({"life", sender}); }
    void OnCoin(ke::Node* sender) { reports.push_back({"coin", sender}); }
    void OnRuby(ke::Node* sender) { reports.push_back({"ruby", sender}); }

    // Compares by label and by sender pointer, so one comparison of the whole list checks the
    // number of reports, their order and which widget sent them.
    struct Report
    {
        std::string what;
        ke::Node* sender;
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
};

// Swallows nothing, so it hears every touch that reaches it.
class Underneath : public ke::Layer
{
public:
    Underneath()
    {
        setTouchEnabled(true);
        setTouchPriority(10);
    }
    bool onTouchBegan(const ke::Touch&) override
    {
        ++touches;
        return false;
    }
    int touches = 0;
};

// Stands in for the title screen: refusals pile up as texts and started logins as a count, so a
// tap that did both, or neither, would show.
class ServerOwner : public ServerListOwner
{
public:
    void MessageDialogBox(const std::string& text) override { messages.push_back(text); }
    void SetLoginPending() override { ++pending; }
    std::vector<std::string> messages;
    int pending = 0;
};
} // namespace

class SpareWidgetsTest : public KitTest
{
protected:
    SpareWidgetsTest()
    {
        scene();
        owner = ke::Node::make<Owner>();
        scene().addChild(owner);
    }

    // Reads the file itself and not the manager's state, so a switch that changes but is not saved
    // fails. When nothing can be read the marker makes that plain in the failure text.
    std::string savedSettings() const { return ke::Files::readWhole(writable_ / "setting.dat").value_or("(none)"); }

    std::shared_ptr<Owner> owner;
};

TEST_F(SpareWidgetsTest, SoundSwitchesStartAsTheyAreAndEachTapIsSavedAtOnce)
{
    ASSERT_TRUE(ke::stage().frames().addSheet("Images/hero_manage.plist"));
    SoundManager& sound = SoundManager::sharedManager();
    // Music starts off while the other two are on. A pop-up that drew all its switches in one
    // default position would fail one of the index checks below.
    sound.SetBackgroundMusicOn(false);
    auto underneath = ke::Node::make<Underneath>();
    scene().addChild(underneath);
    auto layer = ke::Node::make<SoundLayer>();
    layer->InitWithTarget(owner.get(), &Owner::OnClose);
    layer->setPosition(640, 360);
    scene().addChild(layer);
    const int before = ke::assertionCount();
    run(1.0 / 60);
    EXPECT_EQ(ke::assertionCount(), before);

    auto toggle = [&](int tag) { return layer->menu()->childByTag<ke::MenuItemToggle>(tag); };
    EXPECT_EQ(toggle(SoundLayer::kMusicToggleTag)->selectedIndex(), SoundLayer::kOffIndex);
    EXPECT_EQ(toggle(SoundLayer::kEffectsToggleTag)->selectedIndex(), SoundLayer::kOnIndex);
    EXPECT_EQ(toggle(SoundLayer::kVibrationToggleTag)->selectedIndex(), SoundLayer::kOnIndex);
    // The layer stands at y 360, so the lower edge of the toggle's box is expected at 394 in world
    // coordinates.
    EXPECT_EQ(toggle(SoundLayer::kMusicToggleTag)->worldBox().origin.y, 360 + 50 - 16);

    tapNode(*toggle(SoundLayer::kMusicToggleTag));
    EXPECT_TRUE(sound.IsBackgroundMusicOn());
    // The text is compared whole, so the order of the keys and the absence of spaces are part of
    // what is checked.
    EXPECT_EQ(savedSettings(), R"({"Sound":{"bgm":true,"effect":true,"vibrate":true}})");
    EXPECT_EQ(clicks(), 1);

    // The click after a change of the vibration switch vibrates when the switch is now on.
    tapNode(*toggle(SoundLayer::kVibrationToggleTag));
    EXPECT_EQ(savedSettings(), R"({"Sound":{"bgm":true,"effect":true,"vibrate":false}})");
    // This is the first look at the host calls, so it covers the music tap too: that one did not
    // vibrate although vibration was still on.
    EXPECT_TRUE(hostCalls().empty());
    tapNode(*toggle(SoundLayer::kVibrationToggleTag));
    EXPECT_EQ(hostCalls(), (std::vector<RecordingHost::Call>{{"Vibrate", {300}}}));
    EXPECT_EQ(clicks(), 3);

    // With effects off the click is not heard.
    tapNode(*toggle(SoundLayer::kEffectsToggleTag));
    EXPECT_FALSE(sound.IsSoundEffectsOn());
    EXPECT_EQ(savedSettings(), R"({"Sound":{"bgm":true,"effect":false,"vibrate":true}})");
    // The count stays at 3 because the switch takes effect before its own click would sound.
    EXPECT_EQ(clicks(), 3);

    // A touch beside the buttons goes no further than the pop-up.
    tap({100, 100});
    EXPECT_EQ(underneath->touches, 0);

    // Effects go back on through the manager, so that the close button's click can be counted
    // again.
    sound.SetSoundEffectsOn(true);
    tapNode(*layer->menu()->childByTag(SoundLayer::kCloseButtonTag));
    EXPECT_EQ(clicks(), 4);
    EXPECT_EQ(owner->reports, (std::vector<Owner::Report>{{"close", layer.get()}}));
}

TEST_F(SpareWidgetsTest, TheStatusBarShowsTheCurrenciesAndReportsItsButtons)
{
    UserData& user = UserData::getInstance();
    user.coin = 1'234'567;
    // A negative balance must be shown as 0. The life figure is not set here and is expected to
    // read 0 as well.
    user.ruby = -5;
    auto bar = ke::Node::make<StatBar>();
    bar->SetLifeButtonCallback(owner.get(), &Owner::OnLife);
    bar->SetCoinButtonCallback(owner.get(), &Owner::OnCoin);
    bar->SetRubyButtonCallback(owner.get(), &Owner::OnRuby);
    bar->setPosition(100, 700);
    const int before = ke::assertionCount();
    scene().addChild(bar);
    EXPECT_EQ(ke::assertionCount(), before);

    auto text = [&](int tag) { return bar->childByTag<ke::Label>(tag)->string(); };
    EXPECT_EQ(text(StatBar::kLifeTag), "0");
    EXPECT_EQ(text(StatBar::kCoinTag), "1234567");
    EXPECT_EQ(text(StatBar::kRubyTag), "0");
    bar->SetRuby(42);
    bar->SetCoin(-1);
    EXPECT_EQ(text(StatBar::kRubyTag), "42");
    // The stored number is held at 0 and not merely its text, so code that reads coin() gets no
    // negative value either.
    EXPECT_EQ(bar->coin(), 0);
    // More coins than the bar can count show as many as it can.
    user.coin = int64_t{1} << 40;
    bar->UpdateData();
    // 2 to the power 40 is 1,099,511,627,776, far above the largest 32-bit int. Its low 32 bits
    // are all zero, so a plain narrowing cast would show 0 here instead of the limit.
    EXPECT_EQ(text(StatBar::kCoinTag), "2147483647");

    const auto button = [&](int tag) { return bar->menu()->childByTag(tag); };
    for (int tag : {StatBar::kLifeButtonTag, StatBar::kCoinButtonTag, StatBar::kRubyButtonTag})
        tapNode(*button(tag));
    // Each button must reach its own callback, in the order tapped, and name the bar as sender and
    // not the button that was hit.
    EXPECT_EQ(owner->reports,
              (std::vector<Owner::Report>{{"life", bar.get()}, {"coin", bar.get()}, {"ruby", bar.get()}}));
    EXPECT_EQ(clicks(), 3);

    // The button stays in place with touches off, so only the missing fourth report shows that the
    // tap was ignored. After touchOn the same tap gets through.
    bar->touchOff();
    tapNode(*button(StatBar::kCoinButtonTag));
    EXPECT_EQ(owner->reports.size(), 3u);
    bar->touchOn();
    tapNode(*button(StatBar::kCoinButtonTag));
    EXPECT_EQ(owner->reports.size(), 4u);

    // The sheet is loaded only while the bar is shown.
    bar->removeFromParent();
    EXPECT_EQ(ke::stage().frames().find("stat_bar.png"), nullptr);
}

TEST_F(SpareWidgetsTest, AServerRowLogsInToAnOpenServerAndTellsWhyAClosedOneWaits)
{
    // Language changes only which name is shown and stored. Each pass makes its own row and title,
    // so the counts start again from nothing.
    for (bool korean : {true, false})
    {
        setKorean(korean);
        // Drops what the pass before stored, so the server and user fields checked below can only
        // come from this pass's tap.
        UserData::discardInstance();
        // The row is given this local's address, so the title is declared first and outlives the
        // local cell. The row also leaves the scene at the end of the pass, before the title is
        // destroyed.
        ServerOwner title;
        auto cell = ServListCell::create(&title);
        scene().addChild(cell);
        cell->setPosition(300, 300);
        _ServerListItem server;
        server.serverId = "s2";
        server.name = "World 2";
        server.namekr = "월드 2";
        server.address = "127.0.0.1:8080";
        server.status = 1;
        server.useridx = 77;
        server.username = "Rhea";
        cell->SetServer(server);
        EXPECT_EQ(cell->childByTag<ke::Label>(ServListCell::kNameTag)->string(), korean ? "월드 2" : "World 2");

        // The same reference is tapped again after later SetServer calls, so the row has to keep
        // this button when its server changes.
        ke::Node& start = *cell->childByTag(ServListCell::kMenuTag)->childByTag(ServListCell::kStartButtonTag);
        cell->SetEnableButton(false);
        tapNode(start);
        EXPECT_TRUE(transport_->held.empty());
        cell->SetEnableButton(true);
        tapNode(start);
        // Stops the test unless exactly one request is held, because its first element is read
        // next.
        ASSERT_EQ(transport_->held.size(), 1u);
        EXPECT_EQ(transport_->held[0].request.url, "http://127.0.0.1:8080/userinfo_v2.php");
        const UserData& user = UserData::getInstance();
        EXPECT_EQ(user.serverId, "s2");
        EXPECT_EQ(user.serverName, korean ? "월드 2" : "World 2");
        EXPECT_EQ(user.useridx, 77);
        // The request is made for the user of the chosen server: 77 was set on the server item and
        // must appear in the body as well as in the user data.
        EXPECT_NE(transport_->held[0].request.body.find("useridx=77"), std::string::npos);
        EXPECT_EQ(title.pending, 1);
        // Emptied so that the check after the two closed taps speaks of those taps alone.
        transport_->held.clear();

        // Closed: the title's maintenance texts, and no download.
        const int now = UserData::deviceTime();
        server.status = 0;
        server.limittime = now + 3600;
        cell->SetServer(server);
        tapNode(start);
        // With an hour still to go the message names the time; with the limit one second past, the
        // row falls back to the general maintenance text.
        server.limittime = now - 1;
        cell->SetServer(server);
        tapNode(start);
        EXPECT_TRUE(transport_->held.empty());
        // Still 1 from the open server's tap, so neither closed tap marked a login as pending.
        EXPECT_EQ(title.pending, 1);
        EXPECT_EQ(title.messages,
                  (std::vector<std::string>{MaintenanceUntilText(now + 3600, now), kServerUnderMaintenance.get()}));
        cell->removeFromParent();
    }
}

// ---- Clipping, on real pixels --------------------------------------------------------------------------------------

namespace
{
namespace fs = std::filesystem;
using ke::Color4;

constexpr Color4 kBlack{0, 0, 0, 255};
constexpr Color4 kRed{255, 0, 0, 255};
constexpr Color4 kGreen{0, 255, 0, 255};
constexpr Color4 kBlue{0, 0, 255, 255};

// Fills row by row with four bytes a pixel, in the order red, green, blue, alpha. The colour
// depends on the column alone, so 100 by 20 gives 8000 bytes of vertical bands.
std::vector<uint8_t> solid(int width, int height, const std::function<Color4(int x)>& colourAt)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Color4 c = colourAt(x);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return rgba;
}
} // namespace

// Needs a real drawing surface, so it makes a harness for each test. Where none can be had the
// tests are skipped and do not fail.
class SpareClipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("kelvadore-spare-clip-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        ke::headless::HarnessOptions options;
        options.resources = folder;
        options.writable = folder;
        std::string error;
        harness = ke::headless::Harness::create(std::move(options), &error);
        // The skip returns from SetUp at once, so nothing below may be relied on. TearDown still
        // runs, and resetting the empty pointer there does nothing.
        if (!harness)
            GTEST_SKIP() << "no off-screen GL: " << error;
        scene = ke::Node::make<ke::Scene>();
        harness->stage().runWithScene(scene);
        harness->stepFrame();

        // One texture of two halves, as a sheet of two frames, and one of green.
        auto& textures = harness->stage().textures();
        auto halves =
            textures.fromPixels(100, 20, solid(100, 20, [](int x) { return x < 50 ? kRed : kBlue; }), "halves");
        auto green = textures.fromPixels(100, 20, solid(100, 20, [](int) { return kGreen; }), "green");
        auto& frames = harness->stage().frames();
        // bar.png spans the whole texture, while red.png and blue.png are its halves, starting at
        // x 0 and 50. All three share one texture, which lets the last two go into one batch.
        frames.add(std::make_shared<ke::SpriteFrame>(halves, ke::Rect(0, 0, 100, 20), "bar.png"));
        frames.add(std::make_shared<ke::SpriteFrame>(halves, ke::Rect(0, 0, 50, 20), "red.png"));
        frames.add(std::make_shared<ke::SpriteFrame>(halves, ke::Rect(50, 0, 50, 20), "blue.png"));
        frames.add(std::make_shared<ke::SpriteFrame>(green, ke::Rect(0, 0, 100, 20), "trough.png"));
    }
    void TearDown() override
    {
        // The harness goes first, since it was given this folder for its resources and its
        // writable files.
        harness.reset();
        fs::remove_all(folder);
    }

    Color4 at(float x, float y) const { return harness->pixel(x, y); }

    fs::path folder;
    std::unique_ptr<ke::headless::Harness> harness;
    ke::NodePtr scene;
};

TEST_F(SpareClipTest, AProgressBarShowsItsRateFromTheLeftEdgeOverItsBackground)
{
    auto bar = ke::Node::make<ProgressBar>();
    ASSERT_TRUE(bar->InitWithSpriteFrameName("bar.png", "trough.png"));
    bar->setPosition(200, 200);
    // Doubled, the 100 by 20 frame covers x 200 to 400 and y 200 to 240. The probes sit a point or
    // two on either side of these edges.
    bar->setScale(2);
    bar->SetBarAnchorPoint({0, 0});
    bar->SetBarPosition({0, 0});
    scene->addChild(bar);
    harness->draw();
    EXPECT_EQ(at(201, 220), kRed); // rate 1 at first: the whole bar
    EXPECT_EQ(at(398, 220), kBlue);

    bar->SetRate(0.25f); // 50 of its 200 points
    harness->draw();
    // A quarter of 200 points ends the fill at x 250: 249 is still bar, 251 is trough, and 401 and
    // y 241 lie outside both.
    EXPECT_EQ(at(201, 201), kRed);
    EXPECT_EQ(at(249, 239), kRed);
    EXPECT_EQ(at(251, 220), kGreen);
    EXPECT_EQ(at(398, 220), kGreen);
    EXPECT_EQ(at(401, 220), kBlack);
    EXPECT_EQ(at(220, 241), kBlack);

    // Placed by its centre away from the node's origin, it still fills from its own left edge.
    bar->SetBarAnchorPoint({0.5f, 0.5f});
    bar->SetBarPosition({100, 10});
    // The centre (100, 10), doubled and added to (200, 200), lands on (400, 220), so the bar now
    // spans x 300 to 500. Half of it ends at 400, between the probes at 398 and 402, and the
    // trough has moved along with it.
    bar->SetRate(0.5f);
    harness->draw();
    EXPECT_EQ(at(302, 220), kRed);
    EXPECT_EQ(at(398, 220), kRed);
    EXPECT_EQ(at(402, 220), kGreen);
    EXPECT_EQ(at(498, 220), kGreen);

    // Rates are held between 0 and 1. NaN compares false with everything, so a plain clamp would
    // let it through; it has to count as 0. It comes last, so the drawing after the loop uses that
    // rate.
    for (const auto& [rate, shown] : {std::pair{-3.f, 0.f}, std::pair{7.f, 1.f}, std::pair{NAN, 0.f}})
    {
        bar->SetRate(rate);
        EXPECT_EQ(bar->rate(), shown) << rate;
    }
    harness->draw();
    EXPECT_EQ(at(302, 220), kGreen);
}

TEST_F(SpareClipTest, ClippedSpritesDrawOnlyInsideTheirRectangleAndTheRestOfTheFrameIsWhole)
{
    auto sprite = ClipSprite::createWithSpriteFrameName("bar.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    // The rectangle is in the sprite's own coordinates. With the sprite at 100 it leaves x 140 to
    // 160 and y 100 to 120, and red turns to blue at 150.
    sprite->setClipRect({40, 0, 20, 20}); // where red meets blue
    scene->addChild(sprite);

    // A batch whose clip cuts through two sprites of one texture.
    auto batch = ClipSpriteBatchNode::create({0, 0, 60, 20});
    // The clip ends at x 660 while the blue piece starts at 650, so only ten points of blue may
    // show: 655 is blue and 661 is black. The red piece fits whole.
    batch->setPosition(600, 100);
    for (const auto& [frame, x] : {std::pair{"red.png", 0.f}, std::pair{"blue.png", 50.f}})
    {
        auto piece = ke::Sprite::createWithFrame(frame);
        piece->setAnchorPoint({0, 0});
        piece->setPosition(x, 0);
        batch->addChild(piece);
    }
    scene->addChild(batch);
    auto after = ke::Sprite::createWithFrame("trough.png");
    // Added last, and so drawn after both clipped nodes, well outside their rectangles. A clip
    // left switched on would cut it away.
    after->setPosition(900, 300);
    scene->addChild(after);

    harness->draw();
    EXPECT_EQ(at(139, 110), kBlack);
    EXPECT_EQ(at(141, 110), kRed);
    EXPECT_EQ(at(151, 110), kBlue);
    EXPECT_EQ(at(161, 110), kBlack);

    EXPECT_EQ(at(601, 110), kRed);
    EXPECT_EQ(at(655, 110), kBlue);
    EXPECT_EQ(at(661, 110), kBlack);
    EXPECT_EQ(at(655, 121), kBlack);

    EXPECT_EQ(at(855, 300), kGreen); // drawing is whole again after the clips

    // An invisible clipped sprite draws nothing, and its clip does not linger.
    sprite->setVisible(false);
    harness->draw();
    EXPECT_EQ(at(141, 110), kBlack);
    EXPECT_EQ(at(855, 300), kGreen);

    const int before = ke::assertionCount();
    // A missing frame still yields an object that can be used, empty, and raises exactly one
    // assertion.
    EXPECT_TRUE(ClipSprite::createWithSpriteFrameName("missing.png")->empty());
    EXPECT_EQ(ke::assertionCount(), before + 1);
}
