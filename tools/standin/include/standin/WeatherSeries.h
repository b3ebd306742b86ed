// Made-up six-hour weather for a place: a pressure random walk whose fronts bring rain and wind,
// temperatures around the climate with a day/night cycle, and symbols that match both.
#pragma once

#include <cstdint>
#include <vector>

#include "standin/LocalClock.h"
#include "standin/PlaceRequest.h"
#include "standin/SymbolTable.h"

namespace standin {

struct PeriodWeather {
    Date date;
    int period = 0;  // covers local hours [6 * period, 6 * period + 6)
    const Symbol* symbol = nullptr;
    // Millimetres, rounded to tenths: min <= value <= max, all zero for dry symbols.
    double precipitation = 0.0;
    double minPrecipitation = 0.0;
    double maxPrecipitation = 0.0;
    double windDegrees = 0.0;  // rounded to tenths, in [0, 360)
    double windSpeed = 0.0;    // metres per second, rounded to tenths
    int temperature = 0;       // degrees Celsius
    double pressure = 1012.0;  // hPa, rounded to tenths
};

// Four periods a day for `days` days from midnight of `firstDay`; the same seed gives the same
// weather.
std::vector<PeriodWeather> simulateWeather(const Coordinates& where, std::uint64_t seed,
                                           const Date& firstDay, int days,
                                           const SymbolTable& symbols);

}  // namespace standin
