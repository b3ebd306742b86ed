#include "platform/Button.h"
#include "platform/DrawContext.h"

namespace platform {

namespace {
constexpr double kHighlightShade = 0.35;
}

void Button::draw(DrawContext& ctx) const {
    const Rect b = ctx.bounds();
    if (image_) {
        // The plain button shows its image at the image's own size, centred, never scaled.
        const Size s = image_->size();
        ctx.drawImage(*image_, {{b.midX() - s.width / 2, b.midY() - s.height / 2}, s},
                      highlighted_ ? kHighlightShade : 0.0);
    }
    if (title_ && !title_->empty()) {
        Color color = titleColor_;
        if (highlighted_) color.a *= 0.6;
        ctx.drawText(*title_, b, TextStyle{titleFont_, color, TextAlignment::Center, 1, true});
    }
}

}  // namespace platform
