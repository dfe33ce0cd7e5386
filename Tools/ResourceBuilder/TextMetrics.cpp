/*
 * Measures text by summing unscaled glyph advances from FreeType, using the font file fontconfig
 * picks for a family and weight. A width request checks the cache of per-pixel widths first, and
 * on a miss opens or reuses a face, decodes the text and stores the result. One mutex guards the
 * faces and the cache. The free function at the end works apart from this, with a FreeType library
 * of its own per call.
 */
#include "Tools/ResourceBuilder/TextMetrics.h"

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace kvres
{

struct TextMetrics::Face
{
    FT_Face face = nullptr;
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }
};

TextMetrics::TextMetrics()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("cannot start FreeType");
    library_ = library;
}

TextMetrics::~TextMetrics()
{
    // Faces must close while the library is alive; left to member destruction, they would be
    // released after FT_Done_FreeType.
    faces_.clear();
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

TextMetrics::Face& TextMetrics::face(bool bold, const std::string& family)
{
    // Takes no lock itself, so the caller must hold the mutex. A failed lookup throws and leaves
    // the slot null, so the next call tries again.
    auto& slot = faces_[{bold, family}];
    if (slot)
        return *slot;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
    {
        if (match)
            FcPatternDestroy(match);
        throw std::runtime_error(fmt::format("no font found for the family '{}'", family));
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    auto face = std::make_unique<Face>();
    const FT_Error failed =
        FT_New_Face(static_cast<FT_Library>(library_), reinterpret_cast<const char*>(file), index, &face->face);
    // `file` points into `match`, so the path is copied before the pattern is destroyed.
    const std::string path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
    if (failed)
        throw std::runtime_error(fmt::format("{}: cannot open the font", path));
    slot = std::move(face);
    return *slot;
}

double TextMetrics::width(const std::string& text, double size, bool bold, const std::string& family)
{
    std::lock_guard lock(mutex_);
    // Size is not part of the key because unscaled advances grow linearly with it.
    const auto key = std::make_tuple(text, bold, family);
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second * size;

    FT_Face f = face(bold, family).face;
    double units = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        // Decode one UTF-8 sequence.
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        int extra = 0;
        // The lead byte gives the number of continuation bytes, each adding six bits: E2 82 AC
        // starts as 2, becomes 0x82, then 0x20AC.
        if (c >= 0xf0)
            cp = c & 0x07, extra = 3;
        else if (c >= 0xe0)
            cp = c & 0x0f, extra = 2;
        else if (c >= 0xc0)
            cp = c & 0x1f, extra = 1;
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3f);
        const FT_UInt glyph = FT_Get_Char_Index(f, cp);
        // A character the font lacks maps to glyph 0 and counts with that glyph's advance; a glyph
        // that fails to load adds nothing.
        if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
            units += static_cast<double>(f->glyph->advance.x);
    }
    // With 1000 units to the em, 1500 units give 1.5, so size 20 yields 30.
    const double perPixel = units / f->units_per_EM;
    cache_[key] = perPixel;
    return perPixel * size;
}

} // namespace kvres

namespace kvres
{

std::vector<char32_t> missingCharacters(const std::filesystem::path& font, const std::vector<char32_t>& wanted)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("cannot start FreeType");
    FT_Face face = nullptr;
    if (FT_New_Face(library, font.c_str(), 0, &face) != 0)
    {
        FT_Done_FreeType(library);
        throw std::runtime_error(fmt::format("{}: not a font", font.string()));
    }
    std::vector<char32_t> missing;
    // Index 0 means the font has no mapping; order and duplicates of `wanted` are kept.
    for (char32_t c : wanted)
        if (FT_Get_Char_Index(face, c) == 0)
            missing.push_back(c);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return missing;
}

} // namespace kvres
