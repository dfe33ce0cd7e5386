#include "Engine/DigitLabel.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"
#include "Hosts/Headless/OffscreenContext.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace ke;

std::u32string decoded(std::string_view text)
{
    std::vector<char32_t> codes;
    decodeUtf8(text, codes);
    return {codes.begin(), codes.end()};
}

TEST(Utf8, MalformedSequencesBecomeOneReplacementEach)
{
    constexpr char32_t R = kReplacementCharacter;
    const struct
    {
        std::string_view bytes;
        std::u32string expected;
    } cases[] = {
        {"Gold가 부족", U"Gold가 부족"},
        {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
        {"a\x80z", {'a', R, 'z'}}, // a stray continuation byte
        {"\xEA\xB0", {R}},         // cut short at the end
        {"\xEA\xB0"
         "A",
         {R, 'A'}},                         // cut short: the next character survives
        {"\xC0\xAF", {R, R}},               // overlong
        {"\xED\xA0\x80", {R, R, R}},        // a surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}}, // beyond U+10FFFF
        {"\xF5\xFF", {R, R}},
        {"\xE2\x82\xAC\xE2\x82", {U'€', R}}, // a good character, then a broken one
    };
    for (const auto& c : cases)
        EXPECT_EQ(decoded(c.bytes), c.expected) << "bytes: " << testing::PrintToString(std::string(c.bytes));
}

// Latin 10 units wide, spaces 5, Hangul 20; an em of 10 on a line of 12.
class FixedMeasure : public TextMeasure
{
public:
    float advance(char32_t c) const override { return c == ' ' ? 5 : c >= 0x1100 ? 20 : 10; }
    float ascender() const override { return 8; }
    float descender() const override { return -2; }
    float lineHeight() const override { return 12; }
};

TextLayout layOut(std::u32string_view text, Size box, HAlign h = HAlign::Left, VAlign v = VAlign::Top)
{
    TextLayout layout;
    layoutText(text, FixedMeasure{}, box, h, v, layout);
    return layout;
}

std::vector<std::u32string> lines(std::u32string_view text, float width)
{
    const TextLayout layout = layOut(text, {width, 0});
    std::vector<std::u32string> out;
    for (const LaidLine& line : layout.lines)
        out.emplace_back(text.substr(line.begin, line.end - line.begin));
    return out;
}

TEST(TextLayout, WrapsEnglishAndKorean)
{
    using Lines = std::vector<std::u32string>;
    const struct
    {
        std::u32string_view text;
        float width;
        Lines expected;
    } cases[] = {
        {U"the quick brown fox", 100, {U"the quick", U"brown fox"}},
        {U"the quick brown fox", 0, {U"the quick brown fox"}},
        {U"abcde fghij", 105, {U"abcde fghij"}},   // fits exactly
        {U"aaaa    bbbb", 50, {U"aaaa", U"bbbb"}}, // the spaces at a wrap are dropped
        {U"가나다라마바사", 60, {U"가나다", U"라마바", U"사"}},
        {U"골드가 부족합니다", 100, {U"골드가", U"부족합니다"}}, // Korean breaks between words
        {U"가나다라.", 80, {U"가나다", U"라."}},                 // a full stop is not left alone at the start of a line
        {U"abc가나", 40, {U"abc", U"가나"}},                     // a word too long breaks by characters
        {U"HP 10회복", 60, {U"HP", U"10회복"}},
        {U"abcdefghijkl", 50, {U"abcde", U"fghij", U"kl"}}, // a word longer than the line
        {U"ab abcdefghijkl", 50, {U"ab", U"abcde", U"fghij", U"kl"}},
        {U"abc", 5, {U"a", U"b", U"c"}},       // narrower than one character: one a line
        {U"  abcdef", 50, {U"  abcd", U"ef"}}, // an indent is not a place to wrap
        {U"ab\n\ncd\n", 0, {U"ab", U"", U"cd", U""}},
        {U"ab cd\nef", 1000, {U"ab cd", U"ef"}},
        {U"", 100, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(c.text, c.width), c.expected) << testing::PrintToString(std::u32string(c.text));
}

TEST(TextLayout, AlignsLinesInTheBox)
{
    // Lines 20 and 40 wide in a box of 100 by 100; the 12-unit line has the 10-unit em centred in it.
    const struct
    {
        HAlign h;
        VAlign v;
        float x0, x1, baseline0;
    } cases[] = {
        {HAlign::Left, VAlign::Top, 0, 0, 91},        {HAlign::Center, VAlign::Center, 40, 30, 53},
        {HAlign::Right, VAlign::Bottom, 80, 60, 15},  {HAlign::Right, VAlign::Top, 80, 60, 91},
        {HAlign::Center, VAlign::Bottom, 40, 30, 15},
    };
    for (const auto& c : cases)
    {
        const TextLayout layout = layOut(U"ab\nabcd", {100, 100}, c.h, c.v);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_EQ(layout.size, Size(100, 100));
        EXPECT_EQ(layout.extent, Size(40, 24));
        EXPECT_FLOAT_EQ(layout.lines[0].x, c.x0);
        EXPECT_FLOAT_EQ(layout.lines[1].x, c.x1);
        EXPECT_FLOAT_EQ(layout.lines[0].baseline, c.baseline0);
        EXPECT_FLOAT_EQ(layout.lines[1].baseline, c.baseline0 - 12);
        ASSERT_EQ(layout.glyphs.size(), 6u);
        EXPECT_EQ(layout.glyphs[2].pen, Vec2(c.x1, c.baseline0 - 12));
        EXPECT_EQ(layout.glyphs[5].pen, Vec2(c.x1 + 30, c.baseline0 - 12));
    }
}

TEST(TextLayout, SizeIsTheBoxOrTheText)
{
    EXPECT_EQ(layOut(U"ab cd", {}).size, Size(45, 12));
    EXPECT_EQ(layOut(U"ab cd", {}, HAlign::Center, VAlign::Center).lines[0].baseline, 3);
    // A box without a height grows with the text.
    EXPECT_EQ(layOut(U"ab cd", {30, 0}).size, Size(30, 24));
    // Spaces take room but draw nothing; a trailing space does not count in the width.
    const TextLayout spaced = layOut(U"a b ", {}, HAlign::Right);
    EXPECT_EQ(spaced.size.width, 25);
    ASSERT_EQ(spaced.glyphs.size(), 2u);
    EXPECT_EQ(spaced.glyphs[1].pen.x, 15);
}

TEST(DigitAtlas, CharactersMapToCellsFromTheFirst)
{
    const struct
    {
        char32_t c;
        int cell;
    } cases[] = {{'0', 0}, {'9', 9}, {':', 10}, {';', 11}, {'<', -1}, {'/', -1}, {' ', -1}, {U'가', -1}};
    for (const auto& c : cases)
        EXPECT_EQ(digitCell(c.c, '0', 12), c.cell) << static_cast<uint32_t>(c.c);
    EXPECT_EQ(digitCell('0', '0', 0), -1);
}

// A stage whose packaged resources hold the game's font and the fallback font, with an off-screen GL context for
// the glyph atlas.
class TextStage : public ::testing::Test
{
protected:
    static constexpr const char* kFont = "Fonts/AuctionGothic_Medium.ttf";

    static std::filesystem::path packaged(const char* name, const char* system)
    {
        const std::filesystem::path built = std::filesystem::path(KELVADORE_TEST_RESOURCES) / name;
        return std::filesystem::exists(built) ? built : std::filesystem::path(system);
    }

    struct SilentTransport final : HttpTransport
    {
        void start(HttpRequest, std::function<void(HttpResponse)>) override {}
        void shutdown() override {}
    };

    TextStage()
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kelvadore-text-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "resources/Fonts");
        std::filesystem::copy_file(packaged(kFont, "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf"),
                                   folder_ / "resources" / kFont);
        const std::filesystem::path fallback =
            packaged(kFallbackFont, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (std::filesystem::exists(fallback))
            std::filesystem::copy_file(fallback, folder_ / "resources" / kFallbackFont);
        context_ = headless::OffscreenContext::create(64, 64);
        StageServices services;
        services.clock = &clock_;
        services.resources = folder_ / "resources";
        services.writable = folder_ / "data";
        services.audio = makeSilentAudio();
        services.http = std::make_unique<SilentTransport>();
        stage_ = std::make_unique<Stage>(std::move(services));
    }

    ~TextStage() override
    {
        stage_.reset();
        std::filesystem::remove_all(folder_);
    }

    bool hasFallback() const { return std::filesystem::exists(folder_ / "resources" / kFallbackFont); }

    std::unique_ptr<headless::OffscreenContext> context_;
    SteppedClock clock_;
    std::filesystem::path folder_;
    std::unique_ptr<Stage> stage_;
};

// The inked rows of a glyph drawn at a pixel scale of 1: where the lowest lies, from the baseline (negative below
// it), and how many follow it upwards without a gap: the letter without the accent above it.
struct Ink
{
    float bottom = 0;
    int body = 0;
};

Ink inkOf(const AtlasGlyph& glyph)
{
    const float page = static_cast<float>(glyph.page->width());
    const int x0 = static_cast<int>(std::lround(glyph.uv.minX() * page));
    const int y0 = static_cast<int>(std::lround(glyph.uv.minY() * page));
    const int w = static_cast<int>(std::lround(glyph.uv.size.width * page));
    const int h = static_cast<int>(std::lround(glyph.uv.size.height * page));
    const std::vector<uint8_t>& pixels = glyph.page->keptPixels();
    const auto inked = [&](int row)
    {
        for (int col = 0; col < w; ++col)
            if (pixels[(static_cast<size_t>(y0 + row) * static_cast<size_t>(page) + static_cast<size_t>(x0 + col)) * 4 +
                       3] > 128)
                return true;
        return false;
    };
    Ink ink;
    int row = h - 1;
    while (row >= 0 && !inked(row))
        --row;
    ink.bottom = glyph.box.minY() + static_cast<float>(h - 1 - row);
    for (; row >= 0 && inked(row); --row)
        ++ink.body;
    return ink;
}

TEST_F(TextStage, LabelMeasuresWithTheGameFont)
{
    auto label = Label::create("Gold가 부족합니다.", kFont, 20);
    EXPECT_EQ(label->text(), "Gold가 부족합니다.");
    EXPECT_STREQ(label->kind(), "label");
    EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->layout().lines.size(), 1u);
    EXPECT_FLOAT_EQ(label->contentSize().height, 23);
    EXPECT_GT(label->contentSize().width, 100);

    label->setDimensions({120, 0});
    EXPECT_EQ(label->layout().lines.size(), 2u);
    EXPECT_EQ(label->contentSize().width, 120);
    EXPECT_FLOAT_EQ(label->contentSize().height, 46);
    label->setString("");
    EXPECT_EQ(label->contentSize(), Size(120, 0));
}

TEST_F(TextStage, AccentedLettersComeFromTheFallbackOnTheGameFontsLine)
{
    if (!hasFallback())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ASSERT_TRUE(context_);
    auto font = stage_->fonts().get(kFont);
    ASSERT_TRUE(font);
    const AtlasGlyph box = font->glyph(0x10FFFF, 40);
    // Each accented letter beside its plain one from the game font: the same baseline, the same height.
    const struct
    {
        char32_t accented, plain;
    } pairs[] = {{U'Ü', U'U'}, {U'ö', U'o'}, {U'é', U'e'}, {U'ñ', U'n'}};
    for (const auto& pair : pairs)
    {
        const AtlasGlyph accented = font->glyph(pair.accented, 40);
        ASSERT_TRUE(accented.page) << static_cast<uint32_t>(pair.accented);
        EXPECT_NE(accented.uv, box.uv) << static_cast<uint32_t>(pair.accented);
        const Ink drawn = inkOf(accented), plain = inkOf(font->glyph(pair.plain, 40));
        EXPECT_NEAR(drawn.bottom, plain.bottom, 1) << static_cast<uint32_t>(pair.accented);
        EXPECT_NEAR(drawn.body, plain.body, 2) << static_cast<uint32_t>(pair.accented);
        EXPECT_NEAR(font->advance(pair.accented, 40), font->advance(pair.plain, 40), 6)
            << static_cast<uint32_t>(pair.accented);
    }

    // Whole words take the game font's line, and about the room of their letters without accents.
    const struct
    {
        const char* accented;
        const char* plain;
    } words[] = {{"Über", "Uber"}, {"Ångström", "Angstrom"}, {"café", "cafe"}};
    for (const auto& word : words)
    {
        const Size accented = Label::create(word.accented, kFont, 20)->contentSize();
        const Size plain = Label::create(word.plain, kFont, 20)->contentSize();
        EXPECT_FLOAT_EQ(accented.height, plain.height) << word.accented;
        EXPECT_NEAR(accented.width, plain.width, plain.width * 0.1f) << word.accented;
    }
}

TEST_F(TextStage, BrokenTextAndMissingGlyphsStillTakeRoom)
{
    // Without the fallback font, as an install without it: one line says so, and what the game font lacks is
    // drawn as before.
    std::filesystem::remove(folder_ / "resources" / kFallbackFont);
    int fallbackLines = 0;
    setLogSink([&](LogLevel, std::string_view, std::string_view line)
               { fallbackLines += line.find("fallback") != std::string_view::npos; });
    auto font = stage_->fonts().get(kFont);
    setLogSink(nullptr);
    ASSERT_TRUE(font);
    EXPECT_EQ(fallbackLines, 1);
    // This font has no replacement mark of its own, and a blank .notdef: both are drawn from other glyphs.
    EXPECT_GT(font->advance(kReplacementCharacter, 20), 10);
    EXPECT_GT(font->advance(0x10FFFF, 20), 10);
    EXPECT_EQ(font->advance(U'Ü', 20), font->advance(0x10FFFF, 20));
    ASSERT_TRUE(context_);
    EXPECT_EQ(font->glyph(U'Ü', 20).uv, font->glyph(0x10FFFF, 20).uv);

    auto label = Label::create("A\xFF"
                               "B",
                               kFont, 20);
    ASSERT_EQ(label->layout().glyphs.size(), 3u);
    EXPECT_EQ(label->layout().glyphs[1].code, kReplacementCharacter);
}

TEST_F(TextStage, MissingFontOrPictureIsReportedAndDrawsNothing)
{
    const int before = assertionCount();
    auto label = Label::create("text", "Fonts/none.ttf", 20, {50, 30});
    EXPECT_EQ(label->text(), "text");
    EXPECT_EQ(label->contentSize(), Size(50, 30));

    auto digits = DigitLabel::create("1:2가", "Images/Text/none.png", 36, 52, '0');
    EXPECT_EQ(digits->text(), "1:2가");
    EXPECT_STREQ(digits->kind(), "digits");
    // One cell for every character, whether the picture has it or not.
    EXPECT_EQ(digits->contentSize(), Size(144, 52));
    digits->setString("12");
    EXPECT_EQ(digits->contentSize(), Size(72, 52));
    EXPECT_EQ(assertionCount(), before + 2);
}

} // namespace
