// Runs the real application delegate headless for a test: a virtual clock, the build's
// resources, the log captured, user defaults of its own (an empty configuration folder), and
// the delegate installed as the application's delegate. The interface host is a refused port
// of the test's own; a test that aims it at a server that holds its answers stops that server
// before the harness goes, since the delegate's end waits for its extremes reader.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "screen/tovoAppDelegate.h"
#include "support/TempFolder.h"

namespace tovo::test {

class AppHarness {
  public:
    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Runs the launch handler; with the refused interface host, also waits for the extremes
    // reader that it starts to give up.
    void launch();
    // Overrides a setting of the build until the harness ends (call before launch()).
    void setSetting(const std::string& key, const std::string& value);
    // Moves virtual time on, running delayed calls and ready events.
    void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    // Runs the loop until `done` or the real-time bound passes (for real sockets).
    bool runUntil(const std::function<bool()>& done, double realSeconds = 10) {
        return platform::RunLoop::main().runUntil(done, realSeconds);
    }
    double now() const { return clock->now(); }
    platform::ViewPtr root() const { return controller->view(); }

    // The user defaults file the application reads and writes.
    std::string defaultsPath() const;
    // Stores the lists as the saved places, written to the file as the application saves them,
    // for the next launch to load.
    void storeFavourites(const std::vector<FavoritePtr>& favourites) const;
    void storeRecents(const std::vector<aRecentObjectPtr>& recents) const;
    void storeDefault(const std::string& key, std::string bytes) const;
    // Puts the bytes in place of the whole defaults file (another run's, a damaged one).
    void storeDefaultsFile(const std::string& bytes) const;

    // The configuration folder ($XDG_CONFIG_HOME) of this run.
    TempFolder config;
    // Addresses the application asked the desktop to open, in order; no browser starts.
    // `opensURLs` is the desktop's answer.
    std::vector<std::string> openedURLs;
    bool opensURLs = true;

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<tovoAppDelegate> delegate;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<tovoViewController> controller;
    platform::LogCapture log;

  private:
    std::vector<std::pair<std::string, std::string>> overridden_;
    std::string refusedHost_;
};

}  // namespace tovo::test
