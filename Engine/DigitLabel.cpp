/*
 * Draws text as a row of equal cells cut from a one-row picture. Setting the string decodes it to
 * code points and sizes the node; drawing then maps each code point to a cell and emits one quad
 * for it.
 */
#include "Engine/DigitLabel.h"

#include "Engine/Font.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

namespace ke
{

int digitCell(char32_t c, char32_t firstChar, int cellCount)
{
    // The first test must precede the subtraction, which is unsigned and would wrap. From '0' with
    // 10 cells, '7' gives 7, while '.' lies below '0' and gives -1.
    if (c < firstChar || c - firstChar >= static_cast<char32_t>(std::max(0, cellCount)))
        return -1;
    return static_cast<int>(c - firstChar);
}

DigitLabel::DigitLabel()
{
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<DigitLabel> DigitLabel::create(std::string_view text, std::string_view pictureName, int cellWidth,
                                               int cellHeight, char32_t firstChar, std::source_location where)
{
    auto label = make<DigitLabel>();
    label->pictureName_ = pictureName;
    label->texture_ = stage().textures().get(std::string(pictureName));
    if (!label->texture_)
        assertionFailed(where);
    label->cellWidth_ = std::max(0, cellWidth);
    label->cellHeight_ = std::max(0, cellHeight);
    label->firstChar_ = firstChar;
    label->text_ = text;
    decodeUtf8(label->text_, label->codes_);
    // Characters without a cell count too: "1.5" in cells 20 wide is 60 wide.
    label->setContentSize({static_cast<float>(label->codes_.size() * static_cast<size_t>(label->cellWidth_)),
                           static_cast<float>(label->cellHeight_)});
    return label;
}

void DigitLabel::setString(std::string_view text)
{
    if (text == text_)
        return;
    text_ = text;
    codes_.clear();
    decodeUtf8(text_, codes_);
    setContentSize(
        {static_cast<float>(codes_.size() * static_cast<size_t>(cellWidth_)), static_cast<float>(cellHeight_)});
}

int DigitLabel::cellCount() const
{
    // A partial cell at the right edge is dropped: 205 pixels in cells of 20 give 10.
    return texture_ && cellWidth_ > 0 ? texture_->width() / cellWidth_ : 0;
}

void DigitLabel::draw(Renderer& renderer, const Transform& world)
{
    if (!texture_ || opacity() == 0 || cellWidth_ <= 0 || cellHeight_ <= 0)
        return;
    const int cells = cellCount();
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    const float w = static_cast<float>(cellWidth_), h = static_cast<float>(cellHeight_);
    // A cell 32 high in a picture 64 high uses the top half, so v1 is 0.5.
    const float v1 = std::min(1.f, h / th);
    const Color3 c = color();
    const uint8_t a = opacity();
    for (size_t k = 0; k < codes_.size(); ++k)
    {
        const int cell = digitCell(codes_[k], firstChar_, cells);
        if (cell < 0)
            continue;
        // The place follows the index in the text, so a skipped character leaves a gap.
        const float x = static_cast<float>(k) * w;
        const float u0 = static_cast<float>(cell) * w / tw, u1 = static_cast<float>(cell + 1) * w / tw;
        const Vec2 bl = world.apply({x, 0}), br = world.apply({x + w, 0});
        const Vec2 tl = world.apply({x, h}), tr = world.apply({x + w, h});
        // Node y grows upwards but v grows downwards, so the top corners take v 0.
        const Vertex quad[4] = {
            {tl.x, tl.y, u0, 0, c.r, c.g, c.b, a},
            {tr.x, tr.y, u1, 0, c.r, c.g, c.b, a},
            {bl.x, bl.y, u0, v1, c.r, c.g, c.b, a},
            {br.x, br.y, u1, v1, c.r, c.g, c.b, a},
        };
        renderer.drawQuad(*texture_, quad);
    }
}

} // namespace ke
