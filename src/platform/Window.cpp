/*
 * Keeps at most one window as the key window, held weakly, and moves the keyboard focus, telling
 * the losing view, the gaining view and the input-method listener in that order.
 */
#include "platform/Window.h"

namespace platform {

namespace {
std::weak_ptr<View> keyWindowRef;
}

Window::Window(Rect frame) : View(frame) {}

void Window::makeKeyAndVisible() {
    if (auto k = keyWindowRef.lock(); k && k.get() != this) {
        if (auto* w = dynamic_cast<Window*>(k.get())) w->key_ = false;
    }
    key_ = true;
    visible_ = true;
    // shared_from_this needs a window owned by a shared_ptr, as make() gives.
    keyWindowRef = std::static_pointer_cast<View>(shared_from_this());
    setNeedsDisplay();
}

Window* Window::keyWindow() {
    return dynamic_cast<Window*>(keyWindowRef.lock().get());
}

std::shared_ptr<View> Window::firstResponder() const {
    auto view = firstResponder_.lock();
    // A view that has left the window may still be referenced here, but no longer counts as
    // holding the focus.
    return view && view->window() == this ? view : nullptr;
}

void Window::setFirstResponder(const std::shared_ptr<View>& view) {
    auto old = firstResponder_.lock();
    if (old == view) return;
    // Stored before the callbacks, so firstResponder() already answers with the new view while
    // they run.
    firstResponder_ = view;
    if (old) old->firstResponderDidChange(false);
    if (view) view->firstResponderDidChange(true);
    textInputDidChange(TextInputChange::Reset);
    setNeedsDisplay();
}

void Window::pressWillBegin(const std::shared_ptr<View>& hit) {
    // A watcher may ask to watch the next press as well.
    auto watchers = std::move(pressWatchers_);
    pressWatchers_.clear();
    for (const auto& w : watchers) w(hit);
}

}  // namespace platform
