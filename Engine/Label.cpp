/*
 * Lays out text and draws it as textured quads. layoutText() first breaks the decoded text into
 * lines and then, once the total size is known, places each line and its glyphs. A Label runs it
 * through relayout() whenever its text, box or alignment changes, which also sets the content size
 * and marks the quads dirty. The quads are built later, in draw(), because they depend on the
 * font's atlas, whose epoch is compared on each draw.
 */
#include "Engine/Label.h"

#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <cmath>

namespace ke
{
namespace
{
// Rounding in advances must not push a line that fits exactly onto two.
constexpr float kSlack = 0.01f;

bool isSpace(char32_t c)
{
    // The no-break space U+00A0 is not listed, so it is laid out like a visible character.
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Drawn as nothing and taking no room: control characters, a byte-order mark, zero-width joiners and spaces.
bool isInvisible(char32_t c)
{
    return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F || c == 0xFEFF || (c >= 0x200B && c <= 0x200D) ||
           c == 0x2060;
}

// Scripts written without spaces between words, which may break between any two characters. Korean puts spaces
// between its words, so Hangul breaks at spaces as English does.
bool isCjk(char32_t c)
{
    // The ideographic space 0x3000 is left out, since isSpace() handles it.
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3001 && c <= 0x312F) || (c >= 0x31C0 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation stays with what it closes, opening punctuation with what it opens.
bool noBreakBefore(char32_t c)
{
    switch (c)
    {
    case '.':
    case ',':
    case '!':
    case '?':
    case ':':
    case ';':
    case ')':
    case ']':
    case '}':
    case '%':
    case 0x2026:
    case 0x3001:
    case 0x3002:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
        return true;
    default:
        return false;
    }
}

bool noBreakAfter(char32_t c)
{
    switch (c)
    {
    case '(':
    case '[':
    case '{':
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0xFF08:
        return true;
    default:
        return false;
    }
}

bool canBreakBetween(char32_t before, char32_t after)
{
    // One CJK neighbour is enough: 0x4E00 may be parted from a Latin letter, but not from a
    // following 0x3002, and two Latin letters never part here.
    return (isCjk(before) || isCjk(after)) && !noBreakBefore(after) && !noBreakAfter(before);
}
} // namespace

// Coordinates have their origin at the bottom left with y upwards. The output's vectors are
// cleared and refilled, so one TextLayout can be reused.
void layoutText(std::span<const char32_t> text, const TextMeasure& measure, Size box, HAlign hAlign, VAlign vAlign,
                TextLayout& out)
{
    out.glyphs.clear();
    out.lines.clear();
    const uint32_t n = static_cast<uint32_t>(text.size());
    uint32_t i = 0;
    // Empty text gives no lines at all, while a final "\n" gives an empty last line: it sets more,
    // and the next round finds nothing left to read.
    bool more = n > 0;
    float widest = 0;
    while (more)
    {
        const uint32_t lineStart = i;
        float pen = 0;
        // The end of the last character that is not a space, and the width up to it.
        uint32_t inkEnd = lineStart;
        float inkWidth = 0;
        // The width up to the character before the last one, to carry that one down with closing punctuation.
        float inkWidthBefore = 0;
        // The last place where the line may wrap: where the next line would start, and this one end.
        uint32_t wrapNext = lineStart, wrapEnd = lineStart;
        float wrapWidth = 0;
        // Where this line ends, how wide it is, and where the next one starts; by default, at the end of the text.
        uint32_t end = 0, next = n;
        float width = 0;
        bool broken = false;
        more = false;
        char32_t previous = 0;
        for (; i < n; ++i)
        {
            const char32_t c = text[i];
            if (c == '\n')
            {
                broken = more = true;
                end = inkEnd, width = inkWidth, next = i + 1;
                break;
            }
            if (isInvisible(c))
                continue;
            const float advance = measure.advance(c);
            if (isSpace(c))
            {
                pen += advance;
                // With advances of 10 and a box of 35, "ab cd" overflows at "c" (30 + 10). The
                // space recorded end 2, width 20 and next 3, so the line is "ab" and the next one
                // starts at "c". Spaces themselves never overflow a line.
                wrapNext = i + 1, wrapEnd = inkEnd, wrapWidth = inkWidth;
                previous = c;
                continue;
            }
            // Recorded before the overflow test, so that this character can itself be the one that
            // moves down.
            if (previous && !isSpace(previous) && canBreakBetween(previous, c))
                wrapNext = i, wrapEnd = inkEnd, wrapWidth = inkWidth;
            // The inkEnd test lets the first visible character stay however wide it is. Without
            // it, a box narrower than one character would never let the loop advance.
            if (box.width > 0 && pen + advance > box.width + kSlack && inkEnd > lineStart)
            {
                broken = more = true;
                // A recorded wrap place wins. Otherwise closing punctuation takes the character
                // before it along: "abcd." at 10 each in a box of 40 becomes "abc" with width 30,
                // then "d.". A wrap place after leading spaces alone has wrapEnd equal to
                // lineStart and does not count, as it would leave an empty line.
                if (wrapEnd > lineStart)
                    end = wrapEnd, width = wrapWidth, next = wrapNext;
                else if (noBreakBefore(c) && inkEnd - 1 > lineStart && !isSpace(text[inkEnd - 1]))
                    end = inkEnd - 1, width = inkWidthBefore, next = inkEnd - 1;
                else // one word is wider than the line: it is broken before this character
                    end = inkEnd, width = inkWidth, next = i;
                break;
            }
            // Must be saved before inkWidth changes, as it is the line's width if this character
            // is carried down.
            inkWidthBefore = inkWidth;
            pen += advance;
            // The pen already includes the spaces before this character, so inner spaces count
            // towards the width and trailing ones do not.
            inkEnd = i + 1, inkWidth = pen;
            previous = c;
        }
        if (!broken)
            end = inkEnd, width = inkWidth;
        // Position is left at 0 until all lines are known, since alignment needs the final content
        // size.
        out.lines.push_back({lineStart, end, width, 0, 0});
        widest = std::max(widest, width);
        i = next;
    }

    const float lineHeight = measure.lineHeight();
    const float ascender = measure.ascender();
    // Shares the spare line height evenly above and below the glyphs. With height 24, ascender 16
    // and descender -4 it is (24 - 20) / 2 = 2, which puts the first baseline 18 below the top.
    const float halfLeading = (lineHeight - (ascender - measure.descender())) / 2;
    out.extent = {widest, static_cast<float>(out.lines.size()) * lineHeight};
    out.size = {box.width > 0 ? box.width : out.extent.width, box.height > 0 ? box.height : out.extent.height};
    // The top edge of the block of lines. For a box 100 high and text 40 high it is 100, 70 or 40
    // for top, centre and bottom. Text taller than the box is not clipped: it runs out below, on
    // both sides or above.
    float top = out.size.height;
    if (vAlign == VAlign::Center)
        top = (out.size.height + out.extent.height) / 2;
    else if (vAlign == VAlign::Bottom)
        top = out.extent.height;

    for (size_t k = 0; k < out.lines.size(); ++k)
    {
        LaidLine& line = out.lines[k];
        line.baseline = top - static_cast<float>(k) * lineHeight - halfLeading - ascender;
        line.x = hAlign == HAlign::Left     ? 0
                 : hAlign == HAlign::Center ? (out.size.width - line.width) / 2
                                            : out.size.width - line.width;
        float pen = line.x;
        // Skips and advances must match the first pass, or the glyphs would no longer fit the
        // width used to align the line.
        for (uint32_t j = line.begin; j < line.end; ++j)
        {
            const char32_t c = text[j];
            if (isInvisible(c))
                continue;
            if (!isSpace(c))
                out.glyphs.push_back({c, {pen, line.baseline}});
            pen += measure.advance(c);
        }
    }
}

Label::Label()
{
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<Label> Label::create(std::string_view text, std::string_view fontName, float fontSize,
                                     std::source_location where)
{
    // Passes the location on, so that a missing font is reported at the caller and not here.
    return create(text, fontName, fontSize, {}, HAlign::Left, VAlign::Top, where);
}

std::shared_ptr<Label> Label::create(std::string_view text, std::string_view fontName, float fontSize, Size dimensions,
                                     HAlign hAlign, VAlign vAlign, std::source_location where)
{
    auto label = make<Label>();
    label->font_ = stage().fonts().get(fontName);
    if (!label->font_)
        assertionFailed(where);
    // The fields are set directly, not through the setters, so the layout runs once.
    label->text_ = text;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    label->relayout();
    return label;
}

void Label::setString(std::string_view text)
{
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void Label::setDimensions(Size dimensions)
{
    if (dimensions == dimensions_)
        return;
    dimensions_ = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(HAlign align)
{
    if (align == hAlign_)
        return;
    hAlign_ = align;
    relayout();
}

void Label::setVerticalAlignment(VAlign align)
{
    if (align == vAlign_)
        return;
    vAlign_ = align;
    relayout();
}

// The colour is applied while drawing, but the size selects different glyph images, so a new size
// needs new quads. The outline takes no room in the layout.
void Label::setOutline(Color3 color, float size)
{
    outlineColor_ = color;
    if (size != outlineSize_)
    {
        outlineSize_ = std::max(0.f, size);
        quadsDirty_ = true;
    }
}

void Label::setShadow(Color3 color, Vec2 offset, uint8_t opacity)
{
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowOpacity_ = opacity;
}

void Label::removeShadow()
{
    shadow_ = false;
}

void Label::relayout()
{
    codes_.clear();
    decodeUtf8(text_, codes_);
    if (font_)
        layoutText(codes_, FontMeasure(*font_, fontSize_), dimensions_, hAlign_, vAlign_, layout_);
    else
    {
        // Without a font the label still takes up its given box, but has no glyphs to draw.
        layout_.glyphs.clear();
        layout_.lines.clear();
        layout_.extent = {};
        layout_.size = dimensions_;
    }
    setContentSize(layout_.size);
    quadsDirty_ = true;
}

// Needs a font; draw() checks for one first.
void Label::buildQuads()
{
    fill_.clear();
    outline_.clear();
    // Pens snap to device pixels: at a scale of 2, 10.3 becomes round(20.6) / 2 = 10.5. This
    // happens in the label's own space, before the world transform.
    const float s = font_->pixelScale();
    for (const LaidGlyph& laid : layout_.glyphs)
    {
        // A pen on a whole pixel keeps the glyph as sharp as it was rasterised.
        const Vec2 pen{std::round(laid.pen.x * s) / s, std::round(laid.pen.y * s) / s};
        const auto at = [&](const AtlasGlyph& glyph)
        {
            return Quad{
                glyph.page,
                Rect(pen.x + glyph.box.minX(), pen.y + glyph.box.minY(), glyph.box.size.width, glyph.box.size.height),
                glyph.uv};
        };
        if (const AtlasGlyph glyph = font_->glyph(laid.code, fontSize_); glyph.page)
            fill_.push_back(at(glyph));
        // Kept in a separate list so that all outlines are drawn before any fill, and one glyph's
        // outline cannot cover its neighbour.
        if (outlineSize_ > 0)
            if (const AtlasGlyph glyph = font_->glyph(laid.code, fontSize_, outlineSize_); glyph.page)
                outline_.push_back(at(glyph));
    }
    quadEpoch_ = font_->epoch();
    quadsDirty_ = false;
}

void Label::emit(Renderer& renderer, const Transform& world, const std::vector<Quad>& quads, Vec2 offset,
                 Color4 color) const
{
    for (const Quad& q : quads)
    {
        // The offset is added before the transform, so a shadow turns and scales with its label.
        // The top corners take the smaller v, as texture rows run downwards.
        const Rect r = q.local;
        const Vec2 bl = world.apply({r.minX() + offset.x, r.minY() + offset.y});
        const Vec2 br = world.apply({r.maxX() + offset.x, r.minY() + offset.y});
        const Vec2 tl = world.apply({r.minX() + offset.x, r.maxY() + offset.y});
        const Vec2 tr = world.apply({r.maxX() + offset.x, r.maxY() + offset.y});
        const Vertex quad[4] = {
            {tl.x, tl.y, q.uv.minX(), q.uv.minY(), color.r, color.g, color.b, color.a},
            {tr.x, tr.y, q.uv.maxX(), q.uv.minY(), color.r, color.g, color.b, color.a},
            {bl.x, bl.y, q.uv.minX(), q.uv.maxY(), color.r, color.g, color.b, color.a},
            {br.x, br.y, q.uv.maxX(), q.uv.maxY(), color.r, color.g, color.b, color.a},
        };
        renderer.drawQuad(*q.texture, quad);
    }
}

void Label::draw(Renderer& renderer, const Transform& world)
{
    if (!font_ || layout_.glyphs.empty() || opacity() == 0)
        return;
    // Comes before the epoch comparison and before buildQuads(), which reads the font's pixel
    // scale.
    font_->prepare(stage().renderGeneration(), stage().pixelScale());
    if (quadsDirty_ || quadEpoch_ != font_->epoch())
        buildQuads();
    const uint8_t alpha = opacity();
    if (shadow_ && shadowOpacity_ > 0)
    {
        // Fades with the label: a shadow opacity of 128 on a label at 128 gives 128 * 128 / 255 =
        // 64. The product is computed as int, so it does not overflow a byte.
        const Color4 shadow{shadowColor_.r, shadowColor_.g, shadowColor_.b,
                            static_cast<uint8_t>(shadowOpacity_ * alpha / 255)};
        // With an outline, the shadow takes the wider outlined shape.
        emit(renderer, world, outline_.empty() ? fill_ : outline_, shadowOffset_, shadow);
    }
    if (!outline_.empty())
        emit(renderer, world, outline_, {}, {outlineColor_.r, outlineColor_.g, outlineColor_.b, alpha});
    const Color3 c = color();
    emit(renderer, world, fill_, {}, {c.r, c.g, c.b, alpha});
}

} // namespace ke
