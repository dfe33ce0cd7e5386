/*
 * Keeps a tree of nodes and, for each, its placement, drawing order, actions and timers. Parents
 * hold children by shared pointer and children point back with a raw one, so addChild, detachChild
 * and the destructor must keep both sides in step. Drawing goes down through visit, with
 * transforms worked out afresh from the stored fields. Time comes in through tick, for nodes that
 * registerActivity has listed with the stage. Callbacks may change the tree or the lists, so
 * entering, leaving and ticking walk copies.
 */
#include "Engine/Node.h"

#include "Engine/Action.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <algorithm>
#include <numbers>

namespace ke
{

struct Node::Timer
{
    std::string key;
    std::function<void(float)> callback;
    float interval = 0;
    int repeatsLeft = kRepeatForever; // further runs after the first; kRepeatForever for no end
    float delay = 0;
    float elapsed = 0;
    bool first = true;
    bool alive = true;
};

namespace
{
// One counter for all nodes, so no two arrivals are equal and a larger value means added or
// reordered later.
uint64_t nextArrival = 0;
} // namespace

Node::Node() : arrival_(nextArrival++) {}

Node::~Node()
{
    // A child that someone else still holds outlives this node, and its parent pointer would
    // dangle.
    for (auto& child : children_)
        child->setParent(nullptr);
}

// By value: the caller's pointer may be an element of the old parent's list, which removeFromParent erases.
void Node::addChild(NodePtr child, int z, int tag) // NOLINT(performance-unnecessary-value-param)
{
    if (!child)
        return assertionFailed(std::source_location::current());
    // No cleanup here: a moved child keeps its actions and timers. If it was running it gets
    // onExit now, and onEnter again below when the new parent runs.
    if (child->parent_)
        child->removeFromParent(false);
    child->z_ = z;
    if (tag != kNoTag)
        child->tag_ = tag;
    child->arrival_ = nextArrival++;
    child->setParent(this);
    children_.push_back(child);
    drawOrderDirty_ = true;
    if (running_)
        child->onEnter();
}

NodePtr Node::sharedChild(const Node* child) const
{
    for (const auto& c : children_)
        if (c.get() == child)
            return c;
    return nullptr;
}

void Node::detachChild(size_t index, bool cleanupChild)
{
    NodePtr child = children_[index];
    // Whoever removed it may be running inside it: it lives to the end of the frame.
    if (Stage* s = Stage::current())
        s->keepUntilFrameEnd(child);
    // onExit comes first, while the parent pointer, actions and timers are still in place for an
    // override to use.
    if (child->running_)
        child->onExit();
    if (cleanupChild)
        child->cleanup();
    child->setParent(nullptr);
    children_.erase(children_.begin() + static_cast<long>(index));
    drawOrderDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanupChild)
{
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return detachChild(i, cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild)
{
    if (Node* child = childByTag(tag))
        removeChild(child, cleanupChild);
}

void Node::removeFromParent(bool cleanupSelf)
{
    if (parent_)
        parent_->removeChild(this, cleanupSelf);
}

void Node::removeAllChildren(bool cleanupChildren)
{
    while (!children_.empty())
        detachChild(children_.size() - 1, cleanupChildren);
}

Node* Node::childByTag(int tag) const
{
    for (const auto& child : children_)
        if (child->tag_ == tag)
            return child.get();
    return nullptr;
}

void Node::reorderChild(Node* child, int z)
{
    if (!child || child->parent_ != this)
        return;
    child->z_ = z;
    // A fresh arrival puts the child in front of siblings with the same z, even when z itself has
    // not changed.
    child->arrival_ = nextArrival++;
    drawOrderDirty_ = true;
}

const std::vector<Node*>& Node::drawOrder() const
{
    // Sorted lazily: a frame without tree changes reuses the list. z decides and arrival breaks
    // ties, so z values 2, -1, 2 come out as -1, the older 2, the newer 2.
    if (drawOrderDirty_ || drawOrder_.size() != children_.size())
    {
        drawOrder_.clear();
        for (const auto& child : children_)
            drawOrder_.push_back(child.get());
        std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                         [](const Node* a, const Node* b)
                         { return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_; });
        drawOrderDirty_ = false;
    }
    return drawOrder_;
}

void Node::markTransformDirty() {}

void Node::setPosition(Vec2 p)
{
    position_ = p;
}
void Node::setAnchorPoint(Vec2 a)
{
    anchor_ = a;
}
void Node::setContentSize(Size s)
{
    contentSize_ = s;
}
void Node::setScale(float sx, float sy)
{
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setRotation(float degrees)
{
    rotation_ = degrees;
}
void Node::setIgnoreAnchorForPosition(bool ignore)
{
    ignoreAnchor_ = ignore;
}

bool Node::isVisibleOnScreen() const
{
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_)
            return false;
    return true;
}

Transform Node::nodeToParent() const
{
    // With content 100 by 50, anchor (0.5, 0.5) and position (10, 20), the anchor lies at (50, 25)
    // and an unscaled, unrotated node gets its corner at (-40, -5). With ignoreAnchor_ that corner
    // lands on (10, 20), while scale and rotation still work about the anchor.
    const Vec2 anchorPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 at = position_;
    if (ignoreAnchor_)
        at += anchorPoints;
    // Negated because a positive angle is counter-clockwise with y up, while rotation_ counts
    // clockwise.
    const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // translate(at) * rotate * scale * translate(-anchor)
    Transform t{cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, 0, 0};
    const Vec2 shifted = t.apply(Vec2{-anchorPoints.x, -anchorPoints.y});
    t.tx = at.x + shifted.x;
    t.ty = at.y + shifted.y;
    return t;
}

Transform Node::nodeToWorld() const
{
    Transform t = nodeToParent();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParent() * t;
    return t;
}

Vec2 Node::toNodeSpace(Vec2 world) const
{
    return nodeToWorld().inverse().apply(world);
}
Vec2 Node::toWorldSpace(Vec2 local) const
{
    return nodeToWorld().apply(local);
}

namespace
{
Rect boundsOf(const Transform& t, Size s)
{
    // Rotation can make any corner the extreme one: a 100 by 50 rectangle turned by 90 degrees
    // gets a 50 by 100 box.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}),
                             t.apply({s.width, s.height})};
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
} // namespace

Rect Node::boundingBox() const
{
    return boundsOf(nodeToParent(), contentSize_);
}
Rect Node::worldBox() const
{
    return boundsOf(nodeToWorld(), contentSize_);
}

void Node::onEnter()
{
    // Set before the children enter, so that addChild enters a child added meanwhile. The loop
    // skips a child that has left or already entered when its turn comes.
    running_ = true;
    // A child may be removed while its siblings enter.
    const auto snapshot = children_;
    for (const auto& child : snapshot)
        if (child->parent_ == this && !child->running_)
            child->onEnter();
}

void Node::onExit()
{
    running_ = false;
    const auto snapshot = children_;
    for (const auto& child : snapshot)
        if (child->running_)
            child->onExit();
}

void Node::visit(Renderer& renderer, const Transform& parentWorld)
{
    if (!visible_)
        return;
    const Transform world = parentWorld * nodeToParent();
    const auto& order = drawOrder();
    // The order is sorted by z, so one index splits it: with z values -2, 0, 3 the first child
    // draws, then this node, then the other two.
    size_t i = 0;
    for (; i < order.size() && order[i]->z_ < 0; ++i)
        order[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < order.size(); ++i)
        order[i]->visit(renderer, world);
}

void Node::registerActivity()
{
    if (registered_)
        return;
    // The weak pointer is empty until a shared_ptr owns the node, so scheduling or running an
    // action from a constructor ends in assertionFailed.
    auto self = weak_from_this();
    if (self.expired())
        return assertionFailed(std::source_location::current());
    registered_ = true;
    stage().registerActive(std::move(self));
}

Action* Node::run(std::unique_ptr<Action> action)
{
    if (!action)
        return nullptr;
    std::shared_ptr<Action> shared = std::move(action);
    // start runs before the action joins the list, so actionByTag does not find it yet. The
    // pointer returned below does not own the action.
    shared->start(this);
    actions_.push_back(shared);
    registerActivity();
    return shared.get();
}

void Node::stopAllActions()
{
    // The list is emptied before stop is called, so an action started from within a stop goes into
    // the fresh list and survives.
    auto stopping = std::move(actions_);
    actions_.clear();
    for (auto& action : stopping)
        action->stop();
}

void Node::stopAction(Action* action)
{
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].get() == action)
        {
            auto stopping = actions_[i];
            actions_.erase(actions_.begin() + static_cast<long>(i));
            stopping->stop();
            return;
        }
}

void Node::stopActionByTag(int tag)
{
    if (Action* action = actionByTag(tag))
        stopAction(action);
}

Action* Node::actionByTag(int tag) const
{
    for (const auto& action : actions_)
        if (action->tag() == tag)
            return action.get();
    return nullptr;
}

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval, int repeat,
                    float delay)
{
    // A timer on its last run is no longer alive, so its callback can schedule the same key again
    // and get a new timer.
    for (auto& timer : timers_)
        if (timer->key == key && timer->alive)
        {
            timer->callback = std::move(callback);
            timer->interval = interval;
            timer->repeatsLeft = repeat;
            timer->delay = delay;
            return;
        }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->repeatsLeft = repeat;
    timer->delay = delay;
    timers_.push_back(std::move(timer));
    registerActivity();
}

void Node::scheduleOnce(const std::string& key, std::function<void()> callback, float delay)
{
    schedule(
        key, [callback = std::move(callback)](float) { callback(); }, 0, 0, delay);
}

void Node::unschedule(const std::string& key)
{
    // Clearing the flag matters as well as erasing: a tick in progress holds its own copy and
    // skips timers that are not alive.
    for (auto& timer : timers_)
        if (timer->key == key)
            timer->alive = false;
    std::erase_if(timers_, [](const auto& t) { return !t->alive; });
}

void Node::unscheduleAll()
{
    for (auto& timer : timers_)
        timer->alive = false;
    timers_.clear();
    updateScheduled_ = false;
}

bool Node::isScheduled(const std::string& key) const
{
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) { return t->alive && t->key == key; });
}

void Node::scheduleUpdate()
{
    updateScheduled_ = true;
    registerActivity();
}

void Node::unscheduleUpdate()
{
    updateScheduled_ = false;
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAll();
    for (auto& child : children_)
        child->cleanup();
}

void Node::tick(float dt)
{
    // Keep this node alive while its own callbacks run: they may remove it.
    auto self = shared_from_this();
    if (updateScheduled_)
        update(dt);

    // timers_ may change under a callback, so the loop walks a copy. Timers added now wait for the
    // next tick.
    tickingTimers_.assign(timers_.begin(), timers_.end());
    for (const auto& timer : tickingTimers_)
    {
        if (!timer->alive || !running_)
            continue;
        timer->elapsed += dt;
        // With delay 1, interval 2 and repeat 2 the runs come at about 3, 5 and 7 seconds, three
        // in all, since repeat counts those after the first. kRepeatForever is negative and is
        // never counted down.
        const float due = timer->first ? timer->delay + timer->interval : timer->interval;
        if (timer->elapsed < due)
            continue;
        // A slow frame runs a timer once, not many times over.
        timer->elapsed = 0;
        timer->first = false;
        const bool last = timer->repeatsLeft == 0;
        if (last)
            timer->alive = false;
        else if (timer->repeatsLeft > 0)
            --timer->repeatsLeft;
        timer->callback(dt);
    }
    tickingTimers_.clear();
    std::erase_if(timers_, [](const auto& t) { return !t->alive; });

    tickingActions_.assign(actions_.begin(), actions_.end());
    for (const auto& action : tickingActions_)
    {
        if (!running_)
            break;
        // An earlier callback in this tick may have stopped this action; the copy keeps it
        // allocated, but it must not step again.
        if (std::find(actions_.begin(), actions_.end(), action) == actions_.end())
            continue;
        action->step(dt);
        if (action->finished())
            std::erase(actions_, action);
    }
    tickingActions_.clear();
}

bool Node::admitsTouch(Vec2) const
{
    return true;
}

} // namespace ke
