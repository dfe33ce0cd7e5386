#include "Classes/Kit/Pieces.h"

#include "Engine/Log.h"
#include "Engine/Stage.h"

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
    ke::Label* added = label.get();
    parent.addChild(std::move(label), z, tag);
    return added;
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
