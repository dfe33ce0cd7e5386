// The union scene against a held transport: its request bodies, the one list request at a time, how each kind of
// failed reply is told, and when Back leaves.

#include "Classes/HeroManage/RankingView.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/union/UMemberListView.h"
#include "Classes/union/UnionLayer.h"
#include "Engine/Label.h"
#include "Tests/Kit/KitFixture.h"

#include <algorithm>
#include <functional>

using namespace kittest;

namespace
{
// Plays the union scene against a transport that holds each request until the test answers it, so
// a test can read the body, check the scene while it waits, and choose the reply. The player, the
// gold and the union come from the shared user data and must be set before the scene is entered. A
// member's scene asks for the list as it opens and drops a further list request until that one is
// answered, so most tests enter, answer the list, and only then act. Replies in turn write the
// user data and the scene's own state, which the tests compare.
constexpr int kPlayer = 7;
constexpr const char* kListPage = "/guild_list.php";
constexpr const char* kManagePage = "/guild_manage.php";
constexpr const char* kMemberPage = "/guild_member.php";

// A full, successful list reply: union 3, marked as the player's own, with members 7 and 8.
// Passing kPlayer as master makes the player master, passing 8 makes it the other member. Reading
// it also sets the user's gold back to 5000.
std::string ownUnion(int master, int opened)
{
    return R"({"result":100,"UserData":{"guild":3,"coin":5000},"Guilds":[{"index":3,"name":"Dawn","myguild":1,)"
           R"("master":)" +
           std::to_string(master) + R"(,"opened":)" + std::to_string(opened) +
           R"(}],"GuildMembers":[{"index":7,"name":"Aria"},{"index":8,"name":"Bryn"}]})";
}
} // namespace

class UnionSceneTest : public KitTest
{
protected:
    // UserData is one shared instance, so its values are set again for every test. The main menu
    // is replaced by an empty layer, which lets Back lead somewhere without building the real
    // menu.
    UnionSceneTest()
    {
        UserData& user = UserData::getInstance();
        user.serverAddress = "127.0.0.1:9";
        user.useridx = kPlayer;
        user.coin = 5000;
        user.guild = 3;
        RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<BaseLayer>(); });
    }

    // Keeps a plain pointer to the new layer for speech() and the callbacks. It does not own the
    // layer, so it must not be used once the scene has been left.
    UnionLayer& enter()
    {
        layer = runMainLayer<UnionLayer>();
        return *layer;
    }

    // Lists only requests still waiting, matched by the end of their address. An answered request
    // is gone from here, so an empty result means that nothing is out for that page.
    std::vector<std::string> bodies(std::string_view page)
    {
        std::vector<std::string> out;
        for (const auto& h : transport_->held)
            if (h.request.url.ends_with(page))
                out.push_back(h.request.body);
        return out;
    }

    // Steps one frame after the reply, so that the checks that follow see the scene after it has
    // reacted.
    void answer(std::string_view page, long status, std::string body)
    {
        answerPage(page, status, std::move(body));
        run(1.0 / 60);
    }

    const QuestDialog* speech() const { return layer->childByTag<QuestDialog>(QuestDialogTag); }
    // Searches the running scene instead of touching the layer pointer, which may no longer be
    // valid by then. With no running scene at all it says false.
    bool leftTheScene()
    {
        return stage_->runningScene() && !stage_->runningScene()->childByTag<UnionLayer>(MainLayerTag);
    }

    UnionLayer* layer = nullptr;
};

TEST_F(UnionSceneTest, OneListRequestAtATimeAndTheMasterFromItsReply)
{
    UnionLayer& scene = enter();
    // Entering sent this by itself; the test has asked for nothing yet.
    EXPECT_EQ(bodies(kListPage), std::vector<std::string>{"useridx=7&guildidx=-1"});
    scene.RequestUnionList(-1);
    EXPECT_EQ(bodies(kListPage).size(), 1u) << "dropped while one is out";
    EXPECT_TRUE(scene.isBusy());

    answer(kListPage, 200, ownUnion(kPlayer, 0));
    EXPECT_TRUE(bodies(kListPage).empty()) << "the reply's own choice of mode sends nothing";
    EXPECT_TRUE(scene.isMaster());
    EXPECT_TRUE(scene.masterMenu()->isVisible());
    EXPECT_FALSE(scene.isBusy());

    // Another master: the master buttons go; a reply without "master" leaves them as they are.
    scene.RequestUnionList(-1);
    answer(kListPage, 200, ownUnion(8, 0));
    // The role follows the latest reply: master 7 before, 8 now.
    EXPECT_FALSE(scene.isMaster());
    EXPECT_FALSE(scene.masterMenu()->isVisible());
    scene.RequestUnionList(-1);
    // Neither a name nor a master is given here, so the name "Dawn" from the earlier replies has
    // to survive as well.
    answer(kListPage, 200, R"({"result":100,"Guilds":[{"index":3,"myguild":1}]})");
    EXPECT_FALSE(scene.masterMenu()->isVisible());
    EXPECT_EQ(scene.myUnion().name, "Dawn");
}

TEST_F(UnionSceneTest, TheSignUpCaptionFollowsTheListAndADroppedLastMemberSaysNoneIsLeft)
{
    UnionLayer& scene = enter();
    auto* toggle = scene.masterMenu()->childByTag<ke::MenuItemToggle>(kUnionSignup);
    ASSERT_NE(toggle, nullptr);
    const auto caption = [toggle]
    {
        for (const auto& child : toggle->children())
            if (auto* label = dynamic_cast<ke::Label*>(child.get()))
                return label->string();
        return std::string("(none)");
    };
    // Before any reply the caption ends in a blank; the one set by a reply further down does not,
    // so the exact texts tell the two apart. Index 1 is the closed state and 0 the open one, the
    // reverse of the reply's "opened".
    EXPECT_EQ(caption(), "No Signup ");
    EXPECT_EQ(toggle->selectedIndex(), 1);
    answer(kListPage, 200, ownUnion(kPlayer, 1));
    EXPECT_EQ(caption(), "can Signup");
    EXPECT_EQ(toggle->selectedIndex(), 0);
    scene.RequestUnionList(-1);
    answer(kListPage, 200, ownUnion(kPlayer, 0));
    EXPECT_EQ(caption(), "No Signup");

    UMemberListView* members = scene.memberList();
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->items().size(), 2u);
    // The gold is changed behind the scene's back, with no reply to announce it. The scene's
    // target can only become 900 if removing the member calls back into it.
    UserData::getInstance().coin = 900;
    members->removeUMemberListFromList(8);
    EXPECT_EQ(scene.targetGoldAmount(), 900) << "the changed callback reached the scene";
    auto* message = members->childByTag<ke::Label>(kMemberListMessageTag);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->string(), "");
    // Removing member 8 left one entry and an empty message; this removes the last, and only then
    // does the message appear.
    members->removeUMemberListFromList(7);
    EXPECT_TRUE(members->items().empty());
    EXPECT_EQ(message->string(), "Can't find Guild.");
}

TEST_F(UnionSceneTest, ManageBodiesAndHowFailuresAreTold)
{
    UnionLayer& scene = enter();
    answer(kListPage, 200, ownUnion(kPlayer, 0));

    // The sign-up box asks by what the server last said, not by what it shows.
    scene.ButtonCallback(scene.masterMenu()->childByTag(kUnionSignup));
    EXPECT_EQ(bodies(kManagePage), std::vector<std::string>{"useridx=7&type=980"});
    // A refusal reads no user document.
    answer(kManagePage, 200, R"({"result":640,"UserData":{"coin":1}})");
    // A fatal check, because the next line reads through the pointer.
    ASSERT_NE(speech(), nullptr);
    EXPECT_EQ(speech()->message(), "Buff was already in use.\nPlease try again after finish buff.");
    EXPECT_EQ(UserData::getInstance().coin, 5000);
    EXPECT_TRUE(bodies(kListPage).empty());
    // The box is closed here so that the later check for no box proves the missing reply opened
    // none.
    layer->OnQuestDialogBoxOkButton(const_cast<QuestDialog*>(speech()));

    // The buff purchase names the offer.
    scene.RequestUnionManage(kUnionManageBuyBuff, 3);
    EXPECT_EQ(bodies(kManagePage), std::vector<std::string>{"useridx=7&type=311&bidx=3"});
    // No reply at all says nothing; a reply that failed says the general failure.
    answer(kManagePage, 0, "");
    EXPECT_EQ(speech(), nullptr);
    // A silent failure must still end the wait, or the scene would stay locked with nothing on
    // screen to explain it.
    EXPECT_FALSE(scene.isBusy());
    scene.RequestUnionMember(kUnionMemberExpel, 8);
    EXPECT_EQ(bodies(kMemberPage), std::vector<std::string>{"useridx=7&type=401&target=8"});
    answer(kMemberPage, 500, "");
    ASSERT_NE(speech(), nullptr);
    EXPECT_EQ(speech()->message(), "An Error occured.\nPlease try again in a few minutes.");
    layer->OnQuestDialogBoxOkButton(const_cast<QuestDialog*>(speech()));

    // Typed introductions go percent-encoded: nothing in them can add a field.
    scene.RequestUnionIntroduce("a&type=999 100% \"x\"");
    // "&" becomes %26, "=" %3d, a blank %20, "%" %25 and a quote %22. The typed "type=999" thus
    // stays inside the name field, and the only type sent is 910.
    EXPECT_EQ(bodies(kManagePage),
              std::vector<std::string>{"useridx=7&type=910&name=a%26type%3d999%20100%25%20%22x%22"});
}

TEST_F(UnionSceneTest, BackWaitsForWhatIsOpenAndForgetsTheWayBackFromTheDungeon)
{
    // Set before entering, so that the last check can show that leaving clears it.
    UserData::getInstance().guildDungeonEntry = true;
    UnionLayer& scene = enter();
    // This press is dropped, not remembered: the scene is still there after the reply below has
    // unlocked it.
    scene.onBack();
    EXPECT_FALSE(leftTheScene()) << "a request is out";
    // A refused list unlocks the scene once its speech box is up, so Back then leaves.
    answer(kListPage, 200, R"({"result":601})");
    ASSERT_NE(speech(), nullptr);
    EXPECT_FALSE(scene.isBusy());

    layer->OnQuestDialogBoxOkButton(const_cast<QuestDialog*>(speech()));
    // A list reply unlocks the scene under an open pop-up, as the donation's refresh does; Back still waits.
    scene.UnionGiveBox();
    ASSERT_TRUE(scene.isPopupOpen());
    scene.RequestUnionList(-1);
    answer(kListPage, 200, ownUnion(kPlayer, 1));
    EXPECT_FALSE(scene.isBusy());
    scene.onBack();
    // The same two frames as in the successful case further down, so a scene change would have had
    // time to show here too.
    run(2.0 / 60);
    EXPECT_FALSE(leftTheScene()) << "the pop-up is open";
    // The pop-up itself is handed over as the sender, looked up by its tag.
    scene.CloseCallback(scene.childByTag(kUnionGiveTag));
    EXPECT_FALSE(scene.isPopupOpen());

    scene.onBack();
    run(2.0 / 60);
    EXPECT_TRUE(leftTheScene());
    EXPECT_FALSE(UserData::getInstance().guildDungeonEntry);
}

TEST_F(UnionSceneTest, TheGoldCounterFollowsEveryReplyThatReadsTheUserDocument)
{
    // Entered before the gold was known: the counter starts at nothing.
    UserData::getInstance().coin = 0;
    UnionLayer& scene = enter();
    // One action and its outcome: what sends the request, the page that answers, the reply, and
    // the gold expected after it. The first step sends nothing, because entering has already asked
    // for the list.
    struct Step
    {
        const char* what;
        std::function<void()> send;
        const char* page;
        const char* reply;
        int gold;
    };
    // The steps share one scene and run in this order. The gold goes from 0 to 50000, 40000, 45000
    // and 30000, so the counter has to run down as well as up.
    const Step steps[] = {
        {"the list", [] {}, kListPage, R"({"result":100,"UserData":{"guild":3,"coin":50000},"Guilds":[]})", 50'000},
        {"a level-up", [&] { scene.RequestUnionManage(kUnionManageLevelUp); }, kManagePage,
         R"({"result":100,"type":301,"UserData":{"coin":40000}})", 40'000},
        {"expelled, and the list again", [&] { scene.RequestUnionList(-1); }, kListPage,
         R"({"result":100,"UserData":{"guild":0,"coin":45000}})", 45'000},
        {"dissolved", [&] { scene.RequestUnionManage(kUnionManageDissolve); }, kManagePage,
         R"({"result":100,"type":999,"UserData":{"guild":0,"coin":30000}})", 30'000},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.send();
        answer(step.page, 200, step.reply);
        // The target is right as soon as the reply is read; the shown amount is checked only after
        // the counter has had time to run.
        EXPECT_EQ(scene.targetGoldAmount(), step.gold);
        // The dialog that an action shows, and the list that it asks for, change no gold.
        if (auto* box = layer->childByTag(MessageDialogTag))
            layer->OnMessageDialogBoxOkButton(box);
        // An action may ask for the list again. That request is answered with a bare success,
        // without a user document, so that it cannot be the source of the gold checked below.
        if (!bodies(kListPage).empty())
            answer(kListPage, 200, R"({"result":100})");
        // Three seconds let the shown amount catch up with the target.
        run(3);
        EXPECT_EQ(scene.shownGoldAmount(), step.gold);
    }
}

TEST_F(UnionSceneTest, EnteringAndLeavingTellTheHostInOrderAndOnlyTheBrowserPlaysMusic)
{
    struct Case
    {
        const char* what;
        int guild;
        const char* music;
    };
    for (const Case& c : {Case{"a member", 3, ""}, Case{"no union", 0, "Sound/main_dungeon_1.ogg"}})
    {
        SCOPED_TRACE(c.what);
        // Has to come before enter(), since the scene chooses between the member's view and the
        // browser as it opens.
        UserData::getInstance().guild = c.guild;
        // Reading the host's calls also empties the record, so this throws away whatever came
        // before and the next check sees only what entering did.
        hostCalls();
        // The second round would otherwise still find the music of the first.
        audio_->music.clear();
        UnionLayer& scene = enter();
        EXPECT_EQ(hostMethods(), (std::vector<std::string>{"LoadAdsFull", "HideAds"}));
        EXPECT_EQ(audio_->music, c.music);
        EXPECT_NE(ke::stage().frames().find("union_frame2.png"), nullptr);

        // The games-service ranks, half a second apart.
        run(2);
        std::vector<kelvadore::HostValue> boards;
        for (const auto& call : hostCalls())
            if (call.method == "GooglePlay_requestMyRank")
                boards.push_back(call.arguments.at(0));
        EXPECT_EQ(boards, (std::vector<kelvadore::HostValue>{0, 1, 2}));

        // A member's list request is still out and would hold Back, so it is answered first.
        // Without a union there is nothing to answer.
        if (c.guild > 0)
            answer(kListPage, 200, ownUnion(8, 0));
        scene.onBack();
        run(2.0 / 60);
        ASSERT_TRUE(leftTheScene());
        // The calls made earlier were already taken above, so this is what leaving alone told the
        // host.
        EXPECT_EQ(hostMethods(), std::vector<std::string>{"HideAds"});
        EXPECT_EQ(ke::stage().frames().find("union_frame2.png"), nullptr) << "the scene's sheet stays loaded";
    }
}

TEST_F(UnionSceneTest, TheTopButtonsOpenTheSharedPopupsWhereTheSceneAlwaysPutThem)
{
    UserData::getInstance().rouletteenable = true;
    UnionLayer& scene = enter();
    answer(kListPage, 200, ownUnion(8, 0));
    // The shop and the ranks open under the same tag, so finding a pop-up there does not say which
    // one it is; isIt tells by its class, and for the ranks also by the tab it opens on.
    struct Case
    {
        int button;
        int tag;
        int z;
        float scale;
        std::function<bool(ke::Node&)> isIt;
    };
    const Case cases[] = {
        {kUnionShop, kScenePopupSlotTag, 15, 1.0f, [](ke::Node& n) { return dynamic_cast<ShopView*>(&n) != nullptr; }},
        {kUnionRank, kScenePopupSlotTag, 26, 1.1f,
         [](ke::Node& n)
         {
             auto* boards = dynamic_cast<RankingView*>(&n);
             return boards && boards->currentTab() == 4;
         }},
        {kUnionRoulette, kUnionRouletteTag, kUnionPopupZ, 1.0f, [](ke::Node&) { return true; }},
    };
    // Each round ends with the pop-up gone and the scene free again, which the next one relies on,
    // because the first two use the same slot.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        scene.ButtonCallback(scene.menu()->childByTag(c.button));
        auto* popup = scene.childByTag<PopupView>(c.tag);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(c.isIt(*popup));
        EXPECT_EQ(popup->z(), c.z);
        EXPECT_FLOAT_EQ(popup->scale(), c.scale);
        // An open pop-up counts as busy even though no request is out.
        EXPECT_TRUE(scene.isBusy());
        popup->onBack();
        run(1.0 / 60);
        EXPECT_EQ(scene.childByTag(c.tag), nullptr);
        EXPECT_FALSE(scene.isBusy());
    }

    // The shop that the found pop-up opens closes back to the scene, which forgets that a pop-up was open.
    UserData::getInstance().guild = 0;
    // Two pop-ups in a chain: the founding box sets the open mark, and the shop that replaces it
    // must clear that mark on closing. If it stayed set, Back would go on waiting for a pop-up
    // that is no longer there.
    scene.UnionMakeBox();
    ASSERT_TRUE(scene.isPopupOpen());
    scene.CoinShopCallback(nullptr);
    auto* shop = scene.childByTag<PopupView>(kScenePopupSlotTag);
    ASSERT_NE(shop, nullptr);
    shop->onBack();
    EXPECT_FALSE(scene.isPopupOpen());
}
