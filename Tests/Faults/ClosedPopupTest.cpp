// Every pop-up that sends a request, closed by the player before it is done: while its request is out, and while
// the outcome of its reply still plays. What the reply changed in the game state must still reach the scene that
// opened the pop-up; what belonged to the pop-up alone (its dialogs, sounds, effects) must not play.

#include "Classes/HeroManage/CouponView.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroSkillView.h"
#include "Classes/HeroManage/PostView.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/HeroManage/SettingView.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/union/UnionGiveView.h"
#include "Classes/union/UnionLayer.h"
#include "Classes/union/UnionMakeView.h"
#include "Engine/Label.h"
#include "Tests/HeroManage/HeroFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// Says on which side of the server's reply the player presses Back. The test calls backPressed()
// once per case, and this value decides whether answerPage() runs before or after it.
enum class Closed
{
    // Back comes first, so the reply arrives for a pop-up that may already be gone.
    WhileRequestOut,
    // The reply comes first, then the row's outcome time passes, then Back.
    WhileOutcomePlays,
};

// One pop-up with one request of its own, and what the test needs to drive it. The rows are filled
// by position, so a new field belongs at the end with a default, as with locked, or every row has
// to change.
struct Row
{
    // Becomes part of the gtest case name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Must be one of the targets that the fixture's constructor registers.
    int sceneTarget;
    // Written to the player's data before the scene is built. Above 0, answerOthers() answers the
    // union list with kOwnUnion, whose index 3 is the guild that the member rows use.
    int guild;
    // Opens the pop-up on the scene's main layer and makes it send the request.
    std::function<ke::Node*(ke::Node& mainLayer)> send;
    // End of the request's URL. It picks the request that answerOthers() leaves waiting, and
    // exactly one such request must be out before Back is pressed.
    const char* page;
    // JSON body sent with status 200. The numbers that check expects come from here, except the
    // donated total of UnionDonate.
    const char* reply;
    // How long after the reply the player closes it, while its outcome plays; 0 when nothing plays.
    float outcome;
    // The scene shows the new state; null for pop-ups whose replies change nothing that the scene shows.
    std::function<void(ke::Node& mainLayer)> check;
    // Locked while its request is out: Back does nothing until the outcome has played.
    bool locked = false;
};

// Casts to a reference, so a layer of another type throws std::bad_cast at once instead of handing
// a null pointer to the row.
HeroLayer& menuOf(ke::Node& layer)
{
    return dynamic_cast<HeroLayer&>(layer);
}

UnionLayer& unionOf(ke::Node& layer)
{
    return dynamic_cast<UnionLayer&>(layer);
}

using kittest::findUnder;

// Works for the layers of both scenes, since it goes through SceneSkeleton rather than HeroLayer
// or UnionLayer.
void expectGold(ke::Node& layer, int gold)
{
    EXPECT_EQ(dynamic_cast<SceneSkeleton&>(layer).targetGoldAmount(), gold) << "the scene kept the old gold";
}

// Looks for a label whose whole text equals the given one; a longer text that merely contains it
// doesn't count.
bool showsText(ke::Node& layer, const std::string& text)
{
    const std::vector<std::string> texts = kittest::textsUnder(layer);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A list with one mail, given straight to readPostList() by both mail rows, so neither depends on
// a list sent by the server.
constexpr const char* kMail = R"({"PostList":[{"id":1,"sender":"GM","msg":"Hi","item_type":1,"item_count":5000}]})";

const Row kRows[] = {
    {"SkillLevelUp", kSceneMainMenu, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         menuOf(layer).HeroSkillBox();
         auto* view = layer.childByTag<HeroSkillView>(kHeroPopupTag);
         view->RequestHeroSkillUp();
         return view;
     },
     "/skill_lvup_v2.php",
     R"({"result":100,"success":4,"UserData":{"coin":45000,"Heroes":[{"index":7,"type":0,"icon":1,"item1":101,)"
     R"("item2":102,"item3":103,"item4":104,"item5":105,"item6":106,"skill1_level":1,"skill1_name":"Whirlwind"}]}})",
     0.5f,
     [](ke::Node& layer)
     {
         expectGold(layer, 45'000);
         EXPECT_TRUE(showsText(layer, "Whirlwind")) << "the main menu kept the old skill";
     }},
    {"RouletteSpin", kSceneMainMenu, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         // Set before the box opens. The reply then reports rticket 2, one fewer than the three
         // given here.
         UserData::getInstance().rouletteticket = 3;
         menuOf(layer).RouletteBox();
         auto* view = layer.childByTag<RouletteView>(kRouletteTag);
         view->startRoulette(1);
         return view;
     },
     "/roulette_v2.php", R"({"result":100,"roulette":{"coin":11000,"rresult":2,"rticket":2,"gcoin":500}})", 1.0f,
     [](ke::Node& layer) { expectGold(layer, 11'000); }, true},
    {"RoulettePockets", kSceneMainMenu, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         // Far from the 9,000 in the reply, so the gold check can't pass on the amount the player
         // had before.
         UserData::getInstance().coin = 1'000'000;
         menuOf(layer).RouletteBox();
         auto* view = layer.childByTag<RouletteView>(kRouletteTag);
         view->buyRouletteReal(1);
         return view;
     },
     "/rticketbuy.php", R"({"result":100,"roulette":{"coin":9000,"rticket":13}})", 0,
     [](ke::Node& layer) { expectGold(layer, 9'000); }, true},
    {"ShopReceipt", kSceneMainMenu, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         menuOf(layer).CoinShopCallback(nullptr);
         auto* shop = dynamic_cast<ShopView*>(menuOf(layer).popupInSlot(kPopupShop));
         // The purchase has to run in this order: started, completed under the same 1100, and only
         // then charged, which is the request to /charge_coin_v2.php that the row waits for.
         shop->StartDirectPurchase(100, 1100);
         shop->onPurchaseComplete(1100, "txid-0001", "signature");
         shop->RequestChargeCoin();
         return shop;
     },
     "/charge_coin_v2.php", R"({"result":100,"coin":99999})", 0, [](ke::Node& layer) { expectGold(layer, 99'999); },
     true},
    {"MailReceiveAll", kSceneMainMenu, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         menuOf(layer).PostBox();
         auto* mail = layer.childByTag<PostView>(kHeroPopupTag);
         mail->readPostList(kMail);
         mail->SendReadPostItem();
         return mail;
     },
     "/post_receive_item.php", R"({"result":100,"coin":17345})", 0, [](ke::Node& layer) { expectGold(layer, 17'345); }},
    {"MailReceiveOne", kSceneMainMenu, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         menuOf(layer).PostBox();
         auto* mail = layer.childByTag<PostView>(kHeroPopupTag);
         mail->readPostList(kMail);
         // Lets stage time pass between filling the list and looking for its cell. The result of
         // findUnder() is used unchecked, so the cell must exist by the next line.
         ke::stage().step(0.1f);
         findUnder<PostViewCell>(*mail)->SendReadPostItem();
         return mail;
     },
     "/post_receive_item.php", R"({"result":100,"coin":17345})", 0, [](ke::Node& layer) { expectGold(layer, 17'345); }},
    {"Coupon", kSceneMainMenu, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         menuOf(layer).CouponCallback(nullptr);
         auto* coupon = dynamic_cast<CouponView*>(menuOf(layer).popupInSlot(kPopupCoupon));
         coupon->RequestUseCoupon("KELVA2026WELCOME");
         return coupon;
     },
     "/use_coupon.php", R"({"result":100,"UserData":{"unreadMessage":1}})", 0, nullptr, true},
    {"Boards", kSceneMainMenu, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         // Opening the board is enough to send its request, so nothing is called on the pop-up
         // afterwards. UnionLevel and UnionBuffs work the same way.
         menuOf(layer).RankingCallback(kTabPower);
         return menuOf(layer).popupInSlot(kPopupRanking);
     },
     "/ranking.php", R"({"result":100,"ranking":{}})", 0, nullptr},
    {"Rename", kSceneMainMenu, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         menuOf(layer).SettingCallback(nullptr);
         auto* options = dynamic_cast<SettingView*>(menuOf(layer).popupInSlot(kPopupSetting));
         options->RequestChangeName("Aria");
         return options;
     },
     "/option_save_name.php", R"({"result":890})", 0.2f, nullptr},
    {"UnionFound", kSceneUnion, 0,
     [](ke::Node& layer) -> ke::Node*
     {
         // The player starts with guild 0 here, and the reply brings guild 9. The member menu can
         // therefore show only if the founding reached the scene.
         unionOf(layer).UnionMakeBox();
         auto* make = layer.childByTag<UnionMakeView>(kUnionMakeTag);
         make->RequestUnionMake("Dawn");
         return make;
     },
     "/guild_make.php", R"({"result":100,"UserData":{"coin":2345,"guild":9}})", 0,
     [](ke::Node& layer)
     {
         expectGold(layer, 2'345);
         EXPECT_TRUE(unionOf(layer).memberMenu()->isVisible()) << "the scene stayed on the browser";
     }},
    {"UnionDonate", kSceneUnion, 3,
     [](ke::Node& layer) -> ke::Node*
     {
         unionOf(layer).UnionGiveBox();
         auto* give = layer.childByTag<UnionGiveView>(kUnionGiveTag);
         give->RequestUnionGive("5000", "0", "0");
         return give;
     },
     "/guild_manage.php", R"({"result":100,"UserData":{"coin":7345}})", 0.2f,
     [](ke::Node& layer)
     {
         expectGold(layer, 7'345);
         // The donation's reply carries only the gold. The 5,100 stands in kOwnUnionAfter, which
         // the test sends when the scene asks for its union list again.
         EXPECT_EQ(unionOf(layer).myUnion().stCoin, 5'100) << "the scene kept the old donations";
     }},
    {"UnionLevel", kSceneUnion, 3,
     [](ke::Node& layer) -> ke::Node*
     {
         unionOf(layer).UnionLevelBox();
         return layer.childByTag(kUnionLevelTag);
     },
     "/guild_manage.php", R"({"result":110,"message":"Level 2"})", 0, nullptr},
    {"UnionBuffs", kSceneUnion, 3,
     [](ke::Node& layer) -> ke::Node*
     {
         unionOf(layer).UnionBuffBox();
         return layer.childByTag(kUnionBuffTag);
     },
     "/guild_manage.php", R"({"result":100,"buff":[]})", 0, nullptr},
};

// The union that the scene shows, before and after a donation of 5,000 gold.
constexpr const char* kOwnUnion = R"({"result":100,"Guilds":[{"index":3,"name":"Dawn","myguild":1,"stCoin":100}]})";
// Differs from kOwnUnion in stCoin alone: 100 before, plus the 5,000 donated, makes 5,100.
constexpr const char* kOwnUnionAfter =
    R"({"result":100,"Guilds":[{"index":3,"name":"Dawn","myguild":1,"stCoin":5100}]})";

// Holds the row's index rather than a copy, so the printer, the name generator and the test all
// read the same kRows entry.
struct Case
{
    int row;
    Closed closed;
};

// Found by gtest through argument-dependent lookup, so it has to stay in the same namespace as
// Case; otherwise a failure prints the raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << kRows[c.row].name
        << (c.closed == Closed::WhileRequestOut ? ", closed while its request is out"
                                                : ", closed while its outcome plays");
}

// Gives each row the early close, and a second case only where an outcome takes time. SkillLevelUp
// with 0.5 gets two cases, Boards with 0 gets one.
std::vector<Case> everyCase()
{
    std::vector<Case> cases;
    for (int row = 0; row < static_cast<int>(std::size(kRows)); ++row)
    {
        cases.push_back({row, Closed::WhileRequestOut});
        if (kRows[row].outcome > 0)
            cases.push_back({row, Closed::WhileOutcomePlays});
    }
    return cases;
}

// Searches the node itself and then everything below it, stopping at the first dialog tag. It
// works on a detached pop-up as well as on the scene's layer.
bool hasDialog(const ke::Node& node)
{
    if (node.tag() == MessageDialogTag || node.tag() == QuestDialogTag)
        return true;
    return std::any_of(node.children().begin(), node.children().end(),
                       [](const auto& child) { return hasDialog(*child); });
}

} // namespace

class ClosedPopupTest : public kittest::KitTest, public ::testing::WithParamInterface<Case>
{
protected:
    // The targets must be registered before LoadingScene is asked for one, so this happens ahead
    // of each test body.
    ClosedPopupTest()
    {
        RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<HeroLayer>(); });
        RegisterSceneTarget(kSceneUnion, [] { return ke::Node::make<UnionLayer>(); });
    }

    // Null while no scene runs or the running one has no main layer. It looks the layer up afresh
    // on each call, which lets the test notice a changed scene.
    ke::Node* mainLayer() const
    {
        return stage_->runningScene() ? stage_->runningScene()->childByTag(MainLayerTag) : nullptr;
    }

    // Answers what the scene and the pop-up asked for by themselves, as a server with little to say.
    void answerOthers(std::string_view except)
    {
        // An answer can make the scene ask for more, so this goes up to four rounds. Whatever is
        // still asked after the last round stays held.
        for (int round = 0; round < 4; ++round)
        {
            // Takes the whole list and leaves an empty one behind, because done() may add new
            // requests to held while the loop below walks the old ones.
            auto held = std::exchange(transport_->held, {});
            std::erase_if(held,
                          [&](auto& h)
                          {
                              // The excepted page's request goes back to held, still unanswered,
                              // and is dropped from the local list. It thus survives every round
                              // until the test answers it.
                              if (h.request.url.ends_with(except))
                              {
                                  transport_->held.push_back(std::move(h));
                                  return true;
                              }
                              return false;
                          });
            if (held.empty())
                return;
            for (auto& h : held)
            {
                // Only a player in a guild gets the real list; in the UnionFound row, with guild
                // 0, the same page gets the bare success.
                const bool ownUnion = h.request.url.ends_with("/guild_list.php") && UserData::getInstance().guild > 0;
                h.done(ke::HttpResponse{h.request.tag, true, 200, ownUnion ? kOwnUnion : R"({"result":100})", ""});
            }
            run(0.5);
        }
    }
};

// Opens the scene, lets the row send its request, presses Back before or after the reply, then
// checks two things: a gone pop-up stays silent, and the scene shows the new state.
TEST_P(ClosedPopupTest, TheSceneShowsWhatTheReplyChangedAndThePopupPlaysNothing)
{
    const Row& row = kRows[GetParam().row];
    const Closed closed = GetParam().closed;
    UserData& user = UserData::getInstance();
    herotest::SeatPlayer(user);
    user.guild = row.guild;
    stage_->runWithScene(LoadingScene::sceneWithTargetScene(row.sceneTarget));
    run(2.0 / 60);
    ASSERT_NE(mainLayer(), nullptr);
    // No URL ends with this text, so everything the scene asked for while opening gets answered.
    answerOthers("(nothing)");
    ke::Node& layer = *mainLayer();

    ke::Node* opened = row.send(layer);
    ASSERT_NE(opened, nullptr) << "the pop-up did not open";
    // Weak, so the test can watch the pop-up without keeping it alive after the scene lets it go.
    const std::weak_ptr<ke::Node> popup = opened->weak_from_this();
    run(1.0 / 60);
    answerOthers(row.page);
    ASSERT_EQ(heldCount(row.page), 1) << "nothing sent to " << row.page;

    if (closed == Closed::WhileOutcomePlays)
    {
        answerPage(row.page, 200, row.reply);
        run(row.outcome);
    }
    stage_->backPressed();
    run(1.0 / 60);
    // Removed from its parent counts as gone even if something still holds the object, such as a
    // callback waiting for the reply.
    const bool gone = !popup.lock() || !popup.lock()->parent();
    EXPECT_EQ(gone, !row.locked) << (row.locked ? "closed while locked" : "Back did not close it");
    // Counted after Back and before a late reply, so sounds of the opening, the outcome so far or
    // the press itself aren't blamed on the gone pop-up.
    const std::size_t effects = audio_->effects.size();
    if (closed == Closed::WhileRequestOut)
        answerPage(row.page, 200, row.reply);
    run(3);
    // A locked pop-up is still open here and may play its outcome, so the silence is asked only of
    // one that closed.
    if (gone)
    {
        // gtest builds the message only on failure, so back() isn't called on an empty list when
        // the counts agree.
        EXPECT_EQ(audio_->effects.size(), effects) << "the gone pop-up played " << audio_->effects.back();
        // A detached pop-up is no longer below the layer, so the search of the layer further down
        // would miss a dialog opened on it.
        if (const auto left = popup.lock())
        {
            EXPECT_FALSE(hasDialog(*left)) << "the gone pop-up opened a dialog";
        }
        EXPECT_FALSE(hasDialog(layer)) << "a dialog opened on the scene";
    }

    // The union scene asks for its own union again, and shows what it says.
    if (heldCount("/guild_list.php") > 0)
        answerPage("/guild_list.php", 200, kOwnUnionAfter);
    run(3);
    // Ends the test before check uses layer, which would be a dangling reference if another scene
    // had taken over.
    ASSERT_EQ(mainLayer(), &layer) << "the scene changed";
    // Calling an empty std::function throws, and the rows without visible changes have none.
    if (row.check)
        row.check(layer);
}

INSTANTIATE_TEST_SUITE_P(EveryPopup, ClosedPopupTest, ::testing::ValuesIn(everyCase()),
                         [](const auto& info)
                         {
                             // Joins row and moment into one word, such as
                             // RouletteSpinClosedWhileOutcomePlays, which can be used in a gtest
                             // filter.
                             return std::string(kRows[info.param.row].name) +
                                    (info.param.closed == Closed::WhileRequestOut ? "ClosedWhileRequestOut"
                                                                                  : "ClosedWhileOutcomePlays");
                         });
