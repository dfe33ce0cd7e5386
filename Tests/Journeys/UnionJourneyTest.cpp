// Two players on one game server take a union from its founding to its end: found, search, join, donate, fight the
// union's monster and find the other's damage on it, level up, buy a buff, expel, break up. Each plays in turn on
// the same server, the way two phones would; every union action ends with exactly one union-list request. The texts
// the players type hold Korean, quotes, "%", "&" and "%s", and come back as typed on every screen that shows them.

#include "Classes/App/TitleLayer.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/UserData.h"
#include "Classes/union/UMemberListView.h"
#include "Classes/union/UnionBuffView.h"
#include "Classes/union/UnionGiveView.h"
#include "Classes/union/UnionLayer.h"
#include "Classes/union/UnionLevelView.h"
#include "Classes/union/UnionListView.h"
#include "Classes/union/UnionMakeView.h"
#include "Engine/Http.h"
#include "Engine/Log.h"
#include "Tests/Harness/GameFixture.h"

#include <SQLiteCpp/Database.h>

#include <filesystem>

namespace
{

constexpr const char* kUnionName = "새벽 \"Dawn\" 100% & %s";
constexpr const char* kUnionIntroduction = "매일 21시 \"던전\" & 100% %s";
constexpr const char* kSelfIntroduction = "안녕 \"B\" & 50% %s";

class UnionJourney : public gametest::GameTest
{
protected:
    UnionLayer* scene()
    {
        ke::Node* running = runningScene();
        return running ? running->childByTag<UnionLayer>(MainLayerTag) : nullptr;
    }

    template <typename Dialog> static Dialog* find(ke::Node* node)
    {
        if (!node || !node->isVisible())
            return nullptr;
        if (auto* dialog = dynamic_cast<Dialog*>(node))
            return dialog;
        for (const auto& child : node->children())
            if (Dialog* found = find<Dialog>(child.get()))
                return found;
        return nullptr;
    }

    // Waits for a message box anywhere on the running scene and taps its OK.
    std::string okTheBox()
    {
        EXPECT_TRUE(stepUntil([&] { return find<MessageDialog>(runningScene()) != nullptr; }, 5));
        MessageDialog* box = find<MessageDialog>(runningScene());
        if (!box)
            return {};
        std::string message = box->message();
        tapNode(*box->buttons()->childByTag(MessageDialog::kOkButton));
        step(0.1);
        return message;
    }

    bool settled()
    {
        return scene() && !scene()->isBusy() && !scene()->isListPending() && !scene()->childByTag(LoadingOverlayTag);
    }
    void settle()
    {
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 10));
    }

    // A new phone: its own guest key and no save of the player before. The first start names the player.
    void playAsNew(const std::string& guestKey, const std::string& name)
    {
        playAs(guestKey);
        ASSERT_TRUE(stepUntil([&] { return item(QuestMessageDialog::kSkipButton) != nullptr; }, 5));
        ASSERT_TRUE(press(QuestMessageDialog::kSkipButton));
        step(3);
        harness().tap(640, 360);
        step(1);
        ASSERT_TRUE(harness().textEntry().type(name));
        okTheBox();
        ASSERT_TRUE(stepUntil([&] { return menu() && !menu()->isBusy(); }, 10));
    }

    // Back to a phone that played before.
    void playAs(const std::string& guestKey)
    {
        quit();
        if (std::filesystem::exists(dataDir() / "userinfo.json"))
            std::filesystem::rename(dataDir() / "userinfo.json", dataDir() / ("userinfo-" + currentKey + ".json"));
        currentKey = guestKey;
        const auto kept = dataDir() / ("userinfo-" + guestKey + ".json");
        if (std::filesystem::exists(kept))
            std::filesystem::rename(kept, dataDir() / "userinfo.json");
        host.setAnswer("GetGuestKey", guestKey);
        launch("en");
        logIn();
    }

    void logIn()
    {
        reachMainMenu();
        step(0.5);
    }

    void toUnionScene()
    {
        // A later start may tell of mail and offer the starter kit first: the first is read, the second declined.
        for (int tries = 0; tries < 5 && !stepUntil([&] { return item(static_cast<int>(MenuTag::Union)); }, 1); ++tries)
        {
            if (QuestDialog* speech = find<QuestDialog>(menu()))
                tapNode(*speech);
            else
                harness().back();
            step(0.3);
        }
        ASSERT_TRUE(press(static_cast<int>(MenuTag::Union)));
        ASSERT_TRUE(stepUntil([&] { return scene() != nullptr; }, 5));
        settle();
    }

    DungeonLayer* dungeon()
    {
        ke::Node* running = runningScene();
        return running ? running->childByTag<DungeonLayer>(MainLayerTag) : nullptr;
    }
    // A new player's first visits show the dungeon's tutorials: they are skipped.
    void skipTutorial()
    {
        step(0.2);
        if (!dungeon()->childByTag(kDungeonStoryTag))
            return;
        ASSERT_TRUE(stepUntil([&] { return item(QuestMessageDialog::kSkipButton) != nullptr; }, 5));
        ASSERT_TRUE(press(QuestMessageDialog::kSkipButton));
        ASSERT_TRUE(stepUntil([&] { return !dungeon()->childByTag(kDungeonStoryTag); }, 10));
    }
    // From the union scene into the union dungeon, up to its monster.
    void meetTheUnionMonster()
    {
        ASSERT_TRUE(press(kUnionDungeon));
        ASSERT_TRUE(stepUntil([&] { return dungeon() != nullptr; }, 5));
        EXPECT_TRUE(UserData::getInstance().guildDungeonEntry);
        skipTutorial();
        ASSERT_TRUE(stepUntil([&] { return !dungeon()->isBusy(); }, 10));
        dungeon()->openDungeon(kUnionDungeonFirst);
        skipTutorial();
        ASSERT_TRUE(stepUntil([&] { return dungeon()->enemy() != nullptr && !dungeon()->isBusy(); }, 30));
    }
    // Stops the fight (its damage is reported), then back to the list and to the union scene.
    void leaveTheUnionDungeon()
    {
        ASSERT_NE(dungeon(), nullptr);
        ASSERT_NE(dungeon()->enemy(), nullptr) << "still fighting";
        harness().back();
        ASSERT_EQ(okTheBox(), "Would you like to stop the fight and go into a dungeon list?");
        ASSERT_TRUE(stepUntil([&] { return dungeon() && dungeon()->inListMode() && !dungeon()->isBusy(); }, 10));
        harness().back();
        ASSERT_TRUE(stepUntil([&] { return scene() != nullptr; }, 5)) << "the union dungeon returns to the union";
        settle();
    }

    // The union-list requests sent since the last look.
    int listRequestsSent()
    {
        int lists = 0;
        for (const ke::HttpRequest& request : requests.take())
            lists += request.tag == "UnionList" ? 1 : 0;
        return lists;
    }

    // Runs an action and checks that exactly one union-list request followed it.
    void oneListAfter(const char* action, const std::function<void()>& act)
    {
        listRequestsSent();
        act();
        settle();
        step(0.6);
        EXPECT_EQ(listRequestsSent(), 1) << action;
    }

    std::vector<std::string> memberNames()
    {
        std::vector<std::string> names;
        if (UMemberListView* list = scene() ? scene()->memberList() : nullptr)
            for (const _UMemberListItem& m : list->items())
                names.push_back(m.name);
        return names;
    }
    const _UMemberListItem* member(const std::string& name)
    {
        UMemberListView* list = scene() ? scene()->memberList() : nullptr;
        if (list)
            for (const _UMemberListItem& m : list->items())
                if (m.name == name)
                    return &m;
        return nullptr;
    }
    UMemberListViewCell* rowOf(const std::string& name)
    {
        UMemberListView* list = scene() ? scene()->memberList() : nullptr;
        if (list)
            for (const ke::TableViewCellPtr& cell : list->table()->cellsInView())
                if (auto* row = dynamic_cast<UMemberListViewCell*>(cell.get()); row && row->item().name == name)
                    return row;
        return nullptr;
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> all;
        std::function<void(ke::Node&)> walk = [&](ke::Node& node)
        {
            if (!node.isVisible())
                return;
            if (auto* label = dynamic_cast<ke::Label*>(&node))
                all.push_back(label->string());
            for (const auto& child : node.children())
                walk(*child);
        };
        if (runningScene())
            walk(*runningScene());
        return all;
    }
    bool shows(const std::string& text)
    {
        for (const std::string& t : texts())
            if (t == text)
                return true;
        return false;
    }

    std::string currentKey;
};

TEST_F(UnionJourney, TwoPlayersTakeAUnionFromItsFoundingToItsEnd)
{
    const std::string keyA(32, 'a');
    const std::string keyB(32, 'b');
    const int assertions = ke::assertionCount();

    // A founds the union. Founding costs what a new player owns.
    playAsNew(keyA, "Arden");
    const int playerA = UserData::getInstance().useridx;
    toUnionScene();
    ASSERT_NE(scene()->browserLayer(), nullptr);
    EXPECT_TRUE(scene()->noUnionMenu()->isVisible());
    oneListAfter("found",
                 [&]
                 {
                     ASSERT_TRUE(press(kUnionFound));
                     step(0.1);
                     ASSERT_NE(UnionMakeView::instance(), nullptr);
                     UnionMakeView::instance()->editBox()->setString(kUnionName);
                     ASSERT_TRUE(press(UnionMakeView::kFoundButtonTag));
                     okTheBox();
                 });
    ASSERT_TRUE(scene()->isMaster());
    EXPECT_TRUE(scene()->masterMenu()->isVisible());
    EXPECT_EQ(scene()->myUnion().name, kUnionName);
    EXPECT_TRUE(shows(std::string(kUnionName) + " Guild"));
    EXPECT_TRUE(shows("Member : 1 / 10"));
    EXPECT_TRUE(shows("No Guild Buff."));
    // The introduction, typed into the scene's box and confirmed.
    oneListAfter("union introduction",
                 [&]
                 {
                     ASSERT_TRUE(press(kUnionIntro));
                     ASSERT_TRUE(harness().textEntry().type(kUnionIntroduction));
                     okTheBox();
                 });
    EXPECT_TRUE(shows(kUnionIntroduction));
    const int unionIndex = scene()->myUnion().index;

    // B finds it by a part of its name and joins; the sign-up fee goes to the union. The union's dungeon wants rank
    // 10, which both have reached by then, with seasoned heroes.
    playAsNew(keyB, "Bryn");
    const int playerB = UserData::getInstance().useridx;
    quit();
    {
        SQLite::Database db((dataDir() / "server.db").string(), SQLite::OPEN_READWRITE);
        db.exec("UPDATE players SET level = 10");
        db.exec("UPDATE heroes SET level = 40");
    }
    playAs(keyB);
    toUnionScene();
    UnionListView* browser = UnionListView::instance();
    ASSERT_NE(browser, nullptr);
    EXPECT_GE(browser->items().size(), 3u) << "the computer-made unions";
    scene()->editBox()->setString("Dawn\" 100% & %s");
    ASSERT_TRUE(press(kUnionSearch));
    ASSERT_TRUE(stepUntil([&] { return browser->items().size() == 1; }, 5));
    EXPECT_EQ(browser->items()[0].name, kUnionName);
    EXPECT_TRUE(shows(std::string(kUnionName) + " 연맹"));
    const int64_t goldBeforeJoin = UserData::getInstance().coin;
    oneListAfter("join",
                 [&]
                 {
                     ASSERT_TRUE(press(UnionListViewCell::kSignupTag));
                     okTheBox();
                 });
    EXPECT_EQ(UserData::getInstance().guild, unionIndex);
    EXPECT_EQ(UserData::getInstance().coin, goldBeforeJoin - 1000);
    EXPECT_FALSE(scene()->isMaster());
    EXPECT_FALSE(scene()->masterMenu()->isVisible());
    EXPECT_TRUE(shows(kUnionIntroduction));
    EXPECT_EQ(memberNames().size(), 2u);

    // B writes about themself, and donates most of what is left.
    oneListAfter("self introduction",
                 [&]
                 {
                     ASSERT_TRUE(press(kUnionMyIntro));
                     ASSERT_TRUE(harness().textEntry().type(kSelfIntroduction));
                     okTheBox();
                 });
    ASSERT_NE(member("Bryn"), nullptr);
    EXPECT_EQ(member("Bryn")->introduce, kSelfIntroduction);
    EXPECT_EQ(UserData::getInstance().introduce, kSelfIntroduction);
    EXPECT_TRUE(shows(kSelfIntroduction));
    const int64_t goldBeforeGift = UserData::getInstance().coin;
    oneListAfter("donate",
                 [&]
                 {
                     ASSERT_TRUE(press(kUnionDonate));
                     step(0.1);
                     ASSERT_NE(UnionGiveView::instance(), nullptr);
                     UnionGiveView::instance()->editBox()->setString("90000");
                     ASSERT_TRUE(press(UnionGiveView::kDonateButtonTag));
                     okTheBox();
                 });
    EXPECT_EQ(UserData::getInstance().coin, goldBeforeGift - 90000);
    EXPECT_EQ(scene()->myUnion().stCoin, 91000);
    EXPECT_TRUE(shows("91,000G "));
    harness().back();
    step(0.1);
    ASSERT_EQ(UnionGiveView::instance(), nullptr);
    EXPECT_FALSE(scene()->isPopupOpen());
    // B fights the union's monster for a while, and comes back.
    meetTheUnionMonster();
    // Quick blows before the titan's first answer (it dodges most), then out: stopping the fight reports them.
    requests.take();
    for (int blow = 0; blow < 25; ++blow)
    {
        dungeon()->doAttackByTouch();
        step(0.1);
    }
    leaveTheUnionDungeon();
    bool reported = false;
    for (const ke::HttpRequest& request : requests.take())
        reported = reported ||
                   (request.url.ends_with("/battle_v2.php") && request.body.find("&hatkcount=0&") == std::string::npos);
    ASSERT_TRUE(reported) << "a blow landed and was reported";
    // Leaving the union scene forgets the way back from the dungeon.
    harness().back();
    ASSERT_TRUE(stepUntil([&] { return menu() != nullptr; }, 5));
    EXPECT_FALSE(UserData::getInstance().guildDungeonEntry);
    const int64_t goldOfB = UserData::getInstance().coin;

    // A levels the union up and buys the attack buff with what was donated.
    playAs(keyA);
    toUnionScene();
    ASSERT_TRUE(scene()->isMaster());
    // The union's monster shows what B dealt it.
    meetTheUnionMonster();
    EXPECT_TRUE(shows("Bryn")) << "B's damage on A's list";
    leaveTheUnionDungeon();
    EXPECT_TRUE(shows("Guild Lv. 1"));
    oneListAfter("level up",
                 [&]
                 {
                     ASSERT_TRUE(press(kUnionLevel));
                     ASSERT_TRUE(stepUntil([&] { return item(UnionLevelView::kLevelUpButtonTag) != nullptr; }, 5));
                     ASSERT_TRUE(press(UnionLevelView::kLevelUpButtonTag));
                 });
    EXPECT_EQ(okTheBox(), "Level Up!!!");
    settle();
    EXPECT_TRUE(shows("Guild Lv. 2"));
    EXPECT_TRUE(shows("Member : 2 / 12"));
    EXPECT_EQ(scene()->myUnion().stCoin, 41000);
    oneListAfter("buy a buff",
                 [&]
                 {
                     ASSERT_TRUE(press(kUnionBuff));
                     ASSERT_TRUE(stepUntil([&] { return item(UnionBuffView::kBuyButtonTag) != nullptr; }, 5));
                     ASSERT_TRUE(press(UnionBuffView::kBuyButtonTag));
                 });
    EXPECT_EQ(scene()->myUnion().stCoin, 11000);
    // A day, less the moment since the purchase as the server and the game each count it.
    const std::string ticker = scene()->tickerLabel()->string();
    EXPECT_TRUE(ticker == "Atk +10% : 23hours " || ticker == "Atk +10% : 24hours ") << ticker;
    // Bought twice, it is refused while it runs, and nothing changes.
    scene()->RequestUnionManage(kUnionManageBuyBuff, 0);
    ASSERT_TRUE(stepUntil([&] { return find<QuestDialog>(runningScene()) != nullptr; }, 5));
    EXPECT_EQ(find<QuestDialog>(runningScene())->message(),
              "Buff was already in use.\nPlease try again after finish buff.");
    tapNode(*find<QuestDialog>(runningScene()));
    step(0.2);
    EXPECT_EQ(scene()->myUnion().stCoin, 11000);
    settle();

    // B's name and introduction on the master's member list; then B is expelled and gets back what the funds hold.
    ASSERT_NE(member("Bryn"), nullptr);
    EXPECT_EQ(member("Bryn")->introduce, kSelfIntroduction);
    EXPECT_TRUE(shows(kSelfIntroduction));
    const int64_t goldA = UserData::getInstance().coin;
    oneListAfter("expel",
                 [&]
                 {
                     UMemberListViewCell* row = rowOf("Bryn");
                     ASSERT_NE(row, nullptr);
                     ASSERT_NE(row->expelMenu(), nullptr);
                     EXPECT_EQ(rowOf("Arden")->expelMenu(), nullptr) << "no expel button on the master's own row";
                     tapNode(*row->expelMenu()->childByTag(UMemberListViewCell::kExpelTag));
                     EXPECT_EQ(scene()->joinTargetIndex(), playerB);
                     okTheBox();
                 });
    EXPECT_EQ(memberNames(), std::vector<std::string>{"Arden"});
    EXPECT_EQ(scene()->myUnion().stCoin, 0) << "B's gifts come back as far as the funds hold them";
    EXPECT_EQ(UserData::getInstance().coin, goldA);

    // Breaking up: no list request, since no union is left to list; the browser comes back.
    listRequestsSent();
    ASSERT_TRUE(press(kUnionLeave));
    okTheBox();
    EXPECT_EQ(okTheBox(), "The Guild was Break up.");
    settle();
    EXPECT_EQ(listRequestsSent(), 0);
    EXPECT_EQ(UserData::getInstance().guild, 0);
    EXPECT_TRUE(scene()->noUnionMenu()->isVisible());
    EXPECT_FALSE(scene()->memberMenu()->isVisible());

    // B, expelled, is in no union and has the refund.
    playAs(keyB);
    EXPECT_EQ(UserData::getInstance().guild, 0);
    EXPECT_EQ(UserData::getInstance().coin, goldOfB + 11000);
    EXPECT_NE(playerA, playerB);
    EXPECT_EQ(ke::assertionCount(), assertions) << "no assertion line in the whole journey";
}

} // namespace
