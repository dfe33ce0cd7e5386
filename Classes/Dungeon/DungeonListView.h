#pragma once

#include "Classes/Dungeon/DungeonRules.h"
#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/CallWithNode.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"
#include "Engine/TableView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ke
{
struct HttpResponse;
}

class DungeonLayer;
class DungeonListView;

inline constexpr int kDungeonTableTag = 100;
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
class DungeonListView : public BaseLayer, public ke::TableViewSource
{
public:
    DungeonListView();
    ~DungeonListView() override;

    bool initWithLayer(DungeonLayer* layer);
    template <typename T> void SetCloseCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        closeCallback_ = CallWithNode(target, handler);
    }
    template <typename T> void SetChangedCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        if (target && handler)
            changedCallback_ = CallWithNode(target, handler);
    }

    void onEnter() override;
    void onExit() override;
    // Back is the scene's.
    void onBack() override {}

    void RequestDungeonList();
    void OnDungeonListCompleted(const ke::HttpResponse& response);
    void readDungeonList(std::string_view text);
    // Drops a dungeon from the rows; with none left, says so.
    void removeDungeonListFromList(int index);
    void reserveDungeonListDataUpdate();
    void CreateCloseButton();

    size_t numberOfCells(ke::TableView& table) override;
    ke::Size cellSize(ke::TableView& table, size_t index) override;
    ke::TableViewCellPtr cellAtIndex(ke::TableView& table, size_t index) override;

    const std::vector<_DungeonListItem>& items() const { return items_; }
    ke::TableView* table() const { return table_.get(); }

private:
    void CreateTableView();

    std::vector<_DungeonListItem> items_;
    std::shared_ptr<ke::TableView> table_;
    DungeonLayer* owner_ = nullptr;
    CallWithNode closeCallback_;
    CallWithNode changedCallback_;
};
