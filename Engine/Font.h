#pragma once

#include "Engine/Math.h"
#include "Engine/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace ke
{

class Files;

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Among the packaged resources, the face that draws what a font has no glyph for (accented Latin letters, above
// all); without it such characters show the font's missing-glyph box.
inline constexpr const char* kFallbackFont = "Fonts/Fallback.ttf";

// Appends the code points of UTF-8 text. Each malformed or cut-short sequence becomes one U+FFFD and decoding
// goes on with the next byte that can start a character.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

// What layout needs to know of a font at one size, in design units.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual float advance(char32_t code) const = 0;
    // Above the baseline (positive) and below it (negative).
    virtual float ascender() const = 0;
    virtual float descender() const = 0;
    virtual float lineHeight() const = 0;
};

// Where a glyph sits in an atlas page, and the quad that shows it, in design units from the pen on the baseline.
struct AtlasGlyph
{
    // Null when the glyph draws nothing, as a space.
    const Texture* page = nullptr;
    Rect box;
    // Texture coordinates: origin at the top-left corner of the quad, size to the bottom-right.
    Rect uv;
};

class FreeTypeLibrary;

// One TrueType font: metrics that do not depend on the screen, and glyphs rasterised at the real pixel scale
// into shared atlas pages, so that text stays sharp at any window size. A character the font lacks is taken from
// the fallback font, when there is one, at the same size and on the same baseline; the line stays this font's.
class Font
{
public:
    Font(std::shared_ptr<FreeTypeLibrary> library, std::string bytes, std::string name, TextureCache& textures,
         std::shared_ptr<const Font> fallback = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return face_ != nullptr; }
    const std::string& name() const { return name_; }

    // Layout metrics at a size in points (one point is one design unit).
    float advance(char32_t code, float points) const;
    float ascender(float points) const;
    float descender(float points) const;
    static float lineHeight(float points) { return points * 1.15f; }

    // Before glyphs are asked for: when the render generation changed (a lost context, another framebuffer size)
    // the atlas is dropped and made again at the new scale.
    void prepare(uint64_t renderGeneration, float pixelScale);
    // Changes whenever the atlas is dropped: quads that point into it must be made again.
    uint64_t epoch() const { return epoch_; }
    float pixelScale() const { return scale_; }
    // A glyph at a size, filled or, with an outline width above 0, its outline; rasterised on first use.
    AtlasGlyph glyph(char32_t code, float points, float outlinePoints = 0);
    size_t pageCount() const { return pages_.size(); }

private:
    struct Page;
    struct Bitmap;

    uint32_t glyphIndex(char32_t code) const;
    // The font whose face holds a glyph index of glyphIndex(): this one or the fallback.
    const Font& holder(uint32_t index) const;
    bool rasterise(uint32_t index, int size, int outline, Bitmap& out);
    bool rasteriseReplacementMark(int size, int outline, Bitmap& out);
    AtlasGlyph place(const Bitmap& bitmap);

    std::shared_ptr<FreeTypeLibrary> library_;
    std::string bytes_;
    std::string name_;
    TextureCache& textures_;
    std::shared_ptr<const Font> fallback_;
    FT_FaceRec_* face_ = nullptr;
    FT_StrokerRec_* stroker_ = nullptr;
    float unitsPerEm_ = 1000;
    uint32_t boxIndex_ = 0;
    uint32_t diamondIndex_ = 0;
    uint32_t questionIndex_ = 0;

    uint64_t generation_ = 0;
    uint64_t epoch_ = 1;
    float scale_ = 1;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    std::vector<uint8_t> scratch_;
};

using FontPtr = std::shared_ptr<Font>;

// The fonts of the packaged resources, each opened once.
class FontCache
{
public:
    FontCache(const Files& files, TextureCache& textures);
    ~FontCache();

    // Null when the font cannot be read.
    FontPtr get(std::string_view name);

private:
    std::shared_ptr<const Font> fallback();

    const Files& files_;
    TextureCache& textures_;
    std::shared_ptr<FreeTypeLibrary> library_;
    std::map<std::string, FontPtr, std::less<>> fonts_;
    std::shared_ptr<const Font> fallback_;
    bool fallbackTried_ = false;
};

// A font's measure at one size, for layout.
class FontMeasure : public TextMeasure
{
public:
    FontMeasure(const Font& font, float points) : font_(font), points_(points) {}
    float advance(char32_t code) const override { return font_.advance(code, points_); }
    float ascender() const override { return font_.ascender(points_); }
    float descender() const override { return font_.descender(points_); }
    float lineHeight() const override { return Font::lineHeight(points_); }

private:
    const Font& font_;
    float points_;
};

} // namespace ke
