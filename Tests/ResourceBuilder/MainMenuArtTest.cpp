// The packaged pictures of the main menu: every frame and file that the scene and the base data can ask for,
// at the size the scene lays out, in sheets that did not have to grow.

#include "Server/Rules/Party.h"
#include "Tests/ResourceBuilder/ArtFixture.h"
#include "Tools/ResourceBuilder/Raster.h"

#include <cairo.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace kvres
{
namespace
{

// Every test here reads the same three sheets, so the fixture loads them once for the suite and
// the tests only look at them. The frame and file checks come from ArtTest.
class MainMenuArt : public ArtTest
{
protected:
    // GoogleTest calls this once, before the suite's first test and not before each one. A test
    // that changed the loaded sheets would therefore change them for the tests after it.
    static void SetUpTestSuite()
    {
        loadSheets({"Images/hero_manage.plist", "Images/items.plist", "Images/grade_icon.plist"});
    }

    // Hands `check` the alpha of every pixel of the frame, with its place in the frame.
    template <typename Check> static void forEachAlpha(const std::string& plist, const std::string& name, Check check)
    {
        frame(plist, name).forEach(check);
    }
};

// A packed sheet grows when its frames no longer fit the size asked for. A new or larger picture
// that overflows its sheet therefore shows up here as a changed width or height, even while every
// frame is still present.
TEST_F(MainMenuArt, SheetsKeepTheirSizes)
{
    EXPECT_EQ(sheets_["Images/hero_manage.plist"].width, 1024);
    EXPECT_EQ(sheets_["Images/hero_manage.plist"].height, 1024);
    EXPECT_EQ(sheets_["Images/items.plist"].width, 1024);
    EXPECT_EQ(sheets_["Images/items.plist"].height, 1024);
    EXPECT_EQ(sheets_["Images/grade_icon.plist"].width, 512);
    EXPECT_EQ(sheets_["Images/grade_icon.plist"].height, 256);
}

TEST_F(MainMenuArt, EveryFrameAndFileTheSceneNamesIsThereAtItsSize)
{
    // The name is a whole frame name in the first table below and only the middle of one in the
    // second; the size is in pixels.
    struct Frame
    {
        const char* name;
        int w, h;
    };
    const Frame fixed[] = {{"box_coin.png", 234, 48},
                           {"btn_shop_normal.png", 100, 48},
                           {"btn_shop_selected.png", 100, 48},
                           {"btn_coupon_normal.png", 86, 44},
                           {"btn_roulette_normal.png", 72, 72},
                           {"btn_gatepiece_normal.png", 60, 60},
                           {"btn_gatepiece_selected.png", 60, 60},
                           {"hero_itembox_normal.png", 78, 78},
                           {"hero_itembox_selected.png", 78, 78},
                           {"hp_box.png", 160, 24},
                           {"hp_bar.png", 160, 24},
                           {"cb_checked.png", 50, 50},
                           {"cb_normal.png", 50, 50},
                           {"icon_antibreak.png", 44, 44},
                           {"icon_probup.png", 44, 44}};
    for (const Frame& f : fixed)
        expectFrame("Images/hero_manage.plist", f.name, f.w, f.h);

    // Each stem stands for four frames, one for each language and state: "battle" asks for
    // btn_battle_kr_normal.png, btn_battle_kr_selected.png and the same two with "en". All four
    // share one size, so changing the language or the state does not move the layout.
    const Frame stems[] = {{"guild", 60, 60},   {"mis", 60, 60},    {"post", 60, 60},     {"rank", 60, 60},
                           {"option", 60, 60},  {"share", 60, 60},  {"enforce", 140, 44}, {"enchante", 140, 44},
                           {"battle", 180, 44}, {"recover", 96, 44}};
    for (const Frame& f : stems)
        for (const char* language : {"kr", "en"})
            for (const char* state : {"normal", "selected"})
                expectFrame("Images/hero_manage.plist", fmt::format("btn_{}_{}_{}.png", f.name, language, state), f.w,
                            f.h);

    // The three names count differently. Locked icons carry even numbers only, so place 3 asks for
    // icon_hero6_locked.png but for icon_hero3_selected.png and skill3.png. The selected picture
    // is 8 px wider and taller than the icon it goes over.
    for (int place = 1; place <= 5; ++place)
    {
        expectFrame("Images/hero_manage.plist", fmt::format("icon_hero{}_locked.png", 2 * place), 100, 116);
        expectFrame("Images/hero_manage.plist", fmt::format("icon_hero{}_selected.png", place), 108, 124);
        expectFrame("Images/items.plist", fmt::format("skill{}.png", place), 72, 72);
    }
    expectFrame("Images/items.plist", "skilllock.png", 72, 72);
    expectFrame("Images/items.plist", "equipnone.png", 72, 72);
    expectFrame("Images/items.plist", "equipsubnone.png", 104, 32);
    // Number 0 is a picture in its own right and is not the same as the "none" frames above, which
    // stand for an empty slot.
    expectFrame("Images/items.plist", "equip0.png", 72, 72);
    expectFrame("Images/items.plist", "equipsub0.png", 104, 32);
    // Grades count from 1 and 16 is included; there is no grade0.png to ask for.
    for (int grade = 1; grade <= 16; ++grade)
        expectFrame("Images/grade_icon.plist", fmt::format("grade{}.png", grade), 80, 80);

    expectFile("Images/Back/hero_back.png", 1280, 720);
    expectFile("Images/hero_menu_bg.png", 136, 644);
    expectFile("Images/hero_window.png", 1120, 620);
    expectFile("Images/hero_win_split.png", 280, 470);
    for (int frame = 1; frame <= 14; ++frame)
        expectFile(fmt::format("Images/effect/enf_{}.png", frame), 360, 360);
    expectFile("Images/effect/success1.png", 300, 300);
    expectFile("Images/effect/success2_1.png", 512, 512);
    expectFile("Images/effect/success2_2.png", 512, 512);
    for (const char* language : {"kr", "en"})
    {
        expectFile(fmt::format("Images/Text/success_{}.png", language), 480, 120);
        expectFile(fmt::format("Images/Text/failure_{}.png", language), 480, 120);
        expectFile(fmt::format("Images/Text/success2_{}.png", language), 640, 140);
        expectFile(fmt::format("Images/Text/failure2_{}.png", language), 640, 140);
    }
}

TEST_F(MainMenuArt, EveryItemAndHeroOfTheBaseDataHasItsPictures)
{
    const rapidjson::Document items = readJson("Json/itembase_list.json");
    // HasMember has to come first, because rapidjson does not allow looking up a member that is
    // missing. ASSERT leaves the test here, so the loop below never runs on something that is not
    // an array.
    ASSERT_TRUE(items.HasMember("ItemBase") && items["ItemBase"].IsArray());
    // Counted so that an empty table fails: without it the loop would check nothing and the test
    // would still pass.
    int records = 0;
    for (const auto& item : items["ItemBase"].GetArray())
    {
        ++records;
        expectFrame("Images/items.plist", fmt::format("equip{}.png", item["icon"].GetInt()), 72, 72);
        // A negative subicon means that the item has no badge, while 0 does ask for equipsub0.png.
        // The main icon has no such way out: every item must have one.
        if (item["subicon"].GetInt() >= 0)
            expectFrame("Images/items.plist", fmt::format("equipsub{}.png", item["subicon"].GetInt()), 104, 32);
    }
    EXPECT_GT(records, 0);

    const rapidjson::Document stages = readJson("Json/stage_list.json");
    ASSERT_TRUE(stages.HasMember("HeroBase") && stages["HeroBase"].IsArray());
    for (const auto& hero : stages["HeroBase"].GetArray())
    {
        // One type leads to three pictures by two routes. The face and the card go through
        // kvs::heroIcon, the same rule the server code uses, while the skill is simply the type
        // plus one, so type 0 asks for skill1.png.
        const int type = hero["type"].GetInt();
        expectFrame("Images/hero_manage.plist", fmt::format("icon_hero{}_normal.png", kvs::heroIcon(type)), 100, 116);
        expectFile(fmt::format("Images/herocard/{}.png", kvs::heroIcon(type)), 256, 296);
        expectFrame("Images/items.plist", fmt::format("skill{}.png", type + 1), 72, 72);
    }
}

TEST_F(MainMenuArt, EmptyPicturesAndOverlaysAreClearWhereTheyMustBe)
{
    // The empty pictures must exist as frames, yet show nothing: a single pixel with any alpha at
    // all fails, and the message gives its place.
    for (const char* empty : {"equipnone.png", "equipsubnone.png"})
        forEachAlpha("Images/items.plist", empty,
                     [&](int x, int y, int alpha) { EXPECT_EQ(alpha, 0) << empty << " at " << x << "," << y; });
    // A badge sits in the right 32 x 32 of its strip; the rest lies over the slot's picture.
    forEachAlpha("Images/items.plist", "equipsub2.png",
                 [](int x, int y, int alpha)
                 {
                     // The strip is 104 px wide, so a 32 px badge starts at 104 - 32 = 72. Columns
                     // 0 to 71 cover the 72 px item picture, and any paint there would hide part
                     // of it.
                     if (x < 72)
                     {
                         EXPECT_EQ(alpha, 0) << x << "," << y;
                     }
                 });
    // The highlight lies over a hero's face, the HP bar over its trough inside a 2 px margin.
    forEachAlpha("Images/hero_manage.plist", "icon_hero1_selected.png",
                 [](int x, int y, int alpha)
                 {
                     // The frame is 108 x 124, so the bounds leave about 20 px on each side for
                     // the glow or border: 108 - 20 = 88 and 124 - 20 = 104. Only the middle has
                     // to be clear; what the edge holds is not checked.
                     if (x > 20 && x < 88 && y > 20 && y < 104)
                     {
                         EXPECT_EQ(alpha, 0) << x << "," << y;
                     }
                 });
    int inside = 0;
    forEachAlpha("Images/hero_manage.plist", "hp_bar.png",
                 [&](int x, int y, int alpha)
                 {
                     // The bar is 160 x 24, so a 2 px margin ends at 158 and 22. Columns 2 to 7
                     // and 152 to 157 fall into neither branch, which leaves the shape of the
                     // bar's two ends free.
                     if (x < 2 || y < 2 || x >= 158 || y >= 22)
                     {
                         EXPECT_EQ(alpha, 0) << x << "," << y;
                     }
                     else if (x >= 8 && x < 152)
                         inside += alpha == 255;
                 });
    // Columns 8 to 151 are 144 wide and rows 2 to 21 are 20 high, which makes 2880 pixels. The
    // count must match exactly, so one pixel that is not fully opaque fails.
    EXPECT_EQ(inside, 144 * 20);
}

} // namespace
} // namespace kvres
