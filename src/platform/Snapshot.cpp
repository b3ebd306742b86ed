// Headless pictures of a window: the tree as it looks at the run loop's current moment,
// written as a PNG file.
#include <QString>

#include "platform/Renderer.h"
#include "platform/RunLoop.h"
#include "platform/WindowHost.h"

namespace platform {

bool writeSnapshot(const Window& window, const std::string& pngPath, double scale) {
    if (scale <= 0) return false;
    installRenderer();
    const QImage image = renderToImage(window, RunLoop::main().now(), scale, Qt::black);
    return image.save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace platform
