// The application window: the top of the view tree, the key window that receives keyboard
// input, and the first responder that holds the keyboard focus.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/View.h"

namespace platform {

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

    // The view that holds the keyboard focus, or null (also once it has left the window).
    std::shared_ptr<View> firstResponder() const;
    // Moves the keyboard focus, telling the view that loses it and the one that gains it.
    void setFirstResponder(const std::shared_ptr<View>& view);

    // The screen host listens, to keep the system's input method in step: Reset when the
    // focus moves or what it composed was dropped, Update when the focused text or caret moves.
    enum class TextInputChange { Reset, Update };
    void setTextInputListener(std::function<void(TextInputChange)> listener) {
        textInputListener_ = std::move(listener);
    }
    void textInputDidChange(TextInputChange change) const {
        if (textInputListener_) textInputListener_(change);
    }

    // The next press anywhere in the window is first shown, once, to each watcher, with the
    // view it hit (null for none): a table takes its "Delete" button away at a click
    // elsewhere.
    using PressWatcher = std::function<void(const std::shared_ptr<View>& hit)>;
    void watchNextPress(PressWatcher watcher) { pressWatchers_.push_back(std::move(watcher)); }
    // Called by the input router when a press begins, before the hit view hears of it.
    void pressWillBegin(const std::shared_ptr<View>& hit);

    // The window of the running application (the one made key last), or null.
    static Window* keyWindow();

  private:
    bool key_ = false;
    bool visible_ = false;
    std::weak_ptr<View> firstResponder_;
    std::function<void(TextInputChange)> textInputListener_;

    std::vector<PressWatcher> pressWatchers_;
};

}  // namespace platform
