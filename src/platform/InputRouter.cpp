#include "platform/InputRouter.h"

#include <cmath>

#include "platform/RunLoop.h"
#include "platform/ScrollView.h"

namespace platform {

TouchEvent InputRouter::eventFor(const View& v, Point p) const {
    return {v.convertPointFromView(p, nullptr), RunLoop::main().now()};
}

void InputRouter::press(Point p) {
    if (tracked_) cancel();
    if (!root_) return;
    tracked_ = root_->hitTest(p);
    if (auto* window = root_->window()) window->pressWillBegin(tracked_);
    if (!tracked_) return;
    // Touching content that still coasts stops it; the touch presses nothing inside.
    for (auto v = tracked_->superview(); v; v = v->superview()) {
        if (auto* sv = dynamic_cast<ScrollView*>(v.get()); sv != nullptr && sv->isDecelerating())
            tracked_ = v;
    }
    pressPoint_ = p;
    pressTime_ = RunLoop::main().now();
    handedOver_ = false;
    tracked_->touchesBegan(eventFor(*tracked_, p));
}

// A drag that starts on a control inside a scroll view scrolls the scroll view: once the
// touch has moved far enough along an axis it scrolls, the control's touch is cancelled and
// the scroll view takes over as if the touch had begun on it.
void InputRouter::offerToScrollView(Point p) {
    if (handedOver_ || dynamic_cast<ScrollView*>(tracked_.get()) != nullptr) return;
    const double dx = p.x - pressPoint_.x, dy = p.y - pressPoint_.y;
    if (std::hypot(dx, dy) < kScrollSlop) return;
    for (auto v = tracked_->superview(); v; v = v->superview()) {
        auto* sv = dynamic_cast<ScrollView*>(v.get());
        if (sv == nullptr) continue;
        // One that already hears this touch through the responder chain needs no hand-over.
        if (sv->isTracking()) return;
        const bool alongAxis =
            std::abs(dx) > std::abs(dy) ? sv->scrollsHorizontally() : sv->scrollsVertically();
        if (!sv->canCancelContentTouches() || !alongAxis) continue;
        tracked_->touchesCancelled(eventFor(*tracked_, p));
        tracked_ = v;
        handedOver_ = true;
        TouchEvent began = eventFor(*v, pressPoint_);
        began.time = pressTime_;
        v->touchesBegan(began);
        return;
    }
}

void InputRouter::move(Point p) {
    if (!tracked_) return;
    offerToScrollView(p);
    tracked_->touchesMoved(eventFor(*tracked_, p));
}

void InputRouter::release(Point p) {
    if (!tracked_) return;
    auto view = std::move(tracked_);
    tracked_.reset();
    view->touchesEnded(eventFor(*view, p));
}

void InputRouter::cancel() {
    if (!tracked_) return;
    auto view = std::move(tracked_);
    tracked_.reset();
    view->touchesCancelled(eventFor(*view, pressPoint_));
}

void InputRouter::wheel(Point p, Point delta) {
    if (!root_) return;
    // Nothing under the pointer takes input: the root still gets the wheel.
    ViewPtr target = root_->hitTest(p);
    if (!target) target = root_;
    target->scrollWheel(delta, eventFor(*target, p));
}

bool InputRouter::key(const KeyEvent& e) {
    auto* window = root_ ? root_->window() : nullptr;
    if (window == nullptr) return false;
    for (auto v = window->firstResponder(); v; v = v->superview()) {
        if (v->keyPress(e)) return true;
    }
    return false;
}

bool InputRouter::textInput(const TextInputEvent& e) {
    auto* window = root_ ? root_->window() : nullptr;
    auto responder = window != nullptr ? window->firstResponder() : nullptr;
    return responder && responder->textInput(e);
}

std::optional<TextInputState> InputRouter::textInputState() const {
    auto* window = root_ ? root_->window() : nullptr;
    auto responder = window != nullptr ? window->firstResponder() : nullptr;
    return responder ? responder->textInputState() : std::nullopt;
}

}  // namespace platform
