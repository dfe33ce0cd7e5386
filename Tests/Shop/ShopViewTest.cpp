/*
 * Plays both the store and the game server against the coin shop, as the hero menu, the dungeon
 * and the title open it. A purchase runs from a tapped row to the host call PurchaseItem, then
 * from the store's answer through the host callbacks to a held request for charge_coin_v2.php, and
 * ends with the server's answer, a message box and its OK. Time passes through run(), so the waits
 * in between can be measured. Reading hostCalls() empties its record, which is why tests call it
 * just before the step they watch.
 */
#include "Classes/Shop/ShopView.h"
#include "Classes/App/TitleLayer.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Social/HostCallbacks.h"
#include "Social/fbResponseHandler.h"
#include "Tests/HeroManage/HeroFixture.h"

using namespace herotest;
namespace callbacks = kelvadore::hostcallbacks;

class ShopViewTest : public HeroTest
{
protected:
    // Looks the popup up anew at every call, so a closed shop shows as null instead of a stale
    // pointer. A missing main layer, an empty slot and a popup of another type give null too.
    ShopView* shop() const { return main() ? dynamic_cast<ShopView*>(main()->popupInSlot(kPopupShop)) : nullptr; }

    ShopView& open()
    {
        HeroLayer& menu = enter();
        menu.CoinShopCallback(nullptr);
        run(1.0 / 60);
        EXPECT_NE(shop(), nullptr);
        // Drops what the opening itself sent, so that a test's next hostCalls() holds just the
        // calls of its own steps.
        hostCalls();
        return *shop();
    }

    // Null for a row that isn't there, which lets a test prove where the list ends; a closed shop
    // gives null as well.
    ke::MenuItem* buyButton(int row) const
    {
        ke::Node* list = shop() ? shop()->childByTag(kPackListTag) : nullptr;
        return list ? list->childByTag<ke::MenuItem>(kBuyButtonTag + row) : nullptr;
    }

    // Needs an open shop. The tag alone doesn't decide: the button counts only when its parent is
    // a Menu, so a node with the same tag under another kind of child is passed over.
    ke::MenuItem* closeButton() const
    {
        for (const auto& child : shop()->children())
            if (auto* close = child->childByTag<ke::MenuItem>(kCloseButtonTag);
                close && dynamic_cast<ke::Menu*>(child.get()))
                return close;
        return nullptr;
    }

    MessageDialog* box() const { return shop() ? shop()->childByTag<MessageDialog>(MessageDialogTag) : nullptr; }

    void okTheBox()
    {
        // A failed assertion leaves this helper, not the test that called it; it does keep the
        // next line from using a null box.
        ASSERT_NE(box(), nullptr);
        tapNode(*box()->buttons()->childByTag(MessageDialog::kOkButton));
        run(1.0 / 60);
    }

    // The overlay hangs on the main layer, not on the shop, so it can be checked after the shop
    // has closed.
    bool overlayOn() const { return main() && main()->childByTag(LoadingOverlayTag); }

    // The store pays, and the receipt goes to the game server half a second later.
    void storePays(int code, const std::string& txid = "GPA.1234-5678", const std::string& sign = "c2ln+bg==")
    {
        callbacks::sendChargeResultSuccess(code, txid, sign);
        // 0.4 s lies before the half second and 0.4 + 0.15 = 0.55 s just past it, so the request
        // is held when the helper returns. An earlier receipt has to be answered first, or the
        // null check below would find that one.
        run(0.4);
        EXPECT_EQ(held("charge_coin_v2.php"), nullptr) << "the receipt waits half a second";
        run(0.15);
    }
};

TEST_F(ShopViewTest, TheMainMenuOpensTheShopInItsSlotOnceAndTheShopAsksForPendingPurchases)
{
    ShopView* opened = &open();
    EXPECT_EQ(opened->popupKind(), kPopupShop);
    EXPECT_EQ(opened->z(), 8);
    EXPECT_FLOAT_EQ(opened->scale(), 1.1f);
    EXPECT_TRUE(main()->isBusy());
    main()->CoinShopCallback(nullptr);
    EXPECT_EQ(shop(), opened) << "a second opening changes nothing";

    // The shop asked the store for what is still pending when it opened.
    HeroLayer& menu = *main();
    stage_->backPressed();
    EXPECT_EQ(shop(), nullptr);
    EXPECT_FALSE(menu.isBusy());
    // open() has already thrown away the calls of the first opening, so a second opening is needed
    // to see PurchaseCheck.
    menu.CoinShopCallback(nullptr);
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"PurchaseCheck"});
    // An open shop sits in the handler's purchaseSuccess slot, and closing it empties the slot.
    // That is what keeps a late store answer from reaching a shop that is gone.
    EXPECT_TRUE(kelvadore::fbResponseHandler::getInstance().purchaseSuccess);
    tapNode(*closeButton());
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(kelvadore::fbResponseHandler::getInstance().purchaseSuccess) << "a closed shop takes no result";
    callbacks::sendChargeResultSuccess(3000, "late", "late");
    // A full second, twice the receipt's delay, so a missing request means that none was made and
    // not that it is still waiting.
    run(1);
    EXPECT_EQ(held("charge_coin_v2.php"), nullptr);
}

TEST_F(ShopViewTest, RowsShowThePriceTagsAndASaleThatEndedShowsTheDefault)
{
    setKorean(true);
    UserData& u = user();
    u.priceTags[2].nCount = 5'000'000;
    u.priceTags[2].szCount = "5,000,000 G";
    // A limit equal to the current time already counts as ended: tag 2 falls back to 4,000,000 G.
    // Tag 3 has 60 seconds left and keeps its 9,000,000 G, with its extra 20 potions shown as
    // 150+20.
    u.priceTags[2].limitTime = u.getTime();
    u.priceTags[3].szCount = "9,000,000 G";
    u.priceTags[3].nABPotionAdded = 20;
    u.priceTags[3].limitTime = u.getTime() + 60;
    open();
    for (const char* text :
         {"100,000 G", "30일간 매일 100,000 G", "5,500원 ", "300,000 G", "3,300원 ", "4,000,000 G",
          "+ 깨짐방지,확률증가 60 ", "33,000원 ", "9,000,000 G", "+ 깨짐Ⅹ,확률↑ 150+20", "55,000원 "})
        EXPECT_TRUE(hasText(text)) << text;
    EXPECT_FALSE(hasText("5,000,000 G")) << "the ended sale";
    // The fallback is written into the user data as well, not merely drawn in the row.
    EXPECT_EQ(u.priceTags[2].nCount, 4'000'000);
    for (int row = 0; row < kShownPacks; ++row)
        EXPECT_NE(buyButton(row), nullptr) << row;
    EXPECT_EQ(buyButton(4), nullptr);
}

TEST_F(ShopViewTest, APackIsPaidByTheStoreThenCheckedByTheServerBeforeTheGoldCounts)
{
    ShopView& opened = open();
    tapNode(*buyButton(1));
    const auto calls = hostCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "PurchaseItem");
    // The store is asked with 3000, the same number that comes back as its code and goes into the
    // receipt, while the player reads 3,300원.
    EXPECT_EQ(calls[0].arguments, std::vector<kelvadore::HostValue>{std::int32_t{3000}});
    EXPECT_TRUE(overlayOn());
    EXPECT_TRUE(opened.isBusy());
    EXPECT_EQ(opened.pendingCoins(), 300'000);
    stage_->backPressed();
    tapNode(*closeButton());
    EXPECT_EQ(shop(), &opened) << "nothing closes the shop while the store has the purchase";

    storePays(3000);
    const auto* request = held("/charge_coin_v2.php");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->request.url, "http://127.0.0.1:8080/charge_coin_v2.php");
    EXPECT_EQ(request->request.tag, "chargeRuby");
    // Dot, plus and equals signs arrive as %2e, %2b and %3d in lowercase hex, while the hyphen
    // stays. An unescaped plus in a form body would be read as a space and spoil the signature.
    EXPECT_EQ(request->request.body, "useridx=42&price=3000&receipt_txid=GPA%2e1234-5678&receipt_appid=Kelvadorestrike"
                                     "&receipt_sign=c2ln%2bbg%3d%3d");
    EXPECT_TRUE(overlayOn());

    answerPage("charge_coin_v2.php", 200,
               R"({"result":100,"coin":312345,"abpotion":4,"pupotion":6,"monthpay":1800000000})");
    // The balance is the server's figure, not a sum made here: the answer already holds 12,345 +
    // 300,000 = 312,345.
    EXPECT_EQ(user().coin, 312'345);
    EXPECT_EQ(user().abpotion, 4);
    EXPECT_EQ(user().pupotion, 6);
    EXPECT_EQ(user().monthpay, 1'800'000'000);
    // The overlay goes with the server's answer, but the shop stays busy until the box is closed.
    EXPECT_FALSE(overlayOn());
    EXPECT_EQ(main()->targetGoldAmount(), 312'345) << "the owner was refreshed";
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->message(), "Golds purchased.");
    // Back answers the box, not the shop.
    stage_->backPressed();
    EXPECT_EQ(shop(), &opened);
    EXPECT_EQ(box(), nullptr);
    EXPECT_FALSE(opened.isBusy());
    stage_->backPressed();
    EXPECT_EQ(shop(), nullptr);
}

TEST_F(ShopViewTest, TheServersAnswersToAReceipt)
{
    // A numeric coin is taken over whatever the result code says: 977 still sets 500, whereas the
    // text "many" leaves 12,345. An empty body or a status other than 200 gives the error text,
    // and a 200 whose body isn't JSON counts as a failed purchase.
    const struct
    {
        long status;
        std::string body;
        int64_t coin; // afterwards, from 12,345
        const char* message;
        // Whether the owner's gold display follows. With 977 the balance becomes 500 but the
        // display stays at 12,345, since a refresh comes with result 100.
        bool refreshed;
    } cases[] = {
        {200, R"({"result":100,"coin":500})", 500, "Golds purchased.", true},
        {200, R"({"result":977,"coin":500})", 500, "You already purchased this item.", false},
        {200, R"({"result":978})", 12'345, "You already purchased this item.", false},
        {200, R"({"result":301,"coin":"many"})", 12'345, "Failed to purchase", false},
        {200, "result=100", 12'345, "Failed to purchase", false},
        {200, "", 12'345, "An error occurred\nwhile purchasing.", false},
        {500, R"({"result":100,"coin":500})", 12'345, "An error occurred\nwhile purchasing.", false},
        {0, "", 12'345, "An error occurred\nwhile purchasing.", false},
    };
    for (const auto& c : cases)
    {
        // Puts the balance back to 12,345, or a case would start from the coins of the one before.
        SeatPlayer(user());
        ShopView& opened = open();
        tapNode(*buyButton(0));
        storePays(5000);
        answerPage("charge_coin_v2.php", c.status, c.body);
        EXPECT_EQ(user().coin, c.coin) << c.body;
        ASSERT_NE(box(), nullptr) << c.body;
        EXPECT_EQ(box()->message(), c.message) << c.body;
        EXPECT_EQ(main()->targetGoldAmount(), c.refreshed ? c.coin : 12'345) << c.body;
        EXPECT_FALSE(overlayOn()) << c.body;
        okTheBox();
        EXPECT_FALSE(opened.isBusy());
        // The box is gone by now, so Back closes the shop itself and the next round opens a new
        // one.
        stage_->backPressed();
    }

    setKorean(true);
    SeatPlayer(user());
    open();
    tapNode(*buyButton(0));
    storePays(5000);
    answerPage("charge_coin_v2.php", 200, "not json");
    EXPECT_EQ(box()->message(), "구매에 실패했습니다. (ERR0-10100),");
}

TEST_F(ShopViewTest, APurchaseLeftPendingIsCheckedWithTheStoresCodeAsItsPrice)
{
    open();
    // The store delivers what an earlier start of the game paid for, after the shop asked.
    storePays(30000, "GPA.old");
    const auto* request = held("/charge_coin_v2.php");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(
        request->request.body,
        "useridx=42&price=30000&receipt_txid=GPA%2eold&receipt_appid=Kelvadorestrike&receipt_sign=c2ln%2bbg%3d%3d");
    EXPECT_TRUE(shop()->isBusy());
    EXPECT_TRUE(overlayOn());

    // A second one arrives meanwhile: it waits for the first outcome.
    callbacks::sendChargeResultSuccess(50000, "GPA.older", "s");
    // Long enough for a second request to have appeared if the two receipts didn't queue.
    run(1);
    EXPECT_EQ(std::count_if(transport_->held.begin(), transport_->held.end(),
                            [](const auto& h) { return h.request.tag == "chargeRuby"; }),
              1);
    answerPage("charge_coin_v2.php", 200, R"({"result":100,"coin":4012345})");
    okTheBox();
    EXPECT_TRUE(shop()->isBusy());
    // The half second starts afresh when the first box is closed, so the queued receipt is delayed
    // like any other.
    run(0.55);
    // Looked up again because the earlier pointer was to the request that has just been answered.
    request = held("/charge_coin_v2.php");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->request.body,
              "useridx=42&price=50000&receipt_txid=GPA%2eolder&receipt_appid=Kelvadorestrike&receipt_sign=s");
    answerPage("charge_coin_v2.php", 200, R"({"result":100,"coin":12012345})");
    EXPECT_EQ(user().coin, 12'012'345);
    okTheBox();
    EXPECT_FALSE(shop()->isBusy());
}

TEST_F(ShopViewTest, StoreFailuresTellTheirTextAMomentLaterAndRefreshTheOwner)
{
    ShopView& opened = open();
    tapNode(*buyButton(2));
    // Changed behind the menu's back, so the display can reach 777 only through a refresh.
    user().coin = 777;
    callbacks::sendChargeResultFailure(799);
    EXPECT_FALSE(overlayOn());
    // Nothing after 0.25 s, a box after 0.25 + 0.1 = 0.35 s. The overlay doesn't wait for it and
    // goes at once.
    run(0.25);
    EXPECT_EQ(box(), nullptr);
    run(0.1);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->message(), "Canceled to purchase.");
    EXPECT_EQ(main()->targetGoldAmount(), 777) << "the owner was refreshed";
    EXPECT_TRUE(opened.isBusy());
    okTheBox();
    EXPECT_FALSE(opened.isBusy());

    tapNode(*buyButton(2));
    // 799 is told as a cancellation and 12 gets the general text; 798, in the starter kit's test,
    // shows no box at all.
    callbacks::sendChargeResultFailure(12);
    run(0.35);
    EXPECT_EQ(box()->message(), "Failed to purchase.");
    okTheBox();

    // Refusals before the store is asked.
    hostCalls();
    user().coin = 1'000'000'000;
    tapNode(*buyButton(1));
    run(0.35);
    EXPECT_EQ(box()->message(), "You already have too many golds,\nSo, You can't purchase more Golds");
    okTheBox();
    // Back below the gold limit, so that the refusal that follows comes from the running monthly
    // pass.
    user().coin = 0;
    // Exactly one day ahead, yet the text says 2 days: one more than 86,400 / 86,400.
    user().monthpay = user().getTime() + 86'400;
    tapNode(*buyButton(0));
    run(0.35);
    EXPECT_EQ(box()->message(), "You already use monthly Purchase,\nSo, You can't purchase.\n \nRemain 2 days.");
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(ShopViewTest, TheStarterKitsShopIsBusyUntilItsOutcomeAndThenCloses)
{
    HeroLayer& menu = enter();
    menu.buyStarterKit(nullptr);
    run(1.0 / 60);
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->pendingPrice(), kStarterKitPrice);
    EXPECT_TRUE(shop()->isBusy());
    EXPECT_TRUE(overlayOn());
    EXPECT_TRUE(contains(methodsCalled(), "PurchaseItem"));
    stage_->backPressed();
    ASSERT_NE(shop(), nullptr) << "Back waits for the outcome";

    // The store gives up without a word: the shop closes.
    callbacks::sendChargeResultFailure(798);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_FALSE(overlayOn());
    EXPECT_FALSE(menu.isBusy());

    menu.buyStarterKit(nullptr);
    run(1.0 / 60);
    // Set by hand, so the 0 after the answer is known to come from the paid purchase.
    user().starterkit = 1;
    storePays(kStarterKitPrice);
    const auto* request = held("/charge_coin_v2.php");
    ASSERT_NE(request, nullptr);
    // The ampersands on both sides pin the whole value; without them 190001 would match too.
    EXPECT_NE(request->request.body.find("&price=19000&"), std::string::npos);
    answerPage("charge_coin_v2.php", 200, R"({"result":100,"coin":3012345})");
    EXPECT_EQ(user().starterkit, 0);
    EXPECT_NE(shop(), nullptr);
    okTheBox();
    EXPECT_EQ(shop(), nullptr) << "the kit's shop closes after its outcome";
    EXPECT_FALSE(menu.isBusy());
}

TEST_F(ShopViewTest, TheMonthlyPassIsBoughtStraightFromTheMenu)
{
    HeroLayer& menu = enter();
    // No button of this build carries the monthly pass's tag.
    auto item = ke::Node::make<ke::Node>();
    // A bare node is enough as the sender, because the menu chooses the action by its tag.
    item->setTag(static_cast<int>(MenuTag::MonthlyPass));
    menu.MenuCallback(item.get());
    run(1.0 / 60);
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->pendingCoins(), kMonthlyPassCoins);
    EXPECT_EQ(shop()->pendingPrice(), kMonthlyPassPrice);
    EXPECT_TRUE(shop()->isBusy());
    const auto calls = hostCalls();
    ASSERT_FALSE(calls.empty());
    // The record reaches back to before the shop opened, so the purchase is looked for at the end
    // and not at index 0.
    EXPECT_EQ(calls.back().method, "PurchaseItem");
    EXPECT_EQ(calls.back().arguments, std::vector<kelvadore::HostValue>{std::int32_t{5000}});
}

// ---- The dungeon's shop -----------------------------------------------------------------------------------------

class DungeonShopTest : public kittest::KitTest
{
protected:
    DungeonLayer& enter()
    {
        SeatPlayer(UserData::getInstance());
        auto scene = ke::Node::make<ke::Scene>();
        auto main = ke::Node::make<DungeonLayer>();
        main->init();
        scene->addChild(main, 0, MainLayerTag);
        stage_->runWithScene(scene);
        run(1.0 / 60);
        return *main;
    }
};

TEST_F(DungeonShopTest, TheDungeonOpensTheShopUnscaledAndBuysTheMonthlyPassThroughIt)
{
    DungeonLayer& dungeon = enter();
    // Here the shop has another slot, depth and size than in the hero menu: z 15 instead of 8,
    // scale 1.0 instead of 1.1.
    dungeon.CoinShopCallback(nullptr);
    auto* shop = dynamic_cast<ShopView*>(dungeon.popupInSlot(kPopupSceneShop));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->z(), 15);
    EXPECT_FLOAT_EQ(shop->scale(), 1.0f);
    EXPECT_TRUE(dungeon.isBusy());
    stage_->backPressed();
    EXPECT_EQ(dungeon.popupInSlot(), nullptr);
    EXPECT_FALSE(dungeon.isBusy());

    hostCalls();
    // Opens the shop and starts the purchase in one call, so the shop is busy from the start.
    dungeon.BuyInCoinShop(kMonthlyPassCoins, kMonthlyPassPrice);
    shop = dynamic_cast<ShopView*>(dungeon.popupInSlot(kPopupSceneShop));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isBusy());
    EXPECT_EQ(shop->pendingCoins(), kMonthlyPassCoins);
    const auto calls = hostCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "PurchaseItem");
    EXPECT_EQ(calls.back().arguments, std::vector<kelvadore::HostValue>{std::int32_t{kMonthlyPassPrice}});
}

// ---- The title's shop -------------------------------------------------------------------------------------------

class TitleShopTest : public kittest::KitTest
{
};

TEST_F(TitleShopTest, TheTitlesHiddenMonthlyPassOpensAShopOfItsOwnAndBuysThePass)
{
    auto scene = ke::Node::make<ke::Scene>();
    auto title = ke::Node::make<TitleLayer>();
    title->init();
    scene->addChild(title, 0, MainLayerTag);
    stage_->runWithScene(scene);
    run(1.0 / 60);
    hostCalls();

    auto item = ke::Node::make<ke::Node>();
    item->setTag(TitleLayer::kMonthlyPassTag);
    title->MenuCallback(item.get());
    // The title keeps its shop as a plain tagged child, not in a popup slot.
    auto* shop = title->childByTag<ShopView>(TitleLayer::kShopTag);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->z(), 8);
    EXPECT_FLOAT_EQ(shop->scale(), 1.1f);
    EXPECT_EQ(shop->pendingPrice(), kMonthlyPassPrice);
    EXPECT_TRUE(contains(hostMethods(), "PurchaseItem"));

    // A second opening replaces the first shop.
    title->CoinShopCallback(nullptr);
    // Unlike the hero menu, where a second opening keeps the shop that is there, the title swaps
    // it, even with a purchase under way. The count of 1 shows that the old one is gone.
    EXPECT_EQ(std::count_if(title->children().begin(), title->children().end(),
                            [](const auto& child) { return child->tag() == TitleLayer::kShopTag; }),
              1);
    // The new shop doesn't inherit the purchase of the old one, so Back can close it.
    EXPECT_FALSE(title->childByTag<ShopView>(TitleLayer::kShopTag)->isBusy());
    stage_->backPressed();
    EXPECT_EQ(title->childByTag(TitleLayer::kShopTag), nullptr);
}
