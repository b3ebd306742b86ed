#include "platform/ImageView.h"

#include <algorithm>

#include "platform/DrawContext.h"

namespace platform {

namespace {

// Where the image goes in the bounds for a content mode.
Rect placement(Size image, Rect bounds, ContentMode mode) {
    switch (mode) {
        case ContentMode::ScaleToFill:
            return bounds;
        case ContentMode::ScaleAspectFit: {
            if (image.width <= 0 || image.height <= 0) return bounds;
            const double s =
                std::min(bounds.size.width / image.width, bounds.size.height / image.height);
            const Size fitted{image.width * s, image.height * s};
            return {{bounds.midX() - fitted.width / 2, bounds.midY() - fitted.height / 2}, fitted};
        }
        case ContentMode::Center:
            // At its own size, even when that is larger than the bounds: only clipsToBounds cuts
            // it.
            return {{bounds.midX() - image.width / 2, bounds.midY() - image.height / 2}, image};
    }
    return bounds;
}

}  // namespace

ImageView::ImageView(ImagePtr image) : View(image ? Rect{{0, 0}, image->size()} : Rect{}) {
    setUserInteractionEnabled(false);
    image_ = std::move(image);
}

ViewPtr ImageView::hitTest(Point pointInSelf) {
    ViewPtr hit = View::hitTest(pointInSelf);
    if (hit.get() != this || !image_) return hit;
    // Nearly invisible pixels (the soft edge of a shadow) count as nothing shown.
    constexpr double kShownAlpha = 0.05;
    const Size size = image_->size();
    const Rect drawn = placement(size, bounds(), contentMode_);
    if (!drawn.contains(pointInSelf) || drawn.size.width <= 0 || drawn.size.height <= 0)
        return nullptr;
    const Point inImage{(pointInSelf.x - drawn.origin.x) * size.width / drawn.size.width,
                        (pointInSelf.y - drawn.origin.y) * size.height / drawn.size.height};
    return image_->alphaAt(inImage) >= kShownAlpha ? hit : nullptr;
}

void ImageView::draw(DrawContext& ctx) const {
    if (!image_) return;
    ctx.drawImage(*image_, placement(image_->size(), ctx.bounds(), contentMode_));
}

}  // namespace platform
