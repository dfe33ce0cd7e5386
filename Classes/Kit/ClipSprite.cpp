/*
 * Makes clipped sprites and clipped batch nodes ready for a caller to add to a scene.
 */
#include "Classes/Kit/ClipSprite.h"

#include "Engine/Log.h"
#include "Engine/Stage.h"

// An unknown frame name still gives a sprite, only one without a frame, and the assertion names
// the caller's place.
std::shared_ptr<ClipSprite> ClipSprite::createWithSpriteFrameName(std::string_view frameName,
                                                                  std::source_location where)
{
    auto sprite = make<ClipSprite>();
    if (ke::FramePtr frame = ke::stage().frames().find(frameName))
        sprite->setFrame(std::move(frame));
    else
        ke::assertionFailed(where);
    return sprite;
}

std::shared_ptr<ClipSpriteBatchNode> ClipSpriteBatchNode::create(ke::Rect clip)
{
    auto node = make<ClipSpriteBatchNode>();
    node->setClipRect(clip);
    return node;
}
