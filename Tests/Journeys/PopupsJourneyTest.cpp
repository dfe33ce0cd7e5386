// A new player buys gold, spins the roulette, redeems a coupon, collects its mail, reads the leader boards and changes
// the options, then starts the game again: the real application off screen against the game server in the same
// process, over HTTP. The store is the desktop's sandbox: the test pays as the desktop host does.

#include "Classes/App/TitleLayer.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/CouponView.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/PostView.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/HeroManage/SettingView.h"
#include "Classes/HeroManage/StarterkitView.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Shop/ShopView.h"
#include "Protocol/Sandbox.h"
#include "Social/HostCallbacks.h"
#include "Tests/Harness/GameFixture.h"

namespace
{

class PopupsJourney : public gametest::GameTest
{
protected:
    ShopView* shop() { return menu() ? dynamic_cast<ShopView*>(menu()->popupInSlot(kPopupShop)) : nullptr; }
    RouletteView* roulette() { return menu() ? menu()->childByTag<RouletteView>(kRouletteTag) : nullptr; }
    template <typename Popup> Popup* inSlot() { return menu() ? dynamic_cast<Popup*>(menu()->popupInSlot()) : nullptr; }
    PostView* mailBox() { return menu() ? menu()->childByTag<PostView>(kHeroPopupTag) : nullptr; }
    bool overlayOn() { return menu() && menu()->childByTag(LoadingOverlayTag); }

    // Title, server, and the opening when there is one, up to the main menu.
    void logIn()
    {
        reachMainMenu();
        step(0.5);
    }

    // A store purchase paid with a sandbox receipt, as the desktop host answers.
    void storePays(int code, char digit)
    {
        kelvadore::hostcallbacks::sendChargeResultSuccess(code, "sandbox-" + std::string(32, digit),
                                                          protocol::sandboxSignature(code));
    }

    MessageDialog* waitForBox()
    {
        stepUntil([&] { return box() != nullptr; }, 5);
        return box();
    }

    void okTheBox()
    {
        ASSERT_NE(box(), nullptr);
        tapNode(*box()->buttons()->childByTag(MessageDialog::kOkButton));
        step(0.1);
    }

    void closeSpeech()
    {
        ASSERT_TRUE(stepUntil([&] { return speech() != nullptr; }, 5));
        tapNode(*speech());
        step(0.1);
    }
};

// In Korean, where the main menu offers the coupon box.
TEST_F(PopupsJourney, WhatThePopupsGiveIsKeptAcrossARestart)
{
    launch("ko");
    logIn();
    ASSERT_NE(menu(), nullptr);
    UserData& user = UserData::getInstance();

    // The first tutorial: skipped, and the name it asks for.
    ASSERT_TRUE(stepUntil([&] { return item(QuestMessageDialog::kSkipButton) != nullptr; }, 5));
    ASSERT_TRUE(press(QuestMessageDialog::kSkipButton));
    step(3);
    harness().tap(640, 360);
    step(1);
    ASSERT_TRUE(harness().textEntry().type("Arden"));
    ASSERT_NE(waitForBox(), nullptr);
    okTheBox();
    ASSERT_TRUE(stepUntil([&] { return !menu()->isBusy(); }, 10)) << "the tutorial is over";
    const int64_t goldAtStart = user.coin;

    // A pack from the list, then the same receipt once more, and a purchase the store kept from before.
    ASSERT_TRUE(press(static_cast<int>(MenuTag::Shop)));
    step(0.1);
    ASSERT_TRUE(press(kBuyButtonTag + 1));
    storePays(3000, 'b');
    ASSERT_NE(waitForBox(), nullptr);
    EXPECT_EQ(user.coin, goldAtStart + 300'000);
    okTheBox();
    storePays(3000, 'b');
    ASSERT_NE(waitForBox(), nullptr);
    EXPECT_EQ(box()->message(), "이미 구매한 상품입니다.");
    okTheBox();
    storePays(30000, 'c');
    ASSERT_NE(waitForBox(), nullptr);
    EXPECT_EQ(box()->message(), "금화를 구매했습니다.") << "checked at the store's own price";
    EXPECT_EQ(user.coin, goldAtStart + 4'300'000);
    okTheBox();
    harness().back();
    step(0.1);
    ASSERT_EQ(shop(), nullptr);

    // Six pockets, and a spin.
    ASSERT_TRUE(press(static_cast<int>(MenuTag::Roulette)));
    step(0.1);
    ASSERT_NE(roulette(), nullptr);
    ASSERT_TRUE(press(kRoulettePackButton + 1));
    step(0.1);
    okTheBox();
    closeSpeech();
    EXPECT_EQ(user.rouletteticket, 6);
    EXPECT_EQ(user.coin, goldAtStart + 3'800'000);
    ASSERT_TRUE(press(kRouletteSpinButton));
    ASSERT_TRUE(stepUntil([&] { return speech() != nullptr; }, 5)) << "the wheel stops and tells the prize";
    const RoulettePrize won = roulette()->prize();
    EXPECT_EQ(user.rouletteticket, 5 + won.pockets);
    EXPECT_EQ(user.coin, goldAtStart + 3'800'000 + won.gold);
    EXPECT_EQ(speech()->message(), RoulettePrizeText(won, true));
    closeSpeech();
    harness().back();
    step(0.1);
    ASSERT_EQ(roulette(), nullptr);

    // The coupon to try, typed into its field; its gifts wait in the mail.
    ASSERT_TRUE(press(static_cast<int>(MenuTag::Coupon)));
    step(0.1);
    CouponView* coupon = inSlot<CouponView>();
    ASSERT_NE(coupon, nullptr);
    tapNode(*coupon->editBox());
    step(0.1);
    ASSERT_TRUE(harness().textEntry().type("KELVADOREWELCOME"));
    ASSERT_TRUE(press(CouponView::kOkButtonTag));
    step(0.1);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->message(), "KELVADOREWELCOME \n 쿠폰을 사용하시겠습니까?");
    okTheBox();
    ASSERT_NE(waitForBox(), nullptr);
    EXPECT_EQ(box()->message(), "[켈바도르에 오신 것을 환영합니다]\n쿠폰을 사용하였습니다.\n우편함을 확인해주세요.");
    EXPECT_TRUE(user.unreadMessage);
    okTheBox();
    EXPECT_EQ(coupon->editBox()->string(), "");
    harness().back();
    step(0.1);
    ASSERT_EQ(inSlot<CouponView>(), nullptr);

    // The mail: the gold with its own button, the rest all at once; each pays once.
    const int64_t goldBeforeMail = user.coin;
    const int pocketsBeforeMail = user.rouletteticket;
    const int antiBreakBeforeMail = user.abpotion;
    const int probUpBeforeMail = user.pupotion;
    ASSERT_TRUE(press(static_cast<int>(MenuTag::Mail)));
    ASSERT_TRUE(stepUntil([&] { return mailBox() && !overlayOn(); }, 5));
    // What the list says the mail carries, the coupon's four gifts among it.
    int64_t mailGold = 0;
    int mailCounts[5]{};
    PostViewCell* couponGold = nullptr;
    for (const _PostItem& post : mailBox()->posts())
    {
        if (post.item_type == kPostGold)
            mailGold += post.item_count;
        else if (post.item_type > kPostGold && post.item_type <= kPostProbUp)
            mailCounts[post.item_type] += post.item_count;
        if (post.item_type == kPostGold && post.item_count == 200'000)
            for (const auto& cell : mailBox()->table()->cellsInView())
                if (auto* row = dynamic_cast<PostViewCell*>(cell.get()); row && row->id() == post.id)
                    couponGold = row;
    }
    EXPECT_GE(mailCounts[kPostPockets], 3);
    EXPECT_GE(mailCounts[kPostAntiBreak], 5);
    EXPECT_GE(mailCounts[kPostProbUp], 5);
    ASSERT_NE(couponGold, nullptr);
    const size_t mails = mailBox()->posts().size();
    tapNode(*couponGold->receiveButton());
    ASSERT_TRUE(stepUntil([&] { return mailBox()->posts().size() == mails - 1 && !overlayOn(); }, 5));
    EXPECT_EQ(user.coin, goldBeforeMail + 200'000);
    ASSERT_TRUE(press(PostView::kReceiveAllTag));
    ASSERT_TRUE(stepUntil([&] { return mailBox()->posts().empty() && !overlayOn(); }, 5));
    EXPECT_EQ(user.coin, goldBeforeMail + mailGold);
    EXPECT_EQ(user.rouletteticket, pocketsBeforeMail + mailCounts[kPostPockets]);
    EXPECT_EQ(user.abpotion, antiBreakBeforeMail + mailCounts[kPostAntiBreak]);
    EXPECT_EQ(user.pupotion, probUpBeforeMail + mailCounts[kPostProbUp]);
    EXPECT_EQ(mailBox()->statusLabel()->string(), "받은 메세지가 없습니다. ");
    EXPECT_FALSE(user.unreadMessage);
    ASSERT_TRUE(press(PostView::kCloseTag));
    step(0.1);
    ASSERT_EQ(mailBox(), nullptr);
    ASSERT_FALSE(menu()->isBusy());

    // The leader boards know the player by name; the union list says the player has no union; the notice tab
    // shows the week's notice.
    ASSERT_TRUE(press(static_cast<int>(MenuTag::Ranking)));
    ASSERT_TRUE(stepUntil([&] { return inSlot<RankingView>() && !overlayOn(); }, 5));
    RankingView* boards = inSlot<RankingView>();
    EXPECT_EQ(boards->lineLabel(-1, 2)->string(), "Arden ");
    EXPECT_EQ(boards->lineLabel(-1, 0)->string(), std::to_string(boards->boards().boards[kListPower].myRank) + "위 ");
    ASSERT_TRUE(press(kRankTabUnionTag));
    step(0.1);
    EXPECT_EQ(boards->lineLabel(-1, 2)->string(), "소속된 연맹 없음 ");
    ASSERT_TRUE(press(kRankTabNoticeTag));
    step(0.1);
    EXPECT_TRUE(boards->noticeLabel()->isVisible());
    EXPECT_FALSE(boards->noticeLabel()->string().empty());
    EXPECT_FALSE(boards->lineLabel(-1, 2)->isVisible());
    harness().back();
    step(0.1);
    ASSERT_EQ(inSlot<RankingView>(), nullptr);

    // The options: no effects, no vibration, no push notices.
    ASSERT_TRUE(press(static_cast<int>(MenuTag::Settings)));
    step(0.1);
    for (int tag : {kSettingEffects, kSettingVibration, kSettingPush})
    {
        ASSERT_TRUE(press(tag)) << tag;
        step(0.2);
    }
    ASSERT_TRUE(press(kCloseButtonTag));
    step(0.1);
    EXPECT_FALSE(user.push_enable);

    const int64_t gold = user.coin;
    const int pockets = user.rouletteticket;
    const int antiBreak = user.abpotion;
    const int probUp = user.pupotion;
    quit();

    launch("ko");
    logIn();
    const UserData& again = UserData::getInstance();
    EXPECT_EQ(again.coin, gold);
    EXPECT_EQ(again.rouletteticket, pockets);
    EXPECT_EQ(again.abpotion, antiBreak);
    EXPECT_EQ(again.pupotion, probUp);
    EXPECT_FALSE(again.push_enable);
    const auto& sound = kelvadore::SoundManager::sharedManager();
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "setting.dat"));
    EXPECT_FALSE(sound.IsSoundEffectsOn()) << "read back from setting.dat";
    EXPECT_FALSE(sound.IsVibrationOn());
    EXPECT_TRUE(sound.IsBackgroundMusicOn());

    // On this start the starter kit is offered. It is bought through the shop, which waits for the outcome and
    // then closes.
    ASSERT_TRUE(stepUntil([&] { return item(StarterkitView::kBuyButton) != nullptr; }, 5))
        << "the starter kit is offered";
    ASSERT_TRUE(press(StarterkitView::kBuyButton));
    step(0.1);
    ASSERT_NE(shop(), nullptr);
    EXPECT_TRUE(shop()->isBusy());
    harness().back();
    step(0.1);
    ASSERT_NE(shop(), nullptr) << "Back waits for the outcome";
    storePays(kStarterKitPrice, 'd');
    ASSERT_NE(waitForBox(), nullptr);
    EXPECT_EQ(box()->message(), "금화를 구매했습니다.");
    EXPECT_EQ(again.coin, gold + 3'000'000);
    EXPECT_EQ(again.abpotion, antiBreak + 60);
    EXPECT_EQ(again.starterkit, 0);
    okTheBox();
    EXPECT_EQ(shop(), nullptr);

    // The options show the switches as they were left.
    ASSERT_TRUE(press(static_cast<int>(MenuTag::Settings)));
    step(0.1);
    const struct
    {
        int tag;
        bool on;
    } switches[] = {{kSettingMusic, true}, {kSettingEffects, false}, {kSettingVibration, false}, {kSettingPush, false}};
    for (const auto& s : switches)
    {
        auto* toggle = dynamic_cast<ke::MenuItemToggle*>(item(s.tag));
        ASSERT_NE(toggle, nullptr) << s.tag;
        EXPECT_EQ(toggle->selectedIndex(), s.on ? 0 : 1) << s.tag;
    }
}

} // namespace
