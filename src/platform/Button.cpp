#include "platform/Button.h"

namespace platform {

void Button::addTarget(const void* target, Action action, ControlEvent event) {
    actions_.push_back({target, std::move(action), event});
}

void Button::sendActionsForControlEvents(ControlEvent event) {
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
    if (inside != highlighted_) {
        highlighted_ = inside;
        setNeedsDisplay();
    }
}

void Button::touchesEnded(const TouchEvent& e) {
    if (!tracking_) return;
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

}  // namespace platform
