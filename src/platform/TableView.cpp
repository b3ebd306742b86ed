/*
 * Keeps a cell for the rows in view, keyed by row number: layoutRows moves cells that left the
 * view into a reuse pool and asks the data source for missing ones, while reloadData pools them
 * all and starts over. One row height serves the whole table, so finding rows is a division. A
 * touch starts undecided and settles as a scroll or a swipe, and a swipe shows "Delete" on at most
 * one row. Selection, highlight and that button are remembered as row numbers, with -1 for none,
 * so placeCell can restore them on whatever cell the row gets.
 */
#include "platform/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/RunLoop.h"
#include "platform/Window.h"

namespace platform {

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setBackgroundColor(Color::whiteColor());
    // A table bounces at its ends however few its rows are.
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
    setContentSize({frame.size.width, 0});
}

TableView::~TableView() {
    // The first load is queued under the address of loaded_, so the same address withdraws it.
    RunLoop::main().cancelPreviousPerformRequestsWithTarget(&loaded_);
}

void TableView::reloadData() {
    // A data source may reload while layoutRows is asking it for a cell. Clearing visible_ then
    // would upset that loop, so the wish is noted, and layoutRows carries it out once at its end
    // however often it was made.
    if (layingOut_) {
        reloadWhileLayingOut_ = true;
        return;
    }
    // Set even without a data source; a first load still queued by didMoveToWindow then does
    // nothing.
    loaded_ = true;
    hideDeleteConfirmation();
    selectedRow_ = -1;
    highlightedRow_ = -1;
    // Pooled before layoutRows asks again, so the data source can dequeue these same cells.
    for (const auto& [row, cell] : visible_) enqueue(cell);
    visible_.clear();
    TableViewDataSource* source = dataSource();
    rows_ = source ? std::max(0, source->tableViewNumberOfRowsInSection(*this, 0)) : 0;
    const Size size = bounds().size;
    setContentSize({size.width, rows_ * rowHeight_});
    // Fewer rows than before leave no empty space where the list ends.
    const double maxY = std::max(0.0, contentSize().height - size.height);
    // With rows 44 high in a view 440 high, going from 20 rows to 12 lowers the furthest offset
    // from 440 to 88.
    if (contentOffset().y > maxY) setContentOffset({contentOffset().x, maxY});
    layoutRows();
}

void TableView::layoutSubviews() {
    const double width = bounds().size.width;
    if (contentSize().width != width) setContentSize({width, contentSize().height});
    for (const auto& [row, cell] : visible_) {
        if (cell->bounds().size.width != width) placeCell(*cell, row);
    }
    layoutRows();
}

void TableView::didMoveToWindow() {
    if (loaded_ || window() == nullptr) return;
    // Held weakly, so the queued call does not keep the table alive. By the time it runs the table
    // may have been loaded directly or have left its window, so both are checked again.
    std::weak_ptr<Object> weak = weak_from_this();
    // Aimed at the flag, so that stopping a scroll does not withdraw it.
    RunLoop::main().performAfterDelay(&loaded_, 0, [weak] {
        auto self = std::static_pointer_cast<TableView>(weak.lock());
        if (self && !self->loaded_ && self->window() != nullptr) self->reloadData();
    });
}

void TableView::layoutRows() {
    if (layingOut_) return;
    layingOut_ = true;
    const Rect b = bounds();
    // This empty range stands when no row is in view: every cell is then pooled and none is asked
    // for.
    int first = 0;
    int last = -1;
    if (rows_ > 0 && b.size.height > 0 && b.maxY() > 0 && b.minY() < rows_ * rowHeight_) {
        // For a view from y 100 to 540 and rows 44 high, first is floor(2.27) = 2 and last is
        // ceil(12.27) - 1 = 12. With the lower edge at exactly 528, last is 11, since row 12 would
        // only touch the edge.
        first = std::clamp(static_cast<int>(std::floor(b.minY() / rowHeight_)), 0, rows_ - 1);
        last = std::clamp(static_cast<int>(std::ceil(b.maxY() / rowHeight_)) - 1, 0, rows_ - 1);
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < first || it->first > last) {
            enqueue(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = first; row <= last; ++row) {
        if (visible_.count(row) != 0) continue;
        // Fetched anew for each row, because making a cell may end the data source's life.
        TableViewDataSource* source = dataSource();
        if (source == nullptr) break;
        auto cell = source->tableViewCellForRowAtIndexPath(*this, {0, row});
        // The row stays blank and, being absent from visible_, is asked for again at the next
        // layout.
        if (!cell) continue;
        visible_[row] = cell;
        placeCell(*cell, row);
        addSubview(cell);
    }
    layingOut_ = false;
    if (reloadWhileLayingOut_) {
        // Cleared first: reloadData comes back through this method, which would otherwise find the
        // flag still set and reload again without end.
        reloadWhileLayingOut_ = false;
        reloadData();
    }
}

// Brings a cell in line with all the table remembers about the row. It serves new cells, changed
// widths and the row that gets the "Delete" button.
void TableView::placeCell(TableViewCell& cell, int row) {
    cell.setFrame(RectMake(0, row * rowHeight_, bounds().size.width, rowHeight_));
    // The rows of a plain table stand on the table's own background.
    cell.setBackgroundColor(backgroundColor());
    cell.setSelected(row == selectedRow_);
    cell.setHighlighted(row == highlightedRow_);
    if (row == deleteRow_) {
        // The table holds the cell, which holds the button and its action, so a strong reference
        // here would keep the table alive in a ring.
        std::weak_ptr<Object> weak = weak_from_this();
        cell.setDeleteConfirmation([weak, row] {
            if (auto self = std::static_pointer_cast<TableView>(weak.lock()))
                self->commitDelete(row);
        });
    } else if (cell.showingDeleteConfirmation()) {
        cell.setDeleteConfirmation(nullptr);
    }
    // The data source may have changed the fonts the labels are placed by.
    cell.layoutSubviews();
}

// Strips the state that belonged to the old row. The labels keep their contents, so the data
// source must overwrite them on reuse. A cell without an identifier is not pooled.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->setSelected(false);
    cell->setHighlighted(false);
    cell->setDeleteConfirmation(nullptr);
    if (const Text& id = cell->reuseIdentifier()) reusable_[*id].push_back(cell);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it == reusable_.end() || it->second.empty()) return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    return cell;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    if (indexPath.section != 0) return nullptr;
    auto it = visible_.find(indexPath.row);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<int> TableView::visibleRows() const {
    std::vector<int> rows;
    rows.reserve(visible_.size());
    for (const auto& [row, cell] : visible_) rows.push_back(row);
    return rows;
}

int TableView::rowAtPoint(Point p) const {
    if (p.y < 0 || p.x < 0 || p.x >= bounds().size.width) return -1;
    // A border belongs to the row below it: with rows 44 high, y 88 gives row 2.
    const int row = static_cast<int>(std::floor(p.y / rowHeight_));
    return row < rows_ ? row : -1;
}

// Worked out from the row number alone, with no check that the row exists.
Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    return RectMake(0, indexPath.row * rowHeight_, bounds().size.width, rowHeight_);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selectedRow_ < 0) return std::nullopt;
    return IndexPath{0, selectedRow_};
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath) {
    // Null, another section or a row outside the table clears the selection.
    const int row =
        indexPath && indexPath->section == 0 && indexPath->row >= 0 && indexPath->row < rows_
            ? indexPath->row
            : -1;
    // Row -1 is not a key of visible_, so having no selection needs no case of its own.
    if (auto old = cellForRowAtIndexPath({0, selectedRow_})) old->setSelected(false);
    // Remembered even when the row is out of view; placeCell shows it once the row gets a cell.
    selectedRow_ = row;
    if (auto cell = cellForRowAtIndexPath({0, row})) cell->setSelected(true);
}

std::optional<IndexPath> TableView::indexPathForDeleteConfirmation() const {
    if (deleteRow_ < 0) return std::nullopt;
    return IndexPath{0, deleteRow_};
}

void TableView::setHighlightedRow(int row) {
    if (row == highlightedRow_) return;
    if (auto old = cellForRowAtIndexPath({0, highlightedRow_})) old->setHighlighted(false);
    highlightedRow_ = row;
    if (auto cell = cellForRowAtIndexPath({0, row})) cell->setHighlighted(true);
}

void TableView::showDeleteConfirmation(int row) {
    if (row < 0 || row >= rows_ || row == deleteRow_) return;
    hideDeleteConfirmation();
    // Set before placeCell, which compares the row with it to decide on the button.
    deleteRow_ = row;
    if (auto cell = cellForRowAtIndexPath({0, row})) placeCell(*cell, row);
    watchForPressElsewhere();
}

void TableView::hideDeleteConfirmation() {
    if (deleteRow_ < 0) return;
    // Null when the row has scrolled out of view; enqueue has then already removed the button.
    auto cell = cellForRowAtIndexPath({0, deleteRow_});
    deleteRow_ = -1;
    if (cell) cell->setDeleteConfirmation(nullptr);
}

void TableView::commitDelete(int row) {
    hideDeleteConfirmation();
    TableViewDataSource* source = dataSource();
    // The row may have gone since the button appeared. The table removes nothing itself: its count
    // changes only when it is reloaded.
    if (source != nullptr && row < rows_)
        source->tableViewCommitEditingStyleForRowAtIndexPath(
            *this, TableViewCellEditingStyle::Delete, {0, row});
}

// A click anywhere outside the table takes the "Delete" button away; inside, the table's own
// touch handling decides.
void TableView::watchForPressElsewhere() {
    Window* w = window();
    if (w == nullptr || watchingPresses_) return;
    watchingPresses_ = true;
    std::weak_ptr<Object> weak = weak_from_this();
    w->watchNextPress([weak](const ViewPtr& hit) {
        auto self = std::static_pointer_cast<TableView>(weak.lock());
        if (!self) return;
        // Cleared before the walk, as a press inside the table renews the watch, which a set flag
        // would refuse.
        self->watchingPresses_ = false;
        if (self->deleteRow_ < 0) return;
        // Climbs from the pressed view to its ancestors; a press that hit no view counts as
        // outside.
        for (auto v = hit; v; v = v->superview()) {
            if (v == self) {
                self->watchForPressElsewhere();
                return;
            }
        }
        self->hideDeleteConfirmation();
    });
}

void TableView::touchesBegan(const TouchEvent& e) {
    // A press on content that still coasts only stops it.
    touchSelects_ = !isDecelerating();
    ScrollView::touchesBegan(e);
    touchStart_ = pointToSuperview(e.location);
    touchRow_ = rowAtPoint(e.location);
    gesture_ = Gesture::Undecided;
    if (deleteRow_ >= 0) {
        // The row that shows "Delete" keeps it until the touch says what it is; any other
        // press takes it away. Neither selects a row.
        if (touchRow_ != deleteRow_) hideDeleteConfirmation();
        touchSelects_ = false;
    }
    if (touchSelects_) setHighlightedRow(touchRow_);
}

void TableView::touchesMoved(const TouchEvent& e) {
    if (gesture_ == Gesture::None) return;
    const Point finger = pointToSuperview(e.location);
    const double dx = finger.x - touchStart_.x;
    const double dy = finger.y - touchStart_.y;
    if (gesture_ == Gesture::Undecided) {
        // A move of 6 by 8 measures exactly 10 and counts as a drag; 6 by 7 does not.
        if (std::hypot(dx, dy) < kDragSlop) return;
        setHighlightedRow(-1);
        TableViewDataSource* source = dataSource();
        const bool editable = touchRow_ >= 0 && source != nullptr &&
                              source->tableViewCanEditRowAtIndexPath(*this, {0, touchRow_});
        // An exact diagonal, or a sideways drag on a row that cannot be edited, becomes a scroll.
        if (std::abs(dx) > std::abs(dy) && editable) {
            gesture_ = Gesture::Swipe;
        } else {
            gesture_ = Gesture::Scroll;
            hideDeleteConfirmation();
        }
    }
    if (gesture_ == Gesture::Scroll) {
        ScrollView::touchesMoved(e);
        return;
    }
    // A drag to the left offers to delete the row, a drag back to the right withdraws it.
    if (dx < 0) {
        // Runs on every move to the left, but returns early once the row has its button.
        showDeleteConfirmation(touchRow_);
    } else if (deleteRow_ == touchRow_) {
        hideDeleteConfirmation();
    }
}

void TableView::touchesEnded(const TouchEvent& e) {
    // Copied before the reset, since the rest of the method decides by it.
    const Gesture gesture = gesture_;
    gesture_ = Gesture::None;
    setHighlightedRow(-1);
    if (gesture == Gesture::Swipe) {
        // The swipe moved nothing: the scroll view only stops following the touch.
        ScrollView::touchesCancelled(e);
        return;
    }
    ScrollView::touchesEnded(e);
    if (gesture != Gesture::Undecided) return;
    // touchesBegan hides the button for a press on any other row, so this click was on the
    // button's own row.
    if (deleteRow_ >= 0) {
        hideDeleteConfirmation();
        return;
    }
    const int row = touchRow_;
    // Within the slop a finger can still slip onto a neighbouring row, and then nothing is
    // selected.
    if (!touchSelects_ || row < 0 || rowAtPoint(e.location) != row) return;
    // Done before the delegate is told, so it can already read or clear the selection.
    selectRowAtIndexPath(IndexPath{0, row});
    if (TableViewDelegate* d = delegate()) d->tableViewDidSelectRowAtIndexPath(*this, {0, row});
}

void TableView::touchesCancelled(const TouchEvent& e) {
    gesture_ = Gesture::None;
    setHighlightedRow(-1);
    ScrollView::touchesCancelled(e);
}

void TableView::scrollWheel(Point delta, const TouchEvent& e) {
    if (delta.y != 0) hideDeleteConfirmation();
    ScrollView::scrollWheel(delta, e);
}

}  // namespace platform
