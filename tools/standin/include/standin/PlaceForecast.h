// The made-up forecast of a place at a moment: the weather of the days around it and the sun
// of the day. The forecast document and the meteogram are both written from it, so the two
// always tell the same story.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "standin/LocalClock.h"
#include "standin/PlaceRequest.h"
#include "standin/SunTimes.h"
#include "standin/SymbolTable.h"
#include "standin/WeatherSeries.h"

namespace standin {

inline constexpr int kForecastDays = 9;

struct PlaceForecast {
    Coordinates where;
    int utcOffsetMinutes = 0;
    Date today;
    // Four periods a day from midnight today on, for kForecastDays days.
    std::vector<PeriodWeather> series;
    // The period under way at the moment: the first one a client is told about.
    std::size_t first = 0;
    SunDay sun;

    // The periods from the current one on, as the document lists them.
    std::vector<PeriodWeather> coming() const;
};

// Seeded by place and day: every request of the day sees the same weather.
PlaceForecast placeForecast(const PlaceRequest& place, std::chrono::system_clock::time_point now,
                            const SymbolTable& symbols);

}  // namespace standin
