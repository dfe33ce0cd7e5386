// The packaged pictures and music of the dungeon: every frame and file that its scenes and the base data can ask
// for, at the size the scenes lay out, and clear, opaque or see-through where the scenes need it.

#include "Tests/ResourceBuilder/ArtFixture.h"
#include "Tools/ResourceBuilder/Raster.h"

#include <cairo.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace kvres
{
namespace
{

// The sheets are loaded once for the whole suite, and the tests share them through sheets_. A test
// should therefore only read them, since a change would reach the tests that run after it.
class DungeonArt : public ArtTest
{
protected:
    static void SetUpTestSuite()
    {
        loadSheets({"Images/battle.plist", "Images/coinshop.plist", "Images/gate.plist", "Images/hero_manage.plist"});
    }
};

TEST_F(DungeonArt, EveryFrameAndFileTheScenesNameIsThereAtItsSize)
{
    EXPECT_EQ(sheets_["Images/battle.plist"].width, 1024);
    EXPECT_EQ(sheets_["Images/battle.plist"].height, 512);
    EXPECT_EQ(sheets_["Images/coinshop.plist"].width, 1024);
    EXPECT_EQ(sheets_["Images/gate.plist"].width, 1024);

    // Used for frames of a sheet and for loose files alike; for the latter, name is the path from
    // the resource folder.
    struct Frame
    {
        std::string name;
        int w, h;
    };
    const std::string battle = "Images/battle.plist";
    std::vector<Frame> frames = {
        {"dungeon_box.png", 664, 56},    {"btn_google_normal.png", 88, 88}, {"battle_rank.png", 100, 40},
        {"battle_text_exp.png", 36, 28}, {"battle_text_wave.png", 100, 38}, {"battle_my_box.png", 340, 44},
        {"battle_my_bar.png", 320, 24},  {"battle_en_box.png", 360, 42},    {"battle_en_bar.png", 338, 24},
        {"battle_vs.png", 100, 80},      {"icon_hprecover.png", 76, 76},    {"icon_hpup.png", 44, 44},
        {"result_icon_gold.png", 60, 60}};
    // Adds seven battle frames per language: one avoid picture and three buttons in two states.
    // With the 13 above that makes 27. The result items belong to another sheet, so they are
    // checked here and not added to the list.
    for (const char* language : {"kr", "en"})
    {
        frames.push_back({fmt::format("battle_avoid_{}.png", language), 140, 52});
        for (const char* state : {"normal", "selected"})
        {
            frames.push_back({fmt::format("btn_explore_{}_{}.png", language, state), 108, 46});
            frames.push_back({fmt::format("btn_battleheal_{}_{}.png", language, state), 110, 50});
            frames.push_back({fmt::format("btn_pause_{}_{}.png", language, state), 110, 50});
        }
        for (const char* item : {"gold", "exp", "ab", "pu", "gate"})
            expectFrame("Images/coinshop.plist", fmt::format("result_item_{}_{}.png", item, language), 400, 70);
    }
    for (const Frame& f : frames)
        expectFrame(battle, f.name, f.w, f.h);
    // Piece names count from 1 to 36; there is no gate_0.
    for (int piece = 1; piece <= 36; ++piece)
        expectFrame("Images/gate.plist", fmt::format("gate_{}.png", piece), 102, 82);
    expectFrame("Images/hero_manage.plist", "icon_ticket.png", 44, 44);
    expectFrame("Images/hero_manage.plist", "icon_empty.png", 44, 44);

    // The _e pictures have the size of the numbered frames they go with, such as 320x320 for the
    // sword and 256x256 for the arrow, so swapping one for the other does not change the drawn
    // size.
    const std::vector<Frame> files = {{"Images/dun_window.png", 1120, 620},
                                      {"Images/battle_damage.png", 284, 392},
                                      {"Images/Text/rank_num.png", 320, 40},
                                      {"Images/Text/wave_num.png", 319, 39},
                                      {"Images/Text/enhpnum.png", 432, 52},
                                      {"Images/Text/myhpnum.png", 432, 52},
                                      {"Images/Text/battle_num.png", 297, 36},
                                      {"Images/effect/battle_e.png", 256, 256},
                                      {"Images/effect/battle2_e.png", 256, 256},
                                      {"Images/effect/success2_e.png", 512, 512},
                                      {"Images/Text/critical.png", 360, 90},
                                      {"Images/skill/arrow_e.png", 256, 256},
                                      {"Images/skill/heal_1.png", 256, 256},
                                      {"Images/fieldbg/fieldbar.png", 1280, 140},
                                      {"Images/Dungeonbg/Dungeonbar.png", 1280, 100},
                                      {"Images/effect/battle_box_close.png", 256, 224},
                                      {"Images/effect/battle_box_open.png", 256, 224},
                                      {"Images/effect/gold_1.png", 112, 112},
                                      {"Images/Text/clear.png", 600, 170},
                                      {"Images/Text/defeat.png", 480, 140},
                                      {"Images/Text/timeover_kr.png", 640, 150},
                                      {"Images/Text/timeover_en.png", 640, 150},
                                      {"Images/result_window.png", 520, 540}};
    for (const Frame& f : files)
        expectFile(f.name, f.w, f.h);
    for (int k = 1; k <= 5; ++k)
    {
        expectFile(fmt::format("Images/effect/battle_{}.png", k), 256, 256);
        expectFile(fmt::format("Images/effect/battle2_{}.png", k), 256, 256);
    }
    for (int k = 1; k <= 7; ++k)
        expectFile(fmt::format("Images/effect/sparkle1_{}.png", k), 160, 160);
    for (const char* skill : {"sword", "spear", "axe"})
    {
        expectFile(fmt::format("Images/skill/{}_effect_e.png", skill), 320, 320);
        for (int k = 1; k <= 4; ++k)
            expectFile(fmt::format("Images/skill/{}_effect_{}.png", skill, k), 320, 320);
    }
    for (int k = 1; k <= 4; ++k)
        expectFile(fmt::format("Images/skill/arrow_{}.png", k), 256, 256);
}

TEST_F(DungeonArt, EveryDungeonAndMonsterOfTheBaseDataHasItsFloorFigureAndMusic)
{
    const rapidjson::Document dungeons = readJson("Json/dungeon_list.json");
    // RapidJSON's operator[] and GetArray demand that the member exists and is an array, so both
    // are settled here, and a failed ASSERT ends the test before the loops.
    ASSERT_TRUE(dungeons.HasMember("DungeonBase") && dungeons["DungeonBase"].IsArray());
    ASSERT_TRUE(dungeons.HasMember("DungeonEnemy") && dungeons["DungeonEnemy"].IsArray());
    std::map<int, int> floors;
    for (const auto& dungeon : dungeons["DungeonBase"].GetArray())
    {
        const int background = dungeon["background"].GetInt();
        // A new key starts at zero, so this counts the dungeons using each floor. The loop further
        // down wants exactly 1 everywhere: two dungeons with the same background number would give
        // 2 and fail.
        ++floors[background];
        const std::string name = fmt::format("Images/dungeon/bg{}.png", background);
        expectFile(name, 800, 450);
        // A floor is opaque: nothing behind it shows through.
        const Picture floor = file(name);
        int seeThrough = 0;
        // The comparison adds 1 for a pixel that is not fully opaque, so a single one with an
        // alpha of 254 is enough to fail the floor.
        floor.forEach([&](int, int, int alpha) { seeThrough += alpha != 255; });
        EXPECT_EQ(seeThrough, 0) << name;
        // Below 1 the game plays the first theme.
        const int bgm = std::max(1, dungeon["bgm"].GetInt());
        EXPECT_TRUE(fs::exists(kResources / fmt::format("Sound/main_dungeon_{}.ogg", bgm))) << bgm;
    }
    // Checked on its own because the first theme is the fallback and must exist even if no dungeon
    // in the data asks for it.
    EXPECT_TRUE(fs::exists(kResources / "Sound/main_dungeon_1.ogg"));
    for (const auto& [background, count] : floors)
        EXPECT_EQ(count, 1) << "dungeons share the floor bg" << background;

    std::map<int, int> figures;
    for (const auto& monster : dungeons["DungeonEnemy"].GetArray())
    {
        const int icon = monster["icon"].GetInt();
        ++figures[icon];
        const std::string name = fmt::format("Images/dungeon/mob_{}.png", icon);
        expectFile(name, 256, 256);
        // On transparency, with its middle solid, so that the corridor does not show through it.
        const Picture mob = file(name);
        // The top corners of the 256-pixel figure must be fully clear; a figure delivered on a
        // filled background would fail here.
        EXPECT_EQ(mob.alpha(0, 0), 0) << name;
        EXPECT_EQ(mob.alpha(255, 0), 0) << name;
        int solid = 0;
        // Counts fully opaque pixels in the middle 128x128 square, from 64 to 191 both ways. More
        // than a third must be solid: 16384 / 3 is 5461, so at least 5462.
        mob.forEach([&](int x, int y, int alpha)
                    { solid += alpha == 255 && x >= 64 && x < 192 && y >= 64 && y < 192; });
        EXPECT_GT(solid, 128 * 128 / 3) << name;
    }
    // With an empty monster list the loop above would pass without checking anything; this asks
    // for at least two different figures.
    EXPECT_GT(figures.size(), 1u);
    for (const auto& [icon, count] : figures)
        EXPECT_EQ(count, 1) << "monsters share the figure mob_" << icon;
}

TEST_F(DungeonArt, WaitingFramesAreClearAndOverlaysSeeThrough)
{
    for (const char* empty :
         {"Images/effect/battle_e.png", "Images/effect/battle2_e.png", "Images/effect/success2_e.png",
          "Images/skill/sword_effect_e.png", "Images/skill/spear_effect_e.png", "Images/skill/axe_effect_e.png",
          "Images/skill/arrow_e.png"})
    {
        int inked = 0;
        // Any alpha above 0 counts here, unlike the digit check further down, which lets faint
        // edges pass. A waiting frame must show nothing at all.
        file(empty).forEach([&](int, int, int alpha) { inked += alpha != 0; });
        EXPECT_EQ(inked, 0) << empty;
    }
    int inked = 0;
    frame("Images/hero_manage.plist", "icon_empty.png").forEach([&](int, int, int alpha) { inked += alpha != 0; });
    EXPECT_EQ(inked, 0) << "icon_empty.png";
    // Below its title the damage list's backing lies over white rows: never more than 40 % opaque there.
    int densest = 0;
    // Rows 0 to 25 hold the title and are left out; from row 26 on, densest keeps the highest
    // alpha found.
    file("Images/battle_damage.png")
        .forEach([&](int, int y, int alpha) { densest = y >= 26 ? std::max(densest, alpha) : densest; });
    // 40 % of 255 is 102. The lower limit of 40 makes sure that there is a backing at all, since
    // an empty picture would meet the upper one.
    EXPECT_LE(densest, 102);
    EXPECT_GT(densest, 40);
    // The HP bars are cut in width: solid right to both ends.
    for (const char* bar : {"battle_my_bar.png", "battle_en_bar.png"})
    {
        const Picture fill = frame("Images/battle.plist", bar);
        // Both end columns are checked in each row, so rounded or softened corners fail too, not
        // just a gap halfway up.
        for (int y = 0; y < fill.box.h; ++y)
        {
            EXPECT_EQ(fill.alpha(0, y), 255) << bar;
            EXPECT_EQ(fill.alpha(fill.box.w - 1, y), 255) << bar;
        }
    }
    // The gate-piece digits are read 33 rows high by the dungeon.
    const Picture digits = file("Images/Text/battle_num.png");
    int below = 0;
    // The picture is 36 rows high, so rows 33 to 35 would be cut off when read. Alpha up to 16 is
    // let through as faint antialiasing.
    digits.forEach([&](int, int y, int alpha) { below += y >= 33 && alpha > 16; });
    EXPECT_EQ(below, 0);
}

TEST_F(DungeonArt, TheGatePiecesTileTheWholeGate)
{
    const Picture whole = frame("Images/gate.plist", "gate_all.png");
    // These must stop the test on failure: the loop reads the whole gate at offsets worked out
    // from a 6 by 6 grid, which a smaller picture would not contain.
    ASSERT_EQ(whole.box.w, 6 * 102);
    ASSERT_EQ(whole.box.h, 6 * 82);
    for (int piece = 0; piece < 36; ++piece)
    {
        const Picture part = frame("Images/gate.plist", fmt::format("gate_{}.png", piece + 1));
        // Pieces run left to right, then down. gate_8 has piece = 7, so its column is 7 % 6 = 1
        // and its row 7 / 6 = 1, which puts its corner at 102,82.
        const int left = piece % 6 * 102, top = piece / 6 * 82;
        int differ = 0;
        // Looks at every third pixel both ways, 34 * 28 = 952 samples a piece. They must match
        // exactly, so a piece drawn with its own border or shading fails.
        for (int y = 0; y < 82; y += 3)
            for (int x = 0; x < 102; x += 3)
                differ += part.at(x, y) != whole.at(left + x, top + y);
        EXPECT_EQ(differ, 0) << "gate_" << piece + 1;
    }
}

} // namespace
} // namespace kvres
