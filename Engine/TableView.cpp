/*
 * Shows a list while keeping only the cells in the window inside the container. reloadData asks
 * the source for every cell's size and adds them up in starts_; layOutCells searches those sums
 * for the visible range, moves cells that left it to freed_ and asks the source for those that
 * came in. The source can reuse a spare through dequeueCell. Scrolling runs the layout again
 * through onScrolled.
 */
#include "Engine/TableView.h"

#include <algorithm>

namespace ke
{

TableViewCell::TableViewCell()
{
    setAnchorPoint({0, 0});
}

std::shared_ptr<TableView> TableView::create(TableViewSource* source, Size viewSize)
{
    auto table = make<TableView>();
    table->setViewSize(viewSize);
    table->setSource(source);
    return table;
}

void TableView::reloadData()
{
    const Size view = viewSize();
    const Vec2 offset = contentOffset();
    // The distance from the list's start, taken before the sizes change so that it can be
    // restored. With a container 1000 high, a window of 300 and an offset of -600, it is 100.
    float scrolled = 0;
    if (loaded_)
        scrolled = vertical() ? container()->contentSize().height + offset.y - view.height : -offset.x;

    for (auto& cell : used_)
    {
        container()->removeChild(cell.get(), false);
        freed_.push_back(std::move(cell));
    }
    used_.clear();

    const size_t count = source_ ? source_->numberOfCells(*this) : 0;
    // Holds one more entry than there are cells, the last being the total: heights 50, 70 and 40
    // give 0, 50, 120, 160.
    starts_.assign(1, 0.f);
    for (size_t i = 0; i < count; ++i)
    {
        const Size cell = source_->cellSize(*this, i);
        starts_.push_back(starts_.back() + (vertical() ? cell.height : cell.width));
    }
    const float length = starts_.back();
    // A short list still starts at the top: the container is never shorter than the window.
    if (vertical())
        container()->setContentSize({view.width, std::max(length, view.height)});
    else
        container()->setContentSize({std::max(length, view.width), view.height});

    // Must come before the layout, which does nothing until it is set.
    loaded_ = true;
    setContentOffset(vertical() ? Vec2{0, view.height - container()->contentSize().height + scrolled}
                                : Vec2{-scrolled, 0});
    layOutCells();
}

Vec2 TableView::cellPosition(size_t index) const
{
    // Positions run up from the bottom, so the cell's end is subtracted: with those sums and a
    // container 300 high, cell 1 sits at 180. The index must be below the cell count.
    if (vertical())
        return {0, container()->contentSize().height - starts_[index + 1]};
    return {starts_[index], 0};
}

void TableView::onScrolled()
{
    layOutCells();
}

void TableView::layOutCells()
{
    // Calls to the source may scroll the table, and a nested layout would change used_ during the
    // loops below.
    if (layingOut_ || !loaded_)
        return;
    layingOut_ = true;

    const size_t count = cellCount();
    const Size view = viewSize();
    const Vec2 offset = contentOffset();
    // The part of the list in the window, as distances from its start.
    const float from = vertical() ? container()->contentSize().height + offset.y - view.height : -offset.x;
    const float to = from + (vertical() ? view.height : view.width);
    // The first cell whose end lies past the window's start, up to but not including the first
    // that begins at or after its end. For sums 0, 50, 120, 160 and a window from 50 to 130, that
    // is cells 1 and 2.
    const size_t first =
        static_cast<size_t>(std::upper_bound(starts_.begin() + 1, starts_.end(), from) - (starts_.begin() + 1));
    const size_t last = static_cast<size_t>(
        std::lower_bound(starts_.begin(), starts_.begin() + static_cast<long>(count), to) - starts_.begin());

    for (auto it = used_.begin(); it != used_.end();)
    {
        if ((*it)->index() >= first && (*it)->index() < last)
        {
            ++it;
            continue;
        }
        container()->removeChild(it->get(), false);
        freed_.push_back(std::move(*it));
        it = used_.erase(it);
    }

    for (size_t i = first; i < last && source_; ++i)
    {
        if (cellAtIndex(i))
            continue;
        TableViewCellPtr cell = source_->cellAtIndex(*this, i);
        if (!cell)
            continue;
        // The source may return a cell that still waits in freed_; it must not be handed out again
        // while in use.
        std::erase(freed_, cell);
        const Size size = source_->cellSize(*this, i);
        cell->setIndex(i);
        cell->setContentSize(size);
        cell->setPosition(cellPosition(i));
        if (cell->parent() != container())
            container()->addChild(cell);
        used_.push_back(std::move(cell));
    }
    // New cells were appended, so scrolling back toward the start leaves them out of order.
    std::sort(used_.begin(), used_.end(), [](const auto& a, const auto& b) { return a->index() < b->index(); });
    layingOut_ = false;
}

TableViewCell* TableView::cellAtIndex(size_t index) const
{
    for (const auto& cell : used_)
        if (cell->index() == index)
            return cell.get();
    return nullptr;
}

TableViewCellPtr TableView::dequeueCell()
{
    // Null tells the source to make a new cell.
    if (freed_.empty())
        return nullptr;
    TableViewCellPtr cell = std::move(freed_.front());
    freed_.pop_front();
    return cell;
}

void TableView::onTapped(Vec2 world)
{
    if (!source_)
        return;
    for (const auto& cell : used_)
        if (cell->worldBox().contains(world))
        {
            // The source may reload the table from here.
            const TableViewCellPtr touched = cell;
            source_->cellTouched(*this, *touched);
            // Leaves at once, since a reload would have changed used_ under the loop.
            return;
        }
}

} // namespace ke
