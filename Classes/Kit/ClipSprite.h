#pragma once

#include "Engine/ClipNode.h"

#include <memory>
#include <source_location>
#include <string_view>

// A sprite of a sheet's frame that shows only the part inside its clip rectangle (in its own coordinates), as a
// filling bar does. The engine's clipped sprite does the clipping.
class ClipSprite : public ke::ClipSprite
{
public:
    static std::shared_ptr<ClipSprite>
    createWithSpriteFrameName(std::string_view frameName, std::source_location where = std::source_location::current());
};

// Sprites of one sheet whose drawing is limited to a clip rectangle of this node's own space; the renderer draws
// the sprites of one texture under one clip together.
class ClipSpriteBatchNode : public ke::ClipNode
{
public:
    static std::shared_ptr<ClipSpriteBatchNode> create(ke::Rect clip);
};
