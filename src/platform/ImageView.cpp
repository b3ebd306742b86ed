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

void ImageView::draw(DrawContext& ctx) const {
    if (!image_) return;
    ctx.drawImage(*image_, placement(image_->size(), ctx.bounds(), contentMode_));
}

}  // namespace platform
