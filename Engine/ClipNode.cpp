/*
 * Maps rectangles from a node's space to the design screen and limits drawing to them. Both node
 * types push their clip, draw through their base class, then pop, so nested clips unwind in order.
 */
#include "Engine/ClipNode.h"

#include "Engine/Log.h"
#include "Engine/Stage.h"

namespace ke
{

Rect worldRectOf(const Transform& world, Rect local)
{
    const Vec2 corners[4] = {world.apply({local.minX(), local.minY()}), world.apply({local.maxX(), local.minY()}),
                             world.apply({local.minX(), local.maxY()}), world.apply({local.maxX(), local.maxY()})};
    // A rotated rectangle is covered, not matched: a 10 by 10 square turned 45 degrees gives one
    // about 14.1 by 14.1.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners)
    {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<ClipNode> ClipNode::create()
{
    return make<ClipNode>();
}

std::shared_ptr<ClipNode> ClipNode::create(Rect clip)
{
    auto node = make<ClipNode>();
    node->setClipRect(clip);
    return node;
}

Rect ClipNode::clipRect() const
{
    // Without a given clip the content size is read on each call, so later resizing takes effect.
    return clip_.value_or(Rect(0, 0, contentSize().width, contentSize().height));
}

void ClipNode::visit(Renderer& renderer, const Transform& parentWorld)
{
    // Leaving before the push keeps pushes and pops paired.
    if (!isVisible())
        return;
    renderer.pushClip(worldRectOf(parentWorld * nodeToParent(), clipRect()));
    Node::visit(renderer, parentWorld);
    renderer.popClip();
}

bool ClipNode::admitsTouch(Vec2 world) const
{
    return clipRectInWorld().contains(world);
}

std::shared_ptr<ClipSprite> ClipSprite::createWithFrame(std::string_view frameName, std::source_location where)
{
    auto sprite = make<ClipSprite>();
    if (FramePtr frame = stage().frames().find(frameName))
        sprite->setFrame(std::move(frame));
    else
        assertionFailed(where);
    return sprite;
}

void ClipSprite::visit(Renderer& renderer, const Transform& parentWorld)
{
    // Visibility is tested here because the clip is pushed before the base class runs.
    if (!isVisible())
        return;
    renderer.pushClip(worldRectOf(parentWorld * nodeToParent(), clipRect()));
    Sprite::visit(renderer, parentWorld);
    renderer.popClip();
}

} // namespace ke
