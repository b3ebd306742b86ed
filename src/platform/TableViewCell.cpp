/*
 * Builds a table row from child views and paints around them: the selection gradient goes behind
 * the labels and the separator over them. make assembles the views, and layoutSubviews derives
 * their frames from the cell's size, the fonts and whether the "Delete" button is there. Changing
 * the selection or highlight recolours the labels and asks for a redraw, while changing the button
 * lays the cell out again.
 */
#include "platform/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/DrawContext.h"

namespace platform {

namespace {

constexpr double kTextInset = 10;
// The texts take the height of their font's line.
constexpr double kLineHeightPerPoint = 1.2;
constexpr double kSeparatorWidth = 1;
const Color kSeparatorColor{0.88, 0.88, 0.88, 1};
const Color kDetailColor = Color::grayColor();
// The selection colour, a blue that darkens towards the row's lower edge.
const Color kSelectionTop{0.02, 0.55, 0.96, 1};
const Color kSelectionBottom{0.0, 0.37, 0.90, 1};

// The "Delete" button: a red rounded button at the row's right end.
constexpr double kDeleteWidth = 64;
constexpr double kDeleteHeight = 30;
constexpr double kDeleteMargin = 8;
const Color kDeleteTop{0.93, 0.30, 0.30, 1};
const Color kDeleteBottom{0.74, 0.04, 0.04, 1};

// Paints its own gradient first and lets Button draw over it, so the title stays visible.
class DeleteConfirmationButton : public Button {
  public:
    using Button::Button;
    void draw(DrawContext& ctx) const override {
        // While pressed, each colour part is scaled by 0.8, so a red of 0.93 becomes 0.744; the
        // alpha is kept.
        const double shade = isHighlighted() ? 0.8 : 1.0;
        auto dim = [shade](Color c) { return Color{c.r * shade, c.g * shade, c.b * shade, c.a}; };
        ctx.fillVerticalGradient(ctx.bounds(), dim(kDeleteTop), dim(kDeleteBottom), 6);
        Button::draw(ctx);
    }
};

// Rounded up to whole units: 18 points give 21.6 and so 22, 14 points give 17.
double lineHeight(const Label& label) {
    return std::ceil(label.font().pointSize * kLineHeightPerPoint);
}

}  // namespace

// Public because std::make_shared needs it, yet only make can name the private Key. The child
// views are still null here.
TableViewCell::TableViewCell(Key /*key*/, TableViewCellStyle style, Text reuseIdentifier)
    : View(RectMake(0, 0, 320, kDefaultRowHeight)),
      style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)) {}

// Every cell leaves here with a content view and a text label, which the other methods use without
// a check; the detail label exists only in the subtitle style.
std::shared_ptr<TableViewCell> TableViewCell::make(TableViewCellStyle style, Text reuseIdentifier) {
    auto cell = std::make_shared<TableViewCell>(Key{}, style, std::move(reuseIdentifier));
    cell->contentView_ = View::make(cell->bounds());
    cell->addSubview(cell->contentView_);
    cell->textLabel_ = Label::make({});
    cell->textLabel_->setFont(Font::boldSystemFontOfSize(18));
    cell->contentView_->addSubview(cell->textLabel_);
    if (style == TableViewCellStyle::Subtitle) {
        cell->detailTextLabel_ = Label::make({});
        cell->detailTextLabel_->setFont(Font::systemFontOfSize(14));
        cell->detailTextLabel_->setTextColor(kDetailColor);
        cell->contentView_->addSubview(cell->detailTextLabel_);
    }
    cell->layoutSubviews();
    return cell;
}

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    double contentWidth = b.size.width;
    if (deleteButton_) {
        // In a cell 320 wide the button starts at 248, the content is 240 wide and the texts 220.
        // The limits at zero below keep very narrow cells from getting negative widths.
        const double x = b.size.width - kDeleteMargin - kDeleteWidth;
        deleteButton_->setFrame(RectMake(x, std::round((b.size.height - kDeleteHeight) / 2),
                                         kDeleteWidth, kDeleteHeight));
        contentWidth = std::max(0.0, x - kDeleteMargin);
    }
    contentView_->setFrame(RectMake(0, 0, contentWidth, b.size.height));
    const double textWidth = std::max(0.0, contentWidth - 2 * kTextInset);
    const double main = lineHeight(*textLabel_);
    const double detail = detailTextLabel_ ? lineHeight(*detailTextLabel_) : 0;
    // Centres the texts as one block. In a row 44 high, heights 22 and 17 leave 5, so the main
    // text starts at 3 and the detail at 25; a main text alone starts at 11.
    const double top = std::round((b.size.height - main - detail) / 2);
    textLabel_->setFrame(RectMake(kTextInset, top, textWidth, main));
    if (detailTextLabel_)
        detailTextLabel_->setFrame(RectMake(kTextInset, top + main, textWidth, detail));
}

void TableViewCell::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    updateLabelHighlight();
}

void TableViewCell::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateLabelHighlight();
}

void TableViewCell::updateLabelHighlight() {
    // Either state is enough, so a selected row stays lit when its highlight ends.
    const bool lit = selected_ || highlighted_;
    textLabel_->setHighlighted(lit);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(lit);
    setNeedsDisplay();
}

void TableViewCell::setDeleteConfirmation(std::function<void()> onDelete) {
    // An existing button is dropped even when a new one follows, so the action of an earlier row
    // cannot linger on a reused cell.
    if (deleteButton_) {
        deleteButton_->removeFromSuperview();
        deleteButton_.reset();
    }
    if (onDelete) {
        deleteButton_ = std::make_shared<DeleteConfirmationButton>(Rect{});
        deleteButton_->setTitle("Delete");
        deleteButton_->setTitleFont(Font::boldSystemFontOfSize(15));
        deleteButton_->setTitleColor(Color::whiteColor());
        deleteButton_->addTarget(
            this, [action = std::move(onDelete)](const ViewPtr& /*sender*/) { action(); });
        addSubview(deleteButton_);
    }
    layoutSubviews();
}

void TableViewCell::draw(DrawContext& ctx) const {
    if (!selected_ && !highlighted_) return;
    const Rect b = ctx.bounds();
    // Stops one unit short of the bottom, leaving that strip to the separator: 43 of 44.
    ctx.fillVerticalGradient(RectMake(b.origin.x, b.origin.y, b.size.width,
                                      std::max(0.0, b.size.height - kSeparatorWidth)),
                             kSelectionTop, kSelectionBottom);
}

void TableViewCell::drawOverSubviews(DrawContext& ctx) const {
    // The separator under the row.
    const Rect b = ctx.bounds();
    // A stroke spreads to both sides of its line, so in a row 44 high y 43.5 covers exactly 43 to
    // 44.
    const double y = b.maxY() - kSeparatorWidth / 2;
    ctx.strokeLine({b.minX(), y}, {b.maxX(), y}, kSeparatorWidth, kSeparatorColor);
}

}  // namespace platform
