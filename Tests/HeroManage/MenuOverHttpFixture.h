#pragma once

#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Kit/BaseLayer.h"
#include "Engine/Layer.h"
#include "Tests/Kit/OverHttpFixture.h"

#include <cstdint>

namespace herotest
{

// The main menu of a new player, against the game server over HTTP.
class MenuOverHttpTest : public kittest::OverHttpTest
{
protected:
    explicit MenuOverHttpTest(std::uint32_t seed) : OverHttpTest(seed) {}

    // Logged in, past the tutorial, the starter-kit offer and the mail notice, and free to act.
    HeroLayer& enterMenu()
    {
        logIn();
        UserData& user = UserData::getInstance();
        user.tutorial_mode = 2;
        user.starterkitShown = true;
        user.unreadMessage = false;
        auto scene = ke::Node::make<ke::Scene>();
        auto layer = ke::Node::make<HeroLayer>();
        layer->init();
        menu_ = layer.get();
        scene->addChild(std::move(layer), 0, MainLayerTag);
        stage_->runWithScene(std::move(scene));
        settle();
        EXPECT_FALSE(menu_->isBusy());
        return *menu_;
    }

    HeroLayer* menu_ = nullptr;
};

} // namespace herotest
