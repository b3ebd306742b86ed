// The table view: a plain list of rows in one section, asked of a data source and shown in
// reusable cells, scrolled vertically like any scroll view; a click selects a row and a
// horizontal drag on a row offers to delete it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DelegateLifetime.h"
#include "platform/ScrollView.h"
#include "platform/TableViewCell.h"

namespace platform {

class TableView;

struct IndexPath {
    int section = 0;
    int row = 0;
    bool operator==(const IndexPath&) const = default;
    static IndexPath indexPathForRow(int row, int section) { return {section, row}; }
};

enum class TableViewStyle { Plain };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// Says how many rows there are and makes their cells. Not owned by the table: one destroyed
// first is no longer asked.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int tableViewNumberOfRowsInSection(TableView& tableView, int section) = 0;
    // Asked only for the rows in view, each time a row comes into view or the table reloads.
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView& tableView, const IndexPath& indexPath) = 0;
    // Whether a swipe on the row offers to delete it; a data source that commits edits says
    // yes.
    virtual bool tableViewCanEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return false;
    }
    // The row's "Delete" button was clicked.
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView& tableView,
                                                              TableViewCellEditingStyle style,
                                                              const IndexPath& indexPath) {
        (void)tableView;
        (void)style;
        (void)indexPath;
    }

  private:
    template <class D>
    friend class DelegateRef;
    DelegateLifetime lifetime_;
};

// Hears which row the user chose. Not owned by the table.
class TableViewDelegate {
  public:
    virtual ~TableViewDelegate() = default;
    virtual void tableViewDidSelectRowAtIndexPath(TableView& tableView,
                                                  const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }

  private:
    template <class D>
    friend class DelegateRef;
    DelegateLifetime lifetime_;
};

class TableView : public ScrollView {
  public:
    static constexpr double kDefaultRowHeight = TableViewCell::kDefaultRowHeight;
    // How far a drag goes before it is a scroll or a swipe.
    static constexpr double kDragSlop = 10;

    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;
    static std::shared_ptr<TableView> make(Rect frame,
                                           TableViewStyle style = TableViewStyle::Plain) {
        return std::make_shared<TableView>(frame, style);
    }

    TableViewStyle style() const { return style_; }
    double rowHeight() const { return rowHeight_; }

    // Null when unset or destroyed.
    TableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TableViewDataSource* dataSource) {
        dataSource_ = DelegateRef<TableViewDataSource>(dataSource);
    }
    TableViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TableViewDelegate* delegate) {
        delegate_ = DelegateRef<TableViewDelegate>(delegate);
    }

    // Asks the data source for the number of rows and for the cells of the rows in view
    // again; the selection and a shown "Delete" button end.
    void reloadData();
    int numberOfRowsInSection(int section) const { return section == 0 ? rows_ : 0; }

    // A cell this table made for the identifier and no longer shows, or null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The cell shown for the row, or null when the row is not in view.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    // The rows whose cells are shown, ascending.
    std::vector<int> visibleRows() const;
    // The row under a point in the table's own (content) coordinates, or -1.
    int rowAtPoint(Point p) const;
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;

    // The selected row, or null; selecting shows the row in the selection look and does not
    // tell the delegate.
    std::optional<IndexPath> indexPathForSelectedRow() const;
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath);
    // The row whose "Delete" button shows, or null.
    std::optional<IndexPath> indexPathForDeleteConfirmation() const;

    void layoutSubviews() override;
    void touchesBegan(const TouchEvent& e) override;
    void touchesMoved(const TouchEvent& e) override;
    void touchesEnded(const TouchEvent& e) override;
    void touchesCancelled(const TouchEvent& e) override;
    void scrollWheel(Point delta, const TouchEvent& e) override;

  protected:
    // A table that has never loaded its rows asks for them at the next turn of the run loop
    // after it first comes into a window, as a screen's views are laid out before they are
    // first drawn.
    void didMoveToWindow() override;

  private:
    enum class Gesture { None, Undecided, Scroll, Swipe };

    // Shows the cells of the rows in view, asking for those that have none, and puts the
    // cells of rows that left the view aside for reuse.
    void layoutRows();
    void placeCell(TableViewCell& cell, int row);
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    void setHighlightedRow(int row);
    void showDeleteConfirmation(int row);
    void hideDeleteConfirmation();
    void commitDelete(int row);
    void watchForPressElsewhere();

    TableViewStyle style_;
    double rowHeight_ = kDefaultRowHeight;
    DelegateRef<TableViewDataSource> dataSource_;
    DelegateRef<TableViewDelegate> delegate_;
    int rows_ = 0;
    std::map<int, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusable_;
    int selectedRow_ = -1;
    int highlightedRow_ = -1;
    int deleteRow_ = -1;
    bool loaded_ = false;
    bool layingOut_ = false;
    bool reloadWhileLayingOut_ = false;

    // The touch in progress.
    Gesture gesture_ = Gesture::None;
    int touchRow_ = -1;
    Point touchStart_;  // in the superview's coordinates, which scrolling does not move
    // Whether the touch, ending where it began, selects its row: not when it only stops the
    // coasting content or takes a shown "Delete" button away.
    bool touchSelects_ = false;
    bool watchingPresses_ = false;
};

}  // namespace platform
