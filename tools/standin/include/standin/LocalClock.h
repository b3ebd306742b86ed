// Calendar arithmetic in the machine's time zone, in which every forecast time is given.
// Periods are named by local date and hour, so days are counted in dates, not in seconds.
#pragma once

#include <chrono>
#include <string>

namespace standin {

using Date = std::chrono::year_month_day;

struct LocalTime {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime toLocal(std::chrono::system_clock::time_point instant);
int utcOffsetMinutes(std::chrono::system_clock::time_point instant);
// The zone's name as the system knows it, e.g. "Europe/Oslo"; "UTC" when it cannot tell.
std::string localZoneName();

Date addDays(const Date& date, int days);
int dayOfYear(const Date& date);
// Monday, Tuesday, ...
std::string weekdayName(const Date& date);
// yyyy-MM-dd
std::string formatDate(const Date& date);
// yyyy-MM-ddTHH:mm:ss
std::string formatDateTime(const Date& date, int hour, int minute = 0, int second = 0);

}  // namespace standin
