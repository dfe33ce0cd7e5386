#pragma once

#include "Classes/Dungeon/DungeonRules.h"
#include "Classes/Kit/ListTable.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"

#include <string_view>

namespace ke
{
struct HttpResponse;
}

class DungeonLayer;
class DungeonListView;

inline constexpr int kDungeonTableTag = kListTableTag;
inline constexpr int kDungeonListMessageTag = 102;

// One row of the list: a dungeon's name, its progress, and its explore button or why it is locked.
class DungeonListViewCell : public ke::TableViewCell
{
public:
    enum Tag
    {
        kNameTag = 1,
        kLockTag = 3,
        kMenuTag = 10,
        kExploreTag = 11,
        kPlaceholderTag = 20,
        kProgressTag = 21,
    };

    // Builds the row's children once.
    void init();
    void setItem(const _DungeonListItem& item, DungeonLayer* owner, DungeonListView* list);
    // Shows the row's item.
    void UpdateData();
    void OnDungeonListButton(ke::Node* sender);
    void OnOkButton(ke::Node* sender);

    const _DungeonListItem& item() const { return item_; }
    ke::MenuItemPicture* exploreButton() const { return explore_; }

private:
    _DungeonListItem item_{};
    DungeonLayer* owner_ = nullptr;
    DungeonListView* list_ = nullptr;
    ke::Label* name_ = nullptr;
    ke::Label* lock_ = nullptr;
    ke::Label* progress_ = nullptr;
    ke::MenuItemPicture* explore_ = nullptr;
};

// The dungeons the server lets the player see, asked for each time the list is shown.
class DungeonListView : public ListTable<DungeonListView, DungeonListViewCell, _DungeonListItem, DungeonLayer>
{
public:
    DungeonListView();
    ~DungeonListView() override;

    bool initWithLayer(DungeonLayer* layer);

    void onEnter() override;
    // Back is the scene's.
    void onBack() override {}

    void RequestDungeonList();
    void OnDungeonListCompleted(const ke::HttpResponse& response);
    void readDungeonList(std::string_view text);
    // Drops a dungeon from the rows; with none left, says so.
    void removeDungeonListFromList(int index);
    void reserveDungeonListDataUpdate();
};
