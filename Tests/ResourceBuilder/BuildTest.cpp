/*
 * Runs the resource build over a small made-up source tree in a scratch folder and checks what it
 * leaves behind. The fixture writes that tree before each of its tests and deletes it afterwards;
 * a test changes a table, a template or an option, calls build(), and then reads back the sheet's
 * plist and pixels or the text of the error. The tables are read from disk, so a change must be
 * written before the build() that should see it. The digit atlas test at the end needs no such
 * tree and renders one of the project's own templates directly.
 */
#include "Tools/ResourceBuilder/Build.h"
#include "Tools/ResourceBuilder/Expression.h"
#include "Tools/ResourceBuilder/Raster.h"
#include "Tools/ResourceBuilder/Template.h"
#include "Tools/ResourceBuilder/TextMetrics.h"

#include "Tests/ResourceBuilder/Scratch.h"
#include <cairo.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace kvres
{
namespace
{

namespace fs = std::filesystem;

const fs::path kFont = "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf";

// Makes the missing parent folders first, since an ofstream does not. An existing file is
// replaced, which is how tests swap a table. The temporary stream closes at the end of its
// statement, so the text is written out before the next build reads it.
void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// GoogleTest constructs a new fixture object for each test, so options changed in one test do not
// carry over to the next.
class BuildTest : public ::testing::Test
{
protected:
    fs::path root = scratchFolder();
    BuildOptions options;

    // Runs even when SetUp skips the test; remove_all then finds no folder and does nothing.
    void TearDown() override { std::filesystem::remove_all(root); }
    void SetUp() override
    {
        if (!fs::exists(kFont))
            GTEST_SKIP() << "fonts-nanum is not installed";
        // Output left by an interrupted run could pass for up to date and spoil the counts of
        // built files, so the folder is emptied before the tree is written.
        fs::remove_all(root);
        const fs::path src = root / "Resources";
        write(root / "icons.json",
              R"({"prefix":"t","icons":{"dot":{"body":"<path fill=\"currentColor\" d=\"M0 0h512v512H0z\"/>"}}})");
        // The icon is a 512-unit square that scale(0.01) shrinks to 5.12 pixels in the top left
        // corner. On a 20x10 button it therefore stays clear of the pixel at 10,5, where the
        // colour test samples the plate.
        write(src / "Art/templates/plate.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{{w}}\" height=\"{{h}}\">"
              "<rect width=\"{{w}}\" height=\"{{h}}\" fill=\"{{if(pressed, dark(top, 0.5), top)}}\"/>"
              "<g transform=\"scale(0.01)\">{{icon \"dot\"}}</g></svg>");
        write(src / "Art/palettes.tsv", "red\ttop=#ff0000\n");
        write(src / "Art/sheets.tsv", "Images/ui.plist\tImages/ui.png\t64x64\n");
        // A "-" in the sheet column gives a loose file, as with solo.png. No row sets pressed
        // although the template reads it, so the build has to supply it. The braces turn the
        // second row into two frames, and the selected one is drawn with pressed true.
        write(src / "Art/pictures/all.tsv", "# name\tsheet\ttemplate\tsize\n"
                                            "Images/solo.png\t-\tplate\t8x8\tpalette=red\n"
                                            "btn_{normal,selected}.png\tImages/ui.plist\tplate\t20x10\tpalette=red\n");
        write(src / "Sound/instruments.tsv", "beep\twave=sine decay=0.1 sustain=0\n");
        write(src / "Sound/sounds.tsv", "Sound/beep.wav\tscores/beep.score\n");
        write(src / "Sound/scores/beep.score", "tempo 60\nlength 0.2\nmono\npart beep\n A5:0.1\nend\n");
        write(src / "Json/base.json", "{}");
        write(src / "CREDITS.md", "thanks");
        write(root / "tool", "");
        // Plain text and not a real face: the tests need this file to be there and be packaged,
        // not to be drawn with.
        write(root / "fallback.ttf", "a face");
        options.source = src;
        options.icons = root / "icons.json";
        options.out = root / "out";
        options.font = kFont;
        options.fallbackFont = root / "fallback.ttf";
        options.tool = root / "tool";
        options.jobs = 4;
    }
};

TEST_F(BuildTest, MakesEverythingOnceAndAgainOnlyWhatChanged)
{
    const BuildResult first = build(options);
    EXPECT_EQ(first.built, 7); // solo, the sheet, the sound, the data, the credits, the two fonts
    // Eight files come from seven pieces of work, because the sheet's texture and its plist count
    // as one.
    for (const char* file : {"Images/solo.png", "Images/ui.png", "Images/ui.plist", "Sound/beep.wav", "Json/base.json",
                             "CREDITS.md", "Fonts/AuctionGothic_Medium.ttf", "Fonts/Fallback.ttf"})
        EXPECT_TRUE(fs::exists(options.out / file)) << file;

    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_file((options.out / "Images/ui.plist").c_str()));
    // The texture is named relative to the plist's own folder, so Images/ is not part of it.
    EXPECT_STREQ(sheet.child("sheet").attribute("texture").value(), "ui.png");
    EXPECT_EQ(
        std::distance(sheet.child("sheet").children("frame").begin(), sheet.child("sheet").children("frame").end()), 2);

    const BuildResult second = build(options);
    EXPECT_EQ(second.built, 0);
    EXPECT_EQ(second.upToDate, 7);

    // A newer score makes only its sound again. The file system's clock may be coarser than the two writes are
    // apart, so the score is dated after the sound outright.
    const fs::path score = options.source / "Sound/scores/beep.score";
    write(score, "tempo 60\nlength 0.3\nmono\npart beep\n A5:0.1\nend\n");
    fs::last_write_time(score, fs::last_write_time(options.out / "Sound/beep.wav") + std::chrono::seconds(1));
    // The other six outputs have unchanged sources and must be left alone.
    EXPECT_EQ(build(options).built, 1);
}

TEST_F(BuildTest, WithoutTheFallbackFontTheRestIsBuiltAndOneLineSaysSo)
{
    // A missing fallback font is tolerated, while a missing icon file makes build() throw, as the
    // bad picture test checks.
    options.fallbackFont = root / "none.ttf";
    std::vector<std::string> lines;
    // The lambda holds a reference to lines, so the vector must outlive the build. It takes no
    // lock either, so it relies on print calls not overlapping although jobs is 4.
    options.print = [&](const std::string& line) { lines.push_back(line); };
    EXPECT_EQ(build(options).built, 6);
    EXPECT_FALSE(fs::exists(options.out / kPackagedFallbackFont));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("fallback font") != std::string::npos; }),
              1);
}

TEST_F(BuildTest, PressedButtonsAreDarkerAndFramesSitWhereTheSheetSays)
{
    build(options);
    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_file((options.out / "Images/ui.plist").c_str()));
    const Surface texture(cairo_image_surface_create_from_png((options.out / "Images/ui.png").c_str()));
    ASSERT_EQ(surfaceWidth(texture), 64);
    int stride = 0;
    const std::uint32_t* pixels = surfacePixels(texture, stride);
    std::map<std::string, std::uint32_t> centre;
    for (const pugi::xml_node frame : sheet.child("sheet").children("frame"))
    {
        const int x = frame.attribute("x").as_int() + 10, y = frame.attribute("y").as_int() + 5;
        // The stride is in bytes and a pixel takes four of them, so stride / 4 is the step from
        // one row to the next. It can be larger than the width, which is why the width is not used
        // here.
        centre[frame.attribute("name").value()] = pixels[y * (stride / 4) + x];
    }
    // Pixels read as 0xAARRGGBB. The palette's top is #ff0000, and dark(top, 0.5) gives 255 * 0.5
    // = 127.5, rounded to 128, which is 0x80.
    EXPECT_EQ(centre.at("btn_normal.png"), 0xffff0000u);
    EXPECT_EQ(centre.at("btn_selected.png"), 0xff800000u);
}

TEST_F(BuildTest, ReportsTheRowOfABadPicture)
{
    // Without palette=red nothing defines top, which the plate template needs for its fill. The
    // row is the first of its file, hence the ":1:" expected below.
    write(options.source / "Art/pictures/all.tsv", "Images/x.png\t-\tplate\t8x8\n");
    try
    {
        build(options);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below sees errors from build() alone.
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("all.tsv:1: Images/x.png"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'top' is not defined"), std::string::npos) << e.what();
    }
    options.icons = root / "missing.json";
    EXPECT_THROW(build(options), std::runtime_error);
}

TEST_F(BuildTest, PiecesCutFromOneCanvasTileItWithoutGaps)
{
    // Four quarters of a 20x10 canvas whose left half is red and right half blue, and a piece that
    // would stick out of it.
    write(options.source / "Art/templates/halves.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{{w}}\" height=\"{{h}}\">"
          "<rect width=\"{{w / 2}}\" height=\"{{h}}\" fill=\"#ff0000\"/>"
          "<rect x=\"{{w / 2}}\" width=\"{{w / 2}}\" height=\"{{h}}\" fill=\"#0000ff\"/></svg>");
    // i1 is the position within the braces counted from 0, not the number in the name. So part_1
    // to part_4 are cut at 0,0, then 10,0, then 0,5, then 10,5, and the odd names get the red
    // half.
    write(
        options.source / "Art/pictures/all.tsv",
        "part_{1..4}.png\tImages/ui.plist\thalves\t10x5\tcanvas=20x10\tcutx=(i1 % 2 * 10)\tcuty=(floor(i1 / 2) * 5)\n");
    build(options);
    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_file((options.out / "Images/ui.plist").c_str()));
    const Surface texture(cairo_image_surface_create_from_png((options.out / "Images/ui.png").c_str()));
    int stride = 0;
    const std::uint32_t* pixels = surfacePixels(texture, stride);
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> corners; // top left, bottom right
    for (const pugi::xml_node frame : sheet.child("sheet").children("frame"))
    {
        EXPECT_EQ(frame.attribute("w").as_int(), 10);
        EXPECT_EQ(frame.attribute("h").as_int(), 5);
        const int x = frame.attribute("x").as_int(), y = frame.attribute("y").as_int();
        // The last pixel of a 10x5 piece lies 9 to the right and 4 down. A cut shifted sideways by
        // a pixel would put the other half's colour in one of the two corners.
        corners[frame.attribute("name").value()] = {pixels[y * (stride / 4) + x],
                                                    pixels[(y + 4) * (stride / 4) + x + 9]};
    }
    const std::uint32_t red = 0xffff0000u, blue = 0xff0000ffu;
    // at() throws for a missing frame, where operator[] would quietly compare zeros.
    EXPECT_EQ(corners.at("part_1.png"), std::make_pair(red, red));
    EXPECT_EQ(corners.at("part_2.png"), std::make_pair(blue, blue));
    EXPECT_EQ(corners.at("part_3.png"), std::make_pair(red, red));
    EXPECT_EQ(corners.at("part_4.png"), std::make_pair(blue, blue));

    // 11 + 10 = 21 runs one pixel past the canvas width of 20. The row has no cuty, and the
    // message shows it taken as 0.
    write(options.source / "Art/pictures/all.tsv", "part.png\tImages/ui.plist\thalves\t10x5\tcanvas=20x10\tcutx=11\n");
    try
    {
        build(options);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(
            std::string(e.what()).find("all.tsv:1: part.png: the part 10x5 at 11,0 lies outside the canvas 20x10"),
            std::string::npos)
            << e.what();
    }
}

TEST_F(BuildTest, ASharpenedPictureStepsHarderAtItsEdgesAndKeepsItsFlatParts)
{
    // A grey step, half opaque on the right, drawn plain and sharpened.
    write(options.source / "Art/templates/step.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{{w}}\" height=\"{{h}}\">"
          "<rect width=\"{{w / 2}}\" height=\"{{h}}\" fill=\"#404040\"/>"
          "<rect x=\"{{w / 2}}\" width=\"{{w / 2}}\" height=\"{{h}}\" fill=\"#c0c0c0\" fill-opacity=\"0.5\"/></svg>");
    write(options.source / "Art/pictures/all.tsv", "Images/plain.png\t-\tstep\t8x4\n"
                                                   "Images/sharp.png\t-\tstep\t8x4\tsharpen=1\n");
    build(options);
    const Surface plain(cairo_image_surface_create_from_png((options.out / "Images/plain.png").c_str()));
    const Surface sharp(cairo_image_surface_create_from_png((options.out / "Images/sharp.png").c_str()));
    int stride = 0;
    const std::uint32_t* p = surfacePixels(plain, stride);
    // Both pictures are 8 pixels wide and have the same format, so the stride written by this
    // second call holds for the first picture too.
    const std::uint32_t* s = surfacePixels(sharp, stride);
    const int row = stride / 4;
    auto red = [](std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xff); };
    auto alpha = [](std::uint32_t pixel) { return static_cast<int>(pixel >> 24); };
    // Indexes starting at row lie in the second line of the picture. The step falls between
    // columns 3 and 4, so columns 0 and 7 are the ones farthest from it.
    EXPECT_EQ(s[row + 0], p[row + 0]) << "far from the edge nothing changes";
    EXPECT_EQ(s[row + 7], p[row + 7]);
    EXPECT_LT(red(s[row + 3]), red(p[row + 3])) << "the dark side darkens at the edge";
    EXPECT_GT(red(s[row + 4]), red(p[row + 4])) << "the light side lightens at the edge";
    for (int x = 0; x < 8; ++x)
    {
        EXPECT_EQ(alpha(s[row + x]), alpha(p[row + x])) << x;
        // Cairo stores colour multiplied by alpha, so a channel above its alpha is not a valid
        // pixel. The right half has an alpha of about 128, and the lightened edge must stop there
        // and not at 255.
        EXPECT_LE(red(s[row + x]), alpha(s[row + x])) << "premultiplied colour within its alpha at " << x;
    }

    // A part of a canvas cannot be sharpened alone: its seams would show.
    write(options.source / "Art/pictures/all.tsv", "part.png\t-\tstep\t4x4\tcanvas=8x4\tsharpen=1\n");
    try
    {
        build(options);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("all.tsv:1: part.png: sharpen= is for whole pictures"), std::string::npos)
            << e.what();
    }
}

// The digit atlas of the game's templates: every sign inked inside its own cell.
TEST(DigitAtlas, EachSignStaysInItsCell)
{
    if (!fs::exists(kFont))
        GTEST_SKIP() << "fonts-nanum is not installed";
    // Measures with the real font metrics, because the template is rendered with real glyphs and
    // made-up widths would not show whether the signs fit.
    class Fonts : public Services
    {
    public:
        std::string iconPath(const std::string&) override { return ""; }
        double textWidth(const std::string& text, double size, bool bold, const std::string& family) override
        {
            return metrics.width(text, size, bold, family);
        }
        TextMetrics metrics;
    } services;
    const TemplateLibrary templates(fs::path(KELVADORE_SOURCE_DIR) / "Resources/Art/templates");
    Scope scope;
    scope.set("w", 432.0);
    scope.set("h", 52.0);
    // Twelve signs in a width of 432 make cells 36 pixels wide. The loops below count on that, so
    // chars, w and the cell arithmetic must change together.
    scope.set("chars", std::string("0123456789-+"));
    scope.set("inkh", 48.0);
    const Surface atlas = renderSvg(templates.expand("digits", scope, services), 432, 52, "digits");
    int stride = 0;
    const std::uint32_t* pixels = surfacePixels(atlas, stride);
    const int perRow = stride / 4;
    for (int cell = 0; cell < 12; ++cell)
    {
        int ink = 0;
        for (int y = 0; y < 52; ++y)
            for (int x = cell * 36; x < cell * 36 + 36; ++x)
            {
                // Faint antialiasing, with an alpha of 16 or less, does not count as ink.
                const bool inked = (pixels[y * perRow + x] >> 24) > 16;
                ink += inked;
                if (inked)
                {
                    // Ink must stay within the 48 rows given as inkh and off the first and last
                    // columns of the cell. For cell 1, which spans columns 36 to 71, ink may fall
                    // in 37 to 70.
                    EXPECT_LT(y, 48) << "cell " << cell;
                    EXPECT_GT(x, cell * 36) << "cell " << cell;
                    EXPECT_LT(x, cell * 36 + 35) << "cell " << cell;
                }
            }
        // The limits above hold trivially for a blank cell, so a least amount of ink is asked for
        // as well.
        EXPECT_GT(ink, 40) << "cell " << cell << " is empty";
    }
}

} // namespace
} // namespace kvres
