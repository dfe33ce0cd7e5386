#pragma once

#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/CallWithNode.h"
#include "Classes/Kit/PopupView.h"
#include "Engine/Menu.h"
#include "Engine/Stage.h"
#include "Engine/TableView.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The tag of a list's table among the list's children.
inline constexpr int kListTableTag = 100;
inline constexpr int kListCloseMenuZ = 10;

// What every scrolling list of a screen shares: its items, the table that shows them with reused rows, the owner's
// two callbacks, and a reload a moment later. `View` is the list itself and `Cell` its row: a row builds its
// children once in init(), then takes each item with setItem(item, owner, view) and shows it with UpdateData().
template <typename View, typename Cell, typename Item, typename Owner>
class ListTable : public BaseLayer, public ke::TableViewSource
{
public:
    // A null target or member leaves the slot as it was.
    template <typename T> void SetCloseCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        if (target && handler)
            closeCallback_ = CallWithNode(target, handler);
    }
    template <typename T> void SetChangedCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        if (target && handler)
            changedCallback_ = CallWithNode(target, handler);
    }

    void onExit() override
    {
        unscheduleAll();
        ke::stage().textures().remove(kLargePopupPanel);
        BaseLayer::onExit();
    }

    size_t numberOfCells(ke::TableView& table) override { return table.tag() == kListTableTag ? items_.size() : 0; }
    ke::Size cellSize(ke::TableView&, size_t) override { return cellSize_; }
    ke::TableViewCellPtr cellAtIndex(ke::TableView& table, size_t index) override
    {
        std::shared_ptr<Cell> cell = table.dequeueCell<Cell>();
        if (!cell)
        {
            cell = ke::Node::make<Cell>();
            cell->init();
        }
        if (index < items_.size())
            cell->setItem(items_[index], owner_, static_cast<View*>(this));
        cell->UpdateData();
        return cell;
    }

    const std::vector<Item>& items() const { return items_; }
    ke::TableView* table() const { return table_.get(); }

    // The list closes with its screen's own buttons; this menu stays empty.
    void CreateCloseButton() { addChild(ke::Menu::create(), kListCloseMenuZ); }

protected:
    explicit ListTable(ke::Size cellSize) : cellSize_(cellSize) {}

    // The base layer, touches on, the owner kept.
    bool initList(Owner* owner)
    {
        owner_ = owner;
        if (!BaseLayer::init())
            return false;
        setTouchEnabled(true);
        return true;
    }
    // A vertical table of `size`, its bottom left `offset` from the window's centre.
    void CreateTableView(ke::Size size, ke::Vec2 offset)
    {
        table_ = ke::TableView::create(this, size);
        table_->setDirection(ke::ScrollDirection::Vertical);
        table_->setPosition(winSize_.width / 2 + offset.x, winSize_.height / 2 + offset.y);
        addChild(table_, 1, kListTableTag);
        table_->reloadData();
    }
    void reloadRows()
    {
        if (table_)
            table_->reloadData();
    }
    // A second reservation before the delay has passed only moves the reload.
    void reloadRowsAfter(const char* timer, float delay)
    {
        scheduleOnce(
            timer, [this] { reloadRows(); }, delay);
    }
    // Drops the items with that index, shows the rest and tells the owner; true when none is left.
    bool removeItem(int index)
    {
        std::erase_if(items_, [index](const Item& item) { return item.index == index; });
        reloadRows();
        changedCallback_(this);
        return items_.empty();
    }

    std::vector<Item> items_;
    Owner* owner_ = nullptr;

private:
    std::shared_ptr<ke::TableView> table_;
    ke::Size cellSize_;
    CallWithNode closeCallback_;
    CallWithNode changedCallback_;
};
