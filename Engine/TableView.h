#pragma once

#include "Engine/ScrollView.h"

#include <deque>
#include <limits>

namespace ke
{

inline constexpr size_t kNoCellIndex = std::numeric_limits<size_t>::max();

// One row (or column) of a table. The table places it and tells it its index; a cell that scrolls out of view is
// kept for reuse by dequeueCell.
class TableViewCell : public Node
{
public:
    TableViewCell();
    size_t index() const { return index_; }
    void setIndex(size_t index) { index_ = index; }
    const char* kind() const override { return "cell"; }

private:
    size_t index_ = kNoCellIndex;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

class TableView;

// What a table shows, and who hears of taps on its cells.
class TableViewSource
{
public:
    virtual ~TableViewSource() = default;
    virtual size_t numberOfCells(TableView& table) = 0;
    virtual Size cellSize(TableView& table, size_t index) = 0;
    // A cell filled for this index: one from table.dequeueCell() when there is one, else a new one.
    virtual TableViewCellPtr cellAtIndex(TableView& table, size_t index) = 0;
    // A tap on a cell that did not drag.
    virtual void cellTouched(TableView&, TableViewCell&) {}
};

// A scroll view of cells from a source, a vertical table filled from the top down and a horizontal one from the
// left. Only the cells in view exist as nodes; the others are asked for as they scroll in.
class TableView : public ScrollView
{
public:
    // The source is not owned; it is usually the layer that holds the table.
    static std::shared_ptr<TableView> create(TableViewSource* source, Size viewSize);

    void setSource(TableViewSource* source) { source_ = source; }
    TableViewSource* source() const { return source_; }

    // Asks the source again for everything. The scroll position is kept, measured from the start of the list,
    // as far as the new length allows; the first load starts at the top.
    void reloadData();
    // The cell now showing this index, if it is in view.
    TableViewCell* cellAtIndex(size_t index) const;
    // A cell that has scrolled out of view, for the source to fill again; null when there is none.
    TableViewCellPtr dequeueCell();
    template <typename T> std::shared_ptr<T> dequeueCell()
    {
        for (auto it = freed_.begin(); it != freed_.end(); ++it)
            if (auto cell = std::dynamic_pointer_cast<T>(*it))
            {
                freed_.erase(it);
                return cell;
            }
        return nullptr;
    }
    size_t cellCount() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    // The cells that exist as nodes now, in view.
    const std::vector<TableViewCellPtr>& cellsInView() const { return used_; }
    const char* kind() const override { return "table"; }

protected:
    void onScrolled() override;
    void onTapped(Vec2 world) override;

private:
    bool vertical() const { return direction() != ScrollDirection::Horizontal; }
    // Where a cell's start lies from the start of the list, and where it goes in the container.
    Vec2 cellPosition(size_t index) const;
    void layOutCells();

    TableViewSource* source_ = nullptr;
    // starts_[i] is the distance of cell i from the start of the list; the last entry is the whole length.
    std::vector<float> starts_;
    std::vector<TableViewCellPtr> used_;
    std::deque<TableViewCellPtr> freed_;
    bool loaded_ = false;
    bool layingOut_ = false;
};

} // namespace ke
