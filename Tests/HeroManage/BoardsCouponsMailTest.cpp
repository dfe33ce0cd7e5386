/*
 * Drives the leader boards, the weekly notice, the coupon pop-up and the mail box through the
 * menu, and checks the requests they send and what they show once a reply is in. Each test opens a
 * view, finds its request by page while it is still held, hands over a reply with answerPage, and
 * then reads labels, dialogs and the shared UserData. Nothing answers by itself, so the state
 * between request and reply can be examined, and run moves time on where a dialog comes late. The
 * mail tests use a fixture derived from the one for boards and coupons, so both start with the
 * same player.
 */
#include "ReinforceFixture.h"

#include "Classes/HeroManage/CouponRules.h"
#include "Classes/HeroManage/CouponView.h"
#include "Classes/HeroManage/PostView.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/Kit/Pieces.h"
#include "Engine/Label.h"

#include <fmt/format.h>

using namespace reinforcetest;
using Strings = std::vector<std::string>;

namespace
{
constexpr const char* kRankingPage = "/ranking.php";
constexpr const char* kNoticePage = "/notice_week.php";
constexpr const char* kCouponPage = "/use_coupon.php";
constexpr const char* kPostListPage = "/post_list.php";
constexpr const char* kReceivePage = "/post_receive_item.php";

// The four texts of a line of the leader boards; row -1 is the player's own.
Strings lineTexts(const RankingBase& view, int row)
{
    // The columns are rank, grade or union level, name, and score. The trailing spaces in the
    // expected texts belong to the labels, so the comparison fails without them.
    Strings texts;
    for (int c = 0; c < 4; ++c)
        texts.push_back(view.lineLabel(row, c)->string());
    return texts;
}

// A board of `count` ranked entries named P1, P2 … with grade 3 and scores from 900 down.
std::string boardJson(int count, int firstScore = 900)
{
    std::string out = "[";
    // Doubled braces are fmt's escape for literal ones. Entry i gets rank i + 1 and score
    // firstScore - i: boardJson(12) runs from 900 down to 889, and boardJson(3, 0) gives 0, -1 and
    // -2.
    for (int i = 0; i < count; ++i)
        out += fmt::format(R"({}{{"rank":{},"name":"P{}","grade":3,"score":{}}})", i ? "," : "", i + 1, i + 1,
                           firstScore - i);
    return out + "]";
}
} // namespace

class BoardsCouponsMailTest : public MenuTest
{
protected:
    // Runs before a test opens its menu, so the views find this player from the start. The name
    // and grade come back in the player's own line of the boards, the guest key in the coupon
    // request as guestidx.
    BoardsCouponsMailTest()
    {
        UserData& user = player();
        user.username = "Aria";
        user.cacheGrade = 3;
        user.guestKey = "guest-0001";
    }

    template <typename View> View* inSlot() const { return menu_->childByTag<View>(kMainMenuPopupSlotTag); }
    PostView* mailBox() const { return menu_->childByTag<PostView>(kHeroPopupTag); }

    // The overlay is a child of the menu and not of the pop-up, so it can still be looked for
    // after the pop-up has closed.
    bool overlayOn() const { return menu_->childByTag(LoadingOverlayTag) != nullptr; }

    // The message box over a pop-up, or "(none)".
    static std::string boxText(const ke::Node& popup)
    {
        auto* box = popup.childByTag<MessageDialog>(MessageDialogTag);
        return box ? box->message() : "(none)";
    }

    // Activates the button directly instead of tapping its place on the screen. A failed ASSERT
    // returns from this helper only, and the calling test runs on.
    static void tapDialogButton(ke::Node& popup, int button)
    {
        auto* box = popup.childByTag<MessageDialog>(MessageDialogTag);
        ASSERT_NE(box, nullptr);
        auto* item = box->buttons()->childByTag<ke::MenuItem>(button);
        ASSERT_NE(item, nullptr);
        item->activate();
    }

    // Calls the callback with the tab instead of pressing the menu button, which is how a test can
    // start on the weekly board. openMenu has to come first, also on a repeated call:
    // RankingCallback does nothing while a board is still in the slot.
    RankingView* openBoards(int startTab)
    {
        openMenu();
        menu_->RankingCallback(startTab);
        return inSlot<RankingView>();
    }
};

// ---- Leader boards ----------------------------------------------------------------------------------------------

TEST_F(BoardsCouponsMailTest, TheBoardsOpenInTheSlotAndAskTheServer)
{
    openMenu();
    press(MenuTag::Ranking);
    RankingView* view = inSlot<RankingView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->popupKind(), kPopupRanking);
    EXPECT_EQ(view->z(), 8);
    EXPECT_FLOAT_EQ(view->scale(), 1.1f);
    EXPECT_TRUE(menuLocked());
    EXPECT_TRUE(overlayOn());
    const ke::HttpRequest* request = requestFor(kRankingPage);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->url, "http://game.test:8080/ranking.php");
    EXPECT_EQ(request->tag, "ranking");
    // The whole body is compared, so the order of the fields counts as much as their values. In
    // Korean the same request carries language=kr and usertype=1.
    EXPECT_EQ(request->body, "useridx=7&language=en&usertype=31&verm=3&vern=0&verb=1");
    EXPECT_EQ(view->statusLabel()->string(), "Receive ranking.\nPlease wait a minute.");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    EXPECT_TRUE(view->tabMenu()->childByTag<ke::MenuItem>(kRankTabPowerTag)->isSelected());

    // Opening it again while it is there does nothing.
    menu_->RankingCallback(0);
    EXPECT_EQ(inSlot<RankingView>(), view);
    // Still one request held: the second call did not ask the server again either.
    EXPECT_EQ(transport_->held.size(), 1u);

    // Back closes it at once, also while the request is out; the late reply only takes the overlay away.
    stage_->backPressed();
    // The slot has let go of the view, so the old pointer must not be used below; the remaining
    // checks go through the menu.
    EXPECT_EQ(inSlot<RankingView>(), nullptr);
    EXPECT_FALSE(menuLocked());
    answerPage(kRankingPage, 200, R"({"result":100,"ranking":{}})");
    EXPECT_FALSE(overlayOn());
    EXPECT_EQ(menu_->childByTag(kMainMenuPopupSlotTag), nullptr);
}

TEST_F(BoardsCouponsMailTest, TheBoardsFillTenRowsOfRankedEntries)
{
    RankingView* view = openBoards(kTabPower);
    ASSERT_NE(view, nullptr);
    const std::string grade3 = UserData::getInstance().getGradeName(3) + " ";
    // Twelve entries and one without an integer rank among them.
    std::string power = boardJson(12);
    // Position 1 is just behind the opening bracket, so the bad entry comes first in the list.
    // With 5000 points it would also lead by score, so P1 in row 0 proves that it was dropped and
    // left no gap.
    power.insert(1, R"({"rank":"1","name":"Skipped","score":5000},)");
    answerPage(kRankingPage, 200,
               R"({"result":100,"ranking":{"myrank_power":4,"myscore_power":870,"power":)" + power +
                   R"(,"level":[{"rank":1,"name":"L1","grade":9,"score":12}],"weekly":)" + boardJson(3, 0) +
                   R"(,"guild":[{"rank":1,"name":"Red Keep","grade":7,"score":3100}],"myrank_total":2,
                      "myscore_guild":40,"notice":"Double%20gold%0Athis%20week"}})");
    EXPECT_FALSE(overlayOn());
    EXPECT_EQ(lineTexts(*view, -1), (Strings{"4", grade3, "Aria ", "870"}));
    EXPECT_EQ(lineTexts(*view, 0), (Strings{"Rank.1", grade3, "P1 ", "900"}));
    // Row 9 is the last of the ten: rank 10 with 900 - 9 = 891 points. P11 and P12 are in the
    // reply but have no row.
    EXPECT_EQ(lineTexts(*view, 9), (Strings{"Rank.10", grade3, "P10 ", "891"}));
    EXPECT_TRUE(view->lineLabel(9, 0)->isVisible());
    EXPECT_EQ(view->statusLabel()->string(), " ");
    EXPECT_FALSE(view->noticeLabel()->isVisible());
    // The notice is percent-decoded, %20 to a space and %0A to a line break, and its label is
    // already filled while another tab hides it.
    EXPECT_EQ(view->noticeLabel()->string(), "Double gold\nthis week");

    // The union list: the union's level in the second column; the player belongs to none.
    view->tabMenu()->childByTag<ke::MenuItem>(kRankTabUnionTag)->activate();
    EXPECT_EQ(clicks(), 1);
    // The union tab takes the player's rank from myrank_total and the score from myscore_guild, so
    // the two keys do not share an ending.
    EXPECT_EQ(lineTexts(*view, -1), (Strings{"2", " ", "Not have guild ", "40"}));
    EXPECT_EQ(lineTexts(*view, 0), (Strings{"Rank.1", "Lv. 7 ", "Red Keep ", "3100"}));
    // The union list has a single entry. Row 1 held P2 on the power tab, so switching tabs must
    // also empty the rows that the new list does not reach.
    EXPECT_EQ(lineTexts(*view, 1), (Strings{"", "", "", ""}));
    EXPECT_TRUE(view->tabMenu()->childByTag<ke::MenuItem>(kRankTabUnionTag)->isSelected());
    EXPECT_FALSE(view->tabMenu()->childByTag<ke::MenuItem>(kRankTabPowerTag)->isSelected());

    // The notice tab shows the notice in the rows' place.
    view->tabMenu()->childByTag<ke::MenuItem>(kRankTabNoticeTag)->activate();
    EXPECT_TRUE(view->noticeLabel()->isVisible());
    // Row -1 is hidden as well: the notice replaces the player's own line together with the ranked
    // ones.
    EXPECT_FALSE(view->lineLabel(-1, 2)->isVisible());
    EXPECT_FALSE(view->statusLabel()->isVisible());
}

TEST_F(BoardsCouponsMailTest, AWeeklyStartShowsNoTabAndAnEmptyListSaysSo)
{
    RankingView* view = openBoards(kTabWeekly);
    ASSERT_NE(view, nullptr);
    const std::string grade3 = UserData::getInstance().getGradeName(3) + " ";
    // Makes the player a member of a union, which the union tab checked at the end depends on;
    // with no union the name column would read "Not have guild".
    UserData::getInstance().guild = 12;
    answerPage(kRankingPage, 200,
               R"({"result":100,"ranking":{"weekly":)" + boardJson(4, 0) + R"(,"guild":)" + boardJson(2) +
                   R"(,"myguild_name":"Dawn","notice":"100%!"}})");
    // The weekly board has no button among these four, so none of them may be lit.
    for (int tag : {kRankTabPowerTag, kRankTabLevelTag, kRankTabUnionTag, kRankTabNoticeTag})
        EXPECT_FALSE(view->tabMenu()->childByTag<ke::MenuItem>(tag)->isSelected()) << tag;
    // The reply has no rank or score of the player for this board; a missing rank reads "-" and a
    // missing score "0".
    EXPECT_EQ(lineTexts(*view, -1), (Strings{"-", grade3, "Aria ", "0"}));
    // The weekly list in the reply holds four entries with scores 0, -1, -2 and -3, and yet the
    // rows stay blank and the status text reports no data.
    EXPECT_EQ(lineTexts(*view, 0), (Strings{"", "", "", ""}));
    EXPECT_EQ(view->statusLabel()->string(), "No ranking data.");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    // A notice that does not decode is shown as it came.
    EXPECT_EQ(view->noticeLabel()->string(), "100%!");

    // A player in a union sees its name, and level 1 when the reply leaves it out.
    view->showTab(kTabUnion);
    // The name is myguild_name from the reply. Neither myrank_total nor myscore_guild was sent,
    // hence "-" and "0" again.
    EXPECT_EQ(lineTexts(*view, -1), (Strings{"-", "Lv. 1 ", "Dawn ", "0"}));
}

TEST_F(BoardsCouponsMailTest, TheBoardsInKorean)
{
    // The language is set before the menu opens, because the loading text, the tab pictures and
    // the request all depend on it.
    setKorean(true);
    RankingView* view = openBoards(kTabLevel);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->statusLabel()->string(), "순위를 불러오는 중입니다.");
    EXPECT_EQ(view->tabMenu()->childByTag<ke::MenuItem>(kRankTabLevelTag)->picture(), "rank_tab_kr_level.png");
    EXPECT_EQ(requestFor(kRankingPage)->body, "useridx=7&language=kr&usertype=1&verm=3&vern=0&verb=1");
    answerPage(kRankingPage, 200,
               R"({"result":100,"ranking":{"myrank_level":12,"myscore_level":30,"level":)" + boardJson(1) + "}}");
    // In Korean the player's own rank carries the same suffix as the ranked rows. In English only
    // the ranked rows are marked, with "Rank." in front, and the own rank is a bare number.
    EXPECT_EQ(lineTexts(*view, -1)[0], "12위 ");
    EXPECT_EQ(lineTexts(*view, 0)[0], "1위 ");
}

TEST_F(BoardsCouponsMailTest, ABoardsReplyThatFails)
{
    // Nothing came: the loading text stays.
    RankingView* view = openBoards(kTabPower);
    answerPage(kRankingPage, 500, "");
    EXPECT_FALSE(overlayOn());
    EXPECT_EQ(view->statusLabel()->string(), "Receive ranking.\nPlease wait a minute.");
    EXPECT_EQ(boxText(*view), "(none)");

    // A refusal, or a reply without its object, brings the error half a second later.
    for (const char* body : {R"({"result":300,"ranking":{}})", R"({"result":100,"ranking":[]})"})
    {
        view = openBoards(kTabPower);
        answerPage(kRankingPage, 200, body);
        // The two runs bracket the delay of half a second: no box after 0.4 s, the box after 0.6 s
        // in all.
        run(0.4);
        EXPECT_EQ(boxText(*view), "(none)");
        run(0.2);
        EXPECT_EQ(boxText(*view), "An Error occured.\nPlease try again\nin a few minutes.") << body;
    }
}

TEST_F(BoardsCouponsMailTest, TheWeeklyNoticeShowsItsLines)
{
    openMenu();
    // The notice view is built and attached by hand here rather than by a menu callback. It has
    // the same row labels, status label and tab menu as the boards, but its tab menu stays empty.
    auto notice = ke::Node::make<NoticeView>();
    ASSERT_TRUE(notice->initWithLayer(menu_));
    menu_->addChild(notice, 16, kScenePopupSlotTag);
    const ke::HttpRequest* request = requestFor(kNoticePage);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->tag, "notice");
    EXPECT_EQ(request->body, "useridx=7&language=en&usertype=31&verm=3&vern=0&verb=1");
    EXPECT_EQ(notice->statusLabel()->string(), "Loading notice now.\nPlease wait a minute.");
    EXPECT_EQ(notice->tabMenu()->children().size(), 0u);
    answerPage(kNoticePage, 200, R"({"result":100,"weeknotice":{"notice1":"First%0ASecond%0AThird"}})");
    EXPECT_EQ(notice->noticeLabel()->string(), "First\nSecond\nThird");
    EXPECT_TRUE(notice->noticeLabel()->isVisible());
    EXPECT_FALSE(notice->lineLabel(0, 0)->isVisible());
    EXPECT_FALSE(notice->statusLabel()->isVisible());
}

// ---- Coupons ----------------------------------------------------------------------------------------------------

TEST_F(BoardsCouponsMailTest, CouponInputIsCountedInBytes)
{
    struct Case
    {
        std::string typed;
        CouponInput judged;
    };
    // The limits are 12 and 20 bytes, both included: 11 letters are too short, 12 and 20 pass, 21
    // bytes are too long. A Korean syllable takes three bytes in UTF-8, so four of them reach the
    // minimum and seven pass the maximum.
    const Case cases[] = {
        {"", CouponInput::Empty},
        {"ABCDEFGHIJK", CouponInput::TooShort},
        {"ABCDEFGHIJKL", CouponInput::Ready},
        {"ABCDEFGHIJKLMNOPQRST", CouponInput::Ready},
        {"쿠폰번호칠자리", CouponInput::TooLong}, // seven Korean characters, 21 bytes
        {"쿠폰번호", CouponInput::Ready},         // four, 12 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeCouponInput(c.typed), c.judged) << c.typed;
}

TEST_F(BoardsCouponsMailTest, TheCouponPopupChecksAndAsksBeforeRedeeming)
{
    // The coupon button is on the Korean menu only.
    setKorean(true);
    openMenu();
    press(MenuTag::Coupon);
    CouponView* coupon = inSlot<CouponView>();
    ASSERT_NE(coupon, nullptr);
    EXPECT_EQ(coupon->popupKind(), kPopupCoupon);
    EXPECT_EQ(coupon->editBox()->placeholder(), "쿠폰번호");
    EXPECT_EQ(coupon->editBox()->maxLength(), 20);

    // Stands in for the pop-up's confirm button. It uses the coupon pointer, so it may be called
    // only while the pop-up is open.
    const auto confirm = [&] { coupon->CouponCallback(nullptr); };
    coupon->editBox()->setString("ABCDEFGHIJK");
    confirm();
    EXPECT_EQ(boxText(*coupon), "쿠폰번호가 너무 짧습니다.");
    // The pop-up counts as busy while its own message is up, not just while a request is out; this
    // is what holds Back off below.
    EXPECT_TRUE(coupon->isBusy());
    // While a dialog is up Back does not close the pop-up.
    coupon->onBack();
    EXPECT_EQ(inSlot<CouponView>(), coupon);
    tapDialogButton(*coupon, MessageDialog::kOkButton);
    run(1.0 / 60);
    EXPECT_FALSE(coupon->isBusy());

    // Cancelling the question leaves the text for another try.
    coupon->editBox()->setString("WELCOME&gift=1");
    confirm();
    // The text has 14 bytes, within 12 to 20, so it passes the length check and brings the
    // question instead of a complaint.
    EXPECT_EQ(boxText(*coupon), "WELCOME&gift=1 \n 쿠폰을 사용하시겠습니까?");
    tapDialogButton(*coupon, MessageDialog::kCancelButton);
    run(1.0 / 60);
    EXPECT_EQ(boxText(*coupon), "(none)");
    // Confirming only asks; no request goes out before the question is answered with OK.
    EXPECT_TRUE(transport_->held.empty());

    // The number goes as one field whatever it holds.
    confirm();
    tapDialogButton(*coupon, MessageDialog::kOkButton);
    const ke::HttpRequest* request = requestFor(kCouponPage);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->tag, "usecoupon");
    // The ampersand becomes %26 and the equals sign %3d. Sent raw, the text would split into a
    // coupon field "WELCOME" and a second field named gift.
    EXPECT_EQ(request->body, "useridx=7&guestidx=guest-0001&coupon=WELCOME%26gift%3d1");
    EXPECT_TRUE(overlayOn());
    EXPECT_TRUE(coupon->isBusy());

    // Redeemed: the user document is read and the message follows half a second later.
    answerPage(kCouponPage, 200,
               "%7B%22result%22%3A100%2C%22event%22%3A%22abc%22%2C%22UserData%22%3A%7B%22coin%22%3A"
               "77000%7D%7D");
    // The reply is percent-encoded as a whole and is decoded before it is parsed. The coin balance
    // and the input box change at once, and only the message waits.
    EXPECT_FALSE(overlayOn());
    EXPECT_EQ(UserData::getInstance().coin, 77'000);
    EXPECT_EQ(coupon->editBox()->string(), "");
    // The pop-up stays busy through the half second before the message, so the pause does not open
    // a gap in which it counts as free.
    EXPECT_TRUE(coupon->isBusy());
    run(0.5);
    EXPECT_EQ(boxText(*coupon), "쿠폰을 사용하였습니다.\n우편함을 확인해주세요.");
    tapDialogButton(*coupon, MessageDialog::kOkButton);
    EXPECT_FALSE(coupon->isBusy());
    coupon->onBack();
    EXPECT_EQ(inSlot<CouponView>(), nullptr);
    EXPECT_FALSE(menuLocked());
}

TEST_F(BoardsCouponsMailTest, EveryCouponAnswer)
{
    struct Case
    {
        // Empty stands for a reply without an integer result.
        std::optional<int> result;
        std::string event;
        bool korean;
        std::string message;
        // Whether the input box is emptied. Redeemed, already used and expired coupons clear it;
        // wrong numbers and failures keep the text, so that the player can correct it or try
        // again.
        bool clears;
    };
    // The event name goes in front of the message for "Gift" but not for the three-letter "abc".
    // The korean flag does not decide every text: several answers are expected in Korean even when
    // it is false.
    const Case cases[] = {
        {100, "abc", false, "쿠폰을 사용하였습니다.\n우편함을 확인해주세요.", true},
        {100, "Gift", false, "[Gift]\n쿠폰을 사용하였습니다.\n우편함을 확인해주세요.", true},
        {400, "", false, "Wrong Coupon.no#\nPlease Check coupon.", false},
        {401, "", true, "잘못된 쿠폰번호 입니다.\n다시 확인해주세요.", false},
        {410, "", false, "Wrong Coupon.no#\nPlease Check coupon.", false},
        {411, "", false, "이미 사용한 이벤트용 쿠폰입니다.\n쿠폰을 사용할 수 없습니다.", true},
        {420, "", false, "이용기간이 지난 쿠폰입니다.", true},
        {421, "", false, "이미 사용된 쿠폰입니다.\n쿠폰번호를 확인해주세요.", true},
        {422, "", false, "쿠폰 정보를 읽어오는데 실패했습니다.\n잠시 후에 다시 시도해주세요.", false},
        {500, "", true, "쿠폰사용에 실패했습니다.\n다시 시도해주세요.", false},
        {std::nullopt, "", false, "Failed to use coupon.\nplease retry.", false},
    };
    for (const Case& c : cases)
    {
        const CouponAnswer answer = CouponAnswerFor(c.result, c.event, c.korean);
        EXPECT_EQ(answer.message, c.message) << c.result.value_or(-1);
        EXPECT_EQ(answer.clearsInput, c.clears) << c.result.value_or(-1);
    }
}

TEST_F(BoardsCouponsMailTest, ACouponReplyThatFailsEndsSilently)
{
    openMenu();
    menu_->CouponCallback(nullptr);
    CouponView* coupon = inSlot<CouponView>();
    ASSERT_NE(coupon, nullptr);
    // None of these bodies gives a JSON object; in the last one the percent escape itself is
    // broken.
    for (const char* body : {"", "not json", "%ZZ"})
    {
        // Calling the request directly skips the length check and the question. The text is put
        // into the box afterwards, so the check at the end of the pass shows that a failed reply
        // leaves it alone.
        coupon->RequestUseCoupon("ABCDEFGHIJKL");
        coupon->editBox()->setString("ABCDEFGHIJKL");
        answerPage(kCouponPage, 200, body);
        EXPECT_FALSE(coupon->isBusy()) << body;
        EXPECT_FALSE(overlayOn());
        // Longer than the half second a coupon message takes, so a late box would be up by now.
        run(0.6);
        EXPECT_EQ(boxText(*coupon), "(none)") << body;
        EXPECT_EQ(coupon->editBox()->string(), "ABCDEFGHIJKL");
    }
    // A result that is not an integer is a failure.
    coupon->RequestUseCoupon("ABCDEFGHIJKL");
    // This body does parse, and that is the difference: unreadable replies end without a word,
    // while a readable one with an unusable result brings the failure message.
    answerPage(kCouponPage, 200, R"({"result":"100"})");
    run(0.5);
    EXPECT_EQ(boxText(*coupon), "Failed to use coupon.\nplease retry.");
}

// ---- Mail -------------------------------------------------------------------------------------------------------

namespace
{
// Four entries, of which three count: the last has its id as text. The first has a Korean text of
// only two letters, the second a proper one, the third none. In "50% off" no hex digits follow the
// percent sign, so it cannot be decoded.
constexpr const char* kThreeMails = R"({"PostList":[
    {"id":11,"sender":"GM","msg":"Welcome%20back","msgkr":"ab","item_type":1,"item_count":2500},
    {"id":12,"sender":"Event","msg":"Pockets","msgkr":"%EC%A3%BC%EB%A8%B8%EB%8B%88","item_type":2,"item_count":2500},
    {"id":13,"sender":"Note","msg":"50% off","item_type":0,"item_count":0},
    {"id":"14","sender":"Broken","msg":"x","item_type":1,"item_count":1}]})";
} // namespace

class MailTest : public BoardsCouponsMailTest
{
protected:
    // The menu's own notice of unread mail would be in the way: the flag is raised once the menu is free.
    PostView* openMail(const std::string& list, bool unread = false)
    {
        openMenu();
        UserData::getInstance().unreadMessage = unread;
        press(MenuTag::Mail);
        PostView* view = mailBox();
        EXPECT_NE(view, nullptr);
        // Passing no list leaves the request held, for tests that look at the loading state or
        // answer it themselves. The null check is needed because EXPECT_NE does not stop the
        // function, which returns a value and so cannot use ASSERT.
        if (view && !list.empty())
            answerPage(kPostListPage, 200, list);
        return view;
    }

    // The row showing the mail with this id, or null.
    PostViewCell* rowOf(const PostView& view, int id) const
    {
        // Only cells the table currently shows are searched, so a mail scrolled out of view also
        // gives null. Tests run one frame after opening the box with a list before they look for a
        // row.
        for (const auto& cell : view.table()->cellsInView())
            if (auto* row = dynamic_cast<PostViewCell*>(cell.get()); row && row->id() == id)
                return row;
        return nullptr;
    }

    static std::string rowText(const PostViewCell& row, int tag) { return row.childByTag(tag)->text(); }
};

TEST_F(MailTest, TheMailBoxListsWhatEachMailCarries)
{
    PostView* view = openMail("");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->z(), 3);
    EXPECT_TRUE(menuLocked());
    EXPECT_TRUE(overlayOn());
    const ke::HttpRequest* request = requestFor(kPostListPage);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->tag, "PostList");
    EXPECT_EQ(request->body, "useridx=7");
    EXPECT_EQ(view->statusLabel()->string(), "Checking out the message received.\nPlease wait a moment. ");

    answerPage(kPostListPage, 200, kThreeMails);
    EXPECT_FALSE(overlayOn());
    EXPECT_FALSE(view->statusLabel()->isVisible());
    ASSERT_EQ(view->posts().size(), 3u) << "the mail with a text id is skipped";
    run(1.0 / 60);

    PostViewCell* gold = rowOf(*view, 11);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(rowText(*gold, PostViewCell::kSenderTag), "GM");
    EXPECT_EQ(rowText(*gold, PostViewCell::kMessageTag), "Welcome back");
    EXPECT_EQ(rowText(*gold, PostViewCell::kAmountTag), "2,500G ");
    EXPECT_EQ(gold->childByTag(PostViewCell::kIconTag)->picture(), "icon_postcoin2.png");
    EXPECT_TRUE(gold->receiveButton()->isVisible());

    PostViewCell* pockets = rowOf(*view, 12);
    ASSERT_NE(pockets, nullptr);
    // The same count of 2500 as in the gold mail: the thousands separator is common to both, the
    // "G " ending belongs to gold.
    EXPECT_EQ(rowText(*pockets, PostViewCell::kAmountTag), "2,500");
    EXPECT_EQ(pockets->childByTag(PostViewCell::kIconTag)->picture(), "icon_ticket.png");
    EXPECT_EQ(rowText(*pockets, PostViewCell::kMessageTag), "Pockets");

    PostViewCell* note = rowOf(*view, 13);
    ASSERT_NE(note, nullptr);
    // A mail that carries nothing has a blank amount and no button to receive it.
    EXPECT_EQ(rowText(*note, PostViewCell::kAmountTag), " ");
    EXPECT_FALSE(note->receiveButton()->isVisible());
    // A text that does not decode is shown as it came.
    EXPECT_EQ(rowText(*note, PostViewCell::kMessageTag), "50% off");

    // Closing shows an advert a moment later.
    stage_->backPressed();
    EXPECT_EQ(mailBox(), nullptr);
    EXPECT_FALSE(menuLocked());
    // Takes away the host calls recorded so far, so that the advert found after 0.3 s comes from
    // closing the box.
    hostCalls();
    run(0.3);
    EXPECT_EQ(callsOf(host.takeCalls(), "ShowAdsFullWithId"), Strings{"2"});
}

TEST_F(MailTest, ALongSenderOrMessageStaysClearOfTheIconAndTheButton)
{
    PostView* view = openMail(R"({"PostList":[
        {"id":21,"sender":"Kelvadore Royal Treasury","msg":"Welcome, hero! Here is some gold for your first steps.",
         "item_type":1,"item_count":50000},
        {"id":22,"sender":"GM","msg":"Short","item_type":1,"item_count":1}]})");
    ASSERT_NE(view, nullptr);
    run(1.0 / 60);
    const PostViewCell* longRow = rowOf(*view, 21);
    ASSERT_NE(longRow, nullptr);
    const auto box = [&](int tag) { return longRow->childByTag(tag)->worldBox(); };
    EXPECT_LT(box(PostViewCell::kSenderTag).maxX(), box(PostViewCell::kIconTag).minX());
    EXPECT_LT(box(PostViewCell::kMessageTag).maxX(), longRow->receiveButton()->worldBox().minX());
    // Past a readable size the name is cut rather than drawn smaller.
    const auto* sender = longRow->childByTag<ke::Label>(PostViewCell::kSenderTag);
    // Long text is first drawn smaller, down to this share of its size; what still does not fit is
    // cut and ends in "..".
    EXPECT_GE(sender->scale(), kReadableTextShare);
    EXPECT_TRUE(sender->string().starts_with("Kel") && sender->string().ends_with("..")) << sender->string();
    const PostViewCell* shortRow = rowOf(*view, 22);
    ASSERT_NE(shortRow, nullptr);
    // The short row is the counterpart: text that fits keeps its full size.
    EXPECT_FLOAT_EQ(shortRow->childByTag(PostViewCell::kSenderTag)->scale(), 1.0f);
    EXPECT_FLOAT_EQ(shortRow->childByTag(PostViewCell::kMessageTag)->scale(), 1.0f);
}

TEST_F(MailTest, InKoreanAShortKoreanTextGivesWayToTheOtherOne)
{
    setKorean(true);
    PostView* view = openMail(kThreeMails);
    ASSERT_NE(view, nullptr);
    run(1.0 / 60);
    // The Korean text of this mail is just "ab", so the general one is shown, although the game is
    // in Korean.
    EXPECT_EQ(rowText(*rowOf(*view, 11), PostViewCell::kMessageTag), "Welcome back");
    EXPECT_EQ(rowText(*rowOf(*view, 12), PostViewCell::kMessageTag), "주머니");
    EXPECT_EQ(rowOf(*view, 11)->receiveButton()->picture(), "btn_recvpost_kr_normal.png");
}

TEST_F(MailTest, AnEmptyMailBoxClearsTheUnreadFlag)
{
    PostView* view = openMail(R"({"PostList":[]})", true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->statusLabel()->string(), "No received Message.");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    // The flag was raised when the box opened, and the empty list took it down again.
    EXPECT_FALSE(UserData::getInstance().unreadMessage);

    // A list that is not an array, or a reply that did not come, leaves the loading text.
    for (const char* body : {R"({"PostList":{}})", ""})
    {
        view = openMail("");
        // A body is sent with status 200, an empty one with 500 as a reply that failed.
        answerPage(kPostListPage, body[0] ? 200 : 500, body);
        EXPECT_EQ(view->statusLabel()->string(), "Checking out the message received.\nPlease wait a moment. ");
    }
}

TEST_F(MailTest, AReceiptIsForTheMailItWasSentFor)
{
    PostView* view = openMail(kThreeMails);
    ASSERT_NE(view, nullptr);
    run(1.0 / 60);
    PostViewCell* gold = rowOf(*view, 11);
    ASSERT_NE(gold, nullptr);
    // Opening the box may have made sounds of its own; clearing them lets clicks count from the
    // tap on.
    audio_->effects.clear();
    kittest::KitTest::tapNode(*gold->receiveButton());
    const ke::HttpRequest* request = requestFor(kReceivePage);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->tag, "PostRecv");
    EXPECT_EQ(request->body, "useridx=7&postidx=11");
    EXPECT_EQ(clicks(), 0) << "a row's button makes no sound";
    EXPECT_TRUE(overlayOn());

    // Before the reply the row comes to show another mail.
    gold->setPost(view->posts()[1]);
    hostCalls();
    answerPage(kReceivePage, 200, R"({"result":100,"coin":52500,"ticket":4})");
    EXPECT_FALSE(overlayOn());
    EXPECT_EQ(UserData::getInstance().coin, 52'500);
    EXPECT_EQ(UserData::getInstance().rouletteticket, 4);
    // Mail 11 is the one that goes, although its row has shown mail 12 since the request went out.
    // The receipt must therefore remember the id it was sent with; going by the row's present mail
    // would remove 12 and leave 11 to be received again.
    ASSERT_EQ(view->posts().size(), 2u);
    EXPECT_EQ(view->posts()[0].id, 12);
    EXPECT_EQ(view->posts()[1].id, 13);
    EXPECT_EQ(callsOf(hostCalls(), "GoogleAnalytics_Send"), Strings{"HeroManage|PostBox|Receive All|Receive One Post"});
}

TEST_F(MailTest, ReceiptValuesApplyWhateverTheResult)
{
    UserData& user = player();
    struct Case
    {
        const char* body;
        int result;
        int64_t coin;
        int abpotion;
    };
    // Values apply even with a refusal. 3000000000 is above the signed 32-bit maximum of
    // 2147483647 and is ignored, while -5 becomes 0. An object without a result returns 0; a body
    // that is not a JSON object returns -1 and changes nothing.
    const Case cases[] = {
        {R"({"result":300,"coin":1000,"abpotion":9})", 300, 1000, 9},
        {R"({"coin":3000000000})", 0, 50'000, 3},
        {R"({"result":100,"coin":-5})", 100, 0, 3},
        {R"([1,2])", -1, 50'000, 3},
        {"no", -1, 50'000, 3},
    };
    for (const Case& c : cases)
    {
        // Every case writes to the same user, so both values are reset first; 50'000 and 3 in the
        // table then mean untouched.
        user.coin = 50'000;
        user.abpotion = 3;
        EXPECT_EQ(ApplyPostReceipt(c.body, user), c.result) << c.body;
        EXPECT_EQ(user.coin, c.coin) << c.body;
        EXPECT_EQ(user.abpotion, c.abpotion) << c.body;
    }
}

TEST_F(MailTest, ReceivingTheLastMailOrAllEmptiesTheBox)
{
    PostView* view =
        openMail(R"({"PostList":[{"id":21,"sender":"GM","msg":"Hi","item_type":3,"item_count":2}]})", true);
    ASSERT_NE(view, nullptr);
    run(1.0 / 60);
    // A refusal changes nothing in the list.
    rowOf(*view, 21)->SendReadPostItem();
    answerPage(kReceivePage, 200, R"({"result":300})");
    EXPECT_EQ(view->posts().size(), 1u);

    // The refused mail can be asked for again from its row, and this time the receipt removes it
    // and empties the box.
    rowOf(*view, 21)->SendReadPostItem();
    answerPage(kReceivePage, 200, R"({"result":100,"abpotion":5})");
    EXPECT_TRUE(view->posts().empty());
    EXPECT_EQ(view->statusLabel()->string(), "No received Message.");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    EXPECT_FALSE(UserData::getInstance().unreadMessage);
    EXPECT_EQ(UserData::getInstance().abpotion, 5);

    // Receiving all.
    view = openMail(kThreeMails, true);
    audio_->effects.clear();
    ke::MenuItem* all = nullptr;
    // The button sits one level down, inside a child of the view, so each child is asked for the
    // tag in turn.
    for (const auto& child : view->children())
        if (auto* item = child->childByTag<ke::MenuItem>(PostView::kReceiveAllTag))
            all = item;
    ASSERT_NE(all, nullptr);
    all->activate();
    EXPECT_EQ(clicks(), 1);
    // The word "all" takes the place of a mail id, so a single request covers the whole box.
    EXPECT_EQ(requestFor(kReceivePage)->body, "useridx=7&postidx=all");
    answerPage(kReceivePage, 200, R"({"result":100,"coin":60000})");
    EXPECT_TRUE(view->posts().empty());
    // The table must drop its rows together with the list: no frame is run between the reply and
    // this check.
    EXPECT_EQ(view->table()->cellsInView().size(), 0u);
    EXPECT_FALSE(UserData::getInstance().unreadMessage);
    EXPECT_EQ(view->statusLabel()->string(), "No received Message.");
}
