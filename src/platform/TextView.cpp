/*
 * Paints the view's text, when present, wrapped inside the margins on a white background.
 */
#include "platform/TextView.h"

#include "platform/DrawContext.h"

namespace platform {

TextView::TextView(Rect frame) : View(frame) {
    setBackgroundColor(Color::whiteColor());
    // Needed because draw sets no line limit, so long text runs past the bottom edge.
    setClipsToBounds(true);
}

void TextView::draw(DrawContext& ctx) const {
    if (!text_) return;
    const Rect b = ctx.bounds();
    const Rect inside{{b.origin.x + kInset, b.origin.y + kInset},
                      {b.size.width - 2 * kInset, b.size.height - kInset}};
    ctx.drawText(*text_, inside, TextStyle{font_, textColor_, alignment_, 0, false});
}

}  // namespace platform
