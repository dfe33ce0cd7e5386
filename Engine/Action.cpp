/*
 * Builds animations that act on a node over time: tweens, one-off effects, and containers that
 * combine them. The factory functions hand out actions; start() sets the target and the state to
 * set out from, then step(dt) advances them. Everything hangs on step's result: a negative value
 * means still running, zero or more means finished with that much of dt unused. Sequence and
 * Repeat pass the unused part on to the next action or turn.
 */
#include "Engine/Action.h"

#include "Engine/Node.h"
#include "Engine/Sprite.h"

#include <cmath>
#include <numbers>

namespace ke
{

void Tween::start(Node* target)
{
    Action::start(target);
    elapsed_ = 0;
}

float Tween::step(float dt)
{
    elapsed_ += dt;
    // The test on duration_ sends a zero-length tween straight to its end state and keeps the
    // division below from dividing by zero. With a duration of 0.5 and 0.4 elapsed, a dt of 0.2
    // ends the tween and returns 0.1.
    if (duration_ <= 0 || elapsed_ >= duration_)
    {
        update(1);
        finished_ = true;
        return duration_ <= 0 ? dt : elapsed_ - duration_;
    }
    update(elapsed_ / duration_);
    return -1;
}

namespace
{

// Makes a tween of two callables: the starter runs on every start(), the update with each new
// progress value. As the starting state is read then and not at creation, a repeated moveBy goes
// on from where the last turn ended.
template <typename Update> class LambdaTween final : public Tween
{
public:
    using Starter = std::function<void(Node*)>;
    LambdaTween(float seconds, Starter starter, Update update)
        : Tween(seconds), starter_(std::move(starter)), update_(std::move(update))
    {
    }
    void start(Node* target) override
    {
        Tween::start(target);
        if (starter_)
            starter_(target);
    }
    void update(float t) override { update_(target_, t); }

private:
    Starter starter_;
    Update update_;
};

template <typename Update> TweenPtr tween(float seconds, std::function<void(Node*)> starter, Update update)
{
    return std::make_unique<LambdaTween<Update>>(seconds, std::move(starter), std::move(update));
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

TweenPtr moveBetween(float seconds, std::function<Vec2(Vec2)> destination)
{
    // The starter and the update are separate closures, so the points they share live on the heap
    // and go away with the tween.
    auto from = std::make_shared<Vec2>();
    auto to = std::make_shared<Vec2>();
    return tween(
        seconds,
        [from, to, destination = std::move(destination)](Node* n)
        {
            *from = n->position();
            *to = destination(*from);
        },
        [=](Node* n, float t) { n->setPosition(lerp(from->x, to->x, t), lerp(from->y, to->y, t)); });
}

TweenPtr jumpBetween(float seconds, std::function<Vec2(Vec2)> destination, float height, int jumps)
{
    auto from = std::make_shared<Vec2>();
    auto to = std::make_shared<Vec2>();
    return tween(
        seconds,
        [from, to, destination = std::move(destination)](Node* n)
        {
            *from = n->position();
            *to = destination(*from);
        },
        [=](Node* n, float t)
        {
            // One arc per jump: frac runs from 0 towards 1 within each, and 4 * frac * (1 - frac)
            // peaks at 1 halfway. With 2 jumps, t = 0.25 gives frac 0.5 and the full height, and t
            // = 0.5 is back on the straight line. Counts below 1 act as one jump.
            const float frac = std::fmod(t * static_cast<float>(std::max(jumps, 1)), 1.0f);
            const float lift = t >= 1 ? 0 : height * 4 * frac * (1 - frac);
            n->setPosition(lerp(from->x, to->x, t), lerp(from->y, to->y, t) + lift);
        });
}

class InstantAction final : public Action
{
public:
    explicit InstantAction(std::function<void(Node*)> effect) : effect_(std::move(effect)) {}
    float step(float dt) override
    {
        // Takes no time, so the whole dt is returned and a Sequence goes on to its next action
        // within the same step. The flag is set first, so code the effect calls finds it already
        // set.
        finished_ = true;
        effect_(target_);
        return dt;
    }

private:
    std::function<void(Node*)> effect_;
};

// Bends time for another tween by calling its update() with the curved progress. The inner tween's
// step() is never called, so its own clock stands still and this class alone decides when it ends.
class Ease final : public Tween
{
public:
    // The base class is initialised before the members, so the duration is read while the
    // parameter still holds the tween.
    Ease(TweenPtr inner, std::function<float(float)> curve)
        : Tween(inner->duration()), inner_(std::move(inner)), curve_(std::move(curve))
    {
    }
    void start(Node* target) override
    {
        Tween::start(target);
        inner_->start(target);
    }
    void update(float t) override { inner_->update(curve_(t)); }
    void stop() override { inner_->stop(); }

private:
    TweenPtr inner_;
    std::function<float(float)> curve_;
};

class Sequence final : public Action
{
public:
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    void start(Node* target) override
    {
        Action::start(target);
        current_ = 0;
        started_ = false;
    }
    float step(float dt) override
    {
        while (current_ < actions_.size())
        {
            Action& action = *actions_[current_];
            // Children are started only when their turn comes, so each reads the node's state as
            // its predecessor left it.
            if (!started_)
            {
                action.start(target_);
                started_ = true;
            }
            const float left = action.step(dt);
            if (left < 0)
                return -1;
            // Leftover time goes to the next child: if one ends with 0.1 unused, the next is
            // started and stepped by 0.1 in the same call. An empty sequence skips the loop and
            // returns all of dt.
            dt = left;
            ++current_;
            started_ = false;
        }
        finished_ = true;
        return dt;
    }
    void stop() override
    {
        // Finished children need no stop and later ones have not been started, so at most one is
        // told.
        if (current_ < actions_.size() && started_)
            actions_[current_]->stop();
    }
    float duration() const override
    {
        float total = 0;
        for (const auto& a : actions_)
            total += a->duration();
        return total;
    }

private:
    std::vector<ActionPtr> actions_;
    size_t current_ = 0;
    bool started_ = false;
};

class Parallel final : public Action
{
public:
    // `left_` takes its size from the member `actions_`, which is declared first and so already
    // holds the moved vector. An entry of -1 marks a child that is still running.
    explicit Parallel(std::vector<ActionPtr> actions) : actions_(std::move(actions)), left_(actions_.size(), -1) {}
    void start(Node* target) override
    {
        Action::start(target);
        for (size_t i = 0; i < actions_.size(); ++i)
        {
            actions_[i]->start(target);
            left_[i] = -1;
        }
    }
    float step(float dt) override
    {
        bool running = false;
        // The group ends with its slowest child, so the smallest leftover is the group's own. With
        // a dt of 0.1, children leaving 0.03 and 0.08 give 0.03.
        float leastLeft = dt;
        for (size_t i = 0; i < actions_.size(); ++i)
        {
            // One that finished in an earlier frame leaves all of this frame unused.
            if (left_[i] < 0)
                left_[i] = actions_[i]->step(dt);
            else
                left_[i] = dt;
            if (left_[i] < 0)
                running = true;
            else
                leastLeft = std::min(leastLeft, left_[i]);
        }
        if (running)
            return -1;
        finished_ = true;
        return leastLeft;
    }
    void stop() override
    {
        for (size_t i = 0; i < actions_.size(); ++i)
            if (left_[i] < 0)
                actions_[i]->stop();
    }
    float duration() const override
    {
        float longest = 0;
        for (const auto& a : actions_)
            longest = std::max(longest, a->duration());
        return longest;
    }

private:
    std::vector<ActionPtr> actions_;
    std::vector<float> left_;
};

class Repeat final : public Action
{
public:
    Repeat(ActionPtr inner, int times) : inner_(std::move(inner)), times_(times) {}
    void start(Node* target) override
    {
        Action::start(target);
        done_ = 0;
        inner_->start(target);
    }
    float step(float dt) override
    {
        // An inner action without duration turns once a frame, so that it cannot spin for ever within one.
        for (;;)
        {
            const float left = inner_->step(dt);
            if (left < 0)
                return -1;
            ++done_;
            if (times_ != kRepeatForever && done_ >= times_)
            {
                finished_ = true;
                return left;
            }
            inner_->start(target_);
            if (inner_->duration() <= 0 || left <= 0)
                return -1;
            // Several turns can fit in one step: with an inner length of 0.5, a dt of 1.2
            // completes two turns and puts 0.2 into the third.
            dt = left;
        }
    }
    void stop() override { inner_->stop(); }
    float duration() const override { return times_ < 0 ? 0 : inner_->duration() * static_cast<float>(times_); }

private:
    ActionPtr inner_;
    int times_;
    int done_ = 0;
};

} // namespace

TweenPtr moveTo(float seconds, Vec2 to)
{
    return moveBetween(seconds, [to](Vec2) { return to; });
}

TweenPtr moveBy(float seconds, Vec2 by)
{
    return moveBetween(seconds, [by](Vec2 from) { return from + by; });
}

TweenPtr jumpTo(float seconds, Vec2 to, float height, int jumps)
{
    return jumpBetween(
        seconds, [to](Vec2) { return to; }, height, jumps);
}

TweenPtr jumpBy(float seconds, Vec2 by, float height, int jumps)
{
    return jumpBetween(
        seconds, [by](Vec2 from) { return from + by; }, height, jumps);
}

TweenPtr scaleTo(float seconds, float to)
{
    return scaleTo(seconds, to, to);
}

TweenPtr scaleTo(float seconds, float sx, float sy)
{
    auto from = std::make_shared<Vec2>();
    return tween(
        seconds,
        [=](Node* n) {
            *from = {n->scaleX(), n->scaleY()};
        },
        [=](Node* n, float t) { n->setScale(lerp(from->x, sx, t), lerp(from->y, sy, t)); });
}

TweenPtr scaleBy(float seconds, float by)
{
    // The end value is the starting scale times `by` on each axis, so an uneven scale keeps its
    // proportions: 2 with a `by` of 1.5 ends at 3.
    auto from = std::make_shared<Vec2>();
    return tween(
        seconds,
        [=](Node* n) {
            *from = {n->scaleX(), n->scaleY()};
        },
        [=](Node* n, float t) { n->setScale(lerp(from->x, from->x * by, t), lerp(from->y, from->y * by, t)); });
}

TweenPtr rotateTo(float seconds, float degrees)
{
    // Turns the short way from where the node stands to the given angle: a turn to -180 and then to -360 keeps
    // going the same way round.
    auto from = std::make_shared<float>();
    auto delta = std::make_shared<float>();
    return tween(
        seconds,
        [=](Node* n)
        {
            *from = std::fmod(n->rotation(), 360.f);
            // From 350 to 10 the difference is -340, which becomes 20, so the node ends at 370 and
            // not at 10. A difference of exactly 180 or -180 keeps its sign.
            float d = degrees - *from;
            while (d > 180)
                d -= 360;
            while (d < -180)
                d += 360;
            *delta = d;
        },
        [=](Node* n, float t) { n->setRotation(*from + *delta * t); });
}

TweenPtr rotateBy(float seconds, float degrees)
{
    // Unlike rotateTo, neither the start nor the amount is wrapped, so 720 makes two full turns.
    auto from = std::make_shared<float>();
    return tween(
        seconds, [=](Node* n) { *from = n->rotation(); },
        [=](Node* n, float t) { n->setRotation(*from + degrees * t); });
}

TweenPtr fadeTo(float seconds, uint8_t opacity)
{
    auto from = std::make_shared<float>();
    return tween(
        seconds, [=](Node* n) { *from = n->opacity(); },
        [=](Node* n, float t) { n->setOpacity(static_cast<uint8_t>(std::lround(lerp(*from, opacity, t)))); });
}

TweenPtr fadeIn(float seconds)
{
    return tween(
        seconds, [](Node* n) { n->setOpacity(0); },
        [](Node* n, float t) { n->setOpacity(static_cast<uint8_t>(std::lround(255 * t))); });
}

TweenPtr fadeOut(float seconds)
{
    return tween(
        seconds, [](Node* n) { n->setOpacity(255); },
        [](Node* n, float t) { n->setOpacity(static_cast<uint8_t>(std::lround(255 * (1 - t)))); });
}

TweenPtr blink(float seconds, int times)
{
    auto wasVisible = std::make_shared<bool>(true);
    return tween(
        seconds, [=](Node* n) { *wasVisible = n->isVisible(); },
        [=](Node* n, float t)
        {
            // The end puts back the visibility found at the start, so a node that was hidden ends
            // hidden.
            if (t >= 1)
                return n->setVisible(*wasVisible);
            // Each blink is hidden for the first half of its slice and visible for the second:
            // with 2 blinks a slice is 0.5, so t = 0.1 hides and t = 0.3 shows.
            const float slice = 1.0f / static_cast<float>(std::max(times, 1));
            n->setVisible(std::fmod(t, slice) > slice / 2);
        });
}

TweenPtr tintTo(float seconds, Color3 color)
{
    auto from = std::make_shared<Color3>();
    return tween(
        seconds, [=](Node* n) { *from = n->color(); },
        [=](Node* n, float t)
        {
            auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(lerp(a, b, t))); };
            n->setColor({mix(from->r, color.r), mix(from->g, color.g), mix(from->b, color.b)});
        });
}

TweenPtr animate(std::vector<std::shared_ptr<SpriteFrame>> frames, float secondsPerFrame, bool restoreFrame)
{
    auto original = std::make_shared<std::shared_ptr<SpriteFrame>>();
    // Worked out before `frames` is moved into the closure below. An empty list gives a length of
    // 0, and the update then returns without touching the sprite.
    const float total = secondsPerFrame * static_cast<float>(frames.size());
    return tween(
        total,
        [=](Node* n)
        {
            if (auto* sprite = dynamic_cast<Sprite*>(n))
                *original = sprite->frame();
        },
        [=, frames = std::move(frames)](Node* n, float t)
        {
            auto* sprite = dynamic_cast<Sprite*>(n);
            if (!sprite || frames.empty())
                return;
            if (t >= 1 && restoreFrame && *original)
                return sprite->setFrame(*original);
            // Of 4 frames, t = 0.5 picks index 2; t = 1 would give 4 and is held at 3. A null
            // entry leaves the frame before it on show.
            const size_t index =
                std::min(frames.size() - 1, static_cast<size_t>(t * static_cast<float>(frames.size())));
            if (frames[index])
                sprite->setFrame(frames[index]);
        });
}

TweenPtr wait(float seconds)
{
    return tween(seconds, nullptr, [](Node*, float) {});
}

TweenPtr easeIn(TweenPtr inner, float rate)
{
    // With rate 2, t = 0.5 gives 0.25 here and about 0.71 in easeOut: one starts slowly, the other
    // ends slowly.
    return std::make_unique<Ease>(std::move(inner), [rate](float t) { return std::pow(t, rate); });
}

TweenPtr easeOut(TweenPtr inner, float rate)
{
    return std::make_unique<Ease>(std::move(inner), [rate](float t) { return std::pow(t, 1 / rate); });
}

TweenPtr easeInOut(TweenPtr inner, float rate)
{
    return std::make_unique<Ease>(std::move(inner),
                                  [rate](float t)
                                  {
                                      // Doubling t splits the curve into two halves that mirror
                                      // each other: with rate 2, t = 0.25 gives 0.125 and t = 0.75
                                      // gives 0.875.
                                      t *= 2;
                                      return t < 1 ? 0.5f * std::pow(t, rate) : 1 - 0.5f * std::pow(2 - t, rate);
                                  });
}

ActionPtr show()
{
    return std::make_unique<InstantAction>([](Node* n) { n->setVisible(true); });
}

ActionPtr hide()
{
    return std::make_unique<InstantAction>([](Node* n) { n->setVisible(false); });
}

ActionPtr place(Vec2 at)
{
    return std::make_unique<InstantAction>([at](Node* n) { n->setPosition(at); });
}

ActionPtr call(std::function<void()> callback)
{
    return std::make_unique<InstantAction>(
        [callback = std::move(callback)](Node*)
        {
            if (callback)
                callback();
        });
}

ActionPtr callN(std::function<void(Node*)> callback)
{
    return std::make_unique<InstantAction>(
        [callback = std::move(callback)](Node* n)
        {
            if (callback)
                callback(n);
        });
}

ActionPtr removeSelf()
{
    return std::make_unique<InstantAction>([](Node* n) { n->removeFromParent(); });
}

ActionPtr sequence(std::vector<ActionPtr> actions)
{
    // The children are used without a null check, so every pointer in the list must hold an
    // action; the same goes for parallel.
    return std::make_unique<Sequence>(std::move(actions));
}

ActionPtr parallel(std::vector<ActionPtr> actions)
{
    return std::make_unique<Parallel>(std::move(actions));
}

ActionPtr repeat(ActionPtr action, int times)
{
    return std::make_unique<Repeat>(std::move(action), times);
}

ActionPtr forever(ActionPtr action)
{
    // This never reports itself finished, so whatever follows it in a sequence is not started, and
    // a parallel holding it does not end by itself.
    return std::make_unique<Repeat>(std::move(action), kRepeatForever);
}

} // namespace ke
