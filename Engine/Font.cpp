/*
 * Opens TrueType fonts with FreeType, measures their characters and draws glyphs into shared
 * texture pages on demand. FontCache hands out one Font per name and gives each the same library
 * and fallback face. Layout asks for advances, which come straight from the face in font units;
 * drawing asks for glyph(), which maps the character to an index, looks it up by index, size and
 * outline, and on a miss rasterises it into a Bitmap and places that on a Page. prepare() has to
 * run before glyph() with the current generation and scale, since a change of either drops all
 * pages and cached glyphs.
 */
#include "Engine/Font.h"

#include "Engine/Files.h"
#include "Engine/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>

namespace ke
{

// Appends to out without clearing it. Each turn of the loop moves on by at least one byte and
// appends exactly one code point, so broken input cannot stall it. For E2 82 AC the lead gives 2,
// then 0x82, then 0x20AC, the euro sign.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    size_t i = 0;
    while (i < text.size())
    {
        const uint8_t lead = byte(i);
        if (lead < 0x80)
        {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The length of the sequence, and the range its second byte must fall in so that it is neither an
        // overlong form, nor a surrogate, nor beyond U+10FFFF.
        int length = 0;
        // These limits hold for the second byte only; after it they go back to the full
        // continuation range.
        uint8_t low = 0x80, high = 0xBF;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3, code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4, code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        size_t next = i + 1;
        // A lead that matched no range, such as a stray continuation byte or C0, leaves length at
        // 0: it is replaced alone and the next byte starts afresh.
        bool complete = length > 0;
        for (int k = 1; complete && k < length; ++k, ++next)
        {
            // E2 82 41 stops at 41, which gives one U+FFFD and then the letter A.
            if (next >= text.size() || byte(next) < low || byte(next) > high)
            {
                complete = false;
                break;
            }
            code = (code << 6) | (byte(next) & 0x3F);
            low = 0x80, high = 0xBF;
        }
        // A broken sequence is replaced as far as it went; the byte that broke it starts the next one.
        out.push_back(complete ? code : kReplacementCharacter);
        i = next;
    }
}

// Owns the FreeType instance. The fonts hold it by shared_ptr because FT_Done_FreeType also
// destroys the faces still open, so it has to outlive the last Font. If FreeType does not start,
// get() is null and a Font built on it is not valid.
class FreeTypeLibrary
{
public:
    FreeTypeLibrary()
    {
        if (FT_Init_FreeType(&library_) != 0)
        {
            library_ = nullptr;
            logError("FreeType does not start");
        }
    }
    ~FreeTypeLibrary()
    {
        if (library_)
            FT_Done_FreeType(library_);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

namespace
{
constexpr int kPageSize = 1024;
// Glyph indices of a face are below 2^16. Above them: the bit that marks an index of the fallback face, and the
// index that stands for a replacement mark made from two glyphs, for fonts that have none.
constexpr uint32_t kFromFallback = 1u << 20;
constexpr uint32_t kReplacementMark = kFromFallback - 1;
// A transparent border on every side of a glyph keeps filtering from reaching its neighbours.
constexpr int kPadding = 1;

// A glyph index of glyphIndex() as an index of the face that holds it.
uint32_t faceIndex(uint32_t index)
{
    return index & ~kFromFallback;
}

// FreeType's 26.6 fixed point counts in 64ths of a pixel: 1.5 becomes 96.
int toFixed26(float value)
{
    return static_cast<int>(std::lround(value * 64));
}

// The place of column x of row y in rows of the given width, reckoned in size_t from the start.
size_t cellIndex(int x, int y, int width)
{
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}
} // namespace

// One glyph's coverage, a byte per pixel with the top row first, copied out of FreeType's memory.
// The copy matters because the glyph slot is overwritten by the next load, and the replacement
// mark needs two glyphs at once.
struct Font::Bitmap
{
    int width = 0;
    int height = 0;
    // Pixels from the pen to the left edge, and from the baseline up to the top row.
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;

    void copy(const FT_Bitmap& source, int sourceLeft, int sourceTop)
    {
        width = static_cast<int>(source.width);
        height = static_cast<int>(source.rows);
        left = sourceLeft;
        top = sourceTop;
        coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        for (int row = 0; row < height; ++row)
        {
            // The pitch is the step in bytes between rows and may differ from the width, so rows
            // are copied one by one.
            const uint8_t* line = source.buffer + static_cast<ptrdiff_t>(row) * source.pitch;
            if (source.pixel_mode == FT_PIXEL_MODE_GRAY)
                std::copy_n(line, width, coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(width));
            else if (source.pixel_mode == FT_PIXEL_MODE_MONO)
                for (int col = 0; col < width; ++col)
                    coverage[cellIndex(col, row, width)] = (line[col / 8] & (0x80 >> (col % 8))) ? 255 : 0;
        }
    }
};

// One square atlas texture, filled in horizontal shelves stacked from the top. A shelf keeps the
// height it was opened with and fills from left to right; space is not given back until the whole
// page is dropped.
struct Font::Page
{
    struct Shelf
    {
        int y;
        int height;
        int x;
    };

    TexturePtr texture;
    std::vector<Shelf> shelves;
    int nextShelf = 0;

    // Finds room on the shelf whose height fits best, or opens a new shelf.
    bool allocate(int w, int h, int& x, int& y)
    {
        Shelf* best = nullptr;
        for (Shelf& shelf : shelves)
            if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.x + w <= kPageSize &&
                (!best || shelf.height < best->height))
                best = &shelf;
        if (!best)
        {
            if (nextShelf + h > kPageSize || w > kPageSize)
                return false;
            shelves.push_back({nextShelf, h, 0});
            nextShelf += h;
            best = &shelves.back();
        }
        x = best->x;
        y = best->y;
        best->x += w;
        return true;
    }
};

// Leaves face_ null on any failure, which valid() reports. A fallback that did not open is dropped
// here, so the other methods can use its face without checking it.
Font::Font(std::shared_ptr<FreeTypeLibrary> library, std::string bytes, std::string name, TextureCache& textures,
           std::shared_ptr<const Font> fallback)
    : library_(std::move(library)), bytes_(std::move(bytes)), name_(std::move(name)), textures_(textures),
      fallback_(std::move(fallback))
{
    if (fallback_ && !fallback_->valid())
        fallback_.reset();
    FT_Face face = nullptr;
    // FreeType reads the font from bytes_ for as long as the face is open and does not copy it, so
    // bytes_ must stay unchanged until the destructor has closed the face.
    if (!library_ || !library_->get() ||
        FT_New_Memory_Face(library_->get(), reinterpret_cast<const FT_Byte*>(bytes_.data()),
                           static_cast<FT_Long>(bytes_.size()), 0, &face) != 0)
        return;
    face_ = face;
    // Glyphs are made from outlines at any size, so a face with bitmaps alone is refused.
    if (!FT_IS_SCALABLE(face_) || FT_Stroker_New(library_->get(), &stroker_) != 0)
    {
        FT_Done_Face(face_);
        face_ = nullptr;
        return;
    }
    // The metrics divide by this value, so a face that states 0 gets 1000.
    unitsPerEm_ = face_->units_per_EM > 0 ? static_cast<float>(face_->units_per_EM) : 1000.f;
    // Many fonts leave .notdef blank, which would make a missing glyph vanish: a white square shows it instead.
    if (FT_Load_Glyph(face_, 0, FT_LOAD_NO_SCALE) == 0 && face_->glyph->outline.n_contours == 0)
        boxIndex_ = FT_Get_Char_Index(face_, 0x25A1);
    // Without a U+FFFD of its own the font can still build the mark from a diamond and a question
    // mark, if it has both.
    if (FT_Get_Char_Index(face_, kReplacementCharacter) == 0)
    {
        diamondIndex_ = FT_Get_Char_Index(face_, 0x25C6);
        questionIndex_ = FT_Get_Char_Index(face_, '?');
    }
}

Font::~Font()
{
    if (stroker_)
        FT_Stroker_Done(stroker_);
    if (face_)
        FT_Done_Face(face_);
}

// Tries this face, then the fallback, then the composed mark for U+FFFD, and last the
// missing-glyph box. Index 0 means not found to FreeType, so boxIndex_ left at 0 selects .notdef.
// The face must be open; advance() and glyph() check that first.
uint32_t Font::glyphIndex(char32_t code) const
{
    if (const uint32_t index = FT_Get_Char_Index(face_, code))
        return index;
    if (fallback_)
        if (const uint32_t index = FT_Get_Char_Index(fallback_->face_, code); index > 0 && index < kFromFallback)
            return index | kFromFallback;
    if (code == kReplacementCharacter && diamondIndex_ && questionIndex_)
        return kReplacementMark;
    return boxIndex_;
}

const Font& Font::holder(uint32_t index) const
{
    return index != kReplacementMark && (index & kFromFallback) != 0 ? *fallback_ : *this;
}

float Font::advance(char32_t code, float points) const
{
    if (!face_)
        return 0;
    uint32_t index = glyphIndex(code);
    // The composed mark has no index in the face, and it is as wide as the diamond it is cut from.
    if (index == kReplacementMark)
        index = diamondIndex_;
    const Font& from = holder(index);
    FT_Fixed units = 0;
    if (FT_Get_Advance(from.face_, faceIndex(index), FT_LOAD_NO_SCALE, &units) != 0)
        return 0;
    // The units belong to the face that holds the glyph, so its own em size is used. With 1000
    // units per em, an advance of 500 at 20 points is 10.
    return static_cast<float>(units) * points / from.unitsPerEm_;
}

float Font::ascender(float points) const
{
    return face_ ? static_cast<float>(face_->ascender) * points / unitsPerEm_ : points * 0.8f;
}

float Font::descender(float points) const
{
    return face_ ? static_cast<float>(face_->descender) * points / unitsPerEm_ : points * -0.2f;
}

void Font::prepare(uint64_t renderGeneration, float pixelScale)
{
    if (pixelScale <= 0)
        pixelScale = 1;
    // Cheap to call before each use: with nothing changed, the atlas stays.
    if (renderGeneration == generation_ && pixelScale == scale_)
        return;
    generation_ = renderGeneration;
    scale_ = pixelScale;
    // The cached glyphs hold plain pointers to the pages' textures, so both go together.
    glyphs_.clear();
    pages_.clear();
    ++epoch_;
}

// The result is cached even when it is empty, so a space or a glyph that failed is not rasterised
// again until the atlas is dropped.
AtlasGlyph Font::glyph(char32_t code, float points, float outlinePoints)
{
    if (!face_)
        return {};
    const uint32_t index = glyphIndex(code);
    const int size = toFixed26(points * scale_);
    // A very thin outline is kept at 1, because 0 stands for the filled glyph.
    const int outline = outlinePoints > 0 ? std::max(1, toFixed26(outlinePoints * scale_)) : 0;
    // These bounds keep each value inside its bits of the key below.
    if (size <= 0 || size >= (1 << 22) || outline >= (1 << 21))
        return {};
    // The index takes bits 0 to 20, with the fallback mark as bit 20, the size bits 21 to 42 and
    // the outline bits 43 to 63. At scale 2, 20 points give a size of 2560.
    const uint64_t key = index | static_cast<uint64_t>(size) << 21 | static_cast<uint64_t>(outline) << 43;
    if (auto found = glyphs_.find(key); found != glyphs_.end())
        return found->second;
    Bitmap bitmap;
    const bool made = index == kReplacementMark ? rasteriseReplacementMark(size, outline, bitmap)
                                                : rasterise(index, size, outline, bitmap);
    const AtlasGlyph placed = made ? place(bitmap) : AtlasGlyph{};
    glyphs_.emplace(key, placed);
    return placed;
}

bool Font::rasterise(uint32_t index, int size, int outline, Bitmap& out)
{
    // A fallback glyph at the same size in points sits on the same baseline: the bitmap is placed from the pen.
    FT_Face face = holder(index).face_;
    // At 72 dots per inch a point equals a pixel, so size is in 64ths of a pixel. It is set on
    // each call because a face is shared by all sizes, and the fallback's by several fonts.
    // Embedded bitmaps are skipped, as the stroker needs an outline.
    if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0 ||
        FT_Load_Glyph(face, faceIndex(index), FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (outline == 0)
    {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return false;
        out.copy(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
        return true;
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0)
        return false;
    // The outside border alone: the glyph grown by the outline's width, with the fill drawn over it.
    FT_Stroker_Set(stroker_, outline, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // Each call, when it succeeds, frees the glyph it was given and puts the new one in its place.
    // When it fails the old one stays, so the single FT_Done_Glyph below is right in both cases.
    bool ok = FT_Glyph_StrokeBorder(&glyph, stroker_, false, true) == 0 &&
              FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
    if (ok)
    {
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        out.copy(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top);
    }
    FT_Done_Glyph(glyph);
    return ok;
}

// Uses the diamond's bitmap with its position and size, and lowers its coverage where the question
// mark lies. An outline is that of the diamond alone, and if the question mark cannot be drawn the
// plain diamond is kept.
bool Font::rasteriseReplacementMark(int size, int outline, Bitmap& out)
{
    // A black diamond with a question mark cut out of it.
    if (!rasterise(diamondIndex_, size, outline, out))
        return false;
    if (outline > 0)
        return true;
    Bitmap question;
    if (!rasterise(questionIndex_, size * 3 / 4, 0, question) || question.width == 0)
        return true;
    // Centres the question mark on the diamond's bitmap. The offsets are negative when it is the
    // larger one, hence the bounds check in the loop.
    const int dx = (out.width - question.width) / 2;
    const int dy = (out.height - question.height) / 2;
    for (int row = 0; row < question.height; ++row)
        for (int col = 0; col < question.width; ++col)
        {
            const int x = col + dx, y = row + dy;
            if (x < 0 || y < 0 || x >= out.width || y >= out.height)
                continue;
            uint8_t& cell = out.coverage[cellIndex(x, y, out.width)];
            const int cut = question.coverage[cellIndex(col, row, question.width)];
            // Full coverage of the question mark leaves 0, none leaves the cell as it was: 200
            // with a cut of 51 becomes 160.
            cell = static_cast<uint8_t>(cell * (255 - cut) / 255);
        }
    return true;
}

// Copies the bitmap with its border into the first page that has room, adding a page when none
// has. An empty bitmap, or one too large for a whole page, gives a glyph with no page, which draws
// nothing.
AtlasGlyph Font::place(const Bitmap& bitmap)
{
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return {};
    const int w = bitmap.width + 2 * kPadding, h = bitmap.height + 2 * kPadding;
    int x = 0, y = 0;
    Page* page = nullptr;
    for (auto& candidate : pages_)
        if (candidate->allocate(w, h, x, y))
        {
            page = candidate.get();
            break;
        }
    if (!page)
    {
        if (w > kPageSize || h > kPageSize)
            return {};
        auto fresh = std::make_unique<Page>();
        std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4);
        // Clear pixels are white with alpha 0, so filtering at a glyph's edge does not blend in
        // black.
        for (size_t i = 0; i < clear.size(); i += 4)
            clear[i] = clear[i + 1] = clear[i + 2] = 255;
        fresh->texture = textures_.fromPixels(kPageSize, kPageSize, std::move(clear),
                                              name_ + " glyphs " + std::to_string(pages_.size()));
        // Cannot fail: the page is empty and the size was checked above.
        fresh->allocate(w, h, x, y);
        page = fresh.get();
        pages_.push_back(std::move(fresh));
    }

    // White, with the coverage as alpha: the label's colour tints it. The page keeps its pixels for a new context.
    scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    std::vector<uint8_t>& kept = page->texture->keptPixels();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
        {
            const int bx = col - kPadding, by = row - kPadding;
            const bool inside = bx >= 0 && by >= 0 && bx < bitmap.width && by < bitmap.height;
            const uint8_t alpha = inside ? bitmap.coverage[cellIndex(bx, by, bitmap.width)] : 0;
            scratch_[cellIndex(col, row, w) * 4 + 3] = alpha;
            // The kept copy is addressed by the place in the page, the scratch copy by the place
            // in the glyph. Both must get the same alpha, or the glyph would change when the page
            // is made again from the kept pixels.
            kept[(static_cast<size_t>(y + row) * kPageSize + static_cast<size_t>(x + col)) * 4 + 3] = alpha;
        }
    page->texture->uploadRegion(x, y, w, h, scratch_.data());

    const float s = scale_;
    const float size = static_cast<float>(kPageSize);
    AtlasGlyph glyph;
    glyph.page = page->texture.get();
    // From pixels back to design units, with y upwards and the border included. A bitmap with top
    // 10 and height 12 has h 14, so its box starts at 10 + 1 - 14 = -3: two pixels below the
    // baseline and one of border.
    glyph.box = Rect(static_cast<float>(bitmap.left - kPadding) / s, static_cast<float>(bitmap.top + kPadding - h) / s,
                     static_cast<float>(w) / s, static_cast<float>(h) / s);
    glyph.uv = Rect(static_cast<float>(x) / size, static_cast<float>(y) / size, static_cast<float>(w) / size,
                    static_cast<float>(h) / size);
    return glyph;
}

FontCache::FontCache(const Files& files, TextureCache& textures)
    : files_(files), textures_(textures), library_(std::make_shared<FreeTypeLibrary>())
{
}

FontCache::~FontCache() = default;

// Fonts are cached under the exact name asked for, and each holds the shared fallback. The files
// and textures are kept by reference and must outlive the cache.
FontPtr FontCache::get(std::string_view name)
{
    if (auto found = fonts_.find(name); found != fonts_.end())
        return found->second;
    FontPtr font;
    if (auto bytes = files_.readResource(name))
    {
        font = std::make_shared<Font>(library_, std::move(*bytes), std::string(name), textures_, fallback());
        if (!font->valid())
            font.reset();
    }
    if (!font)
        logError("cannot open the font {}", name);
    // A font that cannot be read is remembered too, so that it is reported once.
    fonts_.emplace(std::string(name), font);
    return font;
}

// Tried once, whether it opens or not, so the warning is given once. The font is built without a
// fallback of its own, which ends the chain after one step.
std::shared_ptr<const Font> FontCache::fallback()
{
    if (fallbackTried_)
        return fallback_;
    fallbackTried_ = true;
    if (auto bytes = files_.readResource(kFallbackFont))
    {
        auto font = std::make_shared<Font>(library_, std::move(*bytes), kFallbackFont, textures_);
        if (font->valid())
            fallback_ = std::move(font);
    }
    if (!fallback_)
        logLine(LogLevel::Warning, "kelvadore",
                fmt::format("no fallback font {}: characters the game's font lacks show as boxes", kFallbackFont));
    return fallback_;
}

} // namespace ke
