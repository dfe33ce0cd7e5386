#pragma once

#include "Classes/HeroManage/RankingRules.h"
#include "Classes/Kit/PopupView.h"
#include "Classes/State/Reply.h"
#include "Classes/State/Text.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"

#include <array>

namespace ke
{
struct HttpResponse;
}

// Tags of the leader boards' tab buttons. 203 would be the weekly list's, which has no button.
inline constexpr int kRankTabPowerTag = 201;
inline constexpr int kRankTabLevelTag = 202;
inline constexpr int kRankTabWeeklyTag = 203;
inline constexpr int kRankTabUnionTag = 204;
inline constexpr int kRankTabNoticeTag = 205;

// What the leader boards and the weekly notice are built of: the large panel, the player's own line over ten rows,
// the notice text in the same place, and a status line for loading and for an empty list. Each of the two fetches
// its whole content with one request when it opens.
class RankingBase : public PopupView
{
public:
    void onEnter() override;

    // Keeps the owner and takes touches.
    bool initWithLayer(ke::Node* owner);
    // The help pop-up's opener; no owner gives one yet.
    template <typename T> void SetHelpViewCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        helpCallback_ = CallWithNode(target, handler);
    }

    // The tab shown when the reply arrives; the owner writes it before the pop-up is added.
    int currentTab() const { return currentTab_; }
    void setCurrentTab(int tab) { currentTab_ = tab; }

    // Fills the header and rows from one list (RankList), and the status line after them.
    void SetRankerList(int list);
    // Header and rows, or the notice text in their place.
    void setShowRankingBase(bool visible);

    // What the pop-up shows, for the driver's and the tests' eyes.
    const RankingBoards& boards() const { return boards_; }
    ke::Label* statusLabel() const { return status_; }
    ke::Label* noticeLabel() const { return notice_; }
    // Column 0 place, 1 grade or union level, 2 name, 3 score; row -1 is the player's own line.
    ke::Label* lineLabel(int row, int column) const;
    ke::Menu* tabMenu() const { return tabs_; }

protected:
    RankingBase() = default;

    // The status line while the request is out.
    virtual Text loadingText() const = 0;
    // The tab buttons; the notice has none.
    virtual void CreateTabs(ke::Menu&) {}
    virtual void Request() = 0;

    // False when the reply is to be shown no further: one that did not parse says nothing, one without result 100
    // and the object `member` brings the error message.
    bool acceptReply(const Reply& reply, std::string_view member);
    void showNotice(const std::string& text);

    int currentTab_ = 0;
    RankingBoards boards_;
    std::weak_ptr<ke::Node> owner_;
    CallWithNode helpCallback_;
    ke::Label* status_ = nullptr;
    ke::Label* notice_ = nullptr;
    ke::Sprite* headerBack_ = nullptr;
    ke::Menu* tabs_ = nullptr;
    std::array<ke::Label*, 4> header_{};
    std::array<std::array<ke::Label*, 4>, kRankRows> rows_{};

private:
    void build();
};

// The leader boards: power, level and union lists and the week's notice, each behind a tab, and the weekly list as
// a start tab alone.
class RankingView : public RankingBase
{
public:
    void RequestRanking();
    void OnMovRankingCompleted(const ke::HttpResponse& response);
    void showTab(int tab);
    void SettingCallback(ke::Node* item);

protected:
    Text loadingText() const override;
    void CreateTabs(ke::Menu& menu) override;
    void Request() override { RequestRanking(); }

private:
    void selectTab(int tag);
};

// The week's notice alone, as the field war shows it.
class NoticeView : public RankingBase
{
public:
    void RequestNotice();
    void OnMovNoticeCompleted(const ke::HttpResponse& response);
    // Only the notice (0) is a tab here.
    void showTab(int tab);

protected:
    Text loadingText() const override;
    void Request() override { RequestNotice(); }
};
