#pragma once

#include "Classes/Kit/ListTable.h"
#include "Classes/Kit/LiveInstance.h"
#include "Classes/union/UnionPopupRules.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"

#include <string>
#include <string_view>

namespace ke
{
struct HttpResponse;
}

class UnionLayer;
class UnionListView;

inline constexpr int kUnionTableTag = kListTableTag;
inline constexpr int kUnionListMessageTag = 102;

// One union of the browser: its name and level, its master, how full it is, its introduction, and the sign-up
// button when it takes sign-ups.
class UnionListViewCell : public ke::TableViewCell
{
public:
    enum Tag
    {
        kNameTag = 1,
        kMasterTag = 3,
        kLevelTag = 5,
        kIntroductionTag = 6,
        kMenuTag = 10,
        kSignupTag = 11,
        kLeaderIconTag = 20,
        kIntroductionBackTag = 20,
        kMembersTag = 21,
    };

    // Builds the row's children once.
    void init();
    void setItem(const _UnionListItem& item, UnionLayer* owner, UnionListView* list);
    void UpdateData();
    void SetEnableButton(bool enabled);
    void OnUnionListButton(ke::Node* sender);
    // A join sent from the row itself, for its union, and a dialog of its closed.
    void OnOkButton(ke::Node* sender);
    void OnCancelButton(ke::Node* dialog);

    const _UnionListItem& item() const { return item_; }
    ke::MenuItemPicture* signupButton() const { return signup_; }

private:
    _UnionListItem item_{};
    UnionLayer* owner_ = nullptr;
    UnionListView* list_ = nullptr;
    ke::Label* name_ = nullptr;
    ke::Label* level_ = nullptr;
    ke::Label* master_ = nullptr;
    ke::Sprite* leaderIcon_ = nullptr;
    ke::Label* members_ = nullptr;
    ke::Label* introduction_ = nullptr;
    ke::Menu* menu_ = nullptr;
    ke::MenuItemPicture* signup_ = nullptr;
};

// The unions a player without one may join: what the server offers when the browser enters the scene, or what a
// search found. The rows change only with a reply that lists unions.
class UnionListView : public ListTable<UnionListView, UnionListViewCell, _UnionListItem, UnionLayer>,
                      public LiveInstance<UnionListView>
{
public:
    UnionListView();
    ~UnionListView() override;

    bool initWithLayer(UnionLayer* owner);

    void onEnter() override;
    // Back is the scene's.
    void onBack() override {}

    void RequestUnionList();
    // The keyword goes percent-encoded, so whatever was typed stays one field.
    void RequestUnionFind(const std::string& keyword);
    void OnUnionListCompleted(const ke::HttpResponse& response);
    void readUnionList(std::string_view text);
    // Drops a union from the rows; with none left, says so.
    void removeUnionListFromList(int index);
    void reserveUnionListDataUpdate();
};
