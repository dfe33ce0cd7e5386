#pragma once

#include "Engine/Font.h"
#include "Engine/Node.h"
#include "Engine/Renderer.h"

#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ke
{

enum class HAlign
{
    Left,
    Center,
    Right,
};

enum class VAlign
{
    Top,
    Center,
    Bottom,
};

struct LaidGlyph
{
    char32_t code;
    // The pen on the baseline, from the bottom-left corner of the content.
    Vec2 pen;
};

struct LaidLine
{
    // The line's characters in the decoded text; the spaces where it wrapped and the "\n" are left out.
    uint32_t begin;
    uint32_t end;
    float width;
    float x;
    float baseline;
};

struct TextLayout
{
    // The glyphs that draw something: spaces and line breaks are left out.
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    // The text's own extent, and the content: the box where one was given.
    Size extent;
    Size size;
};

// Breaks text into lines no wider than the box (a width of 0 never wraps) and places them in it (a height of 0
// grows with the text). Lines break at "\n", after spaces, and between two characters where either is Hangul or
// other CJK; a word wider than the line is broken between characters.
void layoutText(std::span<const char32_t> text, const TextMeasure& measure, Size box, HAlign hAlign, VAlign vAlign,
                TextLayout& out);

// Text in a TrueType font. Its colour and opacity tint the glyphs; the outline and the shadow are drawn behind.
class Label : public Node
{
public:
    Label();

    // A font that cannot be opened logs an assertion line and gives a label that draws nothing.
    static std::shared_ptr<Label> create(std::string_view text, std::string_view fontName, float fontSize,
                                         std::source_location where = std::source_location::current());
    static std::shared_ptr<Label> create(std::string_view text, std::string_view fontName, float fontSize,
                                         Size dimensions, HAlign hAlign = HAlign::Left, VAlign vAlign = VAlign::Top,
                                         std::source_location where = std::source_location::current());

    void setString(std::string_view text);
    const std::string& string() const { return text_; }
    float fontSize() const { return fontSize_; }

    // The box the text is wrapped and aligned in; a width of 0 never wraps, a height of 0 grows with the text.
    void setDimensions(Size dimensions);
    Size dimensions() const { return dimensions_; }
    void setHorizontalAlignment(HAlign align);
    void setVerticalAlignment(VAlign align);
    HAlign horizontalAlignment() const { return hAlign_; }
    VAlign verticalAlignment() const { return vAlign_; }

    // An outline of the given width in points around every glyph; 0 removes it.
    void setOutline(Color3 color, float size);
    void setShadow(Color3 color, Vec2 offset, uint8_t opacity);
    void removeShadow();

    const TextLayout& layout() const { return layout_; }

    void draw(Renderer& renderer, const Transform& world) override;
    const char* kind() const override { return "label"; }
    std::string text() const override { return text_; }

private:
    struct Quad
    {
        const Texture* texture;
        Rect local;
        Rect uv;
    };

    void relayout();
    void buildQuads();
    void emit(Renderer& renderer, const Transform& world, const std::vector<Quad>& quads, Vec2 offset,
              Color4 color) const;

    std::string text_;
    FontPtr font_;
    float fontSize_ = 0;
    Size dimensions_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Color3 outlineColor_ = kBlack;
    float outlineSize_ = 0;
    bool shadow_ = false;
    Color3 shadowColor_ = kBlack;
    Vec2 shadowOffset_;
    uint8_t shadowOpacity_ = 255;

    std::vector<char32_t> codes_;
    TextLayout layout_;
    std::vector<Quad> fill_;
    std::vector<Quad> outline_;
    bool quadsDirty_ = true;
    uint64_t quadEpoch_ = 0;
};

using LabelPtr = std::shared_ptr<Label>;

} // namespace ke
