// Dates: a moment in seconds since 1970, a date formatter with a locale and a pattern in the
// device's time zone, and the current calendar's weekday, month and day of a moment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Date {
    double secondsSince1970 = 0;
    static Date now();
};

// Reads and writes dates in the pattern "yyyy-MM-dd" (the one pattern the application
// uses), in the device's time zone. The locale names the formatter's language; with
// numeric patterns it changes nothing.
class DateFormatter {
  public:
    DateFormatter(std::string localeIdentifier, std::string pattern);
    // The moment of local midnight of that date, or absent when the text is not such a date.
    std::optional<Date> dateFromString(std::string_view text) const;
    std::string stringFromDate(const Date& date) const;

  private:
    std::string locale_;
    std::string pattern_;
};

struct DateComponents {
    int weekday = 0;  // 1 = Sunday … 7 = Saturday
    int month = 0;    // 1 … 12
    int day = 0;      // day of the month
};

// Weekday, month and day of the moment in the current calendar and the device's time zone.
DateComponents calendarComponents(const Date& date);

}  // namespace platform
