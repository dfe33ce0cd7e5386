/*
 * Shows the reward panel and reports its dismissal to whoever opened it. The children are built on
 * the first entry and kept, while the sprite sheet is loaded on each entry and released on each
 * exit. The end of a touch and Back both lead to close(), which calls the handler given to
 * create().
 */
#include "Classes/Field/FieldResult.h"

#include "Classes/Field/FieldRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/MessageDialog.h"
#include "Engine/Action.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

namespace
{
constexpr const char* kSheet = "Images/coinshop.plist";
constexpr int kRaysZ = 5;
constexpr float kRaysTurn = -15;
constexpr float kRaysStep = 0.2f;
} // namespace

FieldResult::FieldResult()
{
    setTouchEnabled(true);
    setBackEnabled(true);
}

FieldResult::~FieldResult() = default;

void FieldResult::registerTouch()
{
    // Priority and swallowing are set before the base class registers the layer, so that the
    // registration finds them in place.
    setTouchPriority(kDialogTouchPriority);
    setSwallowsTouches(true);
    Layer::registerTouch();
}

void FieldResult::onEnter()
{
    Layer::onEnter();
    // Loaded ahead of the built_ test because onExit removes the sheet each time, even though the
    // children stay.
    ke::stage().frames().addSheet(kSheet);
    if (built_)
        return;
    built_ = true;
    // Everything is placed about the layer's origin: with a height of 960 the chest and rays sit
    // at 160 and the reward text at -160.
    const float height = ke::stage().winSize().height;

    addChild(ke::Sprite::create("Images/result_window.png"));
    auto legend = ke::Label::create(fieldtext::kLegend.get(), kGameFont, 38);
    addChild(std::move(legend));
    auto reward = ke::Label::create(fmt::sprintf(fieldtext::kCampaignReward.get(), reward_), kGameFont, 32);
    reward->setHorizontalAlignment(ke::HAlign::Center);
    reward->setPosition(0, -height / 6);
    addChild(std::move(reward));
    auto chest = ke::Sprite::createWithFrame("CoinShop/icon_coin3.png");
    chest->setPosition(0, height / 6);
    addChild(std::move(chest));
    auto rays = ke::Sprite::create("Images/effect/success1.png");
    rays->setPosition(0, height / 6);
    // The turn is relative, so each repeat goes on from the last angle: -15 every 0.2 s, or -75 a
    // second.
    rays->run(ke::forever(ke::rotateBy(kRaysStep, kRaysTurn)));
    addChild(std::move(rays), kRaysZ);

    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    menu->setTouchPriority(kDialogButtonPriority);
    addChild(std::move(menu));
}

void FieldResult::onExit()
{
    ke::stage().frames().removeSheet(kSheet);
    Layer::onExit();
}

void FieldResult::close()
{
    // The layer does not remove itself. The handler receives it and may let it go, so nothing
    // should use a member after this call.
    close_(this);
}
