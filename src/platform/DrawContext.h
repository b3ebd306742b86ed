// What a view draws with: a painter positioned in the view's bounds at one moment, with
// helpers for filling, images and text in platform types (no Qt in the interface).
#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/TextAlignment.h"

class QPainter;

namespace platform {

// How a block of text is laid out in its rectangle. maxLines 1 is one line cut with an
// ellipsis; 0 wraps without limit; N wraps to at most N lines, the last one cut.
struct TextStyle {
    Font font;
    Color color = Color::blackColor();
    TextAlignment alignment = TextAlignment::Left;
    int maxLines = 1;
    bool centerVertically = true;
};

class DrawContext {
  public:
    DrawContext(QPainter& painter, double now, Rect bounds)
        : painter_(painter), now_(now), bounds_(bounds) {}

    // The moment being drawn on the run loop's clock, and the drawn view's bounds then.
    double now() const { return now_; }
    Rect bounds() const { return bounds_; }
    QPainter& painter() const { return painter_; }

    // Saves the transform, opacity and clip; the guard restores them when it ends.
    class Saved {
      public:
        explicit Saved(DrawContext& ctx);
        ~Saved();
        Saved(const Saved&) = delete;
        Saved& operator=(const Saved&) = delete;

      private:
        DrawContext& ctx_;
    };

    void translate(double dx, double dy);
    void concat(const AffineTransform& t);
    void multiplyOpacity(double alpha);
    void clipToRect(Rect r);

    void fillRect(Rect r, const Color& color);
    void fillRoundedRect(Rect r, double radius, const Color& color);
    // Fills with a colour that runs from `top` at the upper edge to `bottom` at the lower one
    // (corners rounded by `radius`).
    void fillVerticalGradient(Rect r, const Color& top, const Color& bottom, double radius = 0);
    // A line of `width` points from `from` to `to`.
    void strokeLine(Point from, Point to, double width, const Color& color);
    // Draws the whole image scaled into `r`; `darken` from 0 to 1 shades it towards black.
    void drawImage(const Image& image, Rect r, double darken = 0);
    // Draws the text inside `r` (wrapped lines never leave its width).
    void drawText(const std::string& text, Rect r, const TextStyle& style);

  private:
    QPainter& painter_;
    double now_;
    Rect bounds_;
};

}  // namespace platform
