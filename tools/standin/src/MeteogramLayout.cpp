/*
 * Works out where everything in a meteogram goes, in pixels with y growing downwards, without
 * drawing anything. A first pass over the periods finds the extremes that fix the axes; a second
 * places one column per period by means of those axes. The conversions from values to heights read
 * the finished axis limits, so they give sense only after the first pass.
 */
#include "standin/MeteogramLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "standin/Wind.h"

namespace standin {
namespace {

// Rows from the top: a title band, the symbols, the plot, the wind arrows, the hours, the days.
constexpr Box kTitle{0, 0, MeteogramLayout::kWidth, 20};
constexpr double kSymbolTop = 23;
constexpr double kSymbolSide = 30;
// Boxes are left, top, width and height: the plot spans x 44 to 790 and y 57 to 190, and the arrow
// row at 193 starts just below it.
constexpr Box kPlot{44, 57, 746, 133};
constexpr double kArrowTop = 193;
constexpr double kArrowSide = 22;
constexpr double kHourAxisY = 226;
constexpr double kDayAxisY = 244;

// Rounds towards minus infinity, which matters below zero: -3 in steps of 5 gives -5, where plain
// truncation would give 0.
int floorTo(double value, int step) {
    return static_cast<int>(std::floor(value / step)) * step;
}
int ceilTo(double value, int step) {
    return static_cast<int>(std::ceil(value / step)) * step;
}

std::string twoDigits(int hour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", hour);
    return text;
}

// The default keeps the full name; 3 letters give a short form such as "Mon 4.".
std::string dayText(const Date& date, std::size_t letters = std::string::npos) {
    return weekdayName(date).substr(0, letters) + " " +
           std::to_string(static_cast<unsigned>(date.day())) + ".";
}

}  // namespace

// The coldest mark lies on the plot's bottom and the warmest on its top. On an axis from -5 to 10,
// zero lies at 190 - 5/15 * 133, about 145.7. The two limits must differ, which layoutMeteogram
// ensures.
double MeteogramLayout::yOfTemperature(double degrees) const {
    return plot.bottom() - (degrees - coldest) / (warmest - coldest) * plot.height;
}

double MeteogramLayout::yOfPrecipitation(double millimetres) const {
    return plot.bottom() - millimetres / wettest * plot.height;
}

// Uses at most kColumns periods and ignores the rest. The column width is fixed, so fewer periods
// leave the right side empty instead of stretching. With none, the axes still get usable limits,
// -5 to 5 degrees and 0 to 4 mm.
MeteogramLayout layoutMeteogram(const std::vector<PeriodWeather>& periods) {
    MeteogramLayout layout;
    layout.title = kTitle;
    layout.plot = kPlot;
    layout.hourAxisY = kHourAxisY;
    layout.dayAxisY = kDayAxisY;
    const std::size_t count = std::min(periods.size(), MeteogramLayout::kColumns);
    const double columnWidth = kPlot.width / static_cast<double>(MeteogramLayout::kColumns);

    // Axes with a margin round the values, in steps of 5 degrees and at least 10 degrees
    // tall; room for a wet period's range at two thirds of the plot's height.
    int lowest = 0, highest = 0;
    double wettest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The first period replaces the starting 0; otherwise a week between 10 and 20 degrees
        // would drag the axis down to freezing.
        lowest = i == 0 ? periods[i].temperature : std::min(lowest, periods[i].temperature);
        highest = i == 0 ? periods[i].temperature : std::max(highest, periods[i].temperature);
        wettest = std::max(wettest, periods[i].maxPrecipitation);
    }
    // Temperatures of 7 to 12 give an axis from 5 to 15. For 3 to 4 the rounding gives 0 to 5, and
    // the minimum height lifts the top to 10.
    layout.coldest = floorTo(lowest - 1, 5);
    layout.warmest = std::max(ceilTo(highest + 1, 5), layout.coldest + 10);
    // Rounds up to an even number so that the middle mark is whole: 5 mm becomes 7.5 and then 8.
    // Dry periods get 4, which also keeps yOfPrecipitation from dividing by zero.
    layout.wettest = std::max(4.0, std::ceil(wettest * 1.5 / 2) * 2);
    for (int t = layout.coldest; t <= layout.warmest; t += 5)
        layout.temperatureMarks.push_back({layout.yOfTemperature(t), std::to_string(t) + "\u00b0"});
    for (const double mm : {0.0, layout.wettest / 2, layout.wettest}) {
        char text[16];
        std::snprintf(text, sizeof text, "%g mm", mm);
        layout.precipitationMarks.push_back({layout.yOfPrecipitation(mm), text});
    }

    for (std::size_t i = 0; i < count; ++i) {
        const PeriodWeather& weather = periods[i];
        MeteogramColumn column;
        column.weather = weather;
        column.span = {kPlot.left + columnWidth * static_cast<double>(i), kPlot.top, columnWidth,
                       kPlot.height};
        column.temperatureY = layout.yOfTemperature(weather.temperature);
        column.precipitationY = layout.yOfPrecipitation(weather.precipitation);
        column.maxPrecipitationY = layout.yOfPrecipitation(weather.maxPrecipitation);
        column.symbol = {column.span.middleX() - kSymbolSide / 2, kSymbolTop, kSymbolSide,
                         kSymbolSide};
        column.windArrow = {column.span.middleX() - kArrowSide / 2, kArrowTop, kArrowSide,
                            kArrowSide};
        // The remainder brings the turned angle back under a full circle: 270 + 135 = 405 becomes
        // 45.
        column.windArrowDegrees = std::fmod(weather.windDegrees + 135.0, 360.0);
        column.windForce = beaufortForce(weather.windSpeed);
        // The label stands at the column's left edge because it names the hour at which the period
        // starts: period 3 gives "18".
        layout.hours.push_back({column.span.left, twoDigits(weather.period * 6)});
        if (weather.period == 0) layout.midnights.push_back(column.span.left);
        // The current column is not stored yet, so back() is the previous period. Testing for no
        // days first keeps back() from being called on an empty vector.
        if (layout.days.empty() || weather.date != layout.columns.back().weather.date) {
            layout.days.push_back({column.span.left, column.span.right(), dayText(weather.date),
                                   dayText(weather.date, 3)});
        } else {
            layout.days.back().right = column.span.right();
        }
        // Has to stay last in the loop, or the date test above would compare a period with itself.
        layout.columns.push_back(column);
    }
    return layout;
}

}  // namespace standin
