// The application window: the top of the view tree, the key window that receives keyboard
// input, and the first responder that holds the keyboard focus.
#pragma once

#include <memory>

#include "platform/View.h"

namespace platform {

class Responder;

class Window : public View {
  public:
    explicit Window(Rect frame = RectMake(0, 0, 1024, 768));
    static std::shared_ptr<Window> make(Rect frame = RectMake(0, 0, 1024, 768)) {
        return std::make_shared<Window>(frame);
    }

    Window* window() const override { return const_cast<Window*>(this); }

    void makeKeyAndVisible();
    bool isKeyWindow() const { return key_; }
    bool isVisible() const { return visible_; }

    // The view that holds the keyboard focus, or null.
    std::shared_ptr<View> firstResponder() const { return firstResponder_.lock(); }
    void setFirstResponder(const std::shared_ptr<View>& view);

    // The window of the running application (the one made key last), or null.
    static Window* keyWindow();

  private:
    bool key_ = false;
    bool visible_ = false;
    std::weak_ptr<View> firstResponder_;
};

}  // namespace platform
