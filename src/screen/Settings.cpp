/*
 * Gives the platform what it needs before the main loop runs: default values for the settings, and
 * two classes it can create by name. The entry function calls both functions here before starting
 * the loop, so the launch handler already finds the settings in the application object when it
 * reads the advertising identifier.
 */
#include "screen/Settings.h"

#include "BuildSettings.h"
#include "adclients/BannerView.h"
#include "adclients/StartClient.h"
#include "platform/Application.h"
#include "screen/tovoAppDelegate.h"
#include "screen/tovoViewController.h"

namespace settings {

void registerBuildSettings() {
    namespace b = tovo::buildsettings;
    auto& app = platform::Application::sharedApplication();
    app.registerDefaultSetting(kForecastSite, b::kForecastSite);
    app.registerDefaultSetting(kForecastSiteName, b::kForecastSiteName);
    app.registerDefaultSetting(kForecastOperators, b::kForecastOperators);
    app.registerDefaultSetting(kForecastApiHost, b::kForecastApiHost);
    app.registerDefaultSetting(kGeocodingService, b::kGeocodingService);
    app.registerDefaultSetting(kMakerSite, b::kMakerSite);
    app.registerDefaultSetting(kAdAppId, b::kAdAppId);
    app.registerDefaultSetting(kAdPublisherId, b::kAdPublisherId);
    app.registerDefaultSetting(kAdTestDevice, b::kAdTestDevice);
    // The ad clients read their networks' addresses from the application's settings.
    app.registerDefaultSetting(adclients::kBannerServerSetting, b::kAdBannerServer);
    app.registerDefaultSetting(adclients::kStartServerSetting, b::kAdStartServer);
    app.registerDefaultSetting(kApplicationVersion, b::kVersion);
}

}  // namespace settings

void registerTovoClasses() {
    auto& registry = platform::ClassRegistry::shared();
    // The text is the name the main interface file uses, so a renamed C++ class must still be
    // registered under the name written there.
    registry.registerClass<tovoAppDelegate>("tovoAppDelegate");
    registry.registerClass<tovoViewController>("tovoViewController");
}
