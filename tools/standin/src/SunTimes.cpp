#include "standin/SunTimes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace standin {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double declination(int dayOfYear) {
    return 23.44 * kDegree * std::sin(2.0 * std::numbers::pi * (284.0 + dayOfYear) / 365.0);
}

// Cosine of the hour angle at which the sun's upper edge meets the horizon.
double cosHourAngle(double latitude, int dayOfYear) {
    const double phi = latitude * kDegree;
    const double delta = declination(dayOfYear);
    return (std::sin(-0.833 * kDegree) - std::sin(phi) * std::sin(delta)) /
           (std::cos(phi) * std::cos(delta));
}

}  // namespace

double dayLengthHours(double latitude, int dayOfYear) {
    const double c = std::clamp(cosHourAngle(latitude, dayOfYear), -1.0, 1.0);
    return 2.0 * std::acos(c) / kDegree / 15.0;
}

SunDay sunDay(double latitude, double longitude, const Date& date, int utcOffsetMinutes) {
    const int day = dayOfYear(date);
    // Keep both times on the same local date: between one and 22 hours of daylight.
    const double length = std::clamp(dayLengthHours(latitude, day), 1.0, 22.0);

    const double b = 2.0 * std::numbers::pi * (day - 81) / 364.0;
    const double equationOfTimeMinutes =
        9.87 * std::sin(2.0 * b) - 7.53 * std::cos(b) - 1.5 * std::sin(b);
    const double solarNoonUtc = 12.0 - longitude / 15.0 - equationOfTimeMinutes / 60.0;
    // A place far from the machine's zone would otherwise see its day cross midnight.
    const double noon = std::clamp(solarNoonUtc + utcOffsetMinutes / 60.0, 11.0, 13.0);
    return SunDay{noon - length / 2.0, noon + length / 2.0};
}

}  // namespace standin
