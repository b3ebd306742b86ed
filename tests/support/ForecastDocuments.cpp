/*
 * Builds forecast and extremes documents by joining strings, not through an XML writer, so values
 * go in as they stand, without escaping. Dates stay text and are parsed only to step to another
 * day. Periods become time elements one by one, their joined text fills the tabular part, and a
 * frame function adds the rest around it. The extremes take the same two steps: elements first,
 * then the document around them.
 */
#include "support/ForecastDocuments.h"

#include <chrono>
#include <cstdio>

namespace tovo::test {

namespace {

// "2012-10-13" moved on by `days`.
std::string dateAfter(const std::string& date, int days) {
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    // A text that does not yield three numbers comes back unchanged instead of failing.
    if (std::sscanf(date.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return date;
    // Adding to a day count rather than to the day field carries over month and year ends:
    // "2012-12-31" and 1 give "2013-01-01".
    const std::chrono::year_month_day next{
        std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}} +
        std::chrono::days{days}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(next.year()),
                  static_cast<unsigned>(next.month()), static_cast<unsigned>(next.day()));
    return text;
}

std::string at(const std::string& date, int hour) {
    char time[16];
    std::snprintf(time, sizeof time, "T%02d:00:00", hour);
    return date + time;
}

// The leading space lets calls be chained straight after an element name; an absent value adds
// nothing, not even the space.
std::string attribute(const char* name, const platform::Text& value) {
    return value ? std::string(" ") + name + "=\"" + *value + "\"" : std::string();
}

}  // namespace

WeatherTilePtr period(const std::string& date, int hour, std::optional<int> periodIndex) {
    auto w = std::make_shared<WeatherTile>();
    w->fromTime = at(date, hour);
    // A period that reaches midnight ends on the next date: from hour 18 on "2012-10-13" it ends
    // at "2012-10-14T00:00:00", since hour 24 is never written.
    w->toTime = hour + 6 < 24 ? at(date, hour + 6) : at(dateAfter(date, 1), hour + 6 - 24);
    w->period = std::to_string(periodIndex.value_or(hour / 6));
    w->weatherImage = "3";
    w->symbolName = "Partly cloudy";
    w->precipitation = "0.0";
    w->precipMin = "0.0";
    w->precipMax = "0.0";
    w->windDirection = "225";
    w->windDirectionName = "Southwest";
    w->windSpeed = "3.2";
    w->windSpeedName = "Light breeze";
    w->temperature = "9";
    w->airpressure = "1012.0";
    return w;
}

std::vector<WeatherTilePtr> periods(int count, const std::string& date, int hour) {
    std::vector<WeatherTilePtr> out;
    int day = 0;
    for (int i = 0; i < count; ++i) {
        // `day` counts from the first date, which itself stays fixed. Three periods from hour 18
        // on the 13th start at 18 on the 13th, then at 0 and 6 on the 14th.
        out.push_back(period(dateAfter(date, day), hour));
        hour += 6;
        if (hour >= 24) {
            hour -= 24;
            ++day;
        }
    }
    return out;
}

void varyWeather(std::vector<WeatherTilePtr>& periods) {
    for (size_t i = 0; i < periods.size(); ++i) {
        WeatherTile& w = *periods[i];
        // Days are groups of four by position in the list, whatever hour the first period starts
        // at. The sixth period (i = 5) has day 1 and p 1: symbol 3, wind from 50 degrees at
        // "3.000000", temperature -1. The names of symbol and wind direction stay as they were.
        const int day = static_cast<int>(i / 4);
        const int p = static_cast<int>(i % 4);
        // The remainder keeps the symbol number within 1 to 15 however long the list is.
        w.weatherImage = std::to_string(1 + (day + p) % 15);
        w.precipitation = "0.4";
        w.precipMin = "0.1";
        w.precipMax = "1.2";
        w.windDirection = std::to_string(40 * p + 10 * day);
        w.windSpeed = std::to_string(1.5 * (day + p));
        w.windSpeedName = "Gentle breeze";
        w.temperature = std::to_string(p * 3 - 4);
        w.airpressure = "1012.5";
    }
}

std::string timeElement(const WeatherTile& w) {
    return "<time" + attribute("from", w.fromTime) + attribute("to", w.toTime) +
           attribute("period", w.period) + ">" + "<symbol" + attribute("number", w.weatherImage) +
           attribute("name", w.symbolName) + "/>" + "<precipitation" +
           attribute("value", w.precipitation) + attribute("minvalue", w.precipMin) +
           attribute("maxvalue", w.precipMax) + "/>" + "<windDirection" +
           attribute("deg", w.windDirection) + attribute("name", w.windDirectionName) + "/>" +
           "<windSpeed" + attribute("mps", w.windSpeed) + attribute("name", w.windSpeedName) +
           "/>" + "<temperature unit=\"celsius\"" + attribute("value", w.temperature) + "/>" +
           "<pressure unit=\"hPa\"" + attribute("value", w.airpressure) + "/>" + "</time>";
}

std::string sunElement(const std::string& rise, const std::string& set) {
    return "<sun rise=\"" + rise + "\" set=\"" + set + "\"/>";
}

// The fixed text forecast has a location and a time element of its own, so a reader has to tell
// those from the ones in the tabular part.
std::string forecastDocumentAround(const std::string& tabular, const std::string& beforeForecast,
                                   const std::string& afterForecast) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><weatherdata><location><name>Bergen</name>"
           "</location>" +
           beforeForecast +
           "<forecast><text><location><time from=\"a\" to=\"b\"><title>t</title><body>b</body>"
           "</time></location></text><tabular>" +
           tabular + "</tabular></forecast>" + afterForecast + "</weatherdata>";
}

std::string forecastDocument(const std::vector<WeatherTilePtr>& periods, const std::string& sunrise,
                             const std::string& sunset) {
    std::string tabular;
    // An empty list still gives a whole document, with nothing inside the tabular element.
    for (const WeatherTilePtr& w : periods) tabular += timeElement(*w);
    return forecastDocumentAround(tabular, sunElement(sunrise, sunset));
}

std::string extremesElements(const std::vector<ExtremePlace>& places) {
    static const char* const kValueElements[] = {"highestTemperature", "maximumPrecipitation",
                                                 "lowestTemperature"};
    std::string out;
    for (size_t i = 0; i < places.size(); ++i) {
        // The fourth place (i = 3) takes the first element name again; a list that stops early
        // just ends with an incomplete set.
        out += "<location" + attribute("name", places[i].name) + "/><" + kValueElements[i % 3] +
               attribute("value", places[i].value) + "/>";
    }
    return out;
}

std::string extremesDocument(const std::string& content) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><weatherdata><meta><model "
           "name=\"test\"/></meta>" +
           content + "</weatherdata>";
}

std::string extremesDocument(const std::vector<ExtremePlace>& places) {
    return extremesDocument(extremesElements(places));
}

}  // namespace tovo::test
