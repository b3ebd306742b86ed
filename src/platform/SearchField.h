// The search bar's text field: a rounded one-line field with a magnifier and, while it holds
// text, a clear button; edited with the keyboard, the system's input method, the mouse and
// the clipboard, with a blinking caret while it holds the keyboard focus.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/View.h"

namespace platform {

class SearchField : public View {
  public:
    // The caret is on for half of each period and off for the other half.
    static constexpr double kBlinkPeriod = 1.0;

    explicit SearchField(Rect frame = {});
    ~SearchField() override;
    static std::shared_ptr<SearchField> make(Rect frame) {
        return std::make_shared<SearchField>(frame);
    }

    // The text as edited so far, without what the input method is still composing.
    std::string text() const;
    // Replaces the text and puts the caret at its end. Not a change by the user.
    void setText(const std::string& text);
    // What the input method is composing at the caret (shown underlined), or "".
    std::string markedText() const;
    std::string selectedText() const;
    // The caret and the other end of the selection, in UTF-16 positions of the text.
    int cursorPosition() const { return cursor_; }
    int anchorPosition() const { return anchor_; }

    // Runs once after each change of the text by the user: typing, deleting, cutting,
    // pasting, input-method text and the clear button; never for setText.
    void setUserChangeHandler(std::function<void()> handler) {
        userChangeHandler_ = std::move(handler);
    }

    // Where the text is drawn and where the clear button stands, in the field's coordinates.
    Rect textRect() const;
    // Present only while there is text.
    std::optional<Rect> clearButtonRect() const;
    // Whether the caret is drawn at `now`: while the field holds the focus, on at first and
    // again after every edit or move, then blinking.
    bool caretVisibleAt(double now) const;

    bool canBecomeFirstResponder() const override { return true; }
    bool keyPress(const KeyEvent& e) override;
    bool textInput(const TextInputEvent& e) override;
    std::optional<TextInputState> textInputState() const override;
    void touchesBegan(const TouchEvent& e) override;
    void touchesMoved(const TouchEvent& e) override;
    void touchesEnded(const TouchEvent& e) override;
    void touchesCancelled(const TouchEvent& e) override;
    void draw(DrawContext& ctx) const override;

  protected:
    void firstResponderDidChange(bool isFirstResponder) override;

  private:
    enum class Tracking { None, Text, ClearButton };

    bool hasSelection() const { return cursor_ != anchor_; }
    void removeSelection();
    void insert(const std::u16string& text);
    void moveTo(int position, bool extendSelection);
    void dropMarkedText();
    int positionAt(double x) const;
    // After every edit or move: caret shown and in view, the input method told, and the
    // handler run when the text is no longer `before`.
    void finishEdit(const std::u16string& before);
    void scrollToCaret();
    void scheduleBlink();

    std::u16string text_;
    std::u16string marked_;
    int markedCursor_ = 0;
    int cursor_ = 0;
    int anchor_ = 0;
    double scroll_ = 0;
    double blinkStart_ = 0;
    Tracking tracking_ = Tracking::None;
    std::function<void()> userChangeHandler_;
};

}  // namespace platform
