/*
 * Decodes images from resources or bytes into premultiplied pixels with a scale in pixels per
 * point, and reports sizes and opacity in points through that scale. Images found by name stay in
 * a process-wide map until the density preference changes or clearCache runs. The map and the
 * preference share cacheMutex, which is held for each access to either.
 */
#include "platform/Image.h"

#include <QImage>

#include <map>
#include <mutex>

#include "platform/Resources.h"
#include "platform/qt/ImageData.h"

namespace platform {

namespace {
std::mutex cacheMutex;
// The transparent comparator lets find take a string_view without building a string first.
std::map<std::string, std::shared_ptr<Image>, std::less<>> cache;
bool preferHighDensity = false;

// Called by imageNamed while it holds cacheMutex, so this must not lock it again. Null when the
// file cannot be read as an image.
std::shared_ptr<Image> load(const std::string& path, double scale) {
    QImage img;
    if (!img.load(QString::fromStdString(path))) return nullptr;
    auto data = std::make_shared<Image::Data>();
    data->pixels = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data->scale = scale;
    return std::make_shared<Image>(data);
}
}  // namespace

Image::Image(std::shared_ptr<Data> data) : data_(std::move(data)) {}

Size Image::size() const {
    // 40 pixels at scale 2 measure 20 points, so both densities of a resource lay out alike.
    return {data_->pixels.width() / data_->scale, data_->pixels.height() / data_->scale};
}

double Image::alphaAt(Point p) const {
    const QImage& pixels = data_->pixels;
    const int x = static_cast<int>(p.x * data_->scale);
    const int y = static_cast<int>(p.y * data_->scale);
    // The sign is tested on the point itself, because the casts above round towards zero and would
    // turn -0.4 into pixel 0.
    if (p.x < 0 || p.y < 0 || x >= pixels.width() || y >= pixels.height()) return 0;
    return qAlpha(pixels.pixel(x, y)) / 255.0;
}

void Image::setPreferHighDensity(bool prefer) {
    std::lock_guard lock(cacheMutex);
    // Cached entries were chosen for the old preference. Images that callers still hold are
    // unaffected.
    if (prefer != preferHighDensity) cache.clear();
    preferHighDensity = prefer;
}

bool Image::prefersHighDensity() {
    std::lock_guard lock(cacheMutex);
    return preferHighDensity;
}

void Image::clearCache() {
    std::lock_guard lock(cacheMutex);
    cache.clear();
}

std::shared_ptr<Image> Image::imageNamed(std::string_view name) {
    if (name.empty()) return nullptr;
    std::lock_guard lock(cacheMutex);
    // The key is the name as given, so "12" and "12.png" get separate entries.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string base(name);
    std::string type = "png";
    // "tile.png" splits into "tile" and "png", while "12" keeps the default type. A dot at the
    // very end stays in the name.
    if (const auto dot = base.rfind('.'); dot != std::string::npos && dot + 1 < base.size()) {
        type = base.substr(dot + 1);
        base = base.substr(0, dot);
    }
    const Bundle& bundle = Bundle::mainBundle();
    std::shared_ptr<Image> image;
    if (preferHighDensity) {
        if (auto p = bundle.pathForResource(base + "@2x", type)) image = load(*p, 2.0);
    }
    // Reached with no image when plain density is preferred, or when the "@2x" file is absent or
    // does not decode.
    if (!image) {
        if (auto p = bundle.pathForResource(base, type)) image = load(*p, 1.0);
    }
    // Failures are not cached, so a later call searches the bundle again.
    if (image) {
        image->name_ = std::string(name);
        cache.emplace(std::string(name), image);
    }
    return image;
}

std::shared_ptr<Image> Image::imageWithData(std::string_view bytes, double scale) {
    QImage img;
    // A scale of zero or less is refused because size() divides by it.
    if (bytes.empty() || scale <= 0 ||
        !img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()))) {
        return nullptr;
    }
    auto data = std::make_shared<Image::Data>();
    data->pixels = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data->scale = scale;
    return std::make_shared<Image>(data);
}

}  // namespace platform
