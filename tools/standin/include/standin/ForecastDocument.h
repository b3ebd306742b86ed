// The forecast document the service answers for a place: location, credit, sun, the written
// forecast and about nine days of six-hour periods, all made up and the same all day long.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "standin/PlaceRequest.h"
#include "standin/SymbolTable.h"
#include "standin/WeatherSeries.h"

namespace standin {

inline constexpr std::string_view kDefaultSiteUrl = "http://127.0.0.1:8642/";

// The precipitation the document shows for a period: none under a dry symbol.
double shownPrecipitation(const PeriodWeather& weather);

// `siteUrl` is where the credit link points: the running service's home page.
std::string forecastDocument(const PlaceRequest& place, std::chrono::system_clock::time_point now,
                             const SymbolTable& symbols,
                             std::string_view siteUrl = kDefaultSiteUrl);

}  // namespace standin
