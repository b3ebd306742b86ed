// Where everything of a meteogram goes, worked out from the forecast's periods alone: one
// column per six-hour period, the temperature curve and the precipitation bars over them,
// a weather symbol above and a wind arrow below each column, and the hour and day axes.
#pragma once

#include <string>
#include <vector>

#include "standin/WeatherSeries.h"

namespace standin {

struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    double middleX() const { return left + width / 2; }
    double middleY() const { return top + height / 2; }
};

struct MeteogramColumn {
    PeriodWeather weather;
    Box span;  // the column, from the plot's top to its bottom
    double temperatureY = 0;
    // Bars from the plot's bottom up to the period's value and to its most likely maximum.
    double precipitationY = 0;
    double maxPrecipitationY = 0;
    Box symbol;
    Box windArrow;
    // Clockwise turn of the arrow image, which points north-east: to where the wind blows.
    double windArrowDegrees = 0;
    int windForce = 0;
};

struct AxisMark {
    double position = 0;  // x for the time axes, y for the value axes
    std::string text;
};

struct DaySpan {
    double left = 0, right = 0;
    std::string text;       // "Saturday 13."
    std::string shortText;  // "Sat 13."
};

struct MeteogramLayout {
    static constexpr double kWidth = 828;
    static constexpr double kHeight = 272;
    static constexpr std::size_t kColumns = 16;  // four days

    Box title;
    Box plot;
    // The temperature axis on the left in whole degrees; the precipitation axis on the right,
    // from 0 mm at the plot's bottom.
    int coldest = 0, warmest = 0;
    double wettest = 0;
    std::vector<AxisMark> temperatureMarks;
    std::vector<AxisMark> precipitationMarks;
    std::vector<MeteogramColumn> columns;
    std::vector<AxisMark> hours;  // at the start of every period
    std::vector<double> midnights;
    std::vector<DaySpan> days;
    double hourAxisY = 0, dayAxisY = 0;

    double yOfTemperature(double degrees) const;
    double yOfPrecipitation(double millimetres) const;
};

// The first kColumns periods (fewer when there are fewer), in their order.
MeteogramLayout layoutMeteogram(const std::vector<PeriodWeather>& periods);

}  // namespace standin
