// The written forecast: two or three periods of a title and a short made-up paragraph,
// summarising the simulated weather of the first days for the place's county or region.
#pragma once

#include <string>
#include <vector>

#include "standin/PlaceRequest.h"
#include "standin/WeatherSeries.h"

namespace standin {

struct TextPeriod {
    Date from;
    Date to;  // the day after the last day covered
    std::string title;
    // Plain text carrying HTML markup, as such paragraphs do; the XML writer escapes it.
    std::string body;
};

// `series` starts at midnight of the first day, four periods a day.
std::vector<TextPeriod> textForecast(const PlaceRequest& place,
                                     const std::vector<PeriodWeather>& series);

}  // namespace standin
