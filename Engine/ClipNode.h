#pragma once

#include "Engine/Sprite.h"

#include <optional>

namespace ke
{

// The axis-aligned rectangle on the design screen that covers a rectangle of a node's space.
Rect worldRectOf(const Transform& world, Rect local);

// Limits the drawing of its children to a rectangle of its own space: its content rectangle unless another one is
// given. Clips inside clips intersect. Touches outside the rectangle do not reach menus inside it.
class ClipNode : public Node
{
public:
    static std::shared_ptr<ClipNode> create();
    static std::shared_ptr<ClipNode> create(Rect clip);

    void setClipRect(Rect clip) { clip_ = clip; }
    void clipToBounds() { clip_.reset(); }
    Rect clipRect() const;
    // Where the clip lies on the design screen now.
    Rect clipRectInWorld() const { return worldRectOf(nodeToWorld(), clipRect()); }

    void visit(Renderer& renderer, const Transform& parentWorld) override;
    bool admitsTouch(Vec2 world) const override;
    const char* kind() const override { return "clip"; }

private:
    std::optional<Rect> clip_;
};

// A sprite that shows only the part of itself inside a rectangle of its own space, as a filling bar does.
class ClipSprite : public Sprite
{
public:
    static std::shared_ptr<ClipSprite> createWithFrame(std::string_view frameName,
                                                       std::source_location where = std::source_location::current());

    void setClipRect(Rect clip) { clip_ = clip; }
    Rect clipRect() const { return clip_.value_or(Rect(0, 0, contentSize().width, contentSize().height)); }
    Rect clipRectInWorld() const { return worldRectOf(nodeToWorld(), clipRect()); }

    void visit(Renderer& renderer, const Transform& parentWorld) override;

private:
    std::optional<Rect> clip_;
};

} // namespace ke
