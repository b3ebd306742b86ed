// Forecast periods and forecast documents for tests and benchmarks: mild six-hour periods
// from a date on, and the document the forecast service writes for them; and the extremes
// document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forecast/WeatherTile.h"

namespace tovo::test {

inline constexpr const char* kSunrise = "2012-10-13T08:01:23";
inline constexpr const char* kSunset = "2012-10-13T18:10:49";

// A partly cloudy six-hour period from `hour` on `date` ("2012-10-13"): 9 degrees, a light
// south-west breeze of 3.2 m/s, no precipitation. Its period index is hour / 6 unless given.
WeatherTilePtr period(const std::string& date, int hour,
                      std::optional<int> periodIndex = std::nullopt);
// `count` consecutive six-hour periods from `hour` on `date` on, into the following dates.
std::vector<WeatherTilePtr> periods(int count, const std::string& date = "2012-10-13",
                                    int hour = 0);
// Gives each period its own symbol, wind and temperature, as a real forecast changes.
void varyWeather(std::vector<WeatherTilePtr>& periods);

// The <time> element of a period with every child the reader takes; an absent field leaves
// its attribute out.
std::string timeElement(const WeatherTile& period);
std::string sunElement(const std::string& rise, const std::string& set);
// A whole document: the location, `beforeForecast` (where the service puts the sun), a text
// forecast, `tabular` as the content of the tabular forecast, then `afterForecast`.
std::string forecastDocumentAround(const std::string& tabular, const std::string& beforeForecast,
                                   const std::string& afterForecast = "");
// The document of these periods with that sunrise and sunset.
std::string forecastDocument(const std::vector<WeatherTilePtr>& periods,
                             const std::string& sunrise = kSunrise,
                             const std::string& sunset = kSunset);

// Where the interface host serves the extremes document.
inline constexpr const char* kExtremesPath = "/weatherapi/extremeswwc/1.0/";

// One place of the extremes document; an absent text leaves its attribute out.
struct ExtremePlace {
    platform::Text name;
    platform::Text value;
};
// Each place as a "location" with its name, followed by its value element: by position the
// warmest ("highestTemperature"), wettest ("maximumPrecipitation") and coldest
// ("lowestTemperature") of a set, the first three places the first set, the next three the
// second, and so on round.
std::string extremesElements(const std::vector<ExtremePlace>& places);
// The "weatherdata" document around `content`, which follows a "meta" element the reader has
// no use for.
std::string extremesDocument(const std::string& content);
std::string extremesDocument(const std::vector<ExtremePlace>& places);

}  // namespace tovo::test
