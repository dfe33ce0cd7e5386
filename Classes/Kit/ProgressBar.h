#pragma once

#include "Classes/Kit/ClipSprite.h"

#include <memory>
#include <string_view>

// A bar that fills from its left edge by a rate, over an optional background of the same place.
class ProgressBar : public ke::Node
{
public:
    bool InitWithSpriteFrameName(std::string_view bar);
    bool InitWithSpriteFrameName(std::string_view bar, std::string_view background);

    // Clamped to 0..1; anything that is not a number reads as 0.
    void SetRate(float rate);
    float rate() const { return rate_; }
    void SetBarAnchorPoint(ke::Vec2 anchor);
    void SetBarPosition(ke::Vec2 position);

    ClipSprite* bar() const { return bar_.get(); }
    ke::Sprite* background() const { return background_.get(); }

private:
    std::shared_ptr<ClipSprite> bar_;
    std::shared_ptr<ke::Sprite> background_;
    float rate_ = 1;
};
