// The main menu against the game server over HTTP: what the menu sends is what the server reads, and what the server
// answers is what the menu shows.

#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/HeroManage/HeroSkillView.h"
#include "Classes/Kit/QuestDialog.h"
#include "Server/GameServer.h"
#include "Tests/Kit/KitFixture.h"

using namespace kittest;

class ReinforceOverHttpTest : public KitTest
{
protected:
    struct ServerClock final : kvs::Clock
    {
        std::int64_t now() override { return static_cast<std::int64_t>(kStartTime); }
    };

    ReinforceOverHttpTest() : KitTest(ke::makeCurlTransport())
    {
        host.setAnswer("GetClientTarget", kelvadore::HostValue{std::int32_t{31}});
        kvs::ServerSettings settings;
        settings.database = writable_ / "server.db";
        settings.baseData = std::filesystem::path(KELVADORE_TEST_RESOURCES) / "Json";
        settings.scripts = std::filesystem::path(KELVADORE_TEST_RESOURCES) / "script";
        const kvs::Started started = server_.start(settings, serverClock_, random_);
        EXPECT_TRUE(started) << started.error;
        port_ = started.port;
    }

    ~ReinforceOverHttpTest() override
    {
        stage_.reset();
        server_.stop();
    }

    // Frames until no request is out any more.
    void settle()
    {
        for (int i = 0; i < 50 && stage_->http().outstanding() > 0; ++i)
        {
            stage_->http().waitForReplies(10);
            run(1.0 / 60);
        }
        run(1.0 / 60);
    }

    // A new player logged in on the main menu, free to act.
    HeroLayer& enterMenu()
    {
        UserData& user = UserData::getInstance();
        user.serverAddress = "127.0.0.1:" + std::to_string(port_);
        user.RequestDownloadSave();
        settle();
        EXPECT_GT(user.useridx, 0);
        // Past the tutorial, the starter-kit offer and the mail notice.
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

    ServerClock serverClock_;
    kvs::SeededRandom random_{11};
    kvs::GameServer server_;
    int port_ = 0;
    HeroLayer* menu_ = nullptr;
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
