// A block of read-only text wrapped inside the view's bounds with the platform's 8-point
// margins, on a white background unless another is set.
#pragma once

#include "platform/Font.h"
#include "platform/TextAlignment.h"
#include "platform/View.h"

namespace platform {

class TextView : public View {
  public:
    static constexpr double kInset = 8;

    explicit TextView(Rect frame = {});
    static std::shared_ptr<TextView> make(Rect frame) { return std::make_shared<TextView>(frame); }

    const Text& text() const { return text_; }
    void setText(Text text) {
        text_ = std::move(text);
        setNeedsDisplay();
    }
    const Font& font() const { return font_; }
    void setFont(Font font) {
        font_ = std::move(font);
        setNeedsDisplay();
    }
    const Color& textColor() const { return textColor_; }
    void setTextColor(Color c) {
        textColor_ = c;
        setNeedsDisplay();
    }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) {
        alignment_ = a;
        setNeedsDisplay();
    }
    // Stored: the text is shown but never edited here.
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    // Stored: text longer than the view is cut at the bottom edge.
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

    void draw(DrawContext& ctx) const override;

  private:
    Text text_;
    Font font_ = Font::systemFontOfSize(12);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = false;
    bool scrollEnabled_ = true;
};

}  // namespace platform
