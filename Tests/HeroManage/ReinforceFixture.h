#pragma once

#include "../Kit/KitFixture.h"

#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Engine/Layer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace reinforcetest
{

// The main menu of a player with one hero who wears six items (indexes 101 to 106), past the tutorial and with no
// notice to show, so that the menu is free once it is entered.
class MenuTest : public kittest::KitTest
{
protected:
    static constexpr int kFirstItem = 101;

    MenuTest() { kelvadore::Native::m_bIsLoadedAds = true; }
    ~MenuTest() override { kelvadore::Native::m_bIsLoadedAds = false; }

    UserData& player()
    {
        UserData& user = UserData::getInstance();
        if (prepared_)
            return user;
        prepared_ = true;
        user.useridx = 7;
        user.serverAddress = "game.test:8080";
        user.tutorial_mode = 2;
        user.is_done_tutorial = true;
        user.starterkit = 0;
        user.unreadMessage = false;
        user.notice = false;
        user.coin = 50'000;
        user.abpotion = 3;
        user.pupotion = 2;
        user.heroCount = 1;
        _HeroData& hero = user.heroes[0];
        hero = {};
        hero.index = 11;
        hero.icon = 1;
        int* worn[] = {&hero.item1, &hero.item2, &hero.item3, &hero.item4, &hero.item5, &hero.item6};
        for (int d = 0; d < 6; ++d)
        {
            *worn[d] = kFirstItem + d;
            _ItemData& item = user.items[d];
            item = {};
            item.index = kFirstItem + d;
            item.type = d;
            item.level = 3;
            item.subicon = -1;
            std::snprintf(item.name, sizeof item.name, "Item %d", d + 1);
        }
        user.activeHero[0] = 11;
        return user;
    }

    // A new main menu as the running scene, entered and free.
    HeroLayer& openMenu()
    {
        player();
        auto scene = ke::Node::make<ke::Scene>();
        auto layer = ke::Node::make<HeroLayer>();
        EXPECT_TRUE(layer->init());
        menu_ = layer.get();
        scene->addChild(std::move(layer), 0, MainLayerTag);
        if (stage_->runningScene())
            stage_->replaceScene(std::move(scene));
        else
            stage_->runWithScene(std::move(scene));
        run(1.0 / 60);
        transport_->held.clear();
        host.takeCalls();
        audio_->effects.clear();
        return *menu_;
    }

    // Taps a button of the main menu by its tag, as the player's finger would reach it.
    void press(MenuTag tag)
    {
        auto* item = menu_->menu()->childByTag<ke::MenuItem>(static_cast<int>(tag));
        ASSERT_NE(item, nullptr) << static_cast<int>(tag);
        item->activate();
    }

    // The request held for a page, or null.
    const ke::HttpRequest* requestFor(const std::string& page) const
    {
        for (const auto& held : transport_->held)
            if (held.request.url.ends_with(page))
                return &held.request;
        return nullptr;
    }

    // The text of the speech or message box on the menu, or "(none)".
    std::string dialogText() const
    {
        if (auto* quest = menu_->childByTag<QuestDialog>(QuestDialogTag))
            return quest->message();
        if (auto* message = menu_->childByTag<MessageDialog>(MessageDialogTag))
            return message->message();
        return "(none)";
    }

    // The pictures shown over the menu at the effects' height. The starbursts flicker between their two
    // pictures, so either reads as "success2_*".
    std::vector<std::string> effectPictures() const
    {
        std::vector<std::string> pictures;
        for (const auto& child : menu_->children())
        {
            if (child->z() != 11)
                continue;
            std::string picture = child->picture();
            if (picture == "Images/effect/success2_1.png" || picture == "Images/effect/success2_2.png")
                picture = "Images/effect/success2_*.png";
            pictures.push_back(picture);
        }
        std::sort(pictures.begin(), pictures.end());
        return pictures;
    }

    // The host calls of one method since the last look, each as its arguments joined by "|".
    std::vector<std::string> callsOf(const std::vector<kelvadore::RecordingHost::Call>& calls,
                                     const std::string& method) const
    {
        std::vector<std::string> found;
        for (const auto& call : calls)
        {
            if (call.method != method)
                continue;
            std::string joined;
            for (const auto& argument : call.arguments)
            {
                if (!joined.empty())
                    joined += "|";
                std::visit(
                    [&](const auto& value)
                    {
                        using V = std::decay_t<decltype(value)>;
                        if constexpr (std::is_same_v<V, std::string>)
                            joined += value;
                        else if constexpr (std::is_arithmetic_v<V>)
                            joined += std::to_string(value);
                    },
                    argument);
            }
            found.push_back(joined);
        }
        return found;
    }

    bool menuLocked() const { return menu_->isBusy() || !menu_->menu()->isEnabled(); }

    HeroLayer* menu_ = nullptr;

private:
    bool prepared_ = false;
};

} // namespace reinforcetest
