/*
 * Turns clock instants into local calendar values, and does arithmetic and formatting on plain
 * dates. The local time and the UTC offset both come from one conversion helper, so for the same
 * instant they agree on summer time. The date functions work on their arguments alone, while the
 * zone name is looked up in the environment and then in the system's files.
 */
#include "standin/LocalClock.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace standin {
namespace {

std::tm localParts(std::chrono::system_clock::time_point instant) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm parts{};
    // The reentrant form writes into the caller's struct, so concurrent calls do not overwrite
    // each other's result as they could with localtime's shared buffer.
    localtime_r(&seconds, &parts);
    return parts;
}

}  // namespace

LocalTime toLocal(std::chrono::system_clock::time_point instant) {
    const std::tm parts = localParts(instant);
    // The C fields count years from 1900 and months from 0: March 2024 arrives as 124 and 2 and
    // leaves as 2024 and 3.
    return LocalTime{Date{std::chrono::year{parts.tm_year + 1900},
                          std::chrono::month{static_cast<unsigned>(parts.tm_mon + 1)},
                          std::chrono::day{static_cast<unsigned>(parts.tm_mday)}},
                     parts.tm_hour, parts.tm_min, parts.tm_sec};
}

int utcOffsetMinutes(std::chrono::system_clock::time_point instant) {
    // tm_gmtoff is in seconds, positive east of Greenwich: 3600 gives 60 and -12600 gives -210.
    // The offset holds for this instant, and may differ for another on the far side of a summer
    // time change.
    return static_cast<int>(localParts(instant).tm_gmtoff / 60);
}

// Sources are tried in order: TZ, the first line of /etc/timezone, the target of the
// /etc/localtime link, and at last "UTC". A source that is absent or gives no usable name passes
// control to the next, so the result is not empty when all of them fail.
std::string localZoneName() {
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        std::string name(tz);
        // TZ may carry a leading colon, as in ":Europe/Oslo", which is not part of the zone's
        // name.
        if (name.front() == ':') name.erase(0, 1);
        // A POSIX rule such as "CET-1CEST" names no zone the client could look up.
        if (name.find('/') != std::string::npos || name == "UTC") return name;
    }
    if (std::ifstream file("/etc/timezone"); file) {
        std::string name;
        if (std::getline(file, name) && !name.empty()) return name;
    }
    // The error_code overload reports a missing file or one that is not a link without throwing,
    // and the function then falls through to "UTC".
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/etc/localtime", error).string();
    if (const auto at = target.find("zoneinfo/"); !error && at != std::string::npos) {
        // Skips the nine characters of "zoneinfo/": "/usr/share/zoneinfo/Europe/Oslo" gives
        // "Europe/Oslo".
        return target.substr(at + 9);
    }
    return "UTC";
}

// Counting in serial days carries over month and year ends: 2023-12-31 plus 1 is 2024-01-01.
// Negative counts go back.
Date addDays(const Date& date, int days) {
    return Date{std::chrono::sys_days{date} + std::chrono::days{days}};
}

// Counts from 1, so 1 January is 1 and 31 December is 365, or 366 in a leap year.
int dayOfYear(const Date& date) {
    const Date newYear{date.year(), std::chrono::January, std::chrono::day{1}};
    return static_cast<int>(
               (std::chrono::sys_days{date} - std::chrono::sys_days{newYear}).count()) +
           1;
}

std::string weekdayName(const Date& date) {
    static const std::array<const char*, 7> kNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
    // c_encoding runs from 0 for Sunday to 6 for Saturday, so the table must keep Sunday first.
    return kNames.at(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
}

std::string formatDate(const Date& date) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text.data();
}

std::string formatDateTime(const Date& date, int hour, int minute, int second) {
    std::array<char, 16> time{};
    std::snprintf(time.data(), time.size(), "T%02d:%02d:%02d", hour, minute, second);
    return formatDate(date) + time.data();
}

}  // namespace standin
