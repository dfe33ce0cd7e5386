/*
 * Scrolls a container node inside a window by drag, glide, spring and wheel. A touch goes through
 * onTouchBegan, onTouchMoved and release; moves shift the container at once and pile up in
 * unsampled_, which update turns into a speed once a frame. After release, moving_ hands the
 * container to glide until it rests between minOffset and maxOffset. Scrolling goes through
 * moveContainerTo, which reports a real change with onScrolled.
 */
#include "Engine/ScrollView.h"

#include "Engine/Renderer.h"
#include "Engine/Stage.h"

#include "Engine/ClipNode.h"

#include <cmath>

namespace ke
{
namespace
{
// Gliding slows by e every this many seconds.
constexpr float kGlideTime = 0.4f;
// Below this speed, in points a second, gliding stops.
constexpr float kRestSpeed = 4;
constexpr float kMaxSpeed = 6000;
// The spring past the ends, critically damped, in radians a second.
constexpr float kSpring = 16;
// A drag past an end moves the content by this share of the finger's move.
constexpr float kRubber = 0.5f;
constexpr float kSubstep = 1.0f / 120;

void findWheelTarget(Node* node, Vec2 point, ScrollView*& found)
{
    if (!node->isVisible())
        return;
    if (auto* view = dynamic_cast<ScrollView*>(node))
    {
        // Asks worldBox, not admitsTouch, so a finished drag does not block the wheel. A view with
        // touch disabled is passed over, but its children are still searched.
        if (!view->worldBox().contains(point))
            return;
        if (view->isTouchEnabled())
            found = view;
    }
    else if (!node->admitsTouch(point))
        return;
    // Later children draw on top and overwrite found, so the topmost view wins, and a nested one
    // wins over its outer view.
    for (Node* child : node->drawOrder())
        findWheelTarget(child, point, found);
}
} // namespace

ScrollView::ScrollView()
{
    // Just before the menus, without swallowing: the menus inside still get the touch and ask admitsTouch.
    setTouchPriority(kMenuTouchPriority - 1);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    placeContainer(nullptr);
}

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, NodePtr container)
{
    auto view = make<ScrollView>();
    view->setViewSize(viewSize);
    if (container)
        view->setContainer(std::move(container));
    return view;
}

void ScrollView::setViewSize(Size size)
{
    setContentSize(size);
}

void ScrollView::setContainer(NodePtr container)
{
    placeContainer(std::move(container));
    onScrolled();
}

void ScrollView::placeContainer(NodePtr container)
{
    if (container_)
        removeChild(container_.get());
    // container_ is never null after construction, and other methods use it unchecked.
    container_ = container ? std::move(container) : make<Node>();
    container_->setAnchorPoint({0, 0});
    container_->setIgnoreAnchorForPosition(false);
    container_->setPosition(0, 0);
    addChild(container_);
}

void ScrollView::setContainerSize(Size size)
{
    container_->setContentSize(size);
    // During a touch the content stays where the finger has it; the glide after release brings it
    // back inside.
    if (!touching_)
        setContentOffset(contentOffset());
}

Vec2 ScrollView::contentOffset() const
{
    return container_->position();
}

Vec2 ScrollView::minOffset() const
{
    const Size view = viewSize();
    const Size inner = container_->contentSize();
    // A view 300 wide on content 1000 wide gives -700; content smaller than the view gives 0.
    return {std::min(0.f, view.width - inner.width * container_->scaleX()),
            std::min(0.f, view.height - inner.height * container_->scaleY())};
}

void ScrollView::setContentOffset(Vec2 offset)
{
    const Vec2 lo = minOffset(), hi = maxOffset();
    moving_ = false;
    velocity_ = {};
    moveContainerTo({std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)});
}

void ScrollView::moveContainerTo(Vec2 offset)
{
    if (offset == container_->position())
        return;
    container_->setPosition(offset);
    onScrolled();
}

Vec2 ScrollView::allowed(Vec2 delta) const
{
    switch (direction_)
    {
    case ScrollDirection::Horizontal:
        return {delta.x, 0};
    case ScrollDirection::Vertical:
        return {0, delta.y};
    case ScrollDirection::Both:
        break;
    }
    return delta;
}

void ScrollView::scrollByWheel(float notches)
{
    if (notches == 0)
        return;
    const Vec2 delta =
        direction_ == ScrollDirection::Horizontal ? Vec2{notches * kWheelStep, 0} : Vec2{0, -notches * kWheelStep};
    setContentOffset(contentOffset() + delta);
}

bool ScrollView::wheelAt(Vec2 design, float notches)
{
    Stage* s = Stage::current();
    if (!s || !s->runningScene())
        return false;
    ScrollView* target = nullptr;
    findWheelTarget(s->runningScene(), design, target);
    if (!target)
        return false;
    target->scrollByWheel(notches);
    return true;
}

bool ScrollView::touchReaches(Vec2 world) const
{
    if (!isVisibleOnScreen() || !worldBox().contains(world))
        return false;
    for (const Node* n = parent(); n; n = n->parent())
        if (!n->admitsTouch(world))
            return false;
    return true;
}

bool ScrollView::admitsTouch(Vec2 world) const
{
    // touchDragged_ stays set after the finger lifts, until the next touch begins, so menus inside
    // refuse a touch that became a drag even if they hear of its end later than this view.
    return worldBox().contains(world) && !touchDragged_;
}

bool ScrollView::onTouchBegan(const Touch& touch)
{
    // One finger at a time: a second is refused while the first is down.
    if (touching_ || !touchReaches(touch.location))
        return false;
    touching_ = true;
    touchId_ = touch.id;
    dragging_ = false;
    touchDragged_ = false;
    // A finger on gliding content holds it.
    moving_ = false;
    velocity_ = {};
    unsampled_ = {};
    samples_ = 0;
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch)
{
    if (!touching_ || touch.id != touchId_)
        return;
    if (!dragging_)
    {
        if ((touch.location - touch.startLocation).length() <= kDragThreshold)
            return;
        dragging_ = true;
        touchDragged_ = true;
    }
    // In the view's own units, so that the content follows the finger inside a scaled pop-up too.
    const Transform toView = nodeToWorld().inverse();
    Vec2 delta = allowed(toView.apply(touch.location) - toView.apply(touch.previous));
    const Vec2 at = contentOffset(), lo = minOffset(), hi = maxOffset();
    // Judged by the position before the move: past an end, 10 units of finger give 5 of content,
    // but the move that crosses the end counts in full.
    if (at.x < lo.x || at.x > hi.x)
        delta.x *= kRubber;
    if (at.y < lo.y || at.y > hi.y)
        delta.y *= kRubber;
    Vec2 to = at + delta;
    if (!bounceable_)
        to = {std::clamp(to.x, lo.x, hi.x), std::clamp(to.y, lo.y, hi.y)};
    // The content's own move, after rubber and clamping, so the glide starts at the speed seen on
    // screen.
    unsampled_ += to - at;
    moveContainerTo(to);
}

void ScrollView::onTouchEnded(const Touch& touch)
{
    if (!touching_ || touch.id != touchId_)
        return;
    // Read before release, which clears dragging_.
    const bool tap = !dragging_;
    release();
    if (tap && worldBox().contains(touch.location))
        onTapped(touch.location);
}

void ScrollView::onTouchCancelled(const Touch& touch)
{
    if (!touching_ || touch.id != touchId_)
        return;
    release();
}

void ScrollView::release()
{
    touching_ = false;
    if (dragging_)
    {
        // A drag that took no frame at all, or ended on a finger held still, does not glide.
        if (samples_ > 0)
        {
            const float dt = static_cast<float>(stage().frameInterval());
            // Moves since the last update are blended in over the stage's frame interval: speed
            // 100 and 4 units in 0.02 s give 20 + 160 = 180.
            if (unsampled_ != Vec2{} && dt > 0)
                velocity_ = velocity_ * 0.2f + unsampled_ / dt * 0.8f;
        }
        else
            velocity_ = {};
        velocity_ = {std::clamp(velocity_.x, -kMaxSpeed, kMaxSpeed), std::clamp(velocity_.y, -kMaxSpeed, kMaxSpeed)};
    }
    dragging_ = false;
    // Set after a tap as well, since the finger may have caught content outside the ends; glide
    // clears it once the content rests.
    moving_ = true;
}

void ScrollView::update(float dt)
{
    if (touching_)
    {
        if (dragging_ && dt > 0)
        {
            const Vec2 instant = unsampled_ / dt;
            // The newest frame weighs 0.8. A finger held still adds zeros, so 1000 falls to 200,
            // then 40, and a pause before lifting takes the glide away.
            velocity_ = samples_ == 0 ? instant : velocity_ * 0.2f + instant * 0.8f;
            ++samples_;
            unsampled_ = {};
        }
        return;
    }
    if (moving_)
        glide(dt);
}

namespace
{
// One step of one axis: free gliding inside the ends, a spring back outside them.
void stepAxis(float& at, float& speed, float lo, float hi, float h, bool bounceable)
{
    if (at >= lo && at <= hi)
    {
        // The exponential makes the slowing independent of the step length; 1000 points a second
        // carries the content about 400 points.
        speed *= std::exp(-h / kGlideTime);
        if (std::abs(speed) < kRestSpeed)
            speed = 0;
        at += speed * h;
        return;
    }
    const float end = at < lo ? lo : hi;
    if (!bounceable)
    {
        at = end;
        speed = 0;
        return;
    }
    const float over = at - end;
    speed += (-kSpring * kSpring * over - 2 * kSpring * speed) * h;
    const float next = at + speed * h;
    // Back at the end, or close enough to it: rest there.
    if ((next - end) * over <= 0 || std::abs(next - end) < 0.5f)
    {
        // Landing exactly on the end sends the next step into the inside branch with no speed, so
        // glide can finish.
        at = end;
        speed = 0;
    }
    else
        at = next;
}
} // namespace

void ScrollView::glide(float dt)
{
    const Vec2 lo = minOffset(), hi = maxOffset();
    Vec2 at = contentOffset();
    // The frame's time is spent in steps of at most kSubstep, the last one taking what is left.
    float left = dt;
    while (left > 0)
    {
        const float h = std::min(left, kSubstep);
        stepAxis(at.x, velocity_.x, lo.x, hi.x, h, bounceable_);
        stepAxis(at.y, velocity_.y, lo.y, hi.y, h, bounceable_);
        left -= h;
    }
    moveContainerTo(at);
    const bool inside = at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y;
    if (inside && velocity_ == Vec2{})
        moving_ = false;
}

void ScrollView::visit(Renderer& renderer, const Transform& parentWorld)
{
    if (!isVisible())
        return;
    if (!clipping_)
        return Layer::visit(renderer, parentWorld);
    const Size view = viewSize();
    renderer.pushClip(worldRectOf(parentWorld * nodeToParent(), Rect(0, 0, view.width, view.height)));
    Layer::visit(renderer, parentWorld);
    renderer.popClip();
}

void ScrollView::onEnter()
{
    Layer::onEnter();
    // Needed at each entry, because cleanup on removal switches update off.
    scheduleUpdate();
}

void ScrollView::onExit()
{
    // A touch cut off by leaving would otherwise keep touching_ set, and onTouchBegan would refuse
    // later ones.
    touching_ = false;
    dragging_ = false;
    touchDragged_ = false;
    Layer::onExit();
}

} // namespace ke
