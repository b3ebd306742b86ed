// Runs the real application delegate headless for a test: a virtual clock, the build's
// resources, the log captured, and the delegate installed as the application's delegate.
#pragma once

#include <functional>
#include <memory>

#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "screen/tovoAppDelegate.h"

namespace tovo::test {

class AppHarness {
  public:
    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Runs the launch handler.
    void launch();
    // Moves virtual time on, running delayed calls and ready events.
    void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    // Runs the loop until `done` or the real-time bound passes (for real sockets).
    bool runUntil(const std::function<bool()>& done, double realSeconds = 10) {
        return platform::RunLoop::main().runUntil(done, realSeconds);
    }
    double now() const { return clock->now(); }
    platform::ViewPtr root() const { return controller->view(); }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<tovoAppDelegate> delegate;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<tovoViewController> controller;
    platform::LogCapture log;
};

}  // namespace tovo::test
