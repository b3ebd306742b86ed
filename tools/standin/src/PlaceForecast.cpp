/*
 * Assembles a place's forecast from its position, simulated weather and sun times, all based on
 * the local date at the given instant.
 */
#include "standin/PlaceForecast.h"

#include "standin/PlaceDirectory.h"
#include "standin/Random.h"

namespace standin {

std::vector<PeriodWeather> PlaceForecast::coming() const {
    // The index must not exceed the series' size, or the range would be invalid.
    return {series.begin() + static_cast<std::ptrdiff_t>(first), series.end()};
}

PlaceForecast placeForecast(const PlaceRequest& place, std::chrono::system_clock::time_point now,
                            const SymbolTable& symbols) {
    const LocalTime local = toLocal(now);
    PlaceForecast forecast;
    forecast.where = positionOf(place);
    forecast.utcOffsetMinutes = utcOffsetMinutes(now);
    forecast.today = local.date;
    // Key and date make the seed, so requests on one day agree, and the seed changes at local
    // midnight.
    const std::uint64_t seed = hash64(place.key() + formatDate(local.date));
    forecast.series = simulateWeather(forecast.where, seed, local.date, kForecastDays, symbols);
    // Six-hour periods: 14:00 gives index 2.
    forecast.first = static_cast<std::size_t>(local.hour / 6);
    forecast.sun = sunDay(forecast.where.latitude, forecast.where.longitude, local.date,
                          forecast.utcOffsetMinutes);
    return forecast;
}

}  // namespace standin
