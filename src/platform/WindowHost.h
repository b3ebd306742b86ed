// Puts a platform Window on the screen: a native 1024 × 768 window that paints the view
// tree and feeds mouse, wheel and keyboard input into it; and headless snapshots.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Window.h"

namespace platform {

class WindowHost {
  public:
    virtual ~WindowHost() = default;
    // Shows the window on the screen. `onClose` runs when the user closes it.
    static std::unique_ptr<WindowHost> show(const std::shared_ptr<Window>& window,
                                            std::function<void()> onClose);
};

// Draws the whole window as it looks at the run loop's current time into a PNG file.
// Returns false when the file cannot be written.
bool writeSnapshot(const Window& window, const std::string& pngPath, double scale = 1.0);

// The same drawing as an image in memory (null for a scale that is not positive).
ImagePtr renderWindowImage(const Window& window, double scale = 1.0);

}  // namespace platform
