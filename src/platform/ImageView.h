// A view that shows an image, scaled to fill its bounds, centred at its own size, or scaled
// to fit with its proportions kept.
#pragma once

#include "platform/View.h"

namespace platform {

enum class ContentMode { ScaleToFill, ScaleAspectFit, Center };

class ImageView : public View {
  public:
    explicit ImageView(Rect frame = {}) : View(frame) { setUserInteractionEnabled(false); }
    // An image view at the origin with the image's own size, as the platform's
    // initWithImage: made it.
    explicit ImageView(ImagePtr image);
    static std::shared_ptr<ImageView> make(Rect frame) {
        return std::make_shared<ImageView>(frame);
    }
    static std::shared_ptr<ImageView> withImage(ImagePtr image) {
        return std::make_shared<ImageView>(std::move(image));
    }

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image) {
        image_ = std::move(image);
        setNeedsDisplay();
    }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) {
        contentMode_ = mode;
        setNeedsDisplay();
    }

    void draw(DrawContext& ctx) const override;
    // A touch where the image shows nothing (no image drawn there, or its transparent parts)
    // goes to the views behind, as if the image view were not there; its subviews still take
    // touches everywhere.
    ViewPtr hitTest(Point pointInSelf) override;

  private:
    ImagePtr image_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace platform
