/*
 * Builds one kind of pop-up for the leader boards and the weekly notice, and fills it from the
 * server's reply. RankingBase makes the nodes once, on first entering, and then sends the request;
 * the two views supply the loading text, the request and what a tab shows. An accepted reply goes
 * into boards_ or the notice label, and showTab then chooses which of the two is visible.
 * Switching tabs sends nothing: SetRankerList writes the wanted board's texts into the same
 * labels.
 */
#include "Classes/HeroManage/RankingView.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Engine/Stage.h"

#include <algorithm>

namespace
{
constexpr const char* kSheet = "Images/ranking.plist";

constexpr Text kLoadingRanking{"순위를 불러오는 중입니다.", "Receive ranking.\nPlease wait a minute."};
constexpr Text kLoadingNotice{"공지사항을 불러오는 중입니다.", "Loading notice now.\nPlease wait a minute."};
constexpr Text kReplyError{"오류가 발생했습니다.\n잠시후에 다시 시도해주세요..",
                           "An Error occured.\nPlease try again\nin a few minutes."};
constexpr Text kNoRankingData{"준비중입니다.", "No ranking data."};

constexpr int kCloseMenuZ = 10;
constexpr int kTabMenuZ = 1;
constexpr int kTextZ = 2;
constexpr int kHeaderBackZ = 5;

// The header's and a row's four columns: size, anchor x and x from the centre.
struct Column
{
    float size;
    float anchorX;
    float x;
};
// In the order place, second column, name, score. Anchor 0 lets a text grow to the right and 1 to
// the left, so the second column ends at -47 and the name starts at -40, 7 apart however long
// either is.
constexpr Column kHeaderColumns[4] = {{20, 0, -230}, {18, 1, -47}, {20, 0, -40}, {20, 1, 230}};
constexpr Column kRowColumns[4] = {{24, 0, -250}, {22, 1, -45}, {24, 0, -40}, {24, 1, 250}};
constexpr float kHeaderY = 181;
constexpr float kFirstRowY = 131;
// The tenth row lies at 131 - 9 * 43 = -256 from the centre.
constexpr float kRowStep = 43;

struct TabButton
{
    int tag;
    int tab;
    const char* name; // rank_tab_{kr,en}_NAME{,_on}.png
    float x;
};
constexpr TabButton kTabButtons[] = {
    {kRankTabPowerTag, kTabPower, "power", -229},
    {kRankTabLevelTag, kTabLevel, "level", -96},
    {kRankTabUnionTag, kTabUnion, "guild", 37},
    {kRankTabNoticeTag, kTabNotice, "notice", 171},
};
constexpr float kTabTop = 271;

// What each tab shows: the lists, or the notice in their place.
struct TabShows
{
    int tab;
    bool lists;
    int currentAfter;
    int buttonTag; // 0 for none
    int list;      // -1 for none
};
// The weekly list has no button, so its tag matches none and selectTab leaves all four unselected.
constexpr TabShows kTabShows[] = {
    {kTabPower, true, kTabPower, kRankTabPowerTag, kListPower},
    {kTabLevel, true, kTabLevel, kRankTabLevelTag, kListLevel},
    {kTabNotice, false, kTabNotice, kRankTabNoticeTag, -1},
    {kTabUnion, true, kTabNotice, kRankTabUnionTag, kListUnion},
    {kTabWeekly, true, kTabNotice, 0, kListWeekly},
};

std::shared_ptr<ke::Label> makeLabel(std::string_view text, float size)
{
    auto label = ke::Label::create(text, kGameFont, size);
    label->setColor(ke::kWhite);
    return label;
}

void setText(ke::Label* label, std::string_view text)
{
    if (label)
        label->setString(text);
}
} // namespace

// ---- What both share ---------------------------------------------------------------------------------------------

bool RankingBase::initWithLayer(ke::Node* owner)
{
    if (owner)
        owner_ = owner->weak_from_this();
    setTouchEnabled(true);
    return true;
}

void RankingBase::onEnter()
{
    PopupView::onEnter();
    // build() sets status_, which so marks the view as built: entering again adds no second set of
    // nodes and sends no new request.
    if (status_)
        return;
    // New boards hold -1 and `filled` at 0, as ReadRankBoard needs.
    boards_ = RankingBoards{};
    build();
    // Last, since the request and its reply write into the labels just made.
    Request();
}

void RankingBase::build()
{
    const float cx = centre_.x;
    const float cy = centre_.y;
    // The sheet comes first: the sprites below are looked up by frame name.
    ke::stage().frames().addSheet(kSheet);
    AddDimLayer();
    AddPanel(kLargePopupPanel);
    DropOnExit(kLargePopupPanel);

    auto back = ke::Sprite::createWithFrame("rank_myback.png");
    back->setPosition(cx, cy + kHeaderY);
    back->setScale(0.8f);
    headerBack_ = back.get();
    addChild(std::move(back), kHeaderBackZ);

    auto status = makeLabel(loadingText().get(), 25);
    status->setHorizontalAlignment(ke::HAlign::Center);
    status->setPosition(cx, cy);
    status_ = status.get();
    addChild(std::move(status), kTextZ);

    auto notice = ke::Label::create("", kGameFont, 22, {500, 480}, ke::HAlign::Left, ke::VAlign::Top);
    notice->setPosition(cx, cy - 30);
    notice_ = notice.get();
    addChild(std::move(notice), kTextZ);

    AddCloseButton(kLargePanelCloseAt, kCloseMenuZ);

    auto tabs = ke::Menu::create();
    tabs->setPosition(0, 0);
    tabs_ = tabs.get();
    // RankingView picks out the start tab's button here, so currentTab_ has to be set before the
    // view is entered.
    CreateTabs(*tabs);
    addChild(std::move(tabs), kTabMenuZ);

    // The labels start empty and stay for the view's life; later only their texts and visibility
    // change.
    for (int c = 0; c < 4; ++c)
    {
        auto label = makeLabel("", kHeaderColumns[c].size);
        label->setAnchorPoint({kHeaderColumns[c].anchorX, 0.5f});
        label->setPosition(cx + kHeaderColumns[c].x, cy + kHeaderY);
        header_[c] = label.get();
        addChild(std::move(label), kTextZ);
    }
    for (int i = 0; i < kRankRows; ++i)
        for (int c = 0; c < 4; ++c)
        {
            auto label = makeLabel("", kRowColumns[c].size);
            label->setAnchorPoint({kRowColumns[c].anchorX, 0.5f});
            label->setPosition(cx + kRowColumns[c].x, cy + kFirstRowY - kRowStep * static_cast<float>(i));
            rows_[i][c] = label.get();
            addChild(std::move(label), kTextZ);
        }
}

ke::Label* RankingBase::lineLabel(int row, int column) const
{
    // Row -1 is the header and 0 to 9 are the ten rows, so (-1, 3) gives the player's own score
    // and (9, 2) the tenth name. Anything else gives null.
    if (column < 0 || column >= 4 || row < -1 || row >= kRankRows)
        return nullptr;
    return row < 0 ? header_[column] : rows_[row][column];
}

void RankingBase::setShowRankingBase(bool visible)
{
    if (headerBack_)
        headerBack_->setVisible(visible);
    for (ke::Label* label : header_)
        if (label)
            label->setVisible(visible);
    for (const auto& row : rows_)
        for (ke::Label* label : row)
            if (label)
                label->setVisible(visible);
    // The notice takes the lists' place, so it is shown exactly when they are not. status_ is left
    // to the callers.
    if (notice_)
        notice_->setVisible(!visible);
}

void RankingBase::SetRankerList(int list)
{
    if (list < 0 || list >= kRankListCount)
        return;
    const UserData& user = UserData::getInstance();
    const RankPlayer player{user.username, user.getGradeName(user.cacheGrade), user.guild > 0};
    const RankListTexts texts = MakeRankListTexts(boards_, list, player, UserData::isKorean(),
                                                  [&user](int grade) { return user.getGradeName(grade); });
    const auto fill = [](const std::array<ke::Label*, 4>& labels, const RankLine& line)
    {
        setText(labels[0], line.rank);
        setText(labels[1], line.second);
        setText(labels[2], line.name);
        setText(labels[3], line.score);
    };
    fill(header_, texts.header);
    // All ten are written, also the empty ones, or a short list would keep rows of the tab before
    // it.
    for (int i = 0; i < kRankRows; ++i)
        fill(rows_[i], texts.rows[i]);
    if (status_)
    {
        // With a row to show the status is a blank, otherwise the no-data text; the header counts
        // for neither.
        status_->setString(texts.anyRow ? " " : kNoRankingData.get());
        status_->setVisible(true);
    }
}

bool RankingBase::acceptReply(const Reply& reply, std::string_view member)
{
    // No box is raised here; only a reply that was answered but failed or lacks the member raises
    // one.
    if (!reply.answered())
        return false;
    if (!reply.succeeded() || !reply.object(member).exists())
    {
        reserveMessageBox(kReplyError.get());
        return false;
    }
    return true;
}

void RankingBase::showNotice(const std::string& text)
{
    setText(notice_, text);
}

// ---- The leader boards -------------------------------------------------------------------------------------------

Text RankingView::loadingText() const
{
    return kLoadingRanking;
}

void RankingView::CreateTabs(ke::Menu& menu)
{
    const char* language = UserData::isKorean() ? "kr" : "en";
    for (const TabButton& button : kTabButtons)
    {
        // In Korean the power tab gives "rank_tab_kr_power.png" and, selected,
        // "rank_tab_kr_power_on.png".
        const std::string off = std::string("rank_tab_") + language + "_" + button.name;
        auto item = ke::MenuItemPicture::fromFrames(off + ".png", off + "_on.png",
                                                    [this](ke::Node* tapped) { SettingCallback(tapped); });
        item->setAnchorPoint({0.5f, 1});
        item->setPosition(centre_.x + button.x, centre_.y + kTabTop);
        if (button.tab == currentTab_)
            item->select();
        menu.addItem(std::move(item), 0, button.tag);
    }
}

void RankingView::RequestRanking()
{
    EnableLoadingOnTop();
    if (status_)
    {
        // Puts the loading text back over whatever SetRankerList left there.
        status_->setString(loadingText().get());
        status_->setVisible(true);
    }
    ServerCall(protocol::kPageRanking, "ranking")
        .player()
        .field("language", UserData::isKorean() ? "kr" : "en")
        .build()
        .send(this, &RankingView::OnMovRankingCompleted);
}

void RankingView::OnMovRankingCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    const Reply reply = Reply::raw(response);
    // The boards are this view's alone: nothing to keep once it has gone.
    if (!isRunning() || !acceptReply(reply, "ranking"))
        return;
    ReadRanking(reply.object("ranking"), boards_);
    // The label takes the text whichever tab is open; showTab decides whether it is seen.
    if (boards_.notice)
        showNotice(*boards_.notice);
    showTab(currentTab_);
}

void RankingView::selectTab(int tag)
{
    if (!tabs_)
        return;
    // Each button is set one way or the other, so the one shown before lets go.
    for (const TabButton& button : kTabButtons)
        if (auto* item = tabs_->childByTag<ke::MenuItem>(button.tag))
        {
            if (button.tag == tag)
                item->select();
            else
                item->unselect();
        }
}

void RankingView::showTab(int tab)
{
    const auto shows =
        std::find_if(std::begin(kTabShows), std::end(kTabShows), [tab](const TabShows& row) { return row.tab == tab; });
    // An unknown tab ends here, before anything on screen has changed.
    if (shows == std::end(kTabShows))
        return;
    // Hidden before SetRankerList, which shows it again with its own text; the other way round the
    // no-data text would vanish.
    if (status_)
        status_->setVisible(false);
    setShowRankingBase(shows->lists);
    currentTab_ = shows->currentAfter;
    selectTab(shows->buttonTag);
    // The notice tab has no list: its text is in the label already.
    if (shows->list >= 0)
        SetRankerList(shows->list);
}

void RankingView::SettingCallback(ke::Node* item)
{
    if (!item)
        return;
    int tab = -1;
    switch (item->tag())
    {
    case kRankTabPowerTag:
        tab = kTabPower;
        break;
    case kRankTabLevelTag:
        tab = kTabLevel;
        break;
    case kRankTabWeeklyTag:
        tab = kTabWeekly;
        break;
    case kRankTabUnionTag:
        tab = kTabUnion;
        break;
    case kRankTabNoticeTag:
        tab = kTabNotice;
        break;
    default:
        return;
    }
    showTab(tab);
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
}

// ---- The weekly notice -------------------------------------------------------------------------------------------

Text NoticeView::loadingText() const
{
    return kLoadingNotice;
}

void NoticeView::RequestNotice()
{
    EnableLoadingOnTop();
    ServerCall(protocol::kPageWeeklyNotice, "notice")
        .player()
        .field("language", UserData::isKorean() ? "kr" : "en")
        .build()
        .send(this, &NoticeView::OnMovNoticeCompleted);
}

void NoticeView::OnMovNoticeCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    const Reply reply = Reply::raw(response);
    if (!isRunning() || !acceptReply(reply, "weeknotice"))
        return;
    // Without a "notice1" text the label keeps what it had, and showTab still takes the loading
    // text away.
    if (const auto notice = reply.object("weeknotice")["notice1"].toString())
        showNotice(DecodedForShow(*notice));
    showTab(0);
}

void NoticeView::showTab(int tab)
{
    // This view has one page, 0; other numbers are ignored.
    if (tab != 0)
        return;
    if (status_)
        status_->setVisible(false);
    // Hides the header and the ten rows that build() makes for both views, which brings up the
    // notice.
    setShowRankingBase(false);
    currentTab_ = 0;
}
