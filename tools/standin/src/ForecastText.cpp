/*
 * Turns a series of weather periods into short English texts, the first for two days and the next
 * for one day each. textForecast gathers the periods of each span and hands them to body, which
 * joins a wind phrase, a weather phrase and the temperature range. The phrases depend only on the
 * periods, so the same series gives the same text.
 */
#include "standin/ForecastText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include "standin/Wind.h"

namespace standin {
namespace {

std::string lowered(std::string text) {
    // The characters go through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string weatherPhrase(const std::vector<const PeriodWeather*>& periods) {
    // Indexed by the numeric value of Phase, so the enumerators must keep the order dry, rain,
    // sleet, snow that kWords below has too. The dry slot stays 0.
    std::array<int, 4> phases{};
    int wet = 0;
    int showers = 0;
    bool thunder = false;
    int clouded = 0;
    for (const PeriodWeather* weather : periods) {
        const WeatherKind& kind = weather->symbol->kind;
        if (kind.phase == Phase::Dry) {
            // The comparison needs Sky to be ordered from clear to overcast.
            if (kind.sky >= Sky::PartlyCloudy) ++clouded;
            continue;
        }
        ++wet;
        ++phases.at(static_cast<std::size_t>(kind.phase));
        if (kind.showers) ++showers;
        thunder = thunder || kind.thunder;
    }
    // More than half must be clouded: of 8 dry periods, 5 give "cloudy but dry" while 4 give
    // "mostly fair weather".
    if (wet == 0) {
        return clouded * 2 > static_cast<int>(periods.size()) ? "cloudy but dry"
                                                              : "mostly fair weather";
    }
    // Starts past the dry slot but measures from the beginning, so the distance is the Phase
    // value. max_element returns the first of equals, so rain wins a tie with sleet or snow, and
    // sleet one with snow.
    const auto most =
        static_cast<Phase>(std::max_element(phases.begin() + 1, phases.end()) - phases.begin());
    static const std::array<const char*, 4> kWords = {"", "rain", "sleet", "snow"};
    std::string phrase = kWords.at(static_cast<std::size_t>(most));
    // Half of the wet periods is enough. Rain showers become just "showers"; the others keep their
    // word, as in "snow showers".
    if (showers * 2 >= wet) phrase = most == Phase::Rain ? "showers" : phrase + " showers";
    // Wet in under half of the periods: 3 of 8 are "at times", 4 of 8 are not.
    if (wet * 2 < static_cast<int>(periods.size())) phrase = "at times " + phrase;
    if (thunder) phrase += ", risk of thunder";
    return phrase;
}

// Names the strongest speed, but a direction averaged over the periods as vectors weighted by
// speed. Averaging the degrees would turn equal winds from 350 and 10 into 180; their vectors add
// up to north.
std::string windPhrase(const std::vector<const PeriodWeather*>& periods) {
    double strongest = 0.0;
    double east = 0.0;
    double north = 0.0;
    for (const PeriodWeather* weather : periods) {
        strongest = std::max(strongest, weather->windSpeed);
        const double radians = weather->windDegrees * std::numbers::pi / 180.0;
        east += weather->windSpeed * std::sin(radians);
        north += weather->windSpeed * std::cos(radians);
    }
    // East comes first so that 0 is north and angles grow clockwise, as on a compass. The result
    // runs from -180 to 180, so a wind from 270 degrees reaches compassPoint as -90.
    const double direction = std::atan2(east, north) * 180.0 / std::numbers::pi;
    return lowered(beaufortName(strongest)) + " from the " + lowered(compassPoint(direction).name);
}

std::string body(const PlaceRequest& place, const std::vector<const PeriodWeather*>& periods) {
    // Needs at least one period; textForecast does not call this for an empty span.
    int lowest = periods.front()->temperature;
    int highest = lowest;
    for (const PeriodWeather* weather : periods) {
        lowest = std::min(lowest, weather->temperature);
        highest = std::max(highest, weather->temperature);
    }
    return "<strong>" + place.regionName() + ":</strong> Made-up text: " + windPhrase(periods) +
           ", " + weatherPhrase(periods) + ". Temperatures from " + std::to_string(lowest) +
           " to " + std::to_string(highest) + " degrees.";
}

}  // namespace

std::vector<TextPeriod> textForecast(const PlaceRequest& place,
                                     const std::vector<PeriodWeather>& series) {
    // The first text covers today and tomorrow, then one day each.
    static constexpr std::array<std::pair<int, int>, 3> kSpans = {{{0, 2}, {2, 1}, {3, 1}}};
    std::vector<TextPeriod> texts;
    if (series.empty()) return texts;
    const Date first = series.front().date;
    // Spans are half-open: if the series starts on a Monday, they are Monday to Wednesday,
    // Wednesday to Thursday and Thursday to Friday, where the end day is not covered.
    for (const auto& [startDay, length] : kSpans) {
        const Date from = addDays(first, startDay);
        const Date to = addDays(from, length);
        std::vector<const PeriodWeather*> periods;
        for (const PeriodWeather& weather : series) {
            const auto day = std::chrono::sys_days{weather.date};
            if (day >= std::chrono::sys_days{from} && day < std::chrono::sys_days{to}) {
                periods.push_back(&weather);
            }
        }
        // A series that ends early gives fewer texts, not empty ones.
        if (periods.empty()) break;
        std::string title = weekdayName(from);
        if (length == 2) title += " and " + weekdayName(addDays(from, 1));
        texts.push_back(TextPeriod{from, to, std::move(title), body(place, periods)});
    }
    return texts;
}

}  // namespace standin
