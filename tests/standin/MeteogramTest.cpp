// The meteogram beside every forecast document: laid out from the document's own periods,
// drawn with red above and blue at and below the freezing point, and served as a PNG.
#include <httplib.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "ParsedForecast.h"
#include "TestClock.h"
#include "standin/ForecastDocument.h"
#include "standin/Meteogram.h"
#include "standin/MeteogramLayout.h"
#include "standin/Server.h"

namespace standin {
namespace {

using tovo::test::localInstant;
using tovo::test::parseForecast;

// Names the format, so bytes that are not a PNG, or none at all, give a null image. The picture
// test therefore asserts isNull() before it reads a pixel.
QImage decode(const std::string& png) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                       "PNG");
    return image;
}

// Compares channel by channel. The default tolerance of 24 still keeps the colours below apart:
// kCold and kRain lie closest, and differ by 37 in red and 64 in green.
bool near(const QColor& actual, const QColor& expected, int tolerance = 24) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

const QColor kWarm(0xd0, 0x21, 0x21);
const QColor kCold(0x1f, 0x5f, 0xc8);
const QColor kRain(0x44, 0x9f, 0xdf);

class MeteogramTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { tovo::test::useCentralEuropeanTime(); }

    // Periods of one day from midnight on, with these temperatures and precipitation values.
    std::vector<PeriodWeather> periods(const std::vector<int>& temperatures,
                                       const std::vector<double>& precipitation = {}) const {
        std::vector<PeriodWeather> out;
        for (std::size_t i = 0; i < temperatures.size(); ++i) {
            PeriodWeather w;
            // Four periods make a day, numbered 0 to 3 from midnight, so i = 5 is period 1, six in
            // the morning, of 19 December.
            w.date = addDays(std::chrono::year{2026} / 12 / 18, static_cast<int>(i / 4));
            w.period = static_cast<int>(i % 4);
            // Points into the fixture's own table, so the periods must not outlive the test that
            // made them.
            w.symbol = &symbols_.symbols().front();
            w.temperature = temperatures[i];
            // A list shorter than the temperatures leaves the rest dry. The maximum is half as
            // much again, so 2.0 gives 3.0 and a dry period keeps both at zero.
            w.precipitation = i < precipitation.size() ? precipitation[i] : 0.0;
            w.maxPrecipitation = w.precipitation * 1.5;
            w.windDegrees = 225;
            w.windSpeed = 4.0;
            out.push_back(w);
        }
        return out;
    }
    PlaceForecast forecastOf(std::vector<PeriodWeather> series) const {
        PlaceForecast forecast;
        forecast.series = std::move(series);
        return forecast;
    }

    // Must stay above art_, whose initialiser reads it: members are set up in the order they are
    // declared.
    SymbolTable symbols_ = SymbolTable::load(TOVO_TEST_SYMBOLS);
    MeteogramArt art_ = MeteogramArt::load(TOVO_TEST_ART, symbols_);
    // Gives no position, and neither does the empty PlaceDirectory of configAt(), so the served
    // picture and the one made here start from the same request.
    PlaceRequest bergen_{{"Norway", "Vestland", "Bergen", "Bergen"}, std::nullopt};
};

// Two routes from one place and instant are held against each other: the XML, written and parsed
// back, and the layout built from placeForecast().
TEST_F(MeteogramTest, ColumnsAreTheDocumentsPeriodsInItsOrder) {
    const auto now = localInstant(2026, 12, 18, 13, 20);
    const auto document = parseForecast(forecastDocument(bergen_, now, symbols_));
    ASSERT_TRUE(document.wellFormed);
    const MeteogramLayout layout = layoutMeteogram(placeForecast(bergen_, now, symbols_).coming());
    ASSERT_EQ(layout.columns.size(), MeteogramLayout::kColumns);
    // Keeps the loop from reading past the parsed periods; the document may hold more than the
    // picture shows.
    ASSERT_GE(document.periods.size(), layout.columns.size());
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const PeriodWeather& w = layout.columns[i].weather;
        const auto& p = document.periods[i];
        EXPECT_EQ(p.attributes.at("from"), formatDateTime(w.date, w.period * 6)) << i;
        EXPECT_EQ(p.at("symbol", "number"), std::to_string(w.symbol->number)) << i;
        EXPECT_EQ(p.at("temperature", "value"), std::to_string(w.temperature)) << i;
        EXPECT_DOUBLE_EQ(std::stod(p.at("precipitation", "value")), w.precipitation) << i;
        EXPECT_DOUBLE_EQ(std::stod(p.at("windDirection", "deg")), w.windDegrees) << i;
        EXPECT_DOUBLE_EQ(std::stod(p.at("windSpeed", "mps")), w.windSpeed) << i;
    }
    EXPECT_EQ(layout.hours.front().text, "12") << "from the period under way";
    EXPECT_EQ(layout.days.front().text, "Friday 18.");
}

// The temperatures run from -6 to 8, which puts the axis at -10 to 10. In the picture y grows
// downwards, so a warmer or wetter value has the smaller y.
TEST_F(MeteogramTest, CurveAndBarsStandByTheirValues) {
    const MeteogramLayout layout =
        layoutMeteogram(periods({-6, -1, 0, 3, 8, 2, 0, -3}, {0, 0.4, 2.5, 0, 0, 1.0, 0, 0}));
    ASSERT_EQ(layout.columns.size(), 8u);
    EXPECT_EQ(layout.coldest, -10);
    EXPECT_EQ(layout.warmest, 10);
    for (std::size_t a = 0; a < layout.columns.size(); ++a) {
        const MeteogramColumn& c = layout.columns[a];
        EXPECT_GT(c.temperatureY, layout.plot.top) << a;
        EXPECT_LT(c.temperatureY, layout.plot.bottom()) << a;
        EXPECT_GE(c.span.left, layout.plot.left) << a;
        EXPECT_LE(c.span.right(), layout.plot.right()) << a;
        if (a > 0) {
            EXPECT_DOUBLE_EQ(c.span.left, layout.columns[a - 1].span.right()) << a;
        }
        // Compares two truth values: the bar leaves the floor exactly when there is precipitation,
        // so a dry period must show none.
        EXPECT_EQ(c.precipitationY<layout.plot.bottom(), c.weather.precipitation> 0) << a;
        EXPECT_LE(c.maxPrecipitationY, c.precipitationY) << a;
        EXPECT_GT(c.maxPrecipitationY, layout.plot.top) << a;
        for (std::size_t b = 0; b < layout.columns.size(); ++b) {
            const MeteogramColumn& d = layout.columns[b];
            // Taken over every pair in both directions, this also makes equal temperatures equally
            // high: columns 2 and 6 are both 0, and neither may stand above the other.
            EXPECT_EQ(c.temperatureY<d.temperatureY, c.weather.temperature> d.weather.temperature)
                << a << " against " << b;
        }
    }
    EXPECT_DOUBLE_EQ(layout.yOfTemperature(0), layout.columns[2].temperatureY);
}

struct AxisCase {
    std::vector<int> temperatures;
    int coldest, warmest;
};

// GoogleTest finds this by its name and the type's namespace and prints the case through it;
// otherwise it would show the raw bytes.
void PrintTo(const AxisCase& c, std::ostream* out) {
    for (const int t : c.temperatures) *out << t << " ";
}

// Takes only the parameter interface, because MeteogramTest already brings the Test base that
// TestWithParam would add a second time.
class MeteogramAxis : public MeteogramTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(MeteogramAxis, LeavesRoomRoundTheValuesInStepsOfFive) {
    const MeteogramLayout layout = layoutMeteogram(periods(GetParam().temperatures));
    EXPECT_EQ(layout.coldest, GetParam().coldest);
    EXPECT_EQ(layout.warmest, GetParam().warmest);
    ASSERT_FALSE(layout.temperatureMarks.empty());
    EXPECT_EQ(layout.temperatureMarks.front().text, std::to_string(GetParam().coldest) + "\u00b0");
}

// Both ends fall on multiples of five, and each case spans at least ten degrees: 12 to 14 gives 10
// to 20, not 10 to 15. A value already on a multiple is given room too, so 0 alone gives -5 to 5
// and -20 goes down to -25.
INSTANTIATE_TEST_SUITE_P(Ranges, MeteogramAxis,
                         ::testing::Values(AxisCase{{-3, 4}, -5, 5}, AxisCase{{12, 14}, 10, 20},
                                           AxisCase{{-20, -18}, -25, -15}, AxisCase{{0, 0}, -5, 5},
                                           AxisCase{{-12, 27}, -15, 30}));

TEST_F(MeteogramTest, TimeAxesFollowThePeriodsAndTheirDates) {
    // Twenty periods less two leave 18, of which the layout keeps 16: two on Friday, four on each
    // of the next three days and two on Tuesday. That makes five days parted by four midnights.
    std::vector<PeriodWeather> series = periods(std::vector<int>(20, 5));
    series.erase(series.begin(), series.begin() + 2);  // from Friday midday on
    const MeteogramLayout layout = layoutMeteogram(series);
    ASSERT_EQ(layout.columns.size(), 16u) << "four days at most";
    std::vector<std::string> hours;
    for (const AxisMark& h : layout.hours) hours.push_back(h.text);
    EXPECT_EQ(std::vector<std::string>(hours.begin(), hours.begin() + 6),
              (std::vector<std::string>{"12", "18", "00", "06", "12", "18"}));
    ASSERT_EQ(layout.days.size(), 5u);
    EXPECT_EQ(layout.days[0].text, "Friday 18.");
    EXPECT_EQ(layout.days[0].shortText, "Fri 18.");
    EXPECT_EQ(layout.days[1].text, "Saturday 19.");
    EXPECT_DOUBLE_EQ(layout.days[0].right, layout.columns[2].span.left);
    EXPECT_DOUBLE_EQ(layout.days[1].left, layout.columns[2].span.left);
    EXPECT_DOUBLE_EQ(layout.days[1].right, layout.columns[6].span.left);
    EXPECT_EQ(layout.midnights.size(), 4u);
    EXPECT_DOUBLE_EQ(layout.midnights.front(), layout.columns[2].span.left);
}

// windDegrees says where the wind comes from. The turn is that less 225, brought into 0 to 360: 0
// gives -225 and so 135, and 300 gives 75. Force follows the Beaufort scale, on which 13.9 m/s is
// the lowest speed of force 7 and 0.2 still counts as calm.
TEST_F(MeteogramTest, WindArrowsTurnToWhereTheWindBlowsAndGrowWithItsForce) {
    std::vector<PeriodWeather> series = periods({5, 5, 5});
    series[0].windDegrees = 0;  // from the north: the arrow points south
    series[1].windDegrees = 225;
    series[1].windSpeed = 13.9;
    series[2].windDegrees = 300;
    series[2].windSpeed = 0.2;
    const MeteogramLayout layout = layoutMeteogram(series);
    EXPECT_DOUBLE_EQ(layout.columns[0].windArrowDegrees, 135);
    EXPECT_DOUBLE_EQ(layout.columns[1].windArrowDegrees, 0);
    EXPECT_DOUBLE_EQ(layout.columns[2].windArrowDegrees, 75);
    EXPECT_EQ(layout.columns[0].windForce, 3);
    EXPECT_EQ(layout.columns[1].windForce, 7);
    EXPECT_EQ(layout.columns[2].windForce, 0);
}

TEST_F(MeteogramTest, PictureIsRedAboveFreezingAndBlueAtAndBelowIt) {
    const auto series = periods({-4, 0, 3, 9}, {0, 2.0, 0, 0});
    // Laid out again from the same periods, to learn which pixels to read; the picture must
    // therefore be drawn at the layout's own scale.
    const MeteogramLayout layout = layoutMeteogram(series);
    const QImage image = decode(meteogramPng(bergen_, forecastOf(series), art_));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 828);
    EXPECT_GE(image.height(), 272);
    const auto at = [&](double x, double y) {
        return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
    };
    const QColor expected[] = {kCold, kCold, kWarm, kWarm};
    for (std::size_t i = 0; i < 4; ++i) {
        const MeteogramColumn& c = layout.columns[i];
        EXPECT_TRUE(near(at(c.span.middleX(), c.temperatureY), expected[i]))
            << i << ": " << at(c.span.middleX(), c.temperatureY).name().toStdString();
    }
    const MeteogramColumn& wet = layout.columns[1];
    const MeteogramColumn& dry = layout.columns[0];
    // Three pixels above the floor is inside the wet column's bar. The dry column is checked with
    // the wider tolerance, which makes the negated check the stricter one.
    EXPECT_TRUE(near(at(wet.span.middleX(), layout.plot.bottom() - 3), kRain, 8));
    EXPECT_FALSE(near(at(dry.span.middleX(), layout.plot.bottom() - 3), kRain, 40));
    // The weather symbol stands in its box over the light panel.
    EXPECT_LT(at(dry.symbol.middleX(), dry.symbol.middleY()).lightness(), 235);
    EXPECT_GT(at(layout.plot.right() + 20, layout.plot.top + 20).lightness(), 225);
}

TEST_F(MeteogramTest, WithoutArtTheSymbolsAndArrowsAreLeftOut) {
    const auto series = periods({5});
    const MeteogramLayout layout = layoutMeteogram(series);
    const QImage image = decode(meteogramPng(bergen_, forecastOf(series), MeteogramArt()));
    const Box& symbol = layout.columns[0].symbol;
    EXPECT_GT(
        image.pixelColor(static_cast<int>(symbol.middleX()), static_cast<int>(symbol.middleY()))
            .lightness(),
        225);
}

ServerConfig configAt(std::chrono::system_clock::time_point now) {
    ServerConfig config{SymbolTable::load(TOVO_TEST_SYMBOLS), PlaceDirectory{}};
    // Holds a copy of the instant, so the clock stands still and the server forecasts from the
    // very moment the test uses.
    config.clock = [now] { return now; };
    config.art = TOVO_TEST_ART;
    return config;
}

TEST_F(MeteogramTest, ServedBesideTheForecastAsThePlacesPictureOfTheMoment) {
    const auto now = localInstant(2026, 7, 2, 9, 0);
    Server server(configAt(now));
    httplib::Client client("http://127.0.0.1:" + std::to_string(server.start(0)));
    // Sends the paths as written, so the escapes below reach the server unchanged.
    client.set_url_encode(false);
    const auto reply = client.Get("/place/Norway/Vestland/Bergen/Bergen/meteogram.png");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png");
    // Byte for byte the same, so the picture may depend on nothing but the place, the forecast and
    // the art.
    EXPECT_EQ(reply->body, meteogramPng(bergen_, placeForecast(bergen_, now, symbols_), art_));
    const QImage image = decode(reply->body);
    EXPECT_EQ(image.size(), QSize(828, 272));
    // Either escaping of a name is the same place.
    const auto latin1 = client.Get("/place/Norway/Tr%F8ndelag/R%F8ros/R%F8ros/meteogram.png");
    const auto utf8 =
        client.Get("/place/Norway/Tr%C3%B8ndelag/R%C3%B8ros/R%C3%B8ros/meteogram.png");
    ASSERT_TRUE(latin1 && utf8);
    // %F8 is the letter in ISO-8859-1 and %C3%B8 the same one in UTF-8; the equal bodies below
    // show that both were read as one place.
    EXPECT_EQ(latin1->status, 200);
    EXPECT_EQ(latin1->body, utf8->body);
    server.stop();
}

class UnreadablePlaces : public ::testing::TestWithParam<const char*> {};

TEST_P(UnreadablePlaces, AreNotFound) {
    Server server(configAt(localInstant(2026, 7, 2, 9, 0)));
    httplib::Client client("http://127.0.0.1:" + std::to_string(server.start(0)));
    client.set_url_encode(false);
    const auto reply = client.Get(GetParam());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_NE(reply->get_header_value("Content-Type"), "image/png");
    server.stop();
}

// One reason apiece: an empty name, a single name, six names, another file name, and a control
// character, U+0007, which XML 1.0 cannot carry.
INSTANTIATE_TEST_SUITE_P(Paths, UnreadablePlaces,
                         ::testing::Values("/place/Norway//Bergen/Bergen/meteogram.png",
                                           "/place/Bergen/meteogram.png",
                                           "/place/Norway/Vestland/Bergen/Bergen/Bergen/"
                                           "Bergen/meteogram.png",
                                           "/place/Norway/Vestland/Bergen/Bergen/meteogram.gif",
                                           // No forecast document can name it either.
                                           "/place/Land/Region/Bell%07/meteogram.png"));

}  // namespace
}  // namespace standin
