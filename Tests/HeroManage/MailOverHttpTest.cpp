// Coupons, the mail box and the leader boards against the game server over HTTP: a coupon's gifts arrive as mail,
// each mail pays once, and the boards show the player.

#include "Classes/HeroManage/CouponView.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/PostView.h"
#include "Classes/HeroManage/RankingView.h"
#include "Tests/HeroManage/MenuOverHttpFixture.h"

using namespace kittest;

class MailOverHttpTest : public herotest::MenuOverHttpTest
{
protected:
    MailOverHttpTest() : MenuOverHttpTest(5) {}
};

TEST_F(MailOverHttpTest, ACouponsGiftsArriveAsMailThatPaysOnce)
{
    enterMenu();
    UserData& user = UserData::getInstance();

    menu_->CouponCallback(nullptr);
    auto* coupon = menu_->childByTag<CouponView>(kMainMenuPopupSlotTag);
    ASSERT_NE(coupon, nullptr);
    coupon->editBox()->setString("kelvadorewelcome");
    coupon->ConfirmCouponInput();
    ok(*coupon);
    settle();
    EXPECT_EQ(boxText(*coupon), "[켈바도르에 오신 것을 환영합니다]\n쿠폰을 사용하였습니다.\n우편함을 확인해주세요.");
    ok(*coupon);
    // The same coupon again: this player has had one of its event.
    coupon->editBox()->setString("KELVADOREWELCOME");
    coupon->ConfirmCouponInput();
    ok(*coupon);
    settle();
    EXPECT_EQ(boxText(*coupon), "이미 사용한 이벤트용 쿠폰입니다.\n쿠폰을 사용할 수 없습니다.");
    ok(*coupon);
    coupon->onBack();
    ASSERT_EQ(menu_->childByTag(kMainMenuPopupSlotTag), nullptr);

    menu_->PostBox();
    settle();
    auto* mail = menu_->childByTag<PostView>(kHeroPopupTag);
    ASSERT_NE(mail, nullptr);
    ASSERT_GE(mail->posts().size(), 4u) << "gold, pockets and the two potions";
    const auto gold =
        std::find_if(mail->posts().begin(), mail->posts().end(),
                     [](const _PostItem& post) { return post.item_type == kPostGold && post.item_count == 200'000; });
    ASSERT_NE(gold, mail->posts().end());
    const int goldId = gold->id;
    const size_t mails = mail->posts().size();
    const int64_t before = user.coin;
    PostViewCell* row = nullptr;
    for (const auto& cell : mail->table()->cellsInView())
        if (auto* r = dynamic_cast<PostViewCell*>(cell.get()); r && r->id() == goldId)
            row = r;
    ASSERT_NE(row, nullptr);
    row->SendReadPostItem();
    settle();
    EXPECT_EQ(user.coin, before + 200'000);
    EXPECT_EQ(mail->posts().size(), mails - 1);

    // Everything else at once; then nothing is left, and the list asked for again is empty.
    const int pocketsBefore = user.rouletteticket;
    mail->SendReadPostItem();
    settle();
    EXPECT_TRUE(mail->posts().empty());
    EXPECT_EQ(user.rouletteticket, pocketsBefore + 3);
    const int64_t after = user.coin;
    mail->onBack();
    menu_->PostBox();
    settle();
    mail = menu_->childByTag<PostView>(kHeroPopupTag);
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->posts().empty());
    EXPECT_EQ(mail->statusLabel()->string(), "No received Message.");
    EXPECT_EQ(user.coin, after);
    mail->onBack();

    // The boards know the player.
    menu_->RankingCallback(kTabLevel);
    settle();
    auto* boards = menu_->childByTag<RankingView>(kMainMenuPopupSlotTag);
    ASSERT_NE(boards, nullptr);
    EXPECT_GT(boards->boards().boards[kListLevel].myRank, 0);
    EXPECT_EQ(boxText(*boards), "(none)");
    EXPECT_FALSE(boards->noticeLabel()->string().empty());
}
