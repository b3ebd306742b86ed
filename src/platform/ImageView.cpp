#include "platform/ImageView.h"

namespace platform {

ImageView::ImageView(ImagePtr image) : View(image ? Rect{{0, 0}, image->size()} : Rect{}) {
    setUserInteractionEnabled(false);
    image_ = std::move(image);
}

}  // namespace platform
