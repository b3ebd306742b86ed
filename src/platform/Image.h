// A decoded image with its size in points. Images by resource name are decoded once and
// cached; on a high-density screen the "@2x" pixels of a resource are used at the same size.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Geometry.h"

namespace platform {

class Image {
  public:
    struct Data;

    // The image resource of that name ("tile.png", or "12", which means "12.png"), or null
    // for an empty name or one that names no image resource.
    static std::shared_ptr<Image> imageNamed(std::string_view name);
    // An image decoded from bytes with `scale` pixels per point, or null when they are not
    // an image.
    static std::shared_ptr<Image> imageWithData(std::string_view bytes, double scale = 1.0);
    // Forgets cached images (tests that swap resource folders).
    static void clearCache();
    // Whether images by name prefer their "@2x" pixels (set by the window for its screen).
    static void setPreferHighDensity(bool prefer);
    static bool prefersHighDensity();

    explicit Image(std::shared_ptr<Data> data);
    Size size() const;  // points
    // How opaque the image is at a point of it (in points from its top left corner), 0 to 1;
    // 0 outside it.
    double alphaAt(Point p) const;
    const Data& data() const { return *data_; }
    const std::string& name() const { return name_; }

  private:
    std::shared_ptr<Data> data_;
    std::string name_;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace platform
