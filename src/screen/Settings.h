// The settings of the build by name: compiled-in addresses and identifiers, registered with
// the application object at start so that tests can override them.
#pragma once

namespace settings {
inline constexpr const char* kForecastSite = "forecastSite";
inline constexpr const char* kForecastSiteName = "forecastSiteName";
inline constexpr const char* kForecastOperators = "forecastOperators";
inline constexpr const char* kForecastApiHost = "forecastApiHost";
inline constexpr const char* kGeocodingService = "geocodingService";
inline constexpr const char* kMakerSite = "makerSite";
inline constexpr const char* kAdAppId = "adAppId";
inline constexpr const char* kAdPublisherId = "adPublisherId";
inline constexpr const char* kAdTestDevice = "adTestDevice";
// The platform reads this one to name the application's version to services.
inline constexpr const char* kApplicationVersion = "applicationVersion";

// Registers the compiled-in values as the application object's defaults.
void registerBuildSettings();
}  // namespace settings

// Makes the classes the main interface file names known to the platform.
void registerTovoClasses();
