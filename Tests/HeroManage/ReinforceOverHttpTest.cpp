// The main menu against the game server over HTTP: what the menu sends is what the server reads, and what the server
// answers is what the menu shows.

#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/HeroManage/HeroSkillView.h"
#include "Classes/Kit/QuestDialog.h"
#include "Tests/Harness/HangUpServer.h"
#include "Tests/HeroManage/MenuOverHttpFixture.h"

#include <httplib.h>

using namespace kittest;

class ReinforceOverHttpTest : public herotest::MenuOverHttpTest
{
protected:
    // Frames wait only for the replies: the presentations are stepped by the tests.
    ReinforceOverHttpTest() : MenuOverHttpTest(11) { settleTail_ = 1.0 / 60; }

    void press(MenuTag tag) { menu_->menu()->childByTag<ke::MenuItem>(static_cast<int>(tag))->activate(); }

    std::string speech() const
    {
        auto* quest = menu_->childByTag<QuestDialog>(QuestDialogTag);
        return quest ? quest->message() : "";
    }

    // Closes whatever box the presentation left.
    void closeBoxes()
    {
        if (ke::Node* quest = menu_->childByTag(QuestDialogTag))
            menu_->OnQuestDialogBoxOkButton(quest);
        if (ke::Node* message = menu_->childByTag(MessageDialogTag))
            menu_->OnMessageDialogBoxOkButton(message);
    }
};

TEST_F(ReinforceOverHttpTest, UpgradeEnchantAndTrainAgainstTheServer)
{
    enterMenu();
    UserData& user = UserData::getInstance();
    const _HeroData* hero = FindPartyHero(user, 0);
    ASSERT_NE(hero, nullptr);
    const _ItemData* weapon = FindWornItem(user, hero, 0);
    ASSERT_NE(weapon, nullptr);
    const int64_t goldBefore = user.coin;
    const _ItemBaseInfo* base = user.GetItemBaseInfo(weapon->type, weapon->level);
    ASSERT_NE(base, nullptr);
    const int price = base->enf_price;
    ASSERT_GT(price, 0);
    ASSERT_GE(goldBefore, price);

    menu_->selectWeapon(0);
    press(MenuTag::Upgrade);
    settle();
    EXPECT_EQ(user.coin, goldBefore - price) << "the price shown is the price paid";
    EXPECT_EQ(user.upgraded, 1);
    EXPECT_EQ(user.successed + user.failured, 1);
    run(3);
    EXPECT_EQ(menu_->shownGoldAmount(), user.coin);
    closeBoxes();
    EXPECT_FALSE(menu_->isBusy());

    const int64_t goldBeforeEnchant = user.coin;
    press(MenuTag::Enchant);
    settle();
    EXPECT_EQ(user.enchantCount, 1);
    EXPECT_LT(user.coin, goldBeforeEnchant);
    run(2);
    EXPECT_NE(speech().find("enchant"), std::string::npos) << speech();
    EXPECT_EQ(speech().find("Error"), std::string::npos) << speech();
    closeBoxes();

    // The skill: its list, then one training.
    press(MenuTag::Skill);
    settle();
    auto* skills = menu_->childByTag<HeroSkillView>(kHeroPopupTag);
    ASSERT_NE(skills, nullptr);
    EXPECT_FALSE(skills->infoLabel()->isVisible()) << skills->infoLabel()->string();
    ASSERT_GT(skills->nextStep().level, 0);
    ASSERT_TRUE(skills->trainButton()->isVisible());
    const int64_t goldBeforeTraining = user.coin;
    skills->trainButton()->activate();
    settle();
    EXPECT_GE(skills->outcome(), 0);
    EXPECT_EQ(user.coin, goldBeforeTraining - skills->nextStep().coin);
    run(3);
    settle();
    EXPECT_FALSE(skills->infoLabel()->isVisible());
    skills->onBack();
    EXPECT_EQ(menu_->childByTag(kHeroPopupTag), nullptr);
}

// Behind a proxy that drops the line once it has passed an upgrade on: the server has the upgrade once, and the menu
// takes the silence for a failed request.
TEST_F(ReinforceOverHttpTest, AnUpgradeWhoseLineDropsReachesTheServerOnceAndFails)
{
    httplib::Client game("127.0.0.1", port_);
    HangUpServer proxy(
        [&](const HangUpServer::Request& request) -> std::optional<std::string>
        {
            auto reply = game.Post(request.path, request.body, "application/x-www-form-urlencoded");
            if (!reply || request.path == "/item_upgrade.php")
                return std::nullopt;
            return reply->body;
        });
    // The player plays through the proxy from the login on, so that the upgrade goes out on a line kept open.
    port_ = proxy.port();
    enterMenu();
    const int64_t gold = UserData::getInstance().coin;

    menu_->selectWeapon(0);
    press(MenuTag::Upgrade);
    settle();
    EXPECT_EQ(proxy.seen("/item_upgrade.php"), 1);
    EXPECT_EQ(menu_->childByTag(LoadingOverlayTag), nullptr);
    EXPECT_EQ(speech(), "An Error occured to upgrade.\nPlease try again in a few minutes.");
    EXPECT_EQ(UserData::getInstance().coin, gold) << "no reply, nothing applied";
    closeBoxes();
    EXPECT_FALSE(menu_->isBusy());
}
