#pragma once

#include "Engine/Node.h"
#include "Engine/Renderer.h"
#include "Engine/Texture.h"

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace ke
{

// The cell of a character in a digit atlas of one row: cell 0 shows firstChar. -1 when the atlas has none.
int digitCell(char32_t c, char32_t firstChar, int cellCount);

// Text drawn from a picture of equal cells in one row, such as a strip of digits. Every character takes one
// cell's width; one the picture has no cell for leaves its cell empty.
class DigitLabel : public Node
{
public:
    DigitLabel();

    // A missing picture logs an assertion line and gives a label that draws nothing.
    static std::shared_ptr<DigitLabel> create(std::string_view text, std::string_view pictureName, int cellWidth,
                                              int cellHeight, char32_t firstChar,
                                              std::source_location where = std::source_location::current());

    void setString(std::string_view text);
    const std::string& string() const { return text_; }
    int cellCount() const;

    void draw(Renderer& renderer, const Transform& world) override;
    const char* kind() const override { return "digits"; }
    std::string text() const override { return text_; }

private:
    std::string text_;
    std::string pictureName_;
    TexturePtr texture_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    char32_t firstChar_ = '0';
    // The text's characters, decoded once per string.
    std::vector<char32_t> codes_;
};

using DigitLabelPtr = std::shared_ptr<DigitLabel>;

} // namespace ke
