/*
 * Sets the process's time zone and turns local dates into instants; useCentralEuropeanTime has to
 * run first, or localInstant reads the machine's own zone.
 */
#include "TestClock.h"

#include <cstdlib>
#include <ctime>

namespace tovo::test {

void useCentralEuropeanTime() {
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
}

std::chrono::system_clock::time_point localInstant(int year, int month, int day, int hour,
                                                   int minute) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // Makes mktime decide from the zone's rules whether summer time applies.
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

}  // namespace tovo::test
