// The extremes document over a real socket: six places in the order tovo reads them, each the
// true extreme of its list by the places' own forecasts, the same all day.
#include <httplib.h>

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ParsedForecast.h"
#include "TestClock.h"
#include "standin/Server.h"

namespace standin {
namespace {

// The slash at the end belongs to the address: without it the server must answer 404, as
// OnlyItsOwnAddressAnswers checks.
constexpr const char* kPath = "/weatherapi/extremeswwc/1.0/";

// One element without its nesting: a child and a grandchild of the root look alike here.
// Attributes are sorted by name, so their order in the document cannot be checked with this.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
};

// The elements below the root, in document order, or nothing when it is not well formed.
std::optional<std::vector<Element>> elementsOf(const std::string& document) {
    QXmlStreamReader reader(QByteArray::fromStdString(document));
    std::vector<Element> elements;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The depth grows for the root and for the elements below it, and only the one met at
            // depth 0 is the root. So weatherdata moves the depth from 0 to 1 and is skipped, and
            // its first child is seen at 1 and collected.
            if (depth++ == 0) {
                if (reader.name() != QStringLiteral("weatherdata")) return std::nullopt;
                continue;
            }
            Element e{reader.name().toString().toStdString(), {}};
            for (const auto& a : reader.attributes())
                e.attributes[a.name().toString().toStdString()] =
                    a.value().toString().toStdString();
            elements.push_back(std::move(e));
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // The reader also reports its end after an error, so a broken document leaves the loop like a
    // complete one. Without this check the elements read before the break would pass for a whole
    // document.
    if (reader.hasError()) return std::nullopt;
    return elements;
}

// One place of a list. The path serves twice: it is written into the list that the server loads,
// and the tests request it to get the place's own forecast.
struct Listed {
    std::string name;
    std::string path;  // of its forecast, as its address gives it
};

// Records of a list: each field ends at a TAB, each record at a line break; the address tovo
// requests is the last field.
template <class Fields>
std::string listText(const std::vector<Listed>& places, Fields fields) {
    std::string text;
    for (size_t i = 0; i < places.size(); ++i) {
        // The position in the list is passed as a double so that the callers can work out a
        // latitude from it. The host and port only complete the address; requests go to the server
        // opened by start(), with the path alone.
        const std::vector<std::string> record =
            fields(static_cast<double>(i), places[i].name, "http://127.0.0.1:1" + places[i].path);
        // The last field gets its TAB as well, so the address is followed by a TAB and then the
        // line break.
        for (const auto& f : record) text += f + '\t';
        text += '\n';
    }
    return text;
}
// Fourteen fields, with the name second and the latitude ninth. Latitudes rise by 1.5 degrees from
// 58.5 for the first place to 66.0 for the sixth, so they are not the towns' real ones. The order
// of the fields has to match kNorwegianLayout.
std::string norwegianList(const std::vector<Listed>& places) {
    return listText(places, [](double i, const std::string& name, const std::string& address) {
        return std::vector<std::string>{
            "0",   name, "1",  "By", "By",   "City", "m", "c", std::to_string(58.5 + 1.5 * i),
            "8.0", "10", "nn", "bm", address};
    });
}
// Seventeen fields, with the name fourth and the latitude twelfth, to match kWorldLayout.
// Latitudes run from -40 to 60 in steps of 20, which puts the six places in very different
// climates.
std::string worldList(const std::vector<Listed>& places) {
    return listText(places, [](double i, const std::string& name, const std::string& address) {
        return std::vector<std::string>{
            "XX",   "nn",   "bm",   name,   "1",    "By",
            "By",   "City", "Land", "Land", "Land", std::to_string(-40.0 + 20.0 * i),
            "20.0", "10",   "nn",   "bm",   address};
    });
}

// The order matters, because the first of several places with the same extreme is the one
// expected. The escapes are ISO-8859-1, where %F8 is the letter ø, while the names themselves are
// UTF-8.
const std::vector<Listed> kNorway = {
    {"Kristiansand", "/place/Norway/Agder/Kristiansand/Kristiansand/forecast.xml"},
    {"Bergen", "/place/Norway/Vestland/Bergen/Bergen/forecast.xml"},
    {"Trondheim", "/place/Norway/Tr%F8ndelag/Trondheim/Trondheim/forecast.xml"},
    {"Bodø", "/place/Norway/Nordland/Bod%F8/Bod%F8/forecast.xml"},
    {"Tromsø", "/place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml"},
    {"Kautokeino", "/place/Norway/Finnmark/Kautokeino/Kautokeino/forecast.xml"},
};
const std::vector<Listed> kWorld = {
    {"Hobart", "/place/Australia/Tasmania/Hobart/forecast.xml"},
    {"Lima", "/place/Peru/Lima/Lima/forecast.xml"},
    {"Zanjān", "/place/Iran/Zanjan/Zanjan/forecast.xml"},
    {"Lagos", "/place/Nigeria/Lagos/Lagos/forecast.xml"},
    {"Cairo", "/place/Egypt/Cairo/Cairo/forecast.xml"},
    {"Oulu", "/place/Finland/North_Ostrobothnia/Oulu/forecast.xml"},
};

// What the places' own documents say of today, read back as tovo reads them.
struct Today {
    // The two limits start at the far ends, so the first temperature read replaces both of them.
    long high = LONG_MIN;
    long low = LONG_MAX;
    // Kept as a whole number so that the day's sum is exact and can be compared for equality
    // between places.
    long tenths = 0;  // of a millimetre
};

// Runs a real server and a client for it. A test calls start() first, since get() and today() use
// the client made there, and it may then move the server's time by assigning to `now`.
class StandInExtremes : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { tovo::test::useCentralEuropeanTime(); }

    // Serves the two lists as the service believes it is at `moment`.
    void start(std::chrono::system_clock::time_point moment) {
        PlaceDirectory places;
        places.addList(norwegianList(kNorway), kNorwegianLayout);
        places.addList(worldList(kWorld), kWorldLayout);
        ServerConfig config{SymbolTable::load(TOVO_TEST_SYMBOLS), std::move(places)};
        // The clock reads the member at each call instead of keeping a copy, so a later assignment
        // to `now` changes the time of the running server.
        config.clock = [this] { return now; };
        now = moment;
        // A second call to start() replaces the earlier server. The client is made afterwards
        // because port 0 lets the system choose a free port, and only start(0) tells which one it
        // was.
        server = std::make_unique<Server>(std::move(config));
        client = std::make_unique<httplib::Client>("http://127.0.0.1:" +
                                                   std::to_string(server->start(0)));
        // The paths in the lists are already escaped, so the client has to send them as they
        // stand.
        client->set_url_encode(false);
    }
    // A failed connection is reported and gives an empty text, so the test goes on and its later
    // checks fail too. With a status other than 200 the body is still returned.
    std::string get(const std::string& path) {
        const auto result = client->Get(path);
        EXPECT_TRUE(result) << path;
        if (!result) return {};
        EXPECT_EQ(result->status, 200) << path;
        return result->body;
    }
    // Works out the day's extremes from the forecast served for the place, which makes the
    // expected values independent of the extremes document.
    Today today(const Listed& place) {
        const auto forecast = tovo::test::parseForecast(get(place.path));
        EXPECT_TRUE(forecast.wellFormed) << place.path;
        Today t;
        // The first ten characters are the date: "2026-01-14T00:00:00" gives "2026-01-14". With no
        // periods, at(0) throws and the test fails.
        const std::string date = forecast.periods.at(0).attributes.at("from").substr(0, 10);
        for (const auto& period : forecast.periods) {
            // Periods come in order of time, so the first one that starts on another date ends the
            // day.
            if (period.attributes.at("from").substr(0, 10) != date) break;
            const long temperature = std::stol(period.at("temperature", "value"));
            t.high = std::max(t.high, temperature);
            t.low = std::min(t.low, temperature);
            // Rounding takes away what binary fractions leave over, so "1.2" adds exactly 12
            // tenths.
            t.tenths += std::lround(std::stod(period.at("precipitation", "value")) * 10.0);
        }
        return t;
    }

    std::chrono::system_clock::time_point now;
    std::unique_ptr<Server> server;
    std::unique_ptr<httplib::Client> client;
};

// Writes 37 as "3.7" and 5 as "0.5". It is meant for zero and above, as sums of precipitation are,
// because the remainder of a negative number would bring its own sign after the point.
std::string tenthsText(long tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

TEST_F(StandInExtremes, EachPlaceIsTheExtremeOfItsListByItsOwnForecast) {
    // Just after midnight the places' documents still show all four of today's periods.
    start(tovo::test::localInstant(2026, 1, 14, 0, 30));
    const auto elements = elementsOf(get(kPath));
    ASSERT_TRUE(elements.has_value());
    std::vector<Element> places;
    // elementsOf() gives elements of any depth in one row, so those of the document's head are
    // dropped by name. Twelve must be left: two lists, three kinds of extreme, and a location and
    // a value for each.
    for (const Element& e : *elements)
        if (e.name != "meta" && e.name != "model") places.push_back(e);
    ASSERT_EQ(places.size(), 12u);

    const std::array<const char*, 3> kinds = {"highestTemperature", "maximumPrecipitation",
                                              "lowestTemperature"};
    for (size_t set = 0; set < 2; ++set) {
        const auto& list = set == 0 ? kNorway : kWorld;
        std::vector<Today> days;
        days.reserve(list.size());
        for (const Listed& l : list) days.push_back(today(l));
        // The first place with the extreme value, as the list orders them.
        const auto first = [&](auto key, bool highest) {
            size_t best = 0;
            for (size_t i = 1; i < days.size(); ++i) {
                // The comparison is strict, so a later place with an equal value does not replace
                // an earlier one. Highs of 3, 7 and 7 give index 1.
                if (highest ? key(days[i]) > key(days[best]) : key(days[i]) < key(days[best]))
                    best = i;
            }
            return best;
        };
        const size_t warmest = first([](const Today& t) { return t.high; }, true);
        const size_t wettest = first([](const Today& t) { return t.tenths; }, true);
        const size_t coldest = first([](const Today& t) { return t.low; }, false);
        // The kinds stand in the same order as in `kinds`, since one index k reads both arrays.
        const std::array<std::pair<size_t, std::string>, 3> expected = {{
            {warmest, std::to_string(days[warmest].high)},
            {wettest, tenthsText(days[wettest].tenths)},
            {coldest, std::to_string(days[coldest].low)},
        }};
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::string(set == 0 ? "Norway " : "world ") + kinds[k]);
            // Norway fills places 0 to 5 and the world list 6 to 11, in pairs. For the world's
            // lowest temperature, set 1 and k 2 give 10 for the location and 11 for its value.
            const Element& location = places.at(set * 6 + k * 2);
            const Element& value = places.at(set * 6 + k * 2 + 1);
            EXPECT_EQ(location.name, "location");
            EXPECT_EQ(location.attributes.at("name"), list.at(expected[k].first).name);
            EXPECT_EQ(value.name, kinds[k]);
            EXPECT_EQ(value.attributes.at("value"), expected[k].second);
        }
    }
}

TEST_F(StandInExtremes, TheSameAllDayAndNewTheNextDay) {
    start(tovo::test::localInstant(2026, 7, 2, 0, 5));
    const std::string morning = get(kPath);
    // A service started late in the day makes the same document.
    start(tovo::test::localInstant(2026, 7, 2, 23, 55));
    // The whole text is compared, so neither the hour nor a time of starting may show anywhere in
    // the document.
    EXPECT_EQ(get(kPath), morning);
    // Only the clock moves here and the server stays the same, so a document made for one day must
    // not be served on the next.
    now = tovo::test::localInstant(2026, 7, 3, 0, 5);
    const std::string nextDay = get(kPath);
    EXPECT_NE(nextDay, morning);
    EXPECT_NE(nextDay.find(R"(from="2026-07-03T00:00:00")"), std::string::npos);
}

TEST_F(StandInExtremes, OnlyItsOwnAddressAnswers) {
    start(tovo::test::localInstant(2026, 7, 2, 12));
    // These miss the address by the last slash, by something after it, by the version and by the
    // case of one letter.
    for (const char* path : {"/weatherapi/extremeswwc/1.0", "/weatherapi/extremeswwc/1.0/x",
                             "/weatherapi/extremeswwc/2.0/", "/weatherapi/Extremeswwc/1.0/"}) {
        const auto result = client->Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
    const auto result = client->Get(kPath);
    ASSERT_TRUE(result);
    // Only the beginning is compared, so a charset may follow the type.
    EXPECT_TRUE(result->get_header_value("Content-Type").starts_with("application/xml"));
    EXPECT_NE(get("/").find(kPath), std::string::npos) << "the home page tells of it";
}

// A directory that does not exist must load as one without places instead of throwing. The server
// then still answers with a well-formed document that has no location. No clock is set, so the
// result may not depend on the day.
TEST(StandInExtremesWithoutLists, NamesNoPlace) {
    ServerConfig config{SymbolTable::load(TOVO_TEST_SYMBOLS),
                        PlaceDirectory::load("/nonexistent/places")};
    Server server(std::move(config));
    httplib::Client client("http://127.0.0.1:" + std::to_string(server.start(0)));
    const auto result = client.Get(kPath);
    ASSERT_TRUE(result);
    const auto elements = elementsOf(result->body);
    ASSERT_TRUE(elements.has_value());
    EXPECT_TRUE(std::none_of(elements->begin(), elements->end(),
                             [](const Element& e) { return e.name == "location"; }));
}

}  // namespace
}  // namespace standin
