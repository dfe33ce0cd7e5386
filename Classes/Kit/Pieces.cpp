/*
 * Makes labels, sprites and animation frames with anchor, place and colour or scale already set,
 * so screens can build from tables of numbers. FitLabelWidth works on a finished label: it shrinks
 * the text first and cuts it only when shrinking is not enough.
 */
#include "Classes/Kit/Pieces.h"

#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <algorithm>

namespace
{
constexpr std::string_view kCutMark = "..";

// In UTF-8 the later bytes of a character have the form 10xxxxxx. A Korean syllable takes three
// bytes and only its first passes, so a cut never splits it.
bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}
} // namespace

ke::LabelPtr MakeLabel(std::string_view text, float size, ke::Vec2 at, ke::Vec2 anchor, ke::Color3 colour)
{
    auto label = ke::Label::create(text, kGameFont, size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setColor(colour);
    return label;
}

ke::Label* AddLabel(ke::Node& parent, std::string_view text, float size, ke::Vec2 at, ke::Vec2 anchor,
                    ke::Color3 colour, int z, int tag)
{
    ke::LabelPtr label = MakeLabel(text, size, at, anchor, colour);
    // The pointer is taken before the move; the parent then owns the label, and the result is
    // valid only as long as it does.
    ke::Label* added = label.get();
    parent.addChild(std::move(label), z, tag);
    return added;
}

void FitLabelWidth(ke::Label& label, float room)
{
    const float width = label.contentSize().width;
    if (width <= room)
    {
        label.setScale(1);
        return;
    }
    const float points = label.fontSize();
    // The smallest scale allowed: 25 points give max(0.7, 0.48) = 0.7, 14 points give 12 / 14,
    // about 0.86, and 12 or fewer give 1, so such a text is cut without being shrunk.
    const float floor = points > kReadableTextPoints ? std::max(kReadableTextShare, kReadableTextPoints / points) : 1;
    if (room >= width * floor)
    {
        label.setScale(room / width);
        return;
    }
    label.setScale(floor);
    // The longest run of whole characters that fits with the mark after it; widths only grow with the run.
    const std::string text = label.string();
    std::vector<size_t> cuts;
    // Starting at 1 and stopping before the end leaves out the empty text and the full one, which
    // is already known not to fit.
    for (size_t at = 1; at < text.size(); ++at)
        if (startsCharacter(text[at]))
            cuts.push_back(at);
    const auto cutText = [&](size_t end)
    {
        std::string_view kept(text.data(), end);
        // The mark follows a word, not the blank or the comma that separated it from the next.
        while (!kept.empty() && (kept.back() == ' ' || kept.back() == ','))
            kept.remove_suffix(1);
        return std::string(kept).append(kCutMark);
    };
    size_t low = 0;
    size_t high = cuts.size();
    while (low < high)
    {
        // low counts the cuts known to fit. Rounding up keeps middle at 1 or more, so cuts[middle
        // - 1] exists and the search ends.
        const size_t middle = (low + high + 1) / 2;
        label.setString(cutText(cuts[middle - 1]));
        if (label.contentSize().width * floor <= room)
            low = middle;
        else
            high = middle - 1;
    }
    // The last text tried may have been too wide, so the best one is set again.
    label.setString(low > 0 ? cutText(cuts[low - 1]) : std::string(kCutMark));
}

ke::SpritePtr MakePicture(const std::string& file, ke::Vec2 at, ke::Vec2 anchor)
{
    auto sprite = ke::Sprite::create(file);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    return sprite;
}

ke::SpritePtr MakeFrame(const std::string& frame, ke::Vec2 at, ke::Vec2 anchor, float scale)
{
    auto sprite = ke::Sprite::createWithFrame(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    sprite->setScale(scale);
    return sprite;
}

// A skipped picture makes the result shorter than `files`, so indexes of the two need not match.
std::vector<ke::FramePtr> FramesFromFiles(const std::vector<std::string>& files, std::source_location where)
{
    std::vector<ke::FramePtr> frames;
    for (const std::string& file : files)
    {
        ke::TexturePtr texture = ke::stage().textures().get(file);
        if (!texture)
        {
            ke::assertionFailed(where);
            continue;
        }
        const ke::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        frames.push_back(std::make_shared<ke::SpriteFrame>(texture, whole, file));
    }
    return frames;
}
