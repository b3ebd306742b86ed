// The stand-in over a real socket: home page, not-found answers, forecasts and the log.
#include <httplib.h>

#include <gtest/gtest.h>

#include <sstream>

#include "ParsedForecast.h"
#include "standin/Server.h"

namespace standin {
namespace {

using tovo::test::parseForecast;

ServerConfig config(std::ostream* log = nullptr) {
    ServerConfig config{SymbolTable::load(TOVO_TEST_SYMBOLS),
                        PlaceDirectory::load("/nonexistent/places")};
    config.log = log;
    return config;
}

httplib::Client clientFor(int port) {
    httplib::Client client("http://127.0.0.1:" + std::to_string(port));
    client.set_url_encode(false);
    return client;
}

TEST(StandInServerLife, BindsAFreePortAndStops) {
    Server server(config());
    const int port = server.start(0);
    EXPECT_GT(port, 0);
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_THROW(server.start(0), std::runtime_error);

    // A second server cannot have a port that is taken.
    Server second(config());
    EXPECT_THROW(second.start(port), std::runtime_error);

    server.stop();
    EXPECT_FALSE(clientFor(port).Get("/"));
    server.stop();
}

TEST(StandInServerPages, HomePageSaysTheForecastsAreMadeUp) {
    Server server(config());
    auto client = clientFor(server.start(0));
    const auto result = client.Get("/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_TRUE(result->get_header_value("Content-Type").starts_with("text/html"));
    EXPECT_NE(result->body.find("made up"), std::string::npos);
    EXPECT_NE(result->body.find("stand-in for a forecast service"), std::string::npos);
}

TEST(StandInServerPages, UnknownPathsAreNotFound) {
    Server server(config());
    auto client = clientFor(server.start(0));
    for (const char* path :
         {"/nope", "/index.html", "/place/Norway/forecast.xml", "/place/A/B/C/D/E/forecast.xml",
          "/place/A/B/C/other.xml", "/place/A//C/forecast.xml", "/%0A", "/place"}) {
        const auto result = client.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
        EXPECT_TRUE(result->get_header_value("Content-Type").starts_with("text/plain")) << path;
        EXPECT_FALSE(result->body.empty()) << path;
    }
    const auto posted = client.Post("/", "x", "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 404);
}

struct ForecastCase {
    const char* path;
    const char* name;
    const char* country;
};

void PrintTo(const ForecastCase& c, std::ostream* out) {
    *out << c.path;
}

class ForecastPaths : public ::testing::TestWithParam<ForecastCase> {};

TEST_P(ForecastPaths, AnswerAWellFormedDocumentForTheDecodedPlace) {
    Server server(config());
    auto client = clientFor(server.start(0));
    const auto result = client.Get(GetParam().path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/xml; charset=utf-8");

    const auto parsed = parseForecast(result->body);
    ASSERT_TRUE(parsed.wellFormed) << parsed.error;
    EXPECT_EQ(parsed.text("weatherdata/location/name"), GetParam().name);
    EXPECT_EQ(parsed.text("weatherdata/location/country"), GetParam().country);
    EXPECT_EQ(parsed.attribute("weatherdata/forecast/text/location", "name"), GetParam().name);
    EXPECT_EQ(parsed.attribute("weatherdata/credit/link", "url"), server.baseUrl());
    EXPECT_GE(parsed.periods.size(), 33U);
    EXPECT_LE(parsed.periods.size(), 36U);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ForecastPaths,
    ::testing::Values(
        ForecastCase{"/place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml", "Troms\xC3\xB8",
                     "Norway"},
        ForecastCase{"/place/Norway/Troms/Troms%C3%B8/Troms%C3%B8/forecast.xml", "Troms\xC3\xB8",
                     "Norway"},
        ForecastCase{"/place/Norway/M%F8re_og_Romsdal/%C5lesund/%C5lesund/forecast.xml",
                     "\xC3\x85lesund", "Norway"},
        ForecastCase{"/place/Sweden/Sk%C3%A5ne/Malm%F6/forecast.xml", "Malm\xC3\xB6", "Sweden"},
        ForecastCase{"/place/United_Kingdom/England/Stoke_on_Trent/forecast.xml", "Stoke on Trent",
                     "United Kingdom"},
        ForecastCase{"/place/Norway/Nordland/Rana/Mo_i_Rana/forecast.xml?lang=en", "Mo i Rana",
                     "Norway"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(StandInServerForecasts, BothEscapingsOfANameGiveTheSameDocument) {
    ServerConfig fixed = config();
    fixed.clock = [] { return std::chrono::system_clock::from_time_t(1797000000); };
    Server server(std::move(fixed));
    auto client = clientFor(server.start(0));
    const auto latin = client.Get("/place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml");
    const auto utf8 = client.Get("/place/Norway/Troms/Troms%C3%B8/Troms%C3%B8/forecast.xml");
    ASSERT_TRUE(latin && utf8);
    EXPECT_EQ(latin->body, utf8->body);
    const auto other = client.Get("/place/Norway/Troms/Troms%F8/Kval%F8ya/forecast.xml");
    ASSERT_TRUE(other);
    EXPECT_NE(other->body, latin->body);
}

TEST(StandInServerLog, WritesOneLinePerRequestWithThePathAsReceived) {
    std::ostringstream log;
    Server server(config(&log));
    auto client = clientFor(server.start(0));
    const auto forecast = client.Get("/place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml");
    const auto missing = client.Get("/nope");
    ASSERT_TRUE(forecast && missing);
    // The line is written after the answer; stopping waits for it.
    server.stop();

    EXPECT_EQ(log.str(), "GET /place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml 200 " +
                             std::to_string(forecast->body.size()) + "\nGET /nope 404 " +
                             std::to_string(missing->body.size()) + "\n");
}

}  // namespace
}  // namespace standin
