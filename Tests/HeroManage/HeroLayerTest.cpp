/*
 * Drives the main menu through its buttons, its public methods, fake server replies and the clock,
 * then checks what it shows, sends and stores. Most tests follow one path: change the player,
 * enter() the menu, press something, run a frame so that dialogs come or go, answer the held
 * request, and look again. Player, host calls and held requests are shared state, so a test clears
 * the record of calls or requests before it checks what one step caused. Flags that shape the
 * button bar have to be set before enter(), because the bar is built there.
 */
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/Story/ScriptsceneView.h"
#include "Engine/Log.h"
#include "Tests/HeroManage/HeroFixture.h"

#include <functional>
#include <utility>

using namespace herotest;

namespace
{
std::vector<int> menuTags(const ke::Menu& menu)
{
    // Only the direct children of the menu are listed.
    std::vector<int> tags;
    for (const auto& child : menu.children())
        tags.push_back(child->tag());
    std::sort(tags.begin(), tags.end());
    return tags;
}

bool hasTag(const std::vector<int>& tags, MenuTag tag)
{
    return std::find(tags.begin(), tags.end(), static_cast<int>(tag)) != tags.end();
}
} // namespace

class HeroLayerTest : public HeroTest
{
};

// ---- Layout and selection ---------------------------------------------------------------------------------------

TEST_F(HeroLayerTest, TheBarShowsWhatTheLanguageAndThePlayersFlagsAllow)
{
    // Gate pieces and missions exclude each other: gate_ending 0 gives the gate pieces, 1 and 2
    // give the missions. The coupon button follows the language alone.
    const struct
    {
        bool korean;
        int gateEnding;
        bool guild, roulette;
        bool coupon, gatePieces, missions;
        // In English both gate buttons wear the same picture, so the picture alone does not tell
        // them apart and the tags are checked as well.
        const char* gateFrame;
    } cases[] = {
        {true, 0, true, true, true, true, false, "btn_gatepiece_normal.png"},
        {false, 0, false, false, false, true, false, "btn_mis_en_normal.png"},
        {false, 1, true, false, false, false, true, "btn_mis_en_normal.png"},
        {true, 2, false, true, true, false, true, "btn_mis_kr_normal.png"},
    };
    for (const auto& c : cases)
    {
        // Each round enters anew after setting its flags, which gives a fresh layer built from
        // them.
        setKorean(c.korean);
        user().gate_ending = c.gateEnding;
        user().guildenable = c.guild;
        user().rouletteenable = c.roulette;
        HeroLayer& menu = enter();
        const auto tags = menuTags(*menu.menu());
        EXPECT_EQ(hasTag(tags, MenuTag::Coupon), c.coupon);
        EXPECT_EQ(hasTag(tags, MenuTag::GatePieces), c.gatePieces);
        EXPECT_EQ(hasTag(tags, MenuTag::Missions), c.missions);
        EXPECT_EQ(hasTag(tags, MenuTag::Union), c.guild);
        EXPECT_EQ(hasTag(tags, MenuTag::Roulette), c.roulette);
        for (MenuTag always : {MenuTag::Settings, MenuTag::Mail, MenuTag::Ranking, MenuTag::Shop, MenuTag::Battle,
                               MenuTag::Upgrade, MenuTag::Enchant, MenuTag::RecoverHp, MenuTag::Skill,
                               MenuTag::ItemFrame, MenuTag::AntiBreak, MenuTag::ProbUp})
            EXPECT_TRUE(hasTag(tags, always)) << static_cast<int>(always);
        const auto gate = static_cast<int>(c.gatePieces ? MenuTag::GatePieces : MenuTag::Missions);
        EXPECT_EQ(menu.menu()->childByTag(gate)->picture(), c.gateFrame);
        EXPECT_EQ(item(MenuTag::Upgrade)->picture(),
                  c.korean ? "btn_enforce_kr_normal.png" : "btn_enforce_en_normal.png");
        EXPECT_TRUE(hasText(c.korean ? "장비를 선택해주세요." : "Please choose Item"));
        EXPECT_TRUE(hasText(c.korean ? "랭크 : 14" : "Rank. 14"));
    }
}

TEST_F(HeroLayerTest, TheStatusAndTheHeroColumnComeFromTheGameState)
{
    HeroLayer& menu = enter();
    // "(412) 188" is the base attack 400 plus the added 12, followed by the hero's own 188. "2 ea"
    // and "1 ea" are the two potion counts, and "ATK +5" is the one bonus that item 0 carries.
    for (const char* text : {"12,345", "(412) 188", "+12", "(0) 0 ", "Exp : 1250\n　/ 2400", "생명 : 990/1000 ", "2 ea",
                             "1 ea", "Item 0", "ATK +5", "Item 5", "Skill\n[EMPTY]"})
        EXPECT_TRUE(hasText(text)) << text;
    EXPECT_EQ(item(MenuTag::Hero1)->picture(), "icon_hero1_normal.png");
    EXPECT_EQ(menu.menu()->childByTag(static_cast<int>(MenuTag::Hero1) + 1)->picture(), "icon_hero4_locked.png");
    EXPECT_EQ(menu.menu()->childByTag(static_cast<int>(MenuTag::Hero1) + 4)->picture(), "icon_hero10_locked.png");
    // The highlight nodes exist for all places; only the one of the selected place, 0 on entering,
    // is visible.
    for (int s = 0; s < kPartyPlaces; ++s)
        EXPECT_EQ(menu.childByTag(kHeroHighlightTag + s)->isVisible(), s == 0);
    EXPECT_EQ(menu.childByTag(kSlotPictureTag)->picture(), "equip1.png");
    EXPECT_EQ(menu.childByTag(kSlotPictureTag + 1)->picture(), "equip19.png");
    EXPECT_EQ(menu.selectedEquipSlot(), -1);
    EXPECT_FALSE(menu.isBusy());
    // Either of the two tracks may be playing, so both are accepted.
    EXPECT_TRUE(audio_->music == "Sound/main_title.ogg" || audio_->music == "Sound/main_opening.ogg");
}

TEST_F(HeroLayerTest, ASlotsLineOfFiveBonusesStaysReadableWithinItsColumn)
{
    // Five bonuses on one item make a line too long for its column. The values differ so that the
    // line can be recognised by its start, "ATK +120".
    _ItemData& worn = user().items[1];
    worn.atkAdded = 120;
    worn.defAdded = 80;
    worn.spdAdded = -15;
    worn.lukAdded = 10;
    worn.hpAdded = 300;
    HeroLayer& menu = enter();
    const ke::Label* line = nullptr;
    // The lambda calls itself by name for the children, which needs a std::function declared with
    // its type; a plain auto variable could not be used in its own initialiser.
    std::function<void(const ke::Node&)> find = [&](const ke::Node& node)
    {
        if (const auto* label = dynamic_cast<const ke::Label*>(&node); label && label->string().starts_with("ATK +120"))
            line = label;
        for (const ke::NodePtr& child : node.children())
            find(*child);
    };
    find(menu);
    ASSERT_NE(line, nullptr);
    // The two dots show that the text was cut. Shrinking alone would have made it too small to
    // read, so the next check bounds the size as drawn: font size times scale.
    EXPECT_TRUE(line->string().ends_with("..")) << line->string();
    EXPECT_GE(line->scale() * line->fontSize(), kReadableTextPoints);
    // The world box includes the scaling and the positions of the parents, so it can be compared
    // with screen coordinates.
    const ke::Rect box = line->worldBox();
    EXPECT_LE(box.size.width, 130.5f) << "clear of the next column's line";
    EXPECT_NEAR(box.minX() + box.size.width / 2, 1156, 1) << "centred under its slot";
}

TEST_F(HeroLayerTest, UnreadMailAndRouletteTicketsMakeTheirButtonsPulse)
{
    user().unreadMessage = true;
    user().rouletteenable = true;
    user().tutorial_mode = 2;
    HeroLayer& menu = enter();
    // The unread mail has already opened its notice on entering; the tap closes it before the
    // buttons are watched.
    tapNode(*menu.childByTag(QuestDialogTag));
    ke::Node* mail = item(MenuTag::Mail);
    ke::Node* roulette = item(MenuTag::Roulette);
    // The steps straddle the start of the pulse at about one second: roughly 0.93 s have passed
    // here and 1.08 s after the next step. At about 4.98 s the button is back at scale 1.5, and at
    // 6.18 s the second pulse, due at about 6 s, is running.
    run(0.9);
    EXPECT_EQ(mail->runningActionCount(), 0u);
    run(0.15);
    EXPECT_EQ(mail->runningActionCount(), 1u);
    EXPECT_GT(mail->scale(), 1.55f) << "on its way to 1.7";
    EXPECT_EQ(roulette->runningActionCount(), 0u) << "no ticket";
    run(3.9);
    EXPECT_EQ(mail->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(mail->scale(), 1.5f);
    run(1.2);
    EXPECT_EQ(mail->runningActionCount(), 1u) << "again five seconds later";
}

TEST_F(HeroLayerTest, SelectingAnItemShowsItsPricesOrWhyThereAreNone)
{
    HeroLayer& menu = enter();
    // Type 0 and level 0 are those of the item in slot 0, so this entry holds the prices that the
    // menu should show for it.
    const _ItemBaseInfo* base = user().GetItemBaseInfo(0, 0);
    ASSERT_NE(base, nullptr);
    ASSERT_GT(base->enf_price, 0) << "the packaged item table";

    press(MenuTag::Slot1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(menu.selectedEquipSlot(), 0);
    EXPECT_EQ(menu.childByTag(kItemPreviewTag)->picture(), "equip1.png");
    EXPECT_TRUE(hasText(GoldPriceText(base->enf_price)));
    EXPECT_TRUE(hasText(GoldPriceText(base->enc_price)));

    // The refresh after a reply redoes the prices of the selected item.
    user().items[0].level = user().itemBaseTopLevel[0];
    menu.OnUserDataChangedCallback(nullptr);
    EXPECT_TRUE(hasText("Best Class"));

    // An item of a type that the base data does not know has no price to show.
    user().items[0].type = kItemTypes + 3;
    menu.OnUserDataChangedCallback(nullptr);
    EXPECT_FALSE(hasText("Best Class"));
    EXPECT_FALSE(hasText(GoldPriceText(base->enc_price)));

    // Without its item a slot shows the empty picture.
    user().items[0].index = -1;
    menu.OnUserDataChangedCallback(nullptr);
    EXPECT_EQ(menu.childByTag(kSlotPictureTag)->picture(), "equipnone.png");
    EXPECT_EQ(menu.childByTag(kItemPreviewTag)->picture(), "equipnone.png");
}

TEST_F(HeroLayerTest, TheRefreshRollsTheGoldAndTurnsTheProbUpSwitchOffWithoutPotions)
{
    user().abpOn = user().pupOn = true;
    user().abpotion = user().pupotion = 1;
    HeroLayer& menu = enter();
    auto* antiBreak = dynamic_cast<ke::MenuItemToggle*>(item(MenuTag::AntiBreak));
    auto* probUp = dynamic_cast<ke::MenuItemToggle*>(item(MenuTag::ProbUp));
    ASSERT_TRUE(antiBreak && probUp);
    // Index 0 is the switched-on state and 1 the switched-off one, for both toggles.
    EXPECT_EQ(antiBreak->selectedIndex(), 0);
    EXPECT_EQ(probUp->selectedIndex(), 0);

    // Gold and potions change after entering, so nothing shows them until the callback below runs.
    user().coin = 0;
    user().abpotion = user().pupotion = 0;
    menu.OnUserDataChangedCallback(nullptr);
    EXPECT_EQ(probUp->selectedIndex(), 1);
    EXPECT_EQ(antiBreak->selectedIndex(), 0) << "the anti-break switch is left as it was";
    EXPECT_TRUE(hasText("0 ea"));

    // The target jumps to the new amount at once, while the shown amount starts from the old
    // 12,345 and counts down to 0 within the second that follows.
    EXPECT_EQ(menu.targetGoldAmount(), 0);
    EXPECT_EQ(menu.shownGoldAmount(), 12'345);
    run(1.0);
    EXPECT_EQ(menu.shownGoldAmount(), 0);
    EXPECT_TRUE(hasText("0"));
}

TEST_F(HeroLayerTest, APotionSwitchWithoutPotionsSaysSoAndStaysOff)
{
    user().pupotion = 0;
    enter();
    auto* probUp = dynamic_cast<ke::MenuItemToggle*>(item(MenuTag::ProbUp));
    press(MenuTag::ProbUp);
    run(1.0 / 60);
    auto* box = dialog<QuestDialog>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), "You don't have Prob-up Potion");
    EXPECT_EQ(box->face(), 94);
    // The toggle may not stay flipped by the press: its index and pupOn have to agree that the
    // potion is off.
    EXPECT_EQ(probUp->selectedIndex(), 1);
    EXPECT_FALSE(user().pupOn);
    // The box has to be gone before the next press, since a menu under a dialog is busy; the frame
    // after the tap lets it close.
    tapNode(*box);
    run(1.0 / 60);

    user().pupotion = 3;
    press(MenuTag::ProbUp);
    EXPECT_EQ(probUp->selectedIndex(), 0);
    EXPECT_TRUE(user().pupOn);
    EXPECT_EQ(dialog<QuestDialog>(), nullptr);
}

// ---- Hero purchase ----------------------------------------------------------------------------------------------

TEST_F(HeroLayerTest, BuyingAHeroAsksSendsWithTheMenuLiveAndShowsTheNewHero)
{
    // Fixed numbers make the question predictable: 5000 shows as "5,000G" and 800 as "HP +800".
    // The entry at 1 describes the hero type that the request below names as type=1.
    _HeroBase& lancer = user().heroBase[1];
    lancer.price = 5000;
    lancer.hp = 800;
    lancer.extra = "Spear skill: Piercing Charge";
    HeroLayer& menu = enter();
    host.takeCalls();

    // Place 1 holds -1, so choosing it offers a purchase instead of switching heroes.
    menu.selectHero(1);
    run(1.0 / 60);
    auto* question = dialog<MessageDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message(),
              "Golds : 5,000G \n(HP +800, Spear skill: Piercing Charge)\nWill you summon the hero?");
    tapNode(*question->buttons()->childByTag(MessageDialog::kOkButton));
    run(1.0 / 60);
    EXPECT_EQ(dialog<MessageDialog>(), nullptr);
    EXPECT_FALSE(menu.isBusy()) << "the menu stays live while the purchase is out";
    // The transport keeps a request until the test answers it, which leaves time to look at the
    // menu in between.
    const auto* request = held("/hero_buy.php");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->request.url, "http://127.0.0.1:8080/hero_buy.php");
    EXPECT_EQ(request->request.body, "useridx=42&type=1");
    EXPECT_EQ(request->request.tag, "ranking");

    // Result 800 stands for too little gold. It gets its own message with a single button, and
    // that button leads to the coin shop.
    answerPage("/hero_buy.php", 200, R"({"result":800})");
    run(1.0 / 60);
    auto* refusal = dialog<MessageDialog>();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->message(), "Not enough golds.");
    ASSERT_EQ(refusal->buttons()->children().size(), 1u);
    tapNode(*refusal->buttons()->childByTag(MessageDialog::kOkButton));
    run(1.0 / 60);
    EXPECT_EQ(dialog<MessageDialog>(), nullptr);
    EXPECT_NE(menu.popupInSlot(kPopupShop), nullptr) << "the OK opens the coin shop";
    // The shop has to be closed before the second attempt, or the menu would stay busy.
    stage_->backPressed();
    EXPECT_FALSE(menu.isBusy());

    menu.selectHero(1);
    run(1.0 / 60);
    tapNode(*dialog<MessageDialog>()->buttons()->childByTag(MessageDialog::kOkButton));
    // Dropping the earlier calls makes the achievement the first entry after the reply.
    host.takeCalls();
    // The reply counts places from 1, so activeHero2 fills place 1. The new hero 8 has icon 2,
    // which gives icon_hero2_normal.png, and the coins are 12,345 - 5,000 = 7,345.
    answerPage(
        "/hero_buy.php", 200,
        R"({"result":100,"UserData":{"activeHero2":8,"coin":7345,"Heroes":[)"
        R"({"index":7,"type":0,"icon":1,"item1":101,"item2":102,"item3":103,"item4":104,"item5":105,"item6":106},)"
        R"({"index":8,"type":1,"icon":2}]}})");
    EXPECT_EQ(menu.menu()->childByTag(static_cast<int>(MenuTag::Hero1) + 1)->picture(), "icon_hero2_normal.png");
    EXPECT_EQ(menu.targetGoldAmount(), 7345);
    // Buying a hero does not select it; place 0 stays chosen.
    EXPECT_EQ(menu.selectedHeroPlace(), 0);
    const auto calls = host.takeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].method, "GooglePlay_saveAchievement");
    EXPECT_EQ(calls[0].arguments, (std::vector<kelvadore::HostValue>{6, 1}));
}

TEST_F(HeroLayerTest, APurchaseThatFailsSaysWhy)
{
    // The first three rows have no usable page: an HTTP error, an empty body and broken JSON. The
    // last two are valid JSON whose result is not the number 100; the text "100" does not count as
    // success either.
    const struct
    {
        long status;
        const char* body;
        const char* text;
    } cases[] = {
        {500, "", "An Error occured to summon hero.\nPlease try again in a few minutes."},
        {200, "", "An Error occured to summon hero.\nPlease try again in a few minutes."},
        {200, "{not json", "An Error occured to summon hero.\nPlease try again in a few minutes."},
        {200, R"({"result":300})", "An Error occured to get Hero.\nPlease wait for second and\nretry again."},
        {200, R"({"result":"100"})", "An Error occured to get Hero.\nPlease wait for second and\nretry again."},
    };
    HeroLayer& menu = enter();
    for (const auto& c : cases)
    {
        menu.selectHero(3);
        run(1.0 / 60);
        tapNode(*dialog<MessageDialog>()->buttons()->childByTag(MessageDialog::kOkButton));
        run(1.0 / 60);
        answerPage("/hero_buy.php", c.status, c.body);
        run(1.0 / 60);
        auto* box = dialog<QuestDialog>();
        ASSERT_NE(box, nullptr) << c.body;
        EXPECT_EQ(box->message(), c.text);
        EXPECT_EQ(box->face(), 91);
        // The menu is busy because of the error box, not the request, so one tap frees it for the
        // next round.
        EXPECT_TRUE(menu.isBusy());
        tapNode(*box);
        run(1.0 / 60);
        EXPECT_FALSE(menu.isBusy());
        // No failure may put a hero into the place.
        EXPECT_EQ(user().activeHero[3], -1);
    }
}

// ---- HP ---------------------------------------------------------------------------------------------------------

// A document that lost the hero of the first place: nothing is read from what is not there.
TEST_F(HeroLayerTest, WithoutAHeroTheSlotsAreEmptyAndNothingIsSent)
{
    // No hero has the index 99, so the lookup for place 0 comes back empty although the place
    // itself is not marked empty with -1.
    user().activeHero[0] = 99;
    // Engine assertions are counted rather than fatal, so an equal count before and after shows
    // that entering raised none.
    const int assertions = ke::assertionCount();
    HeroLayer& menu = enter();
    EXPECT_EQ(ke::assertionCount(), assertions);
    for (int d = 0; d < kEquipSlots; ++d)
        EXPECT_EQ(menu.childByTag(kSlotPictureTag + d)->picture(), "equipnone.png") << d;
    EXPECT_TRUE(hasText("Skill\n[EMPTY]"));

    press(MenuTag::Slot1);
    EXPECT_EQ(menu.childByTag(kItemPreviewTag)->picture(), "equipnone.png");
    EXPECT_FALSE(hasText("0")) << "the prices are blank";
    // Entering sends a request of its own, the one for the ranks. It is dropped so that an empty
    // list afterwards speaks for the two buttons alone.
    transport_->held.clear();
    for (MenuTag button : {MenuTag::Upgrade, MenuTag::Enchant})
    {
        press(button);
        EXPECT_TRUE(transport_->held.empty());
        EXPECT_FALSE(menu.isBusy());
    }
}

TEST_F(HeroLayerTest, HpComesBackAPointASecondAndStopsAtTheMaximum)
{
    HeroLayer& menu = enter();
    // 990 of 1000 is 99 percent.
    EXPECT_EQ(menu.hpPercentShown(), 99);
    run(1.0);
    // One point came back in the second, 991, and the 9 points still missing take nine more
    // seconds.
    EXPECT_TRUE(hasText("HP : 991/1000\n9seconds"));

    // A minute with no frame in between.
    clock_.advance(60);
    run(1.0 / 60);
    EXPECT_EQ(user().nowHP, 1000);
    EXPECT_TRUE(hasText("HP : 1000/1000 "));
    EXPECT_EQ(menu.hpPercentShown(), 100);

    // The bar follows the percentage both ways.
    for (const int percent : {50, 60, 50})
    {
        // One point below the mark and one second back: for 50 percent, 499 plus the regained
        // point makes 500 of 1000.
        user().nowHP = percent * 10 - 1;
        user().hpChangedTime = user().getTime() - 1;
        run(1.0 / 60);
        EXPECT_EQ(menu.hpPercentShown(), percent);
        const ke::Sprite* bar = nullptr;
        for (const auto& child : menu.children())
            if (child->picture() == "hp_bar.png")
                bar = dynamic_cast<const ke::Sprite*>(child.get());
        ASSERT_TRUE(bar && bar->frame());
        // The bar is cropped, not scaled: at 50 percent its texture rectangle is half as wide as
        // the whole frame.
        EXPECT_FLOAT_EQ(bar->textureRect().size.width, bar->frame()->rect().size.width * percent / 100);
    }
}

TEST_F(HeroLayerTest, WithNoMaximumTheBarIsEmpty)
{
    // With a maximum of 0 the percentage has no divisor, and the five elapsed seconds must not
    // lift the HP above 0.
    user().cacheBaseHp = 0;
    user().nowHP = 0;
    user().hpChangedTime = user().getTime() - 5;
    HeroLayer& menu = enter();
    run(1.0);
    EXPECT_EQ(menu.hpPercentShown(), 0);
    EXPECT_TRUE(hasText("HP : 0/0 "));
}

TEST_F(HeroLayerTest, RecoveringHpAsksForGoldAndWaitsForTheServer)
{
    HeroLayer& menu = enter();
    // The rows sit on the limits: 9 missing points are too few to charge for, 10 cost 50 gold, 49
    // coins do not reach and 50 just do.
    const struct
    {
        int nowHP;
        int64_t coin;
        const char* text;
    } offers[] = {
        {991, 12'345, "You do not need to charge HP"},
        {990, 49, "Not enough golds."},
        {990, 50, "Gold : 50G  \nDo you want charge HP?"},
    };
    for (const auto& offer : offers)
    {
        user().nowHP = offer.nowHP;
        // A change time 100 seconds ahead keeps the regeneration from adding a point, which would
        // turn 990 into 991 and change the answer.
        user().hpChangedTime = user().getTime() + 100;
        user().coin = offer.coin;
        press(MenuTag::RecoverHp);
        run(1.0 / 60);
        auto* box = dialog<MessageDialog>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->message(), offer.text);
        EXPECT_TRUE(menu.isBusy());
        // The last offer keeps its question open; the code after the loop answers it.
        if (offer.coin == 50)
            break;
        tapNode(*box->buttons()->childByTag(MessageDialog::kOkButton));
        run(1.0 / 60);
        // Not enough gold opens the coin shop.
        if (menu.popupInSlot(kPopupShop))
            stage_->backPressed();
        EXPECT_FALSE(menu.isBusy());
    }

    tapNode(*dialog<MessageDialog>()->buttons()->childByTag(MessageDialog::kOkButton));
    run(1.0 / 60);
    // Unlike a hero purchase, a recovery blocks the menu while its request is out.
    EXPECT_TRUE(menu.isBusy()) << "busy until the reply";
    const auto* request = held("/charge_hp.php");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->request.body, "useridx=42");
    EXPECT_EQ(request->request.tag, "chargeHP");

    // The reply carries the new state, and the menu takes HP and gold from it: full HP and the
    // last 50 coins gone.
    answerPage("/charge_hp.php", 200, R"({"result":100,"UserData":{"nowHP":1000,"coin":0}})");
    EXPECT_FALSE(menu.isBusy());
    EXPECT_EQ(user().nowHP, 1000);
    EXPECT_EQ(menu.targetGoldAmount(), 0);
}

TEST_F(HeroLayerTest, ARefusedRecoveryLeavesItsDialogUpOverALiveMenu)
{
    // An answered refusal frees the menu even though the dialog is still up. Without any answer,
    // status 0, the menu stays disabled until the dialog is closed.
    const struct
    {
        long status;
        const char* body;
        bool menuLive;
        const char* text;
    } cases[] = {
        {200, R"({"result":3})", true, "An Error recharge HP.\nPlease wait for second and\nretry again."},
        {200, R"({"result":800})", true, "Not enough golds."},
        {0, "", false, "An Error recharge HP.\nPlease wait for second and\nretry again."},
    };
    HeroLayer& menu = enter();
    for (const auto& c : cases)
    {
        // Half the HP is missing, so the offer always comes, and 12,345 coins are enough to get
        // past it to the request.
        user().nowHP = 500;
        press(MenuTag::RecoverHp);
        run(1.0 / 60);
        tapNode(*dialog<MessageDialog>()->buttons()->childByTag(MessageDialog::kOkButton));
        run(1.0 / 60);
        answerPage("/charge_hp.php", c.status, c.body);
        run(1.0 / 60);
        EXPECT_EQ(menu.menu()->isEnabled(), c.menuLive) << c.body;
        EXPECT_EQ(user().nowHP, 500);
        // Refusals come in either kind of dialog, so the text and the closing tap go by whichever
        // is up.
        ASSERT_TRUE(dialog<QuestDialog>() || dialog<MessageDialog>()) << c.body;
        const std::string shown =
            dialog<QuestDialog>() ? dialog<QuestDialog>()->message() : dialog<MessageDialog>()->message();
        EXPECT_EQ(shown, c.text);
        if (auto* speech = dialog<QuestDialog>())
            tapNode(*speech);
        else
            tapNode(*dialog<MessageDialog>()->buttons()->childByTag(MessageDialog::kOkButton));
        run(1.0 / 60);
        if (menu.popupInSlot(kPopupShop))
            stage_->backPressed();
        EXPECT_FALSE(menu.isBusy());
    }
}

// ---- Ranks ------------------------------------------------------------------------------------------------------

TEST_F(HeroLayerTest, TheRankTickerShowsTheBoardsThatHaveARankOnItsHiddenLabel)
{
    HeroLayer& menu = enter();
    // Entering the menu sends this request by itself.
    const auto* request = held("/ranking_simple.php");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->request.body, "useridx=42");
    // The weekly rank is a number and is taken; the power rank is the text "7" and is not, so the
    // weekly board stays the only one with a rank. -1 means no rank.
    answerPage("/ranking_simple.php", 200, R"({"result":100,"ranking":{"myrank_weekly":3,"myrank_power":"7"}})");
    EXPECT_EQ(menu.ranks()[0], -1);
    EXPECT_EQ(menu.ranks()[1], 3);

    auto* ticker = menu.childByTag<ke::Label>(kRankLabelTag);
    ASSERT_NE(ticker, nullptr);
    // The ticker keeps changing its text while hidden, so the string can be checked though nothing
    // is seen.
    EXPECT_FALSE(ticker->isVisible());
    run(1.0 + 0.8);
    EXPECT_EQ(ticker->string(), "WeeklyBattle Rank.3");
    run(10.0);
    EXPECT_EQ(ticker->string(), "WeeklyBattle Rank.3") << "the only board with a rank, every step";

    // A reply that is not a success changes nothing.
    menu.requestGetRank(1);
    answerPage("/ranking_simple.php", 200, R"({"result":101,"ranking":{"myrank_weekly":9}})");
    EXPECT_EQ(menu.ranks()[1], 3);
}

// ---- Entering -----------------------------------------------------------------------------------------------------

TEST_F(HeroLayerTest, WhatTheMenuShowsByItselfWhenEntered)
{
    // The rows show the precedence: modes 0, 1 and 4 bring the tutorial, whatever else waits.
    // Without it a notice comes before unread mail, and mail shows its box only when there is no
    // notice.
    const struct
    {
        int tutorialMode;
        bool notice, unread;
        bool tutorial, mailNotice, boards;
    } cases[] = {
        {0, false, true, true, false, false}, {1, false, false, true, false, false},
        {4, true, false, true, false, false}, {3, false, true, false, true, false},
        {3, true, true, false, false, true},  {2, false, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        user().tutorial_mode = c.tutorialMode;
        user().notice = c.notice;
        user().unreadMessage = c.unread;
        HeroLayer& menu = enter();
        auto* tutorial = menu.childByTag<ScriptsceneView>(kTutorialTag);
        EXPECT_EQ(tutorial != nullptr, c.tutorial) << c.tutorialMode;
        auto* mail = dialog<QuestDialog>();
        EXPECT_EQ(mail != nullptr, c.mailNotice) << c.tutorialMode;
        // The notice opens the leader boards at their notice tab.
        auto* boards = menu.childByTag<RankingView>(kMainMenuPopupSlotTag);
        EXPECT_EQ(boards != nullptr, c.boards) << c.tutorialMode;
        if (boards)
        {
            EXPECT_EQ(boards->currentTab(), kTabNotice);
        }
        EXPECT_EQ(menu.isBusy(), c.tutorial || c.mailNotice || c.boards);
        if (mail)
        {
            EXPECT_EQ(mail->message(), "You received a mail.\nPlease confirm in a [POST] menu");
            // The face may be any of the three from 93 to 95.
            EXPECT_GE(mail->face(), 93);
            EXPECT_LE(mail->face(), 95);
            tapNode(*mail);
            run(1.0 / 60);
            EXPECT_FALSE(menu.isBusy());
        }
        if (tutorial)
        {
            EXPECT_EQ(tutorial->z(), 99);
            // The tutorial leaves the slot selection at -100, not at the -1 of a normal entry.
            EXPECT_EQ(menu.selectedEquipSlot(), -100);
            // Calling the handler ends the tutorial without playing its script. It removes the
            // view, frees the menu, sets the flag and writes the user file.
            menu.OnTutoDialogBoxOkButton(tutorial);
            EXPECT_EQ(menu.childByTag(kTutorialTag), nullptr);
            EXPECT_FALSE(menu.isBusy());
            EXPECT_TRUE(user().is_done_tutorial);
            EXPECT_TRUE(std::filesystem::exists(writable_ / "userinfo.json"));
        }
        if (c.notice && !c.tutorial)
        {
            // Asking for the notice tab uses the flag up, so the same notice does not open again
            // on the next entry.
            EXPECT_FALSE(user().notice) << "the notice tab was asked for";
        }
        // The player outlives the round, so the flag set by a finished tutorial is taken back
        // before the next row.
        user().is_done_tutorial = false;
    }
}

TEST_F(HeroLayerTest, BackQuitsOnlyWhenNothingIsUp)
{
    HeroLayer& menu = enter();
    host.takeCalls();
    // The recovery question is the dialog that takes the first Back; the game must not hear of it.
    menu.ChargeHP();
    run(1.0 / 60);
    stage_->backPressed();
    auto methods = methodsCalled();
    EXPECT_FALSE(contains(methods, "ExitGame") || contains(methods, "ExitGameWithAds"));
    run(1.0 / 60);
    EXPECT_FALSE(menu.isBusy()) << "the dialog took the key";

    // An open web view comes next: Back closes it and calls nothing else on the host. Only the
    // press after that asks to quit, with or without ads.
    kelvadore::Native::m_bIsOpenedWebview = true;
    stage_->backPressed();
    EXPECT_EQ(methodsCalled(), std::vector<std::string>{"CloseWebView"});

    stage_->backPressed();
    methods = methodsCalled();
    EXPECT_TRUE(contains(methods, "ExitGame") || contains(methods, "ExitGameWithAds"));
}

TEST_F(HeroLayerTest, BattleLeavesForTheDungeon)
{
    HeroLayer& menu = enter();
    // A plain BaseLayer is enough as a target, since the test stops at the loading scene.
    RegisterSceneTarget(kSceneDungeon, [] { return ke::Node::make<BaseLayer>(); });
    press(MenuTag::Battle);
    // The menu counts as leaving at once, while the scene itself changes with the next frame.
    // After that frame the test looks only at the new scene.
    EXPECT_TRUE(menu.isLeaving());
    run(1.0 / 60);
    auto* loading = dynamic_cast<LoadingScene*>(stage_->runningScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->targetId(), kSceneDungeon);
}

// What no button reaches yet still does what it says, so that a screen can offer it.
TEST_F(HeroLayerTest, TheUnofferedBoxesCloseAsTheySay)
{
    HeroLayer& menu = enter();
    // Cleared first, so that finding it set after the tap shows that the tap did it.
    user().is_done_tutorial = false;
    menu.TutoDialogBox("Tap to go on.", 91);
    auto* speech = dialog<QuestDialog>();
    ASSERT_NE(speech, nullptr);
    EXPECT_TRUE(menu.isBusy());
    tapNode(*speech);
    run(1.0 / 60);
    EXPECT_EQ(dialog<QuestDialog>(), nullptr);
    EXPECT_FALSE(menu.isBusy());
    EXPECT_TRUE(user().is_done_tutorial);

    menu.ReserveGameBox();
    ke::Node* reserve = menu.childByTag(kHeroPopupTag);
    ASSERT_NE(reserve, nullptr);
    EXPECT_EQ(reserve->z(), 53);
    EXPECT_TRUE(menu.isBusy());
    // Back closes this box, as it closes the question about HP.
    stage_->backPressed();
    EXPECT_EQ(menu.childByTag(kHeroPopupTag), nullptr);
    EXPECT_FALSE(menu.isBusy());

    host.takeCalls();
    menu.ExitDialogBox("Quit?");
    tapNode(*dialog<MessageDialog>()->buttons()->childByTag(MessageDialog::kOkButton));
    EXPECT_TRUE(contains(methodsCalled(), "Terminate"));
}

// The title loads the gate pictures and purges what nothing shows before it leaves; the main menu's gate pieces
// are all there all the same.
TEST_F(HeroLayerTest, GatePiecesShowAfterTheTitlePurgedTheirFrames)
{
    ASSERT_TRUE(ke::stage().frames().addSheet("Images/gate.plist"));
    // Nothing uses the frames of the sheet at this point, so the purge takes them out although the
    // sheet was loaded.
    ke::stage().frames().removeUnused();
    HeroLayer& menu = enter();
    // Counted after entering, so a difference at the end comes from opening the gate box.
    const int assertions = ke::assertionCount();
    menu.GateBox();
    run(1.0 / 60);
    EXPECT_NE(menu.childByTag(kHeroPopupTag), nullptr);
    EXPECT_EQ(ke::assertionCount(), assertions);
}

// A monthly-pass button (tag 19) buys straight through the shop, which then waits for the store: Back leaves it
// open, under the loading overlay.
TEST_F(HeroLayerTest, TheMonthlyPassTagBuysThroughAShopThatWaits)
{
    HeroLayer& menu = enter();
    host.takeCalls();
    // The callback gets a bare node that carries just the tag, because the bar has no button for
    // it.
    auto button = ke::Node::make<ke::Node>();
    button->setTag(static_cast<int>(MenuTag::MonthlyPass));
    menu.MenuCallback(button.get());
    BaseLayer* shop = menu.popupInSlot(kPopupShop);
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(menu.childByTag(LoadingOverlayTag), nullptr);
    EXPECT_TRUE(contains(methodsCalled(), "PurchaseItem"));
    // Back must neither close the shop nor free the menu while the store has not answered; the
    // same shop object has to be there afterwards.
    stage_->backPressed();
    EXPECT_EQ(menu.popupInSlot(kPopupShop), shop);
    EXPECT_TRUE(menu.isBusy());
}

// The bar's shop and roulette open the shared pop-ups where the main menu puts them; its guild button leaves for
// the union scene.
TEST_F(HeroLayerTest, TheBarOpensTheSharedPopupsInTheirPlaces)
{
    // Both buttons exist only when their flags are set before the menu is built.
    user().rouletteenable = true;
    user().guildenable = true;
    HeroLayer& menu = enter();
    press(MenuTag::Shop);
    BaseLayer* shop = menu.popupInSlot(kPopupShop);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->z(), 8);
    EXPECT_FLOAT_EQ(shop->scale(), 1.1f);
    EXPECT_TRUE(menu.isBusy());
    // A pop-up hands itself to CloseCallback to be closed, which also makes the menu live again;
    // the next button needs that.
    menu.CloseCallback(shop);
    EXPECT_FALSE(menu.isBusy());

    press(MenuTag::Roulette);
    ke::Node* roulette = menu.childByTag(kRouletteTag);
    ASSERT_NE(roulette, nullptr);
    EXPECT_EQ(roulette->z(), 3);
    menu.CloseCallback(roulette);

    RegisterSceneTarget(kSceneUnion, [] { return ke::Node::make<BaseLayer>(); });
    press(MenuTag::Union);
    run(1.0 / 60);
    auto* loading = dynamic_cast<LoadingScene*>(stage_->runningScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->targetId(), kSceneUnion);
}

// The tags that no button of the bar carries reach the host all the same.
TEST_F(HeroLayerTest, TheTagsOffTheBarCallTheHost)
{
    HeroLayer& menu = enter();
    const std::pair<MenuTag, const char*> cases[] = {
        {MenuTag::OfferWall, "Tapjoy_showAdWall"},
        {MenuTag::LeaderBoard, "GooglePlay_openLeaderBoard"},
        {MenuTag::LeaderBoard2, "GooglePlay_openLeaderBoard"},
        {MenuTag::Achievements, "GooglePlay_openAchievement"},
        {MenuTag::Community, "OpenWebBrowser"},
        {MenuTag::Community2, "OpenWebBrowser"},
    };
    // One node serves all rows, with its tag changed for each.
    auto button = ke::Node::make<ke::Node>();
    for (const auto& [tag, method] : cases)
    {
        host.takeCalls();
        button->setTag(static_cast<int>(tag));
        menu.MenuCallback(button.get());
        // The lists are compared whole, so a second call to the host would fail the row as well as
        // a wrong one.
        EXPECT_EQ(methodsCalled(), std::vector<std::string>{method}) << static_cast<int>(tag);
    }
}
