// The union browser and the found and donate pop-ups against the game server over HTTP: a player finds a union by
// its name, joins it and donates, and the gold that leaves the player is the gold the union gains; a donation that
// is not a positive amount the player has changes nothing. A founded union's name comes back as typed.

#include "Classes/Kit/LoadingScene.h"
#include "Classes/union/UnionGiveView.h"
#include "Classes/union/UnionLayer.h"
#include "Classes/union/UnionListView.h"
#include "Classes/union/UnionMakeView.h"
#include "Tests/Kit/OverHttpFixture.h"

using namespace kittest;

class UnionPopupsOverHttpTest : public OverHttpTest
{
protected:
    UnionPopupsOverHttpTest() : OverHttpTest(5)
    {
        RegisterSceneTarget(kSceneUnion, [] { return ke::Node::make<UnionLayer>(); });
    }

    UnionLayer& enterUnion()
    {
        logIn();
        stage_->runWithScene(LoadingScene::sceneWithTargetScene(kSceneUnion));
        run(2.0 / 60);
        settle();
        scene_ = stage_->runningScene()->childByTag<UnionLayer>(MainLayerTag);
        EXPECT_NE(scene_, nullptr);
        return *scene_;
    }

    // Types an amount into the donate pop-up, confirms it, and closes the notice the reply brings.
    std::string donate(UnionGiveView& give, const std::string& typed)
    {
        give.editBox()->setString(typed);
        ke::MenuItem* button = nullptr;
        for (ke::Node* child : give.drawOrder())
            if (auto* menu = dynamic_cast<ke::Menu*>(child))
                if (!button)
                    button = menu->childByTag<ke::MenuItem>(UnionGiveView::kDonateButtonTag);
        EXPECT_NE(button, nullptr);
        if (!button)
            return {};
        button->activate();
        ok(give);
        settle();
        const std::string notice = boxText(give);
        ok(give);
        return notice;
    }

    UnionLayer* scene_ = nullptr;
};

TEST_F(UnionPopupsOverHttpTest, AJoinedPlayersGoldGoesToTheUnionAndNowhereElse)
{
    UnionLayer& scene = enterUnion();
    UserData& user = UserData::getInstance();
    UnionListView* browser = UnionListView::instance();
    ASSERT_NE(browser, nullptr);
    EXPECT_GE(browser->items().size(), 3u) << "a new world has unions of its own";

    browser->RequestUnionFind("Iron");
    settle();
    ASSERT_EQ(browser->items().size(), 1u);
    EXPECT_EQ(browser->items()[0].name, "Iron Wolves");
    auto* row = dynamic_cast<UnionListViewCell*>(browser->table()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->signupButton()->isVisible());
    const int64_t held = user.coin;
    row->OnUnionListButton(nullptr);
    ok(scene);
    settle();
    ASSERT_GT(user.guild, 0);
    const int64_t joined = user.coin;
    const int fee = static_cast<int>(held - joined);
    EXPECT_GT(fee, 0);

    scene.UnionGiveBox();
    run(1.0 / 60);
    auto* give = scene.childByTag<UnionGiveView>(kUnionGiveTag);
    ASSERT_NE(give, nullptr);
    const int before = scene.myUnion().stCoin;

    // Typed text stays one field: the server reads no number there and refuses.
    EXPECT_EQ(donate(*give, "2500&type=999"), "An error occured\nPlease try again a few minutes");
    EXPECT_EQ(donate(*give, "-100"), "An error occured\nPlease try again a few minutes");
    EXPECT_EQ(donate(*give, "0"), "An error occured\nPlease try again a few minutes");
    EXPECT_EQ(donate(*give, std::to_string(joined + 1)), "Not enough Golds to donated.");
    EXPECT_EQ(user.coin, joined);
    EXPECT_EQ(scene.myUnion().stCoin, before);
    EXPECT_GT(user.guild, 0) << "nothing dissolved the union";

    EXPECT_EQ(donate(*give, "2500"), "Gold donated.");
    EXPECT_EQ(user.coin, joined - 2500);
    EXPECT_EQ(scene.myUnion().stCoin, before + 2500);
    EXPECT_NE(scene.childByTag(kUnionGiveTag), nullptr) << "the pop-up stays for the next donation";
}

TEST_F(UnionPopupsOverHttpTest, AFoundedUnionsNameComesBackAsTyped)
{
    UnionLayer& scene = enterUnion();
    UserData& user = UserData::getInstance();
    const std::string name = "별빛 \"%s\" & 50%";

    scene.UnionMakeBox();
    run(1.0 / 60);
    UnionMakeView* make = UnionMakeView::instance();
    ASSERT_NE(make, nullptr);
    make->editBox()->setString(name);
    make->ConfirmUnionMake();
    ok(*make);
    settle();
    EXPECT_EQ(scene.childByTag(kUnionMakeTag), nullptr);
    ASSERT_GT(user.guild, 0);
    EXPECT_TRUE(scene.isMaster());
    EXPECT_EQ(scene.myUnion().name, name);
    EXPECT_EQ(user.coin, 0) << "founding took the price and nothing else";
    // The browser, which reads its reply as it comes, finds it by a part of its name.
    UnionListView* browser = UnionListView::instance();
    ASSERT_NE(browser, nullptr);
    browser->RequestUnionFind("\"%s\"");
    settle();
    ASSERT_EQ(browser->items().size(), 1u);
    EXPECT_EQ(browser->items()[0].name, name);

    // The name is taken now: a second founding is refused by the server's own answer.
    scene.UnionMakeBox();
    run(1.0 / 60);
    make = UnionMakeView::instance();
    ASSERT_NE(make, nullptr);
    make->RequestUnionMake(name);
    settle();
    EXPECT_EQ(boxText(*make), "You're already in the Guild.");
}
