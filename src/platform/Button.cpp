/*
 * Turns touches into a highlight and, on release over the button, into calls of the registered
 * actions. Two flags carry the touch between handlers: tracking_ says one is in progress, and
 * highlighted_ says whether it is over the button now, which draw reads. touchesBegan has to come
 * first, because moves and ends are ignored while tracking_ is false.
 */
#include "platform/Button.h"

#include "platform/DrawContext.h"

namespace platform {

namespace {
constexpr double kHighlightShade = 0.35;
}

void Button::addTarget(const void* target, Action action, ControlEvent event) {
    actions_.push_back({target, std::move(action), event});
}

void Button::sendActionsForControlEvents(ControlEvent event) {
    // Needs the button to be owned by a shared_ptr, otherwise shared_from_this throws. Holding
    // self also keeps the button alive if an action drops the last other reference.
    auto self = std::static_pointer_cast<View>(shared_from_this());
    // Copy first: an action may change this button's targets.
    const auto actions = actions_;
    for (const auto& t : actions) {
        if (t.event == event && t.action) t.action(self);
    }
}

void Button::touchesBegan(const TouchEvent& /*e*/) {
    tracking_ = true;
    highlighted_ = true;
    setNeedsDisplay();
}

void Button::touchesMoved(const TouchEvent& e) {
    if (!tracking_) return;
    const bool inside = pointInside(e.location);
    // Redraws only when the touch crosses the edge. Tracking goes on outside, so sliding back in
    // highlights again and can still fire.
    if (inside != highlighted_) {
        highlighted_ = inside;
        setNeedsDisplay();
    }
}

void Button::touchesEnded(const TouchEvent& e) {
    if (!tracking_) return;
    // The flags are reset before the actions run, so an action already sees the button as not
    // highlighted.
    tracking_ = false;
    highlighted_ = false;
    setNeedsDisplay();
    if (pointInside(e.location)) sendActionsForControlEvents(ControlEvent::TouchUpInside);
}

void Button::touchesCancelled(const TouchEvent& /*e*/) {
    tracking_ = false;
    highlighted_ = false;
    setNeedsDisplay();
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
        // A title has no shade, so it fades instead: an alpha of 1 becomes 0.6.
        if (highlighted_) color.a *= 0.6;
        ctx.drawText(*title_, b, TextStyle{titleFont_, color, TextAlignment::Center, 1, true});
    }
}

}  // namespace platform
