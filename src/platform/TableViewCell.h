// One row of a table view: a content view with a main text label (and, in the subtitle style,
// a smaller detail label under it), the selection look, and the red "Delete" button a swipe
// reveals. Cells are made by the table's data source and reused by their identifier.
#pragma once

#include <functional>
#include <memory>

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "platform/View.h"

namespace platform {

enum class TableViewCellStyle { Default, Subtitle };

class TableViewCell : public View {
    struct Key {
        explicit Key() = default;
    };

  public:
    // The platform's default row height, which every cell is laid out for until its table
    // places it.
    static constexpr double kDefaultRowHeight = 44;

    TableViewCell(Key key, TableViewCellStyle style, Text reuseIdentifier);
    // A new cell of the style; a table reuses it only for requests with the same identifier.
    static std::shared_ptr<TableViewCell> make(TableViewCellStyle style, Text reuseIdentifier);

    TableViewCellStyle style() const { return style_; }
    const Text& reuseIdentifier() const { return reuseIdentifier_; }
    // Holds the labels and whatever the data source adds; shrinks while the "Delete" button
    // shows, so that nothing of the row lies under it.
    const ViewPtr& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // Null in the default style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }

    // A selected or highlighted cell shows the selection colour behind its texts, which turn
    // to their highlighted colour.
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // The "Delete" button at the row's right end, or null while it is not shown.
    const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }
    bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }
    // Shows the button, which runs `onDelete` when clicked, or (null) takes it away.
    void setDeleteConfirmation(std::function<void()> onDelete);

    // Places the content view and the labels for the cell's size and the labels' fonts.
    void layoutSubviews() override;
    void draw(DrawContext& ctx) const override;
    void drawOverSubviews(DrawContext& ctx) const override;

  private:
    void updateLabelHighlight();

    TableViewCellStyle style_;
    Text reuseIdentifier_;
    ViewPtr contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<Button> deleteButton_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform
