// The forecast document at a fixed moment: its periods, their contents, and determinism.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "ParsedForecast.h"
#include "TestClock.h"
#include "standin/ForecastDocument.h"

namespace standin {
namespace {

using tovo::test::localInstant;
using tovo::test::ParsedForecast;
using tovo::test::parseForecast;

// The names run from the country inwards, and the last one is the place itself. No position is
// given, so the document has to find one of its own; tests that depend on the latitude set
// knownPosition afterwards.
PlaceRequest place(std::vector<std::string> names) {
    PlaceRequest request;
    request.names = std::move(names);
    return request;
}

// The shared ground of the tests below: the symbol table, one ordinary place, and a way from a
// moment to a parsed document. The time zone is set once before the first test, because moments
// and periods are given in local clock time.
class ForecastDocument : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { tovo::test::useCentralEuropeanTime(); }

    // A document that is not well formed is reported but still returned, so callers that index
    // into its periods check the number of them first.
    ParsedForecast forecast(const PlaceRequest& where, std::chrono::system_clock::time_point now) {
        ParsedForecast parsed = parseForecast(forecastDocument(where, now, symbols_));
        EXPECT_TRUE(parsed.wellFormed) << parsed.error;
        return parsed;
    }

    SymbolTable symbols_ = SymbolTable::load(TOVO_TEST_SYMBOLS);
    PlaceRequest bergen_ = place({"Norway", "Vestland", "Bergen", "Bergen"});
};

// One moment in 2026 and what the document must say then. The texts are local times without an
// offset.
struct FirstPeriodCase {
    int month, day, hour, minute;
    const char* firstFrom;
    const char* firstTo;
    int period;
    // Nine days of four periods make 36, less those of the first day that are already over. At
    // 12:30 the current period is 2, which leaves 34.
    std::size_t count;
    const char* lastTo;
};

// GoogleTest finds this by the type's namespace and uses it to print a failing case. Without it
// the message would show the raw bytes of the struct.
void PrintTo(const FirstPeriodCase& c, std::ostream* out) {
    *out << c.firstFrom;
}

// Joins the fixture with the parameter, so one test body runs for each of the moments listed
// below.
class FirstPeriod : public ForecastDocument,
                    public ::testing::WithParamInterface<FirstPeriodCase> {};

TEST_P(FirstPeriod, IsTheCurrentOneAndTheLastEndsTheNinthDay) {
    const FirstPeriodCase& c = GetParam();
    const ParsedForecast parsed =
        forecast(bergen_, localInstant(2026, c.month, c.day, c.hour, c.minute));
    // This has to stop the test, because front() and back() may not be called on an empty list.
    ASSERT_EQ(parsed.periods.size(), c.count);
    EXPECT_EQ(parsed.periods.front().attributes.at("from"), c.firstFrom);
    EXPECT_EQ(parsed.periods.front().attributes.at("to"), c.firstTo);
    EXPECT_EQ(parsed.periods.front().attributes.at("period"), std::to_string(c.period));
    EXPECT_EQ(parsed.periods.back().attributes.at("to"), c.lastTo);
    // The document counts as updated when the current period begins, and as due again when that
    // period ends. The actual minute of the request therefore does not appear in these two fields.
    EXPECT_EQ(parsed.text("weatherdata/meta/lastupdate"), c.firstFrom);
    EXPECT_EQ(parsed.text("weatherdata/meta/nextupdate"), c.firstTo);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, FirstPeriod,
    ::testing::Values(
        FirstPeriodCase{12, 18, 0, 0, "2026-12-18T00:00:00", "2026-12-18T06:00:00", 0, 36,
                        "2026-12-27T00:00:00"},
        FirstPeriodCase{12, 18, 5, 59, "2026-12-18T00:00:00", "2026-12-18T06:00:00", 0, 36,
                        "2026-12-27T00:00:00"},
        FirstPeriodCase{12, 18, 6, 0, "2026-12-18T06:00:00", "2026-12-18T12:00:00", 1, 35,
                        "2026-12-27T00:00:00"},
        FirstPeriodCase{12, 18, 12, 30, "2026-12-18T12:00:00", "2026-12-18T18:00:00", 2, 34,
                        "2026-12-27T00:00:00"},
        // Over the year's end: the current period ends at the next day's midnight.
        FirstPeriodCase{12, 31, 23, 59, "2026-12-31T18:00:00", "2027-01-01T00:00:00", 3, 33,
                        "2027-01-09T00:00:00"},
        // Summer time starts in the night of 29 March 2026; periods keep their clock hours.
        FirstPeriodCase{3, 28, 19, 0, "2026-03-28T18:00:00", "2026-03-29T00:00:00", 3, 33,
                        "2026-04-06T00:00:00"},
        FirstPeriodCase{2, 27, 20, 0, "2026-02-27T18:00:00", "2026-02-28T00:00:00", 3, 33,
                        "2026-03-08T00:00:00"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ForecastDocument, PeriodsFollowEachOtherInSixHourSteps) {
    // 13 o'clock lies in period 2, from 12 to 18. Nine days from 26 February reach 7 March, so
    // this run also crosses the end of a month.
    const ParsedForecast parsed = forecast(bergen_, localInstant(2026, 2, 26, 13));
    ASSERT_FALSE(parsed.periods.empty());
    // Starts at the first period's own beginning, so the first comparison holds and the later ones
    // look for gaps and overlaps.
    std::string previousTo = parsed.periods.front().attributes.at("from");
    int expectedPeriod = 2;
    for (const auto& period : parsed.periods) {
        const std::string& from = period.attributes.at("from");
        const std::string& to = period.attributes.at("to");
        EXPECT_EQ(from, previousTo);
        EXPECT_EQ(period.attributes.at("period"), std::to_string(expectedPeriod));
        // In "2026-02-26T12:00:00" the hour stands at position 11, and the minutes and seconds
        // follow from position 13.
        const int fromHour = std::stoi(from.substr(11, 2));
        EXPECT_EQ(fromHour, 6 * expectedPeriod) << from;
        EXPECT_EQ(from.substr(13), ":00:00");
        // The last period of a day runs from 18 to midnight. Its end is written as 00:00:00 of the
        // following date, not as hour 24, so here the date changes and the hour starts again.
        if (expectedPeriod == 3) {
            EXPECT_EQ(to.substr(11), "00:00:00");
            EXPECT_NE(to.substr(0, 10), from.substr(0, 10));
        } else {
            EXPECT_EQ(to.substr(0, 10), from.substr(0, 10));
            EXPECT_EQ(std::stoi(to.substr(11, 2)), fromHour + 6);
        }
        previousTo = to;
        // Counts 2, 3, 0, 1 and so on, since period 3 is followed by the next day's period 0.
        expectedPeriod = (expectedPeriod + 1) % 4;
    }
    // February 2026 has 28 days.
    EXPECT_EQ(parsed.periods.back().attributes.at("to"), "2026-03-07T00:00:00");
}

// Many places and seasons, so the checks below see every kind of weather.
std::vector<std::pair<PlaceRequest, std::chrono::system_clock::time_point>> varied() {
    // Four months, six latitudes and three places for each give 72 cases. Starting at 9 o'clock
    // leaves 35 periods in a document, so the tests that use this look at 2520 periods.
    std::vector<std::pair<PlaceRequest, std::chrono::system_clock::time_point>> cases;
    const std::array<double, 6> latitudes = {70.0, 62.0, 45.0, 25.0, 3.0, -40.0};
    for (const int month : {1, 4, 7, 10}) {
        for (const double latitude : latitudes) {
            for (int i = 0; i < 3; ++i) {
                // Latitude and index both go into the name, so the 18 places have different names.
                // The same 18 come back in each of the four months.
                PlaceRequest where =
                    place({"Land", "Region",
                           "Place " + std::to_string(latitude) + "/" + std::to_string(i)});
                where.knownPosition = Coordinates{latitude, 10.0};
                // The three places start on the 3rd, the 10th and the 17th, days that exist in any
                // month.
                cases.emplace_back(where, tovo::test::localInstant(2026, month, 3 + 7 * i, 9));
            }
        }
    }
    return cases;
}

TEST_F(ForecastDocument, EveryPeriodHasItsChildrenInOrderWithPressureLast) {
    const std::vector<std::string> order = {"symbol",    "precipitation", "windDirection",
                                            "windSpeed", "temperature",   "pressure"};
    for (const auto& [where, now] : varied()) {
        for (const auto& period : forecast(where, now).periods) {
            // Compares the complete list, so a missing, repeated or additional child fails as well
            // as a wrong order.
            ASSERT_EQ(period.childOrder, order);
            EXPECT_EQ(period.at("temperature", "unit"), "celsius");
            EXPECT_EQ(period.at("pressure", "unit"), "hPa");
            const double pressure = std::stod(period.at("pressure", "value"));
            EXPECT_GE(pressure, 960.0);
            EXPECT_LE(pressure, 1045.0);
            const std::string& value = period.at("pressure", "value");
            // The last character but one must be the point, which means exactly one decimal, as in
            // "1013.2".
            EXPECT_EQ(value[value.size() - 2], '.') << value;
            const std::string& temperature = period.at("temperature", "value");
            // Reading the number and writing it again must give the same text. That refuses forms
            // such as "3.0", "+3", "03" and "-0".
            EXPECT_EQ(std::to_string(std::stoi(temperature)), temperature);
        }
    }
}

TEST_F(ForecastDocument, SymbolsAreThoseOfTheTableAndVaried) {
    std::set<int> seen;
    for (const auto& [where, now] : varied()) {
        for (const auto& period : forecast(where, now).periods) {
            const int number = std::stoi(period.at("symbol", "number"));
            // The table gives a null pointer for a number it does not have, so the test stops here
            // before the name is read.
            const Symbol* symbol = symbols_.byNumber(number);
            ASSERT_NE(symbol, nullptr) << number;
            EXPECT_EQ(period.at("symbol", "name"), symbol->name);
            seen.insert(number);
        }
    }
    // Dry, rain, sleet and snow, showers and thunder all turn up somewhere.
    EXPECT_GE(seen.size(), 15U);
}

// The Beaufort scale's upper limits, in tenths of a metre per second.
std::string beaufortBand(long tenths) {
    static const std::array<std::pair<long, const char*>, 12> kBands = {{{2, "Calm"},
                                                                         {15, "Light air"},
                                                                         {33, "Light breeze"},
                                                                         {54, "Gentle breeze"},
                                                                         {79, "Moderate breeze"},
                                                                         {107, "Fresh breeze"},
                                                                         {138, "Strong breeze"},
                                                                         {171, "Near gale"},
                                                                         {207, "Gale"},
                                                                         {244, "Strong gale"},
                                                                         {284, "Storm"},
                                                                         {326, "Violent storm"}}};
    for (const auto& [limit, name] : kBands) {
        if (tenths <= limit) return name;
    }
    return "Hurricane";
}

TEST_F(ForecastDocument, WindNamesMatchTheNumbersPrinted) {
    static const std::array<const char*, 16> kCodes = {"N",  "NNE", "NE", "ENE", "E",  "ESE",
                                                       "SE", "SSE", "S",  "SSW", "SW", "WSW",
                                                       "W",  "WNW", "NW", "NNW"};
    for (const auto& [where, now] : varied()) {
        for (const auto& period : forecast(where, now).periods) {
            const double mps = std::stod(period.at("windSpeed", "mps"));
            // The name is checked against the speed as printed, not as calculated. A wind of 3.34
            // that is printed as 3.3 must therefore be named for 33 tenths, or the reader would
            // see a name and a number that disagree.
            EXPECT_EQ(period.at("windSpeed", "name"), beaufortBand(std::lround(mps * 10.0))) << mps;
            const double degrees = std::stod(period.at("windDirection", "deg"));
            // Both limits stop the test, because a negative angle would turn into a huge index
            // below. 360 is allowed and means north, like 0.
            ASSERT_GE(degrees, 0.0);
            ASSERT_LE(degrees, 360.0);
            // Sectors are 22.5 degrees wide and centred on their direction, hence the added half.
            // 350 degrees gives 15.56 + 0.5, rounded down to 16, and the remainder brings that
            // back to 0 for "N". 11.25 degrees is the first angle that counts as "NNE".
            const auto sector =
                static_cast<std::size_t>(std::lround(std::floor(degrees / 22.5 + 0.5))) % 16;
            EXPECT_EQ(period.at("windDirection", "code"), kCodes.at(sector)) << degrees;
        }
    }
}

TEST_F(ForecastDocument, PrecipitationFitsTheSymbolAndItsRange) {
    // The symbol numbers that may not come with precipitation. A symbol outside this set must have
    // some, so a new dry symbol in the table has to be added here.
    const std::set<int> dry = {1, 2, 3, 4, 15};
    int wetPeriods = 0;
    for (const auto& [where, now] : varied()) {
        for (const auto& period : forecast(where, now).periods) {
            const double value = std::stod(period.at("precipitation", "value"));
            const double low = std::stod(period.at("precipitation", "minvalue"));
            const double high = std::stod(period.at("precipitation", "maxvalue"));
            EXPECT_LE(low, value);
            EXPECT_LE(value, high);
            EXPECT_GE(low, 0.0);
            if (dry.contains(std::stoi(period.at("symbol", "number")))) {
                // With the checks above, a value of zero also forces the minimum to zero, so a dry
                // period prints three zeros.
                EXPECT_EQ(value, 0.0);
                EXPECT_EQ(high, 0.0);
            } else {
                // This reads the printed value, so a small amount may not be rounded down to zero
                // under a wet symbol.
                EXPECT_GT(value, 0.0) << period.at("symbol", "name");
                ++wetPeriods;
            }
        }
    }
    // Makes sure that the wet branch ran at all; otherwise a forecast without rain would pass this
    // test.
    EXPECT_GT(wetPeriods, 0);
}

TEST_F(ForecastDocument, SnowIsColdAndRainIsNot) {
    for (const auto& [where, now] : varied()) {
        for (const auto& period : forecast(where, now).periods) {
            const std::string& name = period.at("symbol", "name");
            const int celsius = std::stoi(period.at("temperature", "value"));
            // The first letter is left out here and in the two searches below, so that both "Snow"
            // and "snow" are found. The ranges overlap on purpose: at 1 degree rain, sleet and
            // snow are all accepted.
            if (name.find("now") != std::string::npos) {
                EXPECT_LE(celsius, 1) << name;
            }
            if (name.find("leet") != std::string::npos) {
                EXPECT_GE(celsius, -1) << name;
                EXPECT_LE(celsius, 3) << name;
            }
            if (name.find("ain") != std::string::npos) {
                EXPECT_GE(celsius, 1) << name;
            }
        }
    }
}

TEST_F(ForecastDocument, SamePlaceAndDayGiveTheSameWeather) {
    const auto evening = localInstant(2026, 12, 18, 18, 30);
    const std::string document = forecastDocument(bergen_, evening, symbols_);
    // Two calls with the same arguments must give the same text byte for byte, so nothing may
    // depend on chance or on an earlier call.
    EXPECT_EQ(forecastDocument(bergen_, evening, symbols_), document);

    // Later the same day the remaining periods are unchanged.
    const ParsedForecast morning = forecast(bergen_, localInstant(2026, 12, 18, 7));
    const ParsedForecast later = forecast(bergen_, evening);
    // At 7 o'clock the first period is number 1 and at 18:30 it is number 3, so the morning has 35
    // periods and the evening 33.
    ASSERT_EQ(morning.periods.size(), later.periods.size() + 2);
    for (std::size_t i = 0; i < later.periods.size(); ++i) {
        // The evening's first period is the morning's third, hence the shift by two. Weather must
        // therefore be tied to the date and period, not to the position in the document.
        EXPECT_EQ(later.periods[i].children, morning.periods[i + 2].children) << i;
    }

    EXPECT_NE(forecastDocument(place({"Norway", "Vestland", "Bergen", "Arna"}), evening, symbols_),
              document);
    EXPECT_NE(forecastDocument(bergen_, localInstant(2026, 12, 19, 18, 30), symbols_), document);
}

TEST_F(ForecastDocument, NamesThePlaceCreditsTheStandInAndGivesText) {
    // The last argument is the address that the credit link must carry. The bytes C3 B8 are the
    // letter ø in UTF-8.
    const ParsedForecast parsed = parseForecast(
        forecastDocument(place({"Norway", "Troms", "Troms", "Troms\xC3\xB8"}),
                         localInstant(2026, 12, 18, 18), symbols_, "http://127.0.0.1:9999/"));
    ASSERT_TRUE(parsed.wellFormed);
    EXPECT_EQ(parsed.root, "weatherdata");
    EXPECT_EQ(parsed.text("weatherdata/location/name"), "Troms\xC3\xB8");
    EXPECT_EQ(parsed.text("weatherdata/location/type"), "Populated place");
    EXPECT_EQ(parsed.text("weatherdata/location/country"), "Norway");
    // December has Central European winter time, one hour ahead of UTC. The value is in minutes.
    EXPECT_EQ(parsed.attribute("weatherdata/location/timezone", "utcoffsetMinutes"), "60");
    const double latitude =
        std::stod(parsed.attribute("weatherdata/location/location", "latitude"));
    // The request gives no position, so the document must choose one, and for this Norwegian place
    // it has to lie within these latitudes.
    EXPECT_GE(latitude, 58.0);
    EXPECT_LE(latitude, 71.0);
    EXPECT_EQ(parsed.attribute("weatherdata/credit/link", "url"), "http://127.0.0.1:9999/");
    EXPECT_NE(parsed.attribute("weatherdata/credit/link", "text").find("Made-up"),
              std::string::npos);
    EXPECT_EQ(parsed.attribute("weatherdata/forecast/text/location", "name"), "Troms\xC3\xB8");

    // Checked before the first two entries are read by index.
    ASSERT_GE(parsed.textPeriods.size(), 2U);
    ASSERT_LE(parsed.textPeriods.size(), 3U);
    EXPECT_EQ(parsed.textPeriods[0].attributes.at("from"), "2026-12-18");
    // 18 December 2026 is a Friday. The title is made from the days that the text covers.
    EXPECT_EQ(parsed.textPeriods[0].title, "Friday and Saturday");
    // One text ends on the date on which the next begins, so no day is left out between the first
    // two.
    EXPECT_EQ(parsed.textPeriods[1].attributes.at("from"),
              parsed.textPeriods[0].attributes.at("to"));
    for (const auto& text : parsed.textPeriods) {
        EXPECT_TRUE(text.body.starts_with("<strong>Troms:</strong> Made-up text: ")) << text.body;
    }
}

TEST_F(ForecastDocument, SunRisesBeforeItSetsOnTheFirstDay) {
    // A place and month with the shortest and longest day accepted, in hours. The ranges leave
    // room for differences in the calculation, for instance 11.5 to 12.6 hours at the equator in
    // March.
    struct SunCase {
        double latitude;
        int month;
        double minHours;
        double maxHours;
    };
    // Polar night and midnight sun are clamped to a short and a long day.
    for (const SunCase c :
         {SunCase{78.0, 12, 0.9, 1.1}, SunCase{78.0, 6, 21.9, 22.1}, SunCase{0.0, 3, 11.5, 12.6},
          SunCase{60.0, 12, 5.0, 7.0}, SunCase{-60.0, 12, 17.0, 19.5}}) {
        PlaceRequest where = place({"Land", "R", "Sunny"});
        where.knownPosition = Coordinates{c.latitude, 15.0};
        const ParsedForecast parsed = forecast(where, localInstant(2026, c.month, 21, 12));
        const std::string rise = parsed.attribute("weatherdata/sun", "rise");
        const std::string set = parsed.attribute("weatherdata/sun", "set");
        // The form "2026-12-21T08:30:15" has 19 characters. The fixed positions used below depend
        // on it.
        ASSERT_EQ(rise.size(), 19U);
        // Both times must fall on one date, because the length further down is a plain difference
        // of clock times and would be negative if the sun set after midnight.
        EXPECT_EQ(rise.substr(0, 10), set.substr(0, 10));
        EXPECT_EQ(rise.substr(0, 8),
                  "2026-" + std::string(c.month < 10 ? "0" : "") + std::to_string(c.month) + "-");
        // Turns the clock time into hours as a fraction: "09:30:36" becomes 9 + 0.5 + 0.01 = 9.51.
        const auto hours = [](const std::string& t) {
            return std::stoi(t.substr(11, 2)) + std::stoi(t.substr(14, 2)) / 60.0 +
                   std::stoi(t.substr(17, 2)) / 3600.0;
        };
        const double length = hours(set) - hours(rise);
        EXPECT_GE(length, c.minHours) << c.latitude << " " << c.month;
        EXPECT_LE(length, c.maxHours) << c.latitude << " " << c.month;
    }
}

}  // namespace
}  // namespace standin
