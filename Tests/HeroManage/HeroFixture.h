/*
 * Seats one known player in the shared UserData and drives the main menu for the tests built on
 * it. The constructor registers the menu's scene and fills the player in; a test then adjusts
 * user() and calls enter(), which builds the layer from that state. The node lookups start from
 * the running scene on each call, so they find the current layer and give null once another scene
 * runs.
 */
#pragma once

#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/UserData.h"
#include "Engine/Label.h"
#include "Tests/Kit/KitFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace herotest
{

inline constexpr int kHeroIndex = 7;
inline constexpr int kFirstItem = 101;

// A logged-in player: a swordsman wearing six items, some gold and potions, a little HP missing, and no tutorial
// to show.
inline void SeatPlayer(UserData& u)
{
    u.useridx = 42;
    u.guestKey = "guest-0001";
    u.serverAddress = "127.0.0.1:8080";
    u.tutorial_mode = 3;
    u.coin = 12'345;
    u.abpotion = 2;
    u.pupotion = 1;
    u.level = 14;
    u.exp = 1250;
    u.mexp = 2400;
    u.cacheGrade = 5;
    u.cacheBaseAtk = 400;
    u.cacheAddedAtk = 12;
    u.cacheBaseHp = 1000;
    u.nowHP = 990;
    u.hpChangedTime = u.getTime();

    _HeroData& hero = u.heroes[0];
    hero.index = kHeroIndex;
    hero.type = 0;
    hero.icon = 1;
    hero.atkCache = 188;
    // Item d gets the index 101 + d, and the hero's field for slot d holds the same number; that
    // match is what ties an item to its slot.
    int* worn[] = {&hero.item1, &hero.item2, &hero.item3, &hero.item4, &hero.item5, &hero.item6};
    const int types[] = {0, 6, 9, 7, 8, 5};
    for (int d = 0; d < kEquipSlots; ++d)
    {
        *worn[d] = kFirstItem + d;
        _ItemData& item = u.items[d];
        item.index = kFirstItem + d;
        item.type = types[d];
        item.level = d;
        // The icon follows from the type: type 0 gives 1 and type 6 gives 19, hence the pictures
        // equip1.png and equip19.png.
        item.icon = types[d] * 3 + 1;
        item.subicon = -1;
        protocol::copyFixedText(item.name, fmt::format("Item {}", d));
        protocol::copyFixedText(item.namekr, fmt::format("장비 {}", d));
    }
    u.items[0].atkAdded = 5;
    u.heroCount = 1;
    u.activeHero[0] = kHeroIndex;
    // -1 marks a place without a hero.
    for (int s = 1; s < kActiveHeroes; ++s)
        u.activeHero[s] = -1;
}

// The seated player on the main menu, entered through the scene switcher as the game does.
class HeroTest : public kittest::KitTest
{
protected:
    HeroTest()
    {
        RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<HeroLayer>(); });
        kelvadore::Native::m_bIsLoadedAds = false;
        SeatPlayer(user());
    }

    UserData& user() { return UserData::getInstance(); }

    HeroLayer& enter()
    {
        stage_->runWithScene(LoadingScene::sceneWithTargetScene(kSceneMainMenu));
        run(2.0 / 60);
        HeroLayer* menu = main();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    HeroLayer* main() const
    {
        ke::Node* scene = stage_->runningScene();
        return scene ? scene->childByTag<HeroLayer>(MainLayerTag) : nullptr;
    }

    ke::MenuItem* item(MenuTag tag) const
    {
        return main() && main()->menu() ? main()->menu()->childByTag<ke::MenuItem>(static_cast<int>(tag)) : nullptr;
    }

    void press(MenuTag tag)
    {
        ke::MenuItem* button = item(tag);
        // A failed assertion returns from press() only; the calling test goes on.
        ASSERT_NE(button, nullptr) << "no button " << static_cast<int>(tag);
        tapNode(*button);
    }

    template <typename D> D* dialog() const
    {
        const int tag = std::is_same_v<D, MessageDialog> ? MessageDialogTag : QuestDialogTag;
        return main() ? main()->childByTag<D>(tag) : nullptr;
    }

    bool hasText(const std::string& text) const
    {
        // The whole text of a label has to match, so "0" is not found in "0 ea".
        const auto texts = kittest::textsUnder(*stage_->runningScene());
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::vector<std::string> methodsCalled()
    {
        std::vector<std::string> methods;
        // Taking the calls also empties the record, so a second call lists only what came in
        // between.
        for (const auto& call : host.takeCalls())
            methods.push_back(call.method);
        return methods;
    }
};

inline bool contains(const std::vector<std::string>& list, const std::string& what)
{
    return std::find(list.begin(), list.end(), what) != list.end();
}

} // namespace herotest
