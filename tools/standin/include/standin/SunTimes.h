// Sunrise and sunset for a position and date, in the hours of the local clock.
// Polar night and midnight sun are clamped to a short and a long day so both times exist.
#pragma once

#include "standin/LocalClock.h"

namespace standin {

struct SunDay {
    double riseHour = 6.0;  // hours after local midnight, fractional
    double setHour = 18.0;
};

SunDay sunDay(double latitude, double longitude, const Date& date, int utcOffsetMinutes);
// Hours of daylight, unclamped: 0 in polar night, 24 under the midnight sun.
double dayLengthHours(double latitude, int dayOfYear);

}  // namespace standin
