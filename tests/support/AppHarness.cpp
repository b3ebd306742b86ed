#include "support/AppHarness.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "adclients/BannerView.h"
#include "adclients/StartClient.h"
#include "places/SavedPlaces.h"
#include "platform/Application.h"
#include "platform/BackgroundThread.h"
#include "platform/KeyedArchiver.h"
#include "platform/Resources.h"
#include "platform/UserDefaults.h"
#include "screen/Settings.h"
#include "support/scripted/Socket.h"

namespace tovo::test {

AppHarness::AppHarness()
    : clock(std::make_shared<platform::VirtualClock>()),
      delegate(std::make_shared<tovoAppDelegate>()),
      window(platform::Window::make()),
      controller(std::make_shared<tovoViewController>()),
      refusedHost_("http://127.0.0.1:" + std::to_string(closedLoopbackPort())) {
    platform::RunLoop::main().setClock(clock);
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    platform::UserDefaults::resetStandardUserDefaults();
    platform::Bundle::mainBundle().setResourcePath(TOVO_TEST_RESOURCE_DIR);
    settings::registerBuildSettings();
    auto& app = platform::Application::sharedApplication();
    // No ad network unless a test names one: the build's default is a fixed port on loopback.
    app.setSetting(adclients::kBannerServerSetting, "");
    app.setSetting(adclients::kStartServerSetting, "");
    // The start-up's extremes download is refused at once, whatever runs on the build's port.
    app.setSetting(settings::kForecastApiHost, refusedHost_);
    app.setDelegate(delegate);
    app.setOpenURLHandler([this](const platform::URL& url) {
        openedURLs.push_back(url.absoluteString());
        return opensURLs;
    });
    delegate->setWindow(window);
    delegate->setViewController(controller);
}

AppHarness::~AppHarness() {
    platform::RunLoop::main().cancelPreviousPerformRequestsWithTarget(delegate.get());
    auto& app = platform::Application::sharedApplication();
    for (auto it = overridden_.rbegin(); it != overridden_.rend(); ++it)
        app.setSetting(it->first, it->second);
    platform::Application::sharedApplication().setDelegate(nullptr);
    platform::Application::sharedApplication().setOpenURLHandler(nullptr);
    platform::UserDefaults::resetStandardUserDefaults();
}

void AppHarness::setSetting(const std::string& key, const std::string& value) {
    auto& app = platform::Application::sharedApplication();
    overridden_.emplace_back(key, app.setting(key));
    app.setSetting(key, value);
}

std::string AppHarness::defaultsPath() const {
    return platform::UserDefaults::standardDefaultsPath();
}

void AppHarness::storeDefault(const std::string& key, std::string bytes) const {
    // Through a reader of its own, so that the application reads the file itself.
    platform::UserDefaults(defaultsPath())
        .setObjectForKey(platform::Data::dataWithBytes(std::move(bytes)), key);
    platform::UserDefaults::resetStandardUserDefaults();
}

void AppHarness::storeDefaultsFile(const std::string& bytes) const {
    const std::filesystem::path path = defaultsPath();
    config.write(path.lexically_relative(config.path()).string(), bytes);
    platform::UserDefaults::resetStandardUserDefaults();
}

void AppHarness::storeFavourites(const std::vector<FavoritePtr>& favourites) const {
    storeDefault(kFavouriteKey, platform::KeyedArchiver::archivedDataWithRootObject(favourites));
}

void AppHarness::storeRecents(const std::vector<aRecentObjectPtr>& recents) const {
    storeDefault(kRecentPlacesKey, platform::KeyedArchiver::archivedDataWithRootObject(recents));
}

void AppHarness::launch() {
    auto& app = platform::Application::sharedApplication();
    delegate->applicationDidFinishLaunchingWithOptions(app);
    // Refused, the extremes reader is over in a moment; until then its line could fall among
    // the ones the test reads. It needs nothing of the main loop, which does not run meanwhile.
    if (app.setting(settings::kForecastApiHost) == refusedHost_) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (platform::BackgroundThread::unfinished() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

}  // namespace tovo::test
