/*
 * Checks how frames are laid out in a texture and how the result is described in XML. packFrames
 * writes a place into each frame it is given and returns the texture's size, which is the
 * requested one unless the frames did not fit. sheetXml then needs both, so packing always comes
 * first. expectApart holds the rule that every layout must meet, whatever places the packer
 * chooses.
 */
#include "Tools/ResourceBuilder/SheetPacker.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace kvres
{
namespace
{

// Frames lie inside the texture and at least `gap` apart from each other.
void expectApart(const std::vector<PackedFrame>& frames, const PackResult& size, int gap)
{
    for (std::size_t a = 0; a < frames.size(); ++a)
    {
        const PackedFrame& f = frames[a];
        EXPECT_GE(f.x, 0);
        EXPECT_GE(f.y, 0);
        EXPECT_LE(f.x + f.width, size.width) << f.name;
        EXPECT_LE(f.y + f.height, size.height) << f.name;
        // Starting at a + 1 compares each pair once and never a frame with itself.
        for (std::size_t b = a + 1; b < frames.size(); ++b)
        {
            const PackedFrame& g = frames[b];
            // Being clear on one side is enough. With a gap of 2, a frame at x = 0 that is 130
            // wide needs its right neighbour at x = 132 or beyond, at any height.
            const bool apart = f.x + f.width + gap <= g.x || g.x + g.width + gap <= f.x ||
                               f.y + f.height + gap <= g.y || g.y + g.height + gap <= f.y;
            EXPECT_TRUE(apart) << f.name << " and " << g.name;
        }
    }
}

TEST(SheetPacker, KeepsFramesApartInsideTheTexture)
{
    std::vector<PackedFrame> frames{{"back", 480, 320}};
    for (int i = 0; i < 14; ++i)
        frames.push_back({"button" + std::to_string(i), 130, 48});
    // Widths run from 44 to 63, so the packer cannot rely on equal cells. All the frames together
    // cover about 55% of the texture.
    for (int i = 0; i < 20; ++i)
        frames.push_back({"icon" + std::to_string(i), 44 + i, 44});
    const PackResult size = packFrames(frames, 1024, 512);
    EXPECT_FALSE(size.grown);
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 512);
    expectApart(frames, size, 2);
    EXPECT_EQ(frames[0].name, "back"); // the order of the description is the table's
}

TEST(SheetPacker, GrowsToAPowerOfTwoWhenFramesDoNotFit)
{
    std::vector<PackedFrame> frames;
    for (int i = 0; i < 9; ++i)
        frames.push_back({"big" + std::to_string(i), 300, 200});
    // The nine big frames already need 540000 pixels against 131072. This one is wider than the
    // starting texture, so adding height alone cannot make room.
    frames.push_back({"wide", 700, 10});
    const PackResult size = packFrames(frames, 512, 256);
    EXPECT_TRUE(size.grown);
    // Clearing the lowest set bit leaves 0 only for a power of two: 1024 & 1023 is 0, but 700 &
    // 699 is 696.
    EXPECT_EQ(size.width & (size.width - 1), 0);
    EXPECT_EQ(size.height & (size.height - 1), 0);
    EXPECT_GE(size.width, 700);
    expectApart(frames, size, 2);
}

TEST(SheetPacker, DescribesTheSheetForTheEngine)
{
    std::vector<PackedFrame> frames{{"message_dialog/btn_ok_normal.png", 130, 48}};
    const PackResult size = packFrames(frames, 1024, 512);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(sheetXml("message_dialog.png", size, frames).c_str()));
    const pugi::xml_node sheet = doc.child("sheet");
    EXPECT_STREQ(sheet.attribute("texture").value(), "message_dialog.png");
    EXPECT_EQ(sheet.attribute("width").as_int(), 1024);
    const pugi::xml_node frame = sheet.child("frame");
    EXPECT_STREQ(frame.attribute("name").value(), "message_dialog/btn_ok_normal.png");
    // The gap applies between frames, not at the texture's edge, so a lone frame sits at 0.
    EXPECT_EQ(frame.attribute("x").as_int(), 0);
    EXPECT_EQ(frame.attribute("w").as_int(), 130);
    EXPECT_EQ(frame.attribute("h").as_int(), 48);
}

} // namespace
} // namespace kvres
