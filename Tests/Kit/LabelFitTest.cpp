/*
 * Checks how FitLabelWidth makes a label fit a given width: it keeps the text, scales it down as
 * far as a readable size, then cuts the end and adds "..". The first test runs a table of English,
 * Korean and mixed texts and takes the room as a share of each text's own measured width, so no
 * pixel widths are written down. The second fits one label again and again to see that nothing of
 * an earlier fit stays behind.
 */
#include "Classes/Kit/Pieces.h"
#include "Tests/Kit/KitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

using namespace kittest;

namespace
{
class LabelFitTest : public KitTest
{
protected:
    static float naturalWidth(std::string_view text, float size)
    {
        return MakeLabel(text, size, {})->contentSize().width;
    }
    // In UTF-8 the second and later bytes of a character have the form 10xxxxxx, so the top two
    // bits tell them apart. 켈 is EC BC 88: EC masks to C0 and starts a character, BC and 88 mask
    // to 80 and do not.
    static bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }
};

TEST_F(LabelFitTest, TextShrinksToItsRoomButNeverBelowAReadableSizeAndIsCutPastThat)
{
    enum class Outcome
    {
        Kept,
        Shrunk,
        Cut,
    };
    struct Case
    {
        const char* what;
        const char* text;
        float size;
        // The room as a share of the text's own width.
        float room;
        Outcome outcome;
    };
    const Case cases[] = {
        {"an English text that fits", "Kelvadore Royal Treasury", 20, 1.1f, Outcome::Kept},
        {"a Korean text that fits", "켈바도르 왕실 보물창고", 20, 1.0f, Outcome::Kept},
        {"an English text a little too wide", "Kelvadore Royal Treasury", 20, 0.8f, Outcome::Shrunk},
        {"a Korean text a little too wide", "켈바도르 왕실 보물창고", 20, 0.75f, Outcome::Shrunk},
        {"an English text far too wide", "Kelvadore Royal Treasury", 20, 0.4f, Outcome::Cut},
        {"a Korean text far too wide", "켈바도르 왕실 보물창고", 20, 0.4f, Outcome::Cut},
        {"a bonus line of five", "ATK +120, DEF +80, DPS +15, CTR +10, HP +300", 16, 0.5f, Outcome::Cut},
        {"mixed scripts cut inside the Korean", "GM 켈바도르의 선물", 20, 0.45f, Outcome::Cut},
        {"small text is only cut, never shrunk", "Message will be deleted", 12, 0.9f, Outcome::Cut},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string text = c.text;
        const float room = naturalWidth(text, c.size) * c.room;
        auto label = MakeLabel(text, c.size, {});
        FitLabelWidth(*label, room);
        const std::string& shown = label->string();
        const float drawn = label->contentSize().width * label->scale();
        EXPECT_LE(drawn, room + 0.01f);
        // Text at or under kReadableTextPoints gets a floor of 1, which is why the size 12 row is
        // cut at full scale. Larger text may shrink until it reaches kReadableTextPoints or
        // kReadableTextShare of its size, whichever comes first.
        const float floor =
            c.size > kReadableTextPoints ? std::max(kReadableTextShare, kReadableTextPoints / c.size) : 1;
        EXPECT_GE(label->scale(), floor - 1e-4f) << "never below a readable size";

        switch (c.outcome)
        {
        case Outcome::Kept:
            EXPECT_EQ(shown, text);
            EXPECT_FLOAT_EQ(label->scale(), 1);
            break;
        case Outcome::Shrunk:
            EXPECT_EQ(shown, text);
            EXPECT_LT(label->scale(), 1);
            break;
        case Outcome::Cut:
        {
            EXPECT_FLOAT_EQ(label->scale(), floor);
            ASSERT_TRUE(shown.ends_with("..")) << shown;
            const std::string kept = shown.substr(0, shown.size() - 2);
            ASSERT_FALSE(kept.empty());
            EXPECT_TRUE(text.starts_with(kept)) << shown;
            EXPECT_TRUE(startsCharacter(text[kept.size()])) << "cut after a whole character: " << shown;
            EXPECT_NE(kept.back(), ' ') << "no blank before the mark";
            EXPECT_NE(kept.back(), ',') << "no separator before the mark";
            // One more character would not have fitted.
            size_t next = kept.size() + 1;
            // A Korean character takes three bytes, so next moves past the continuation bytes to
            // keep substr from splitting one.
            while (next < text.size() && !startsCharacter(text[next]))
                ++next;
            // A blank or comma at the cut may have been dropped although it fitted, so the width
            // proves nothing there.
            if (text[kept.size()] != ' ' && text[kept.size()] != ',')
            {
                EXPECT_GT(naturalWidth(text.substr(0, next) + "..", c.size) * floor, room) << shown;
            }
            break;
        }
        }
    }
}

TEST_F(LabelFitTest, AFitFromAShrunkOrCutStateStartsAfresh)
{
    // A row that is reused for a shorter text shows it whole and at its own size.
    auto label = MakeLabel("Kelvadore Royal Treasury", 20, {});
    FitLabelWidth(*label, 40);
    ASSERT_TRUE(label->string().ends_with(".."));
    label->setString("GM");
    FitLabelWidth(*label, 40);
    EXPECT_EQ(label->string(), "GM");
    EXPECT_FLOAT_EQ(label->scale(), 1);

    // No room at all leaves the mark alone.
    label->setString("켈바도르");
    // Even the mark is wider than no room, so the width limit of the first test does not hold
    // here.
    FitLabelWidth(*label, 0);
    EXPECT_EQ(label->string(), "..");
}
} // namespace
