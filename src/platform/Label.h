// A view that draws one line of text (or several, when allowed) in a font, colour and
// alignment, cut with an ellipsis when it does not fit.
#pragma once

#include "platform/Font.h"
#include "platform/TextAlignment.h"
#include "platform/View.h"

namespace platform {

class Label : public View {
  public:
    explicit Label(Rect frame = {}) : View(frame) { setUserInteractionEnabled(false); }
    static std::shared_ptr<Label> make(Rect frame) { return std::make_shared<Label>(frame); }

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
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int n) {
        lines_ = n;
        setNeedsDisplay();
    }
    // While highlighted (the texts of a selected table row) the text is drawn in the
    // highlighted colour.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) {
        highlighted_ = highlighted;
        setNeedsDisplay();
    }
    const Color& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(Color c) {
        highlightedTextColor_ = c;
        setNeedsDisplay();
    }

    void draw(DrawContext& ctx) const override;

  private:
    Text text_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Left;
    int lines_ = 1;
    bool highlighted_ = false;
    Color highlightedTextColor_ = Color::whiteColor();
};

}  // namespace platform
