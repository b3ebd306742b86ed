#include "support/AppHarness.h"

#include "adclients/BannerView.h"
#include "adclients/StartClient.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "screen/Settings.h"

namespace tovo::test {

AppHarness::AppHarness()
    : clock(std::make_shared<platform::VirtualClock>()),
      delegate(std::make_shared<tovoAppDelegate>()),
      window(platform::Window::make()),
      controller(std::make_shared<tovoViewController>()) {
    platform::RunLoop::main().setClock(clock);
    platform::Bundle::mainBundle().setResourcePath(TOVO_TEST_RESOURCE_DIR);
    settings::registerBuildSettings();
    auto& app = platform::Application::sharedApplication();
    // No ad network unless a test names one: the build's default is a fixed port on loopback.
    app.setSetting(adclients::kBannerServerSetting, "");
    app.setSetting(adclients::kStartServerSetting, "");
    app.setDelegate(delegate);
    delegate->setWindow(window);
    delegate->setViewController(controller);
}

AppHarness::~AppHarness() {
    platform::RunLoop::main().cancelPreviousPerformRequestsWithTarget(delegate.get());
    platform::Application::sharedApplication().setDelegate(nullptr);
}

void AppHarness::launch() {
    delegate->applicationDidFinishLaunchingWithOptions(platform::Application::sharedApplication());
}

}  // namespace tovo::test
