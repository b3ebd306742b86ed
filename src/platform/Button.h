// A plain button: an image or a title for the normal state, and target-action callbacks
// run on touch-up-inside (a touch that began on the button and ends on it).
#pragma once

#include <functional>
#include <vector>

#include "platform/Font.h"
#include "platform/View.h"

namespace platform {

enum class ControlEvent { TouchUpInside };

class Button : public View {
  public:
    using Action = std::function<void(const std::shared_ptr<View>& sender)>;

    explicit Button(Rect frame = {}) : View(frame) {}
    static std::shared_ptr<Button> make(Rect frame) { return std::make_shared<Button>(frame); }

    void setImage(ImagePtr image) {
        image_ = std::move(image);
        setNeedsDisplay();
    }
    const ImagePtr& image() const { return image_; }
    void setTitle(Text title) {
        title_ = std::move(title);
        setNeedsDisplay();
    }
    const Text& title() const { return title_; }
    void setTitleColor(Color c) {
        titleColor_ = c;
        setNeedsDisplay();
    }
    const Color& titleColor() const { return titleColor_; }
    void setTitleFont(Font f) {
        titleFont_ = std::move(f);
        setNeedsDisplay();
    }
    const Font& titleFont() const { return titleFont_; }

    // `target` identifies who receives the action; it is not dereferenced.
    void addTarget(const void* target, Action action,
                   ControlEvent event = ControlEvent::TouchUpInside);
    // Runs every action for the event with this button as sender.
    void sendActionsForControlEvents(ControlEvent event);
    bool isHighlighted() const { return highlighted_; }

    void draw(DrawContext& ctx) const override;
    void touchesBegan(const TouchEvent& e) override;
    void touchesMoved(const TouchEvent& e) override;
    void touchesEnded(const TouchEvent& e) override;
    void touchesCancelled(const TouchEvent& e) override;

  private:
    struct Target {
        const void* target;
        Action action;
        ControlEvent event;
    };
    ImagePtr image_;
    Text title_;
    Color titleColor_ = Color::whiteColor();
    Font titleFont_ = Font::boldSystemFontOfSize(15);
    std::vector<Target> actions_;
    bool tracking_ = false;
    bool highlighted_ = false;
};

}  // namespace platform
