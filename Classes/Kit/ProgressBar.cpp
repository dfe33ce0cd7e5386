/*
 * Shows a share of a bar by cutting its clip rectangle, while the optional background stays whole
 * behind it. An init call has to come first for anything to show: a rate set earlier is only
 * stored, and init then puts it back to 1.
 */
#include "Classes/Kit/ProgressBar.h"

#include <algorithm>

bool ProgressBar::InitWithSpriteFrameName(std::string_view bar)
{
    bar_ = ClipSprite::createWithSpriteFrameName(bar);
    addChild(bar_, 1);
    SetRate(1);
    return !bar_->empty();
}

bool ProgressBar::InitWithSpriteFrameName(std::string_view bar, std::string_view background)
{
    background_ = ke::Sprite::createWithFrame(background);
    addChild(background_, 0);
    // The bar's init stands first in the test, so the bar is built even when the background's
    // frame is missing.
    return InitWithSpriteFrameName(bar) && !background_->empty();
}

void ProgressBar::SetRate(float rate)
{
    // NaN fails the comparison and so ends as 0 without reaching std::min; 1.7 becomes 1 and -2
    // becomes 0.
    rate_ = rate > 0 ? std::min(rate, 1.0f) : 0.0f;
    if (!bar_)
        return;
    // The clip lies in the bar's own space, so the bar shows from its left edge wherever it is placed.
    const ke::Size size = bar_->contentSize();
    bar_->setClipRect({0, 0, size.width * rate_, size.height});
}

void ProgressBar::SetBarAnchorPoint(ke::Vec2 anchor)
{
    for (ke::Sprite* sprite : {static_cast<ke::Sprite*>(bar_.get()), background_.get()})
        if (sprite)
            sprite->setAnchorPoint(anchor);
}

void ProgressBar::SetBarPosition(ke::Vec2 position)
{
    for (ke::Sprite* sprite : {static_cast<ke::Sprite*>(bar_.get()), background_.get()})
        if (sprite)
            sprite->setPosition(position);
}
