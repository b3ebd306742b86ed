// One tile of the forecast grid: the period's name, time span, description, wind arrow,
// weather symbol and temperature, built from a forecast period. The favourite box shows its
// period's time span, temperature and precipitation by the same rules.
#pragma once

#include <memory>
#include <string>

#include "forecast/WeatherTile.h"
#include "platform/Color.h"
#include "platform/ImageView.h"

namespace GridTile {

// The period names of a tile, by the whole number of the period text; absent outside 0–3.
platform::Text periodName(const platform::Text& period);
// "06:00 - 12:00" of a period; empty when either time lacks its hours and minutes.
std::string timeSpan(const WeatherTile& w);
// "0.2 - 1.4 mm" when a range is given (its maximum above 0), else "0.0 mm" of the single
// value.
std::string precipitationAmount(const WeatherTile& w);
// The same followed by " precipitation".
std::string precipitationText(const WeatherTile& w);
// "12.5˚" (the ring above, U+02DA); empty when the period has no temperature.
std::string temperatureText(const WeatherTile& w);
// Red from a whole number of 1 up, blue below.
platform::Color temperatureColor(const platform::Text& temperature);
// "Partly cloudy. Light breeze, 3.2 m/s from Southwest. 0 mm precipitation".
std::string descriptionText(const WeatherTile& w);

// Fills a tile image view with the period's children, in their stacking order.
void fill(platform::ImageView& tile, const WeatherTile& w);

}  // namespace GridTile
