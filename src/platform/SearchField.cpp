/*
 * Edits, scrolls and paints one line of UTF-16 text with a caret, a selection and a separate
 * string still being composed. Keys, input-method events and touches change the text or the caret
 * and then go through finishEdit, which restarts the blink, scrolls, informs the window and runs
 * the user's handler if the text differs. Composed text stays out of text_ until it is committed,
 * and drawing merges the two. Layouts are built afresh from the text whenever positions must be
 * turned into x or back.
 */
#include "platform/SearchField.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/DrawContext.h"
#include "platform/Pasteboard.h"
#include "platform/RunLoop.h"
#include "platform/Window.h"
#include "platform/qt/FontResolver.h"
#include "platform/qt/QtConversions.h"

namespace platform {

namespace {

const Font kFont = Font::systemFontOfSize(14);
constexpr double kTextLeft = 26;     // after the magnifier
constexpr double kTextRightGap = 8;  // without the clear button
// Serves as both the touch area of the clear button and the text's right margin while there is
// text. The disc drawn in its middle is only 15 wide.
constexpr double kClearButtonWidth = 26;
constexpr double kCaretWidth = 2;

const Color kFieldColor = Color::whiteColor();
const Color kBorderColor{0.55, 0.57, 0.60, 1};
const Color kIconColor{0.50, 0.52, 0.55, 1};
const Color kSelectionColor{0.70, 0.82, 0.98, 1};
const Color kCaretColor{0.20, 0.42, 0.95, 1};
const Color kClearButtonColor{0.70, 0.71, 0.73, 1};

QString toQString(const std::u16string& s) {
    return QString::fromStdU16String(s);
}
std::u16string toU16(const std::string& utf8) {
    return QString::fromStdString(utf8).toStdU16String();
}
std::string toUtf8(const std::u16string& s) {
    return toQString(s).toStdString();
}

// One line laid out in the field's font, never wrapped: caret positions to x and back, and
// the moves by character (grapheme) and by word that the keys make.
class LineLayout {
  public:
    // The line refers into layout_, so it is usable only as long as this object lives. The huge
    // line width, with wrapping off, keeps long text on the single line created here.
    explicit LineLayout(const std::u16string& text) : layout_(toQString(text), resolveFont(kFont)) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout_.setTextOption(option);
        layout_.setCacheEnabled(true);
        layout_.beginLayout();
        line_ = layout_.createLine();
        if (line_.isValid()) line_.setLineWidth(1e6);
        layout_.endLayout();
    }
    double x(int position) const { return line_.isValid() ? line_.cursorToX(position) : 0; }
    int positionAt(double x) const {
        return line_.isValid() ? line_.xToCursor(x, QTextLine::CursorBetweenCharacters) : 0;
    }
    double width() const { return line_.isValid() ? line_.naturalTextWidth() : 0; }
    int next(int position, bool byWord) const {
        return layout_.nextCursorPosition(
            position, byWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    }
    int previous(int position, bool byWord) const {
        return layout_.previousCursorPosition(
            position, byWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    }
    void draw(QPainter& painter, QPointF topLeft) const {
        if (line_.isValid()) line_.draw(&painter, topLeft);
    }
    double ascent() const { return line_.isValid() ? line_.ascent() : 0; }
    double height() const { return line_.isValid() ? line_.height() : 0; }

  private:
    QTextLayout layout_;
    QTextLine line_;
};

// Text from the keyboard or the clipboard for a one-line field: line breaks and tabs become
// blanks ("\r\n" one blank), other control characters are dropped.
std::u16string oneLine(const std::u16string& in) {
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        // Skipping the '\r' leaves the '\n' to produce the blank on the next turn: "a\r\nb"
        // becomes "a b". A '\r' on its own falls through and becomes a blank itself.
        if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') continue;
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == 0x2028 || c == 0x2029) {
            out.push_back(u' ');
        } else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
            out.push_back(c);
        }
    }
    return out;
}

// The start of the code point before `position`: a surrogate pair goes as one.
int previousCodePoint(const std::u16string& s, int position) {
    if (position <= 0) return 0;
    int p = position - 1;
    if (p > 0 && QChar::isLowSurrogate(s[p]) && QChar::isHighSurrogate(s[p - 1])) --p;
    return p;
}

}  // namespace

SearchField::SearchField(Rect frame) : View(frame) {}

// Blink callbacks are registered under this address, so they are withdrawn before it becomes
// invalid.
SearchField::~SearchField() {
    RunLoop::main().cancelPreviousPerformRequestsWithTarget(this);
}

std::string SearchField::text() const {
    return toUtf8(text_);
}

// Passing text_ itself to finishEdit makes its comparison come out equal, so the user's handler
// stays silent while the caret, scroll and window are still updated.
void SearchField::setText(const std::string& text) {
    dropMarkedText();
    text_ = oneLine(toU16(text));
    cursor_ = anchor_ = static_cast<int>(text_.size());
    finishEdit(text_);
}

std::string SearchField::markedText() const {
    return toUtf8(marked_);
}

std::string SearchField::selectedText() const {
    const int from = std::min(cursor_, anchor_);
    return toUtf8(text_.substr(from, std::abs(cursor_ - anchor_)));
}

// A field 200 wide leaves 148 for text when the clear button shows (200 - 26 - 26) and 166 when it
// is empty (200 - 26 - 8). The width thus changes with the first character typed, which is why
// scrolling is worked out after the edit.
Rect SearchField::textRect() const {
    const Rect b = bounds();
    const double right = clearButtonRect() ? kClearButtonWidth : kTextRightGap;
    return {{b.origin.x + kTextLeft, b.origin.y},
            {std::max(0.0, b.size.width - kTextLeft - right), b.size.height}};
}

std::optional<Rect> SearchField::clearButtonRect() const {
    if (text_.empty()) return std::nullopt;
    const Rect b = bounds();
    return Rect{{b.maxX() - kClearButtonWidth, b.origin.y}, {kClearButtonWidth, b.size.height}};
}

// With a period of 1, the caret shows 0.3 after the last restart, is hidden at 0.7 and shows again
// at 1.3. A time before blinkStart_ counts as the start.
bool SearchField::caretVisibleAt(double now) const {
    if (!isFirstResponder()) return false;
    const double phase = std::fmod(std::max(0.0, now - blinkStart_), kBlinkPeriod);
    return phase < kBlinkPeriod / 2;
}

// Cursor and anchor may be in either order; both end at the lower one. The deleting keys also use
// this by first moving anchor_ to the far end of what should go.
void SearchField::removeSelection() {
    const int from = std::min(cursor_, anchor_);
    text_.erase(from, std::abs(cursor_ - anchor_));
    cursor_ = anchor_ = from;
}

// Expects text already passed through oneLine, and leaves the caret behind what was inserted, with
// nothing selected.
void SearchField::insert(const std::u16string& text) {
    if (hasSelection()) removeSelection();
    text_.insert(cursor_, text);
    cursor_ += static_cast<int>(text.size());
    anchor_ = cursor_;
}

void SearchField::moveTo(int position, bool extendSelection) {
    cursor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    if (!extendSelection) anchor_ = cursor_;
}

// Without composed text it returns early, so an ordinary click does not make the input method
// start over.
void SearchField::dropMarkedText() {
    if (marked_.empty()) return;
    marked_.clear();
    markedCursor_ = 0;
    // The input method still thinks it composes: it starts over.
    if (Window* w = window(); w != nullptr && isFirstResponder())
        w->textInputDidChange(Window::TextInputChange::Reset);
}

bool SearchField::keyPress(const KeyEvent& e) {
    using Key = KeyEvent::Key;
    // Both are taken before the edit: `before` lets finishEdit detect a change, and the layout's
    // positions are valid only until text_ is modified.
    const std::u16string before = text_;
    const LineLayout layout(text_);
    switch (e.key) {
        case Key::Backspace:
            if (hasSelection()) {
                removeSelection();
            } else if (cursor_ > 0) {
                // Back by one code point, so that a letter typed with a combining accent
                // loses its accent first; by word with the control key.
                anchor_ =
                    e.byWord ? layout.previous(cursor_, true) : previousCodePoint(text_, cursor_);
                removeSelection();
            }
            break;
        case Key::Delete:
            if (hasSelection()) {
                removeSelection();
            } else if (cursor_ < static_cast<int>(text_.size())) {
                // Forward deletion takes a whole character: with the caret before "e" plus a
                // combining accent, next gives 2 and both units go, whereas Backspace from behind
                // them removes the accent alone.
                anchor_ = layout.next(cursor_, e.byWord);
                removeSelection();
            }
            break;
        case Key::Left:
        case Key::Right: {
            const bool forward = e.key == Key::Right;
            // With anchor 1 and cursor 3, Right goes to 3 and Left to 1. Moves by word or with
            // extension start from the cursor instead.
            if (hasSelection() && !e.extendSelection && !e.byWord) {
                // A plain arrow ends the selection at its side.
                moveTo(forward ? std::max(cursor_, anchor_) : std::min(cursor_, anchor_), false);
            } else {
                moveTo(
                    forward ? layout.next(cursor_, e.byWord) : layout.previous(cursor_, e.byWord),
                    e.extendSelection);
            }
            break;
        }
        case Key::Home:
            moveTo(0, e.extendSelection);
            break;
        case Key::End:
            moveTo(static_cast<int>(text_.size()), e.extendSelection);
            break;
        case Key::SelectAll:
            anchor_ = 0;
            cursor_ = static_cast<int>(text_.size());
            break;
        case Key::Copy:
        case Key::Cut:
            // Leaves the clipboard as it was when nothing is selected; the key still counts as
            // handled.
            if (!hasSelection()) break;
            Pasteboard::generalPasteboard().setString(selectedText());
            if (e.key == Key::Cut) removeSelection();
            break;
        case Key::Paste:
            if (const Text pasted = Pasteboard::generalPasteboard().string())
                insert(oneLine(toU16(*pasted)));
            break;
        case Key::Other:
            if (e.text.empty()) return false;
            insert(oneLine(toU16(e.text)));
            break;
        // Reported as unhandled, without passing through finishEdit, so neither the blink nor the
        // scroll changes.
        case Key::Return:
        case Key::Escape:
        case Key::Tab:
            return false;
    }
    finishEdit(before);
    return true;
}

bool SearchField::textInput(const TextInputEvent& e) {
    const std::u16string before = text_;
    const std::u16string commit = oneLine(toU16(e.commit));
    // Removing the selection first puts the cursor at its start, and the replacement offset below
    // counts from there. An event that only updates the composed text leaves the selection alone.
    if ((!commit.empty() || e.replacementLength > 0) && hasSelection()) removeSelection();
    if (e.replacementLength > 0 || (e.replacementStart != 0 && !commit.empty())) {
        const int size = static_cast<int>(text_.size());
        // The offset is relative to the cursor. With "abcd", cursor 4, start -2, length 2 and
        // commit "x", from is 2 and to is 4: "ab" remains and becomes "abx". Clamping keeps a
        // range beyond either end from reaching outside the text.
        const int from = std::clamp(cursor_ + e.replacementStart, 0, size);
        const int to = std::clamp(from + std::max(0, e.replacementLength), from, size);
        text_.erase(from, to - from);
        cursor_ = anchor_ = from;
    }
    if (!commit.empty()) insert(commit);
    // Each event replaces the composed string as a whole, and an empty one ends it. The cursor is
    // clamped to the filtered string, which can be shorter than the one received.
    marked_ = oneLine(toU16(e.preedit));
    markedCursor_ = std::clamp(e.preeditCursor, 0, static_cast<int>(marked_.size()));
    finishEdit(before);
    return true;
}

std::optional<TextInputState> SearchField::textInputState() const {
    TextInputState state;
    state.surroundingText = text();
    state.selectedText = selectedText();
    // Both positions count UTF-16 units, although the strings above are UTF-8.
    state.cursorPosition = cursor_;
    state.anchorPosition = anchor_;
    const Rect area = textRect();
    const double x = area.origin.x - scroll_ + LineLayout(text_).x(cursor_);
    const Point top = convertPointToView({x, area.origin.y + 4}, nullptr);
    const Point bottom = convertPointToView({x + kCaretWidth, area.maxY() - 4}, nullptr);
    state.cursorRect = {top, {bottom.x - top.x, bottom.y - top.y}};
    return state;
}

int SearchField::positionAt(double x) const {
    // Undoes the drawing offset: with the text area starting at 26 and a scroll of 52, a touch at
    // x = 46 falls at 72 within the line.
    return LineLayout(text_).positionAt(x - textRect().origin.x + scroll_);
}

void SearchField::touchesBegan(const TouchEvent& e) {
    // A press on the button only arms it; clearing waits for a release inside, so sliding off
    // abandons it.
    if (auto clear = clearButtonRect(); clear && clear->contains(e.location)) {
        tracking_ = Tracking::ClearButton;
        return;
    }
    tracking_ = Tracking::Text;
    becomeFirstResponder();
    dropMarkedText();
    moveTo(positionAt(e.location.x), false);
    finishEdit(text_);
}

void SearchField::touchesMoved(const TouchEvent& e) {
    if (tracking_ != Tracking::Text) return;
    // The anchor stays where the touch began, so dragging selects from there.
    moveTo(positionAt(e.location.x), true);
    finishEdit(text_);
}

void SearchField::touchesEnded(const TouchEvent& e) {
    const Tracking tracking = std::exchange(tracking_, Tracking::None);
    if (tracking != Tracking::ClearButton) return;
    // Asked again because the text may have been emptied since the press, in which case there is
    // no button any more.
    auto clear = clearButtonRect();
    if (!clear || !clear->contains(e.location)) return;
    const std::u16string before = text_;
    becomeFirstResponder();
    dropMarkedText();
    text_.clear();
    cursor_ = anchor_ = 0;
    finishEdit(before);
}

void SearchField::touchesCancelled(const TouchEvent& /*e*/) {
    tracking_ = Tracking::None;
}

void SearchField::firstResponderDidChange(bool isFirstResponder) {
    // Composed text is discarded on losing focus, not committed. The scheduleBlink call below then
    // only cancels the pending callback.
    if (!isFirstResponder) {
        marked_.clear();
        markedCursor_ = 0;
    }
    blinkStart_ = RunLoop::main().now();
    scheduleBlink();
    setNeedsDisplay();
}

void SearchField::finishEdit(const std::u16string& before) {
    blinkStart_ = RunLoop::main().now();
    scrollToCaret();
    scheduleBlink();
    setNeedsDisplay();
    if (Window* w = window(); w != nullptr && isFirstResponder())
        w->textInputDidChange(Window::TextInputChange::Update);
    // Runs last, when caret, scroll and window are up to date. A handler that calls setText does
    // not trigger itself again, since that path compares the text with itself.
    if (text_ != before && userChangeHandler_) userChangeHandler_();
}

void SearchField::scrollToCaret() {
    const LineLayout layout(text_);
    const double width = textRect().size.width;
    const double caret = layout.x(cursor_);
    // With a width of 100 and the caret at 150, the scroll becomes 52, which places the 2-wide
    // caret at 98, just inside the right edge.
    if (caret - scroll_ > width - kCaretWidth) scroll_ = caret - width + kCaretWidth;
    if (caret < scroll_) scroll_ = caret;
    // After a deletion this pulls the line back so that no gap stays open on the right; text that
    // fits entirely gets a scroll of 0.
    scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, layout.width() + kCaretWidth - width));
}

// Redraws at each turn of the caret while the field holds the focus, instead of redrawing the
// screen without pause.
void SearchField::scheduleBlink() {
    RunLoop& loop = RunLoop::main();
    // Cancelling first keeps a single callback pending however often edits call this.
    loop.cancelPreviousPerformRequestsWithTarget(this);
    if (!isFirstResponder()) return;
    const double half = kBlinkPeriod / 2;
    // At 0.7 after the restart, with a half period of 0.5, 0.2 of the current half has passed and
    // the wait is 0.3. Needs a field held by a shared_ptr, because of shared_from_this below.
    const double untilTurn = half - std::fmod(std::max(0.0, loop.now() - blinkStart_), half);
    std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
    loop.performAfterDelay(this, untilTurn, [weak] {
        auto self = std::static_pointer_cast<SearchField>(weak.lock());
        if (!self) return;
        setNeedsDisplay();
        self->scheduleBlink();
    });
}

void SearchField::draw(DrawContext& ctx) const {
    QPainter& painter = ctx.painter();
    const Rect b = ctx.bounds();
    const double radius = b.size.height / 2;

    QPainterPath field;
    // Insetting by half a unit keeps the 1-wide border, which is centred on the path, within the
    // bounds.
    field.addRoundedRect(toQt(b).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(field, toQt(kFieldColor));
    painter.save();
    painter.setPen(QPen(toQt(kBorderColor), 1));
    painter.drawPath(field);

    // The magnifier: a ring with a handle towards the bottom right.
    const QPointF lens(b.origin.x + 13, b.midY() - 1.5);
    painter.setPen(QPen(toQt(kIconColor), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(lens, 4.5, 4.5);
    painter.drawLine(lens + QPointF(3.3, 3.3), lens + QPointF(7, 7));
    painter.restore();

    if (auto clear = clearButtonRect()) {
        const QPointF c(clear->midX(), clear->midY());
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQt(kClearButtonColor));
        painter.drawEllipse(c, 7.5, 7.5);
        painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
        painter.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
        painter.restore();
    }

    // The text with what the input method composes put in at the caret.
    std::u16string shown = text_;
    // Positions up to cursor_ mean the same in both strings; later ones shift by the composed
    // length. With "ab", cursor 1, composed "xyz" and markedCursor_ 2, "axyzb" is shown,
    // underlined from 1 to 4, with the caret at 3.
    shown.insert(cursor_, marked_);
    const LineLayout layout(shown);
    const Rect area = textRect();
    const double left = area.origin.x - scroll_;
    const double top = area.midY() - layout.height() / 2;

    DrawContext::Saved saved(ctx);
    // Keeps scrolled text from running over the magnifier and the clear button.
    ctx.clipToRect(area);
    // Filled before the text is drawn, so that the letters stay on top of the highlight.
    if (hasSelection()) {
        const double from = layout.x(std::min(cursor_, anchor_));
        const double to = layout.x(std::max(cursor_, anchor_));
        ctx.fillRect({{left + from, top}, {to - from, layout.height()}}, kSelectionColor);
    }
    painter.setPen(Qt::black);
    layout.draw(painter, QPointF(left, top));
    if (!marked_.empty()) {
        const double from = layout.x(cursor_);
        const double to = layout.x(cursor_ + static_cast<int>(marked_.size()));
        ctx.fillRect({{left + from, top + layout.ascent() + 2}, {to - from, 1}},
                     Color::blackColor());
    }
    if (!hasSelection() && caretVisibleAt(ctx.now())) {
        const double x = left + layout.x(cursor_ + markedCursor_);
        ctx.fillRect({{x, top}, {kCaretWidth, layout.height()}}, kCaretColor);
    }
}

}  // namespace platform
