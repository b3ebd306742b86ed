/*
 * Draws a window's view tree over black into an image in memory, at the run loop's current time,
 * and records the scale with the pixels.
 */
#include "platform/ImageData.h"
#include "platform/Renderer.h"
#include "platform/RunLoop.h"
#include "platform/WindowHost.h"

namespace platform {

ImagePtr renderWindowImage(const Window& window, double scale) {
    if (scale <= 0) return nullptr;
    installRenderer();
    auto data = std::make_shared<Image::Data>();
    data->pixels = renderToImage(window, RunLoop::main().now(), scale, Qt::black);
    data->scale = scale;
    return std::make_shared<Image>(data);
}

}  // namespace platform
