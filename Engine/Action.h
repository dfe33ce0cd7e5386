#pragma once

#include "Engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ke
{

class Node;
class SpriteFrame;

// Something that changes a node over time. step() returns the part of dt that it did not use once it has
// finished, or a negative number while it goes on.
class Action
{
public:
    virtual ~Action() = default;
    virtual void start(Node* target)
    {
        target_ = target;
        finished_ = false;
    }
    virtual float step(float dt) = 0;
    virtual void stop() {}
    virtual float duration() const { return 0; }
    bool finished() const { return finished_; }
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    bool finished_ = false;

private:
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

// An action with a duration whose state is a function of the fraction of time passed.
class Tween : public Action
{
public:
    explicit Tween(float duration) : duration_(duration) {}
    void start(Node* target) override;
    float step(float dt) override;
    float duration() const override { return duration_; }
    // t runs from 0 to 1.
    virtual void update(float t) = 0;

private:
    float duration_;
    float elapsed_ = 0;
};

using TweenPtr = std::unique_ptr<Tween>;

TweenPtr moveTo(float seconds, Vec2 to);
TweenPtr moveBy(float seconds, Vec2 by);
TweenPtr jumpTo(float seconds, Vec2 to, float height, int jumps);
TweenPtr jumpBy(float seconds, Vec2 by, float height, int jumps);
TweenPtr scaleTo(float seconds, float to);
TweenPtr scaleTo(float seconds, float sx, float sy);
TweenPtr scaleBy(float seconds, float by);
TweenPtr rotateTo(float seconds, float degrees);
TweenPtr rotateBy(float seconds, float degrees);
// Fading in starts from 0 and fading out from 255, whatever the opacity was.
TweenPtr fadeIn(float seconds);
TweenPtr fadeOut(float seconds);
TweenPtr fadeTo(float seconds, uint8_t opacity);
TweenPtr blink(float seconds, int times);
TweenPtr tintTo(float seconds, Color3 color);
// Shows the frames one after the other on a sprite, each for the same time.
TweenPtr animate(std::vector<std::shared_ptr<SpriteFrame>> frames, float secondsPerFrame, bool restoreFrame = false);
TweenPtr wait(float seconds);

TweenPtr easeIn(TweenPtr inner, float rate);
TweenPtr easeOut(TweenPtr inner, float rate);
TweenPtr easeInOut(TweenPtr inner, float rate);

ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 at);
ActionPtr call(std::function<void()> callback);
// The callback gets the node that runs the action.
ActionPtr callN(std::function<void(Node*)> callback);
ActionPtr removeSelf();

ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr parallel(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr action, int times);
ActionPtr forever(ActionPtr action);

template <typename... Actions> ActionPtr sequence(Actions&&... actions)
{
    std::vector<ActionPtr> list;
    (list.push_back(ActionPtr(std::forward<Actions>(actions))), ...);
    return sequence(std::move(list));
}

template <typename... Actions> ActionPtr parallel(Actions&&... actions)
{
    std::vector<ActionPtr> list;
    (list.push_back(ActionPtr(std::forward<Actions>(actions))), ...);
    return parallel(std::move(list));
}

} // namespace ke
