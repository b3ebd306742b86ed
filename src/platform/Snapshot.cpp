// Headless pictures of a window: the tree as it looks at the run loop's current moment, as
// an image in memory or written as a PNG file.
#include <QImage>
#include <QString>

#include "platform/RunLoop.h"
#include "platform/WindowHost.h"
#include "platform/qt/ImageData.h"
#include "platform/qt/Renderer.h"

namespace platform {

namespace {

QImage picture(const Window& window, double scale) {
    installRenderer();
    return renderToImage(window, RunLoop::main().now(), scale, Qt::black);
}

}  // namespace

bool writeSnapshot(const Window& window, const std::string& pngPath, double scale) {
    if (scale <= 0) return false;
    return picture(window, scale).save(QString::fromStdString(pngPath), "PNG");
}

ImagePtr renderWindowImage(const Window& window, double scale) {
    if (scale <= 0) return nullptr;
    auto data = std::make_shared<Image::Data>();
    data->pixels = picture(window, scale);
    data->scale = scale;
    return std::make_shared<Image>(data);
}

}  // namespace platform
