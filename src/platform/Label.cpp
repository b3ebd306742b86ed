/*
 * Draws the label's text within its bounds, choosing the colour by the highlighted state; without
 * text, nothing.
 */
#include "platform/Label.h"

#include "platform/DrawContext.h"

namespace platform {

void Label::draw(DrawContext& ctx) const {
    if (!text_) return;
    ctx.drawText(*text_, ctx.bounds(),
                 TextStyle{font_, highlighted_ ? highlightedTextColor_ : textColor_, alignment_,
                           lines_, true});
}

}  // namespace platform
