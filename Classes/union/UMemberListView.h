#pragma once

#include "Classes/Kit/ListTable.h"
#include "Classes/Kit/LiveInstance.h"
#include "Classes/union/UnionRules.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"
#include "Engine/Sprite.h"

#include <string>

namespace ke
{
struct HttpResponse;
}

class UnionLayer;
class UMemberListView;

inline constexpr int kMemberTableTag = kListTableTag;
inline constexpr int kMemberListMessageTag = 102;

// One member of the own union: name, grade and level, last connection, introduction, donations, and, for the
// master looking at someone else, the expel button.
class UMemberListViewCell : public ke::TableViewCell
{
public:
    enum Tag
    {
        kNameTag = 1,
        kGradeIconTag = 2,
        kIntroductionTag = 3,
        kGradeLineTag = 5,
        kLastConnectTag = 6,
        kCaptionTag = 20,
        kGoldTag = 22,
        kLeaderIconTag = 30,
        kMenuTag = 110,
        kExpelTag = 111,
    };

    // Builds the row's children once.
    void init();
    void setItem(const _UMemberListItem& item, UnionLayer* owner, UMemberListView* list);
    void UpdateData();
    void SetEnableButton(bool enabled);
    void OnUMemberListButton(ke::Node* sender);

    const _UMemberListItem& item() const { return item_; }
    ke::Menu* expelMenu() const { return menu_; }

private:
    _UMemberListItem item_{};
    UnionLayer* owner_ = nullptr;
    UMemberListView* list_ = nullptr;
    ke::Label* name_ = nullptr;
    ke::Label* gradeLine_ = nullptr;
    ke::Label* lastConnect_ = nullptr;
    ke::Label* introduction_ = nullptr;
    ke::Label* gold_ = nullptr;
    ke::Label* caption_ = nullptr;
    ke::Menu* menu_ = nullptr;
};

// The table of the own union's members, filled from each list reply that carries them.
class UMemberListView : public ListTable<UMemberListView, UMemberListViewCell, _UMemberListItem, UnionLayer>,
                        public LiveInstance<UMemberListView>
{
public:
    UMemberListView();
    ~UMemberListView() override;

    bool initWithLayer(UnionLayer* owner);

    void onEnter() override;

    void clearItems() { items_.clear(); }
    void addItem(_UMemberListItem item) { items_.push_back(std::move(item)); }
    void reloadData() { reloadRows(); }

    // The list asked for again, or a search; the reply only redraws the rows. No screen asks for either: the
    // scene's list reply fills the members.
    void RequestUMemberList();
    void RequestUnionFind(const std::string& keyword);
    void OnUMemberListCompleted(const ke::HttpResponse& response);
    // Drops a member from the rows; with none left, says so.
    void removeUMemberListFromList(int index);
    void reserveUMemberListDataUpdate();
};
