/*
 * Writes the forecast of one place as XML: location, update times, sun times, texts and a table of
 * six-hour periods. placeForecast supplies the data, and the code here decides how it is rounded
 * and laid out. The series can begin before the first period shown: the texts are made from the
 * whole series, the table from that period onwards. shownPrecipitation gives other code the amount
 * this document goes by.
 */
#include "standin/ForecastDocument.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "standin/ForecastText.h"
#include "standin/LocalClock.h"
#include "standin/PlaceForecast.h"
#include "standin/Random.h"
#include "standin/Wind.h"
#include "standin/XmlWriter.h"

namespace standin {
namespace {

// Formats with a fixed number of decimals. With one decimal, -0.04 scales to -0.4 and rounds to
// zero, so it is replaced by 0.0 and printed as "0.0".
std::string fixed(double value, int decimals) {
    // Never print "-0.0".
    const double scale = std::pow(10.0, decimals);
    if (std::round(value * scale) == 0.0) value = 0.0;
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

std::string clockTime(const Date& date, double hours) {
    const long seconds = std::lround(hours * 3600.0);
    return formatDateTime(date, static_cast<int>(seconds / 3600),
                          static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

// A day has four periods of six hours, numbered from 0, so period 2 starts at 12:00.
std::string periodStart(const PeriodWeather& weather) {
    return formatDateTime(weather.date, weather.period * 6);
}

std::string periodEnd(const PeriodWeather& weather) {
    // The last period would end at hour 24, so its end is written as midnight of the next day.
    if (weather.period == 3) return formatDateTime(addDays(weather.date, 1), 0);
    return formatDateTime(weather.date, weather.period * 6 + 6);
}

void writeLocation(XmlWriter& xml, const PlaceRequest& place, const Coordinates& where,
                   int offsetMinutes) {
    // Seeding from the place's key gives a place the same altitude on every request. The added
    // word keeps this seed apart from one made of the key alone.
    Random random(hash64(place.key() + "altitude"));
    const int altitude = static_cast<int>(random.uniform(0.0, place.inNorway() ? 300.0 : 900.0));
    xml.open("location");
    xml.textElement("name", place.placeName());
    xml.textElement("type", "Populated place");
    xml.textElement("country", place.countryName());
    xml.empty("timezone",
              {{"id", localZoneName()}, {"utcoffsetMinutes", std::to_string(offsetMinutes)}});
    xml.empty("location", {{"altitude", std::to_string(altitude)},
                           {"latitude", fixed(where.latitude, 4)},
                           {"longitude", fixed(where.longitude, 4)}});
    xml.close();
}

// The symbol decides, not the amount, so that a dry symbol never stands beside a precipitation
// figure.
bool isDry(const PeriodWeather& weather) {
    return weather.symbol->kind.phase == Phase::Dry;
}

void writePeriod(XmlWriter& xml, const PeriodWeather& weather) {
    const bool dry = isDry(weather);
    const CompassPoint point = compassPoint(weather.windDegrees);
    xml.open("time", {{"from", periodStart(weather)},
                      {"to", periodEnd(weather)},
                      {"period", std::to_string(weather.period)}});
    xml.empty("symbol",
              {{"number", std::to_string(weather.symbol->number)}, {"name", weather.symbol->name}});
    // A dry period gets a plain "0" in all three values, where a wet one has a decimal, such as
    // "0.0" for an amount that rounds to nothing.
    xml.empty("precipitation", {{"value", dry ? "0" : fixed(weather.precipitation, 1)},
                                {"minvalue", dry ? "0" : fixed(weather.minPrecipitation, 1)},
                                {"maxvalue", dry ? "0" : fixed(weather.maxPrecipitation, 1)}});
    xml.empty("windDirection",
              {{"deg", fixed(weather.windDegrees, 1)}, {"code", point.code}, {"name", point.name}});
    xml.empty("windSpeed",
              {{"mps", fixed(weather.windSpeed, 1)}, {"name", beaufortName(weather.windSpeed)}});
    xml.empty("temperature", {{"unit", "celsius"}, {"value", std::to_string(weather.temperature)}});
    xml.empty("pressure", {{"unit", "hPa"}, {"value", fixed(weather.pressure, 1)}});
    xml.close();
}

}  // namespace

// Must follow the same rule as writePeriod, because the extremes add up these amounts and would
// otherwise disagree with the table.
double shownPrecipitation(const PeriodWeather& weather) {
    return isDry(weather) ? 0.0 : weather.precipitation;
}

std::string forecastDocument(const PlaceRequest& place, std::chrono::system_clock::time_point now,
                             const SymbolTable& symbols, std::string_view siteUrl) {
    const PlaceForecast forecast = placeForecast(place, now, symbols);
    const std::vector<PeriodWeather>& series = forecast.series;
    // An index into series, not a count: earlier periods are kept for the texts but not listed in
    // the table.
    const std::size_t first = forecast.first;

    XmlWriter xml;
    xml.open("weatherdata");
    writeLocation(xml, place, forecast.where, forecast.utcOffsetMinutes);

    xml.open("credit");
    xml.empty("link", {{"text", "Made-up forecast from the tovo stand-in service"},
                       {"url", std::string(siteUrl)}});
    xml.close();

    xml.open("meta");
    // The update times are the bounds of the first period shown: if that is period 2, they are
    // 12:00 and 18:00 of its date. at() throws if first lies outside the series.
    xml.textElement("lastupdate", periodStart(series.at(first)));
    xml.textElement("nextupdate", periodEnd(series.at(first)));
    xml.close();

    xml.empty("sun", {{"rise", clockTime(forecast.today, forecast.sun.riseHour)},
                      {"set", clockTime(forecast.today, forecast.sun.setHour)}});

    xml.open("forecast");
    xml.open("text");
    xml.open("location", {{"name", place.placeName()}});
    // Gets the series from its beginning, so the text for the first day does not change as first
    // moves through that day.
    for (const TextPeriod& text : textForecast(place, series)) {
        xml.open("time", {{"from", formatDate(text.from)}, {"to", formatDate(text.to)}});
        xml.textElement("title", text.title);
        xml.textElement("body", text.body);
        xml.close();
    }
    xml.close();
    xml.close();

    xml.open("tabular");
    for (std::size_t i = first; i < series.size(); ++i) writePeriod(xml, series.at(i));
    xml.close();
    return xml.finish();
}

}  // namespace standin
