// Dates: the "yyyy-MM-dd" formatter in the device's time zone and calendar components.
#include <gtest/gtest.h>

#include "platform/Date.h"

TEST(DateFormatter, ReadsAndWritesBackTheDateKey) {
    const platform::DateFormatter f("no_NO", "yyyy-MM-dd");
    struct Case {
        const char* text;
        std::optional<std::string> key;
    };
    // A month or day of one digit is read and written back with two, so "2012-3-5" becomes
    // "2012-03-05". 29 February exists in 2012 but not in 2011, and text left over after the day
    // makes the whole string fail.
    const std::vector<Case> cases = {{"2012-10-13", "2012-10-13"}, {"2012-3-5", "2012-03-05"},
                                     {"2012-02-29", "2012-02-29"}, {"2011-02-29", std::nullopt},
                                     {"2012-13-01", std::nullopt}, {"2012-10-13T06", std::nullopt},
                                     {"", std::nullopt},           {"13.10.2012", std::nullopt}};
    for (const auto& c : cases) {
        const auto date = f.dateFromString(c.text);
        // Whether a date was read is compared first; the guard below then keeps both optionals
        // from being dereferenced when empty.
        EXPECT_EQ(date.has_value(), c.key.has_value()) << c.text;
        if (date && c.key) {
            EXPECT_EQ(f.stringFromDate(*date), *c.key) << c.text;
        }
    }
}

TEST(Calendar, WeekdayMonthAndDay) {
    const platform::DateFormatter f("no_NO", "yyyy-MM-dd");
    struct Case {
        const char* text;
        int weekday, month, day;
    };
    // Weekdays count from Sunday as 1 to Saturday as 7: 13 October 2012 was a Saturday and the
    // next day starts again at 1. Months count from 1.
    const std::vector<Case> cases = {{"2012-10-13", 7, 10, 13},
                                     {"2012-03-05", 2, 3, 5},
                                     {"2012-10-14", 1, 10, 14},
                                     {"2026-12-18", 6, 12, 18}};
    for (const auto& c : cases) {
        // The result is dereferenced unchecked, so every text in this table must be a date the
        // formatter accepts.
        const auto parts = platform::calendarComponents(*f.dateFromString(c.text));
        EXPECT_EQ(parts.weekday, c.weekday) << c.text;
        EXPECT_EQ(parts.month, c.month) << c.text;
        EXPECT_EQ(parts.day, c.day) << c.text;
    }
}
