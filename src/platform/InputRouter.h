// Feeds pointer, wheel and key input in window coordinates into a view tree: the view hit
// at a press follows the touch to its end, unless a scroll view around it takes the drag.
#pragma once

#include <memory>
#include <optional>

#include "platform/Window.h"

namespace platform {

class InputRouter {
  public:
    // How far a touch must move before an enclosing scroll view may take it, in points.
    static constexpr double kScrollSlop = 10;

    // `root` is the top of the tree (usually the Window); its coordinates are the window's.
    explicit InputRouter(std::shared_ptr<View> root) : root_(std::move(root)) {}

    void press(Point p);
    void move(Point p);
    void release(Point p);
    void cancel();
    // `delta` in points, positive towards the content's end (right, down).
    void wheel(Point p, Point delta);
    // Offers the key to the window's first responder and then its superviews.
    bool key(const KeyEvent& e);
    // Gives input-method text to the window's first responder.
    bool textInput(const TextInputEvent& e);
    // What the first responder tells an input method; absent unless it edits text.
    std::optional<TextInputState> textInputState() const;

    // The view that holds the current touch, or null between touches.
    std::shared_ptr<View> trackedView() const { return tracked_; }

  private:
    TouchEvent eventFor(const View& v, Point p) const;
    void offerToScrollView(Point p);

    std::shared_ptr<View> root_;
    std::shared_ptr<View> tracked_;
    Point pressPoint_;
    double pressTime_ = 0;
    bool handedOver_ = false;
};

}  // namespace platform
