#pragma once

#include "Engine/Layer.h"

namespace ke
{

enum class ScrollDirection
{
    Horizontal,
    Vertical,
    Both,
};

// A clipped window onto a larger container. Dragging moves the container, a release lets it glide and slow down,
// and past either end it springs back (or stops there, when bouncing is off). The window is the node's content
// rectangle; put what scrolls into container(). The node is placed by its bottom-left corner.
//
// It watches touches just before the menus do and never swallows them, so that a menu inside can ask it, through
// admitsTouch, whether a touch still counts as a tap: not outside the window, and not once it has dragged.
class ScrollView : public Layer
{
public:
    // How far a touch may move before it counts as a drag, in design points.
    static constexpr float kDragThreshold = 8;
    // How far one notch of a mouse wheel moves the container, in design points.
    static constexpr float kWheelStep = 48;

    ScrollView();
    static std::shared_ptr<ScrollView> create(Size viewSize, NodePtr container = nullptr);

    Size viewSize() const { return contentSize(); }
    void setViewSize(Size size);
    Node* container() const { return container_.get(); }
    void setContainer(NodePtr container);
    void setContainerSize(Size size);
    ScrollDirection direction() const { return direction_; }
    void setDirection(ScrollDirection direction) { direction_ = direction; }
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isClipping() const { return clipping_; }
    void setClipping(bool clipping) { clipping_ = clipping; }

    // The container's position in the window. Offsets run from minOffset() (the container's top or right end in
    // view) to maxOffset() (its bottom-left corner at the window's).
    Vec2 contentOffset() const;
    // Moves the container at once, kept within the ends, and stops any gliding.
    void setContentOffset(Vec2 offset);
    Vec2 minOffset() const;
    Vec2 maxOffset() const { return {0, 0}; }

    bool isDragging() const { return dragging_; }
    // Gliding or springing back after a release.
    bool isMoving() const { return moving_; }

    // A mouse wheel turned by this many notches over the view, positive away from the player: the content moves
    // toward its start (the top of a vertical list, the left of a horizontal one).
    void scrollByWheel(float notches);
    // Turns the wheel for the topmost visible scroll view under this point of the running scene, if any.
    static bool wheelAt(Vec2 design, float notches);

    bool admitsTouch(Vec2 world) const override;
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Transform& parentWorld) override;
    void onEnter() override;
    void onExit() override;
    const char* kind() const override { return "scroll"; }

protected:
    // After every change of the content offset.
    virtual void onScrolled() {}
    // A touch that began and ended in the window without dragging.
    virtual void onTapped(Vec2) {}
    // Whether a touch at this point lies in the window and every enclosing node lets it through.
    bool touchReaches(Vec2 world) const;

private:
    // setContainer without telling a subclass, which the constructor cannot do yet.
    void placeContainer(NodePtr container);
    void moveContainerTo(Vec2 offset);
    Vec2 allowed(Vec2 delta) const;
    void release();
    void glide(float dt);

    NodePtr container_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounceable_ = true;
    bool clipping_ = true;

    // The touch being followed.
    int touchId_ = 0;
    bool touching_ = false;
    bool dragging_ = false;
    // Kept after the touch ends, so that menus asked at its end still see it.
    bool touchDragged_ = false;
    Vec2 unsampled_;
    int samples_ = 0;

    bool moving_ = false;
    Vec2 velocity_;
};

} // namespace ke
