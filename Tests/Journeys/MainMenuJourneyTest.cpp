// A new player goes through the tutorial and names themself, then reinforces, recruits, trains and heals on the
// main menu; after the game and its server start again, all of it is still there. The real application off
// screen against the game server in the same process, over HTTP.

#include "Classes/App/TitleLayer.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroSkillView.h"
#include "Classes/HeroManage/StarterkitView.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/UserData.h"
#include "Engine/Log.h"
#include "Tests/Harness/GameFixture.h"

#include <fmt/format.h>

#include <map>

namespace
{

constexpr int kWeaponSlot = 0;
constexpr int kArmourSlot = 2;
constexpr auto kSecondHero = static_cast<MenuTag>(static_cast<int>(MenuTag::Hero1) + 1);

// What the player has built up, as the game state holds it.
struct Progress
{
    std::string name;
    int64_t coin = 0;
    int heroes = 0;
    std::vector<int> levels;  // of the first hero's six items
    std::vector<int> bonuses; // atk, def, spd, luk and hp bonuses of the first hero's weapon
    int skillLevel = 0;       // of the first hero
    int nowHp = 0;
    int maxHp = 0;

    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p)
{
    out << p.name << ", " << p.coin << " G, " << p.heroes << " heroes, levels";
    for (int level : p.levels)
        out << " " << level;
    out << ", bonuses";
    for (int bonus : p.bonuses)
        out << " " << bonus;
    return out << ", skill " << p.skillLevel << ", HP " << p.nowHp << "/" << p.maxHp;
}

class MainMenuJourney : public gametest::GameTest
{
protected:
    HeroSkillView* skills()
    {
        return menu() ? dynamic_cast<HeroSkillView*>(menu()->childByTag(kHeroPopupTag)) : nullptr;
    }

    void logIn()
    {
        reachMainMenu();
        step(0.5);
    }

    using GameTest::press;
    void press(MenuTag tag) { ASSERT_TRUE(GameTest::press(static_cast<int>(tag))) << static_cast<int>(tag); }

    void okTheBox()
    {
        ASSERT_TRUE(stepUntil([&] { return box() != nullptr; }, 5));
        tapNode(*box()->buttons()->childByTag(MessageDialog::kOkButton));
        step(0.1);
    }

    // The entry notices run again whenever the menu is entered or a pop-up of the chain closes: the starter kit,
    // which this player declines, and the notice of the welcome mail, which stays unread.
    void dismissTheEntryNotices()
    {
        const bool free = stepUntil(
            [&]
            {
                if (dynamic_cast<StarterkitView*>(menu()->childByTag(kHeroPopupTag)))
                    GameTest::press(StarterkitView::kCloseButton);
                else if (QuestDialog* quest = speech())
                    tapNode(*quest);
                return !menu()->isBusy();
            },
            5);
        EXPECT_TRUE(free);
    }

    // Waits out an upgrade's or enchant's presentation, closing the speech box it may open, until the menu is
    // free again. Returns the speech box's text, or "" when there was none.
    std::string sitThroughTheOutcome()
    {
        std::string said;
        const bool over = stepUntil(
            [&]
            {
                if (QuestDialog* quest = speech())
                {
                    said = quest->message();
                    tapNode(*quest);
                }
                return !menu()->isBusy() && !speech() && !box();
            },
            10);
        EXPECT_TRUE(over) << "the presentation ends";
        return said;
    }

    Progress progress()
    {
        const UserData& user = UserData::getInstance();
        Progress p;
        p.name = user.username;
        p.coin = user.coin;
        p.heroes = user.heroCount;
        const _HeroData& hero = user.heroes[0];
        for (int slot = 0; slot < kEquipSlots; ++slot)
        {
            const int worn[] = {hero.item1, hero.item2, hero.item3, hero.item4, hero.item5, hero.item6};
            const _ItemData* item = itemWithIndex(worn[slot]);
            p.levels.push_back(item ? item->level : -1);
        }
        if (const _ItemData* weapon = itemWithIndex(hero.item1))
            p.bonuses = {weapon->atkAdded, weapon->defAdded, weapon->spdAdded, weapon->lukAdded, weapon->hpAdded};
        p.skillLevel = hero.skill[0].level;
        p.nowHp = user.nowHP;
        p.maxHp = user.cacheBaseHp + user.cacheAddedHp;
        return p;
    }

    static const _ItemData* itemWithIndex(int index)
    {
        const UserData& user = UserData::getInstance();
        for (const _ItemData& item : user.items)
            if (item.index == index && index > 0)
                return &item;
        return nullptr;
    }

    int wornItem(int slot)
    {
        const _HeroData& hero = UserData::getInstance().heroes[0];
        const int worn[] = {hero.item1, hero.item2, hero.item3, hero.item4, hero.item5, hero.item6};
        return worn[slot];
    }

    // The bodies of the requests sent since the last look, by page.
    std::map<std::string, std::vector<std::string>> bodiesByPage()
    {
        std::map<std::string, std::vector<std::string>> bodies;
        const std::string prefix = "http://" + UserData::getInstance().serverAddress;
        for (const ke::HttpRequest& request : requests.take())
            if (request.url.starts_with(prefix))
                bodies[request.url.substr(prefix.size())].push_back(request.body);
        return bodies;
    }
};

TEST_F(MainMenuJourney, WhatANewPlayerBuildsOnTheMainMenuIsKeptAcrossARestart)
{
    launch("en");
    logIn();
    ASSERT_NE(menu(), nullptr);
    UserData& user = UserData::getInstance();

    // The first tutorial, skipped, and the name it asks for.
    ASSERT_TRUE(stepUntil([&] { return item(QuestMessageDialog::kSkipButton) != nullptr; }, 5));
    ASSERT_TRUE(GameTest::press(QuestMessageDialog::kSkipButton));
    step(3);
    harness().tap(640, 360);
    step(1);
    ASSERT_TRUE(harness().textEntry().type("Arden"));
    okTheBox();
    ASSERT_TRUE(stepUntil([&] { return !menu()->isBusy(); }, 10)) << "the tutorial is over";
    EXPECT_EQ(user.username, "Arden");
    requests.take();
    const int assertions = ke::assertionCount();
    const Progress start = progress();

    // Upgrading the armour: it is paid for, and with a higher level the party's HP grows, which the player
    // has not got yet.
    press(static_cast<MenuTag>(static_cast<int>(MenuTag::Slot1) + kArmourSlot));
    step(0.1);
    press(MenuTag::Upgrade);
    sitThroughTheOutcome();
    const Progress upgraded = progress();
    EXPECT_LT(upgraded.coin, start.coin);
    EXPECT_GT(upgraded.levels[kArmourSlot], start.levels[kArmourSlot]) << "level 0 cannot fail but for 2 in 100";
    EXPECT_GT(upgraded.maxHp, start.maxHp);
    EXPECT_LT(upgraded.nowHp, upgraded.maxHp - 9);

    // Buying the missing HP back at once, before it comes back by itself.
    press(MenuTag::RecoverHp);
    okTheBox();
    ASSERT_TRUE(stepUntil([&] { return !menu()->isBusy(); }, 5));
    step(1.1); // the bar follows once the server's clock has moved past the recovery
    const Progress healed = progress();
    EXPECT_EQ(healed.nowHp, healed.maxHp);
    EXPECT_LT(healed.coin, upgraded.coin);
    EXPECT_EQ(menu()->hpPercentShown(), 100);

    // Enchanting the sword with the prob-up potion switched on.
    press(static_cast<MenuTag>(static_cast<int>(MenuTag::Slot1) + kWeaponSlot));
    step(0.1);
    press(MenuTag::ProbUp);
    step(0.1);
    press(MenuTag::Enchant);
    const std::string said = sitThroughTheOutcome();
    EXPECT_FALSE(said.empty()) << "an enchant always speaks";
    const Progress enchanted = progress();
    EXPECT_LT(enchanted.coin, healed.coin);

    // A second hero joins the party.
    press(kSecondHero);
    okTheBox();
    ASSERT_TRUE(stepUntil([&] { return user.heroCount == 2; }, 5));
    EXPECT_EQ(menu()->menu()->childByTag(static_cast<int>(kSecondHero))->picture(),
              fmt::format("icon_hero{}_normal.png", user.heroes[1].icon));
    EXPECT_EQ(user.coin, enchanted.coin - user.heroBase[1].price);

    // The first hero trains their skill.
    press(MenuTag::Skill);
    ASSERT_TRUE(stepUntil([&] { return skills() && skills()->trainButton()->isVisible(); }, 5));
    const int64_t goldBeforeTraining = user.coin;
    const int price = skills()->nextStep().coin;
    ASSERT_TRUE(GameTest::press(HeroSkillView::kTrainButton));
    // The forging and the outcome's picture take 2.4 s; then the pop-up builds itself again from a new list.
    step(2.5);
    ASSERT_TRUE(stepUntil(
        [&]
        {
            return skills() && skills()->trainButton()->isVisible() && skills()->trainButton()->isEnabled() &&
                   !menu()->childByTag(LoadingOverlayTag);
        },
        5))
        << "the outcome plays and the pop-up shows the skill again";
    EXPECT_EQ(user.coin, goldBeforeTraining - price);
    const int trainedTo = skills()->currentStep().level;
    EXPECT_EQ(trainedTo, 1) << "the first level is learnt for sure";
    harness().back();
    step(0.1);
    dismissTheEntryNotices();
    const Progress before = progress();
    EXPECT_EQ(before.skillLevel, trainedTo);
    EXPECT_EQ(before.heroes, 2);

    // What each request carried, exactly.
    const std::string player = fmt::format("useridx={}", user.useridx);
    const std::string guest = player + "&guestidx=" + kGuestKey;
    const std::string skill = player + "&language=en&usertype=0&verm=3&vern=0&verb=1&heroidx=0&slotidx=0";
    const std::map<std::string, std::vector<std::string>> expected = {
        {"/item_upgrade.php", {fmt::format("{}&type={}&abp=0&pup=0", guest, wornItem(kArmourSlot))}},
        {"/charge_hp.php", {player}},
        {"/item_enchant.php", {fmt::format("{}&type={}&abp=0&pup=1", guest, wornItem(kWeaponSlot))}},
        {"/ranking_simple.php", {player, player}},
        {"/hero_buy.php", {player + "&type=1"}},
        {"/skill_list_v2.php", {skill, skill}},
        {"/skill_lvup_v2.php", {skill + "&pup=1"}},
    };
    EXPECT_EQ(bodiesByPage(), expected);

    quit();
    launch("en");
    logIn();
    dismissTheEntryNotices();
    EXPECT_EQ(progress(), before) << "after a restart of the game and its server";
    EXPECT_EQ(menu()->menu()->childByTag(static_cast<int>(kSecondHero))->picture(),
              fmt::format("icon_hero{}_normal.png", UserData::getInstance().heroes[1].icon));

    // The gate pieces, whose pictures the title loaded and let go of before the menu.
    press(MenuTag::GatePieces);
    step(0.1);
    EXPECT_NE(menu()->childByTag(kHeroPopupTag), nullptr);
    harness().back();
    step(0.1);
    EXPECT_EQ(ke::assertionCount(), assertions) << "no assertion line in the whole journey";
}

} // namespace
