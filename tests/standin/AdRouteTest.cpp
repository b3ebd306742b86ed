// The stand-in ad networks: the start request, house banners in turn with the stand-in's
// home page as their click-through, refusals, and the banners read from the build's folder.
#include <httplib.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "standin/AdRoute.h"
#include "standin/HouseBanners.h"
#include "standin/QueryString.h"
#include "standin/Server.h"

namespace standin {
namespace {

// Puts requests to the ad route directly, and in the last test over HTTP to a running server, and
// compares status and body with what adBody() builds from these banners. A route remembers whose
// turn it is from one answer to the next, so each test makes its own and the order of requests
// within a test matters. The images are short words instead of picture data, which lets a body
// show which banner and which scale was served.
const std::vector<HouseBanner> kBanners = {{"one", "one@2x"}, {"two", "two@2x"}, {"three", "3@2x"}};
constexpr const char* kHome = "http://127.0.0.1:8642/";

// For requests the route is expected to take. A missing reply is noted as a failure and an empty
// one is returned, so the caller can go on; a fatal assertion can't be used in a function that
// returns a value.
Reply get(const AdRoute& route, const std::string& path, const std::string& query) {
    const auto reply = route.answer(RouteRequest{"GET", path, query});
    EXPECT_TRUE(reply.has_value()) << path << "?" << query;
    return reply.value_or(Reply{});
}

std::string adBody(const std::string& image) {
    // The expected format: header lines, an empty line, then the image bytes up to the end.
    return std::string("ad/1\nclick: ") + kHome +
           "\nnetwork: tovo stand-in ad network (house banners for tovo, no real ads)\n\n" + image;
}

TEST(QueryString, ValuesInOrderWithEscapesDecoded) {
    // The text is split before it is decoded, so the %26 in the second testdevice becomes an "&"
    // inside the value and doesn't end it. A name without "=" and one with nothing after it both
    // give an empty string, while an absent name gives std::nullopt.
    const std::string q = "a=1&testdevice=Simulator&testdevice=ab%20c%26d&flag&a=2&=x&b=";
    EXPECT_EQ(queryValues(q, "testdevice"), (std::vector<std::string>{"Simulator", "ab c&d"}));
    EXPECT_EQ(queryValues(q, "a"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(queryValue(q, "flag"), "");
    EXPECT_EQ(queryValue(q, "b"), "");
    EXPECT_EQ(queryValue(q, "c"), std::nullopt);
    EXPECT_EQ(queryValue("", "a"), std::nullopt);
    // Names are decoded too: %75 is "u".
    EXPECT_EQ(queryValue("p%75blisher=x", "publisher"), "x");
}

TEST(AdRoute, BannersComeInTurnClickingThroughToTheHomePage) {
    const AdRoute route(kBanners, kHome);
    std::vector<std::string> bodies;
    // Four requests for three banners, so the last one has to start again at the first.
    for (int i = 0; i < 4; ++i) {
        const Reply reply = get(route, "/ads/banner", "publisher=a1b2&size=468x60&scale=1");
        EXPECT_EQ(reply.status, 200);
        bodies.push_back(reply.body);
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{adBody("one"), adBody("two"), adBody("three"),
                                                adBody("one")}));
    // The fifth request gets the second banner, so both scales share one sequence. The order of
    // the parameters makes no difference.
    EXPECT_EQ(get(route, "/ads/banner", "scale=2&publisher=a1b2").body, adBody("two@2x"));
}

TEST(AdRoute, RefusalsAndNoAd) {
    const AdRoute route(kBanners, kHome);
    // Missing, empty and without "=" all count as no publisher.
    for (const char* query : {"", "scale=1", "publisher=", "publisher&scale=2"}) {
        const Reply reply = get(route, "/ads/banner", query);
        EXPECT_EQ(reply.status, 400) << query;
        EXPECT_EQ(reply.body, "no publisher identifier\n") << query;
    }
    // A refusal takes no banner's turn.
    EXPECT_EQ(get(route, "/ads/banner", "publisher=p").body, adBody("one"));

    const std::vector<HouseBanner> none;
    const AdRoute empty(none, kHome);
    const Reply reply = get(empty, "/ads/banner", "publisher=p");
    // With no banners a proper request is not an error: it gets 204 and an empty body.
    EXPECT_EQ(reply.status, 204);
    EXPECT_EQ(reply.body, "");
}

TEST(AdRoute, StartRequestsAreNotedWhenTheyNameTheApplication) {
    const AdRoute route(kBanners, kHome);
    const Reply noted = get(route, "/ads/start", "app=0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    EXPECT_EQ(noted.status, 200);
    EXPECT_NE(noted.body.find("stand-in"), std::string::npos);
    EXPECT_EQ(get(route, "/ads/start", "").status, 400);
}

TEST(AdRoute, OtherRequestsAreLeftToOtherRoutes) {
    const AdRoute route(kBanners, kHome);
    // The path must match exactly, even to the final slash, and the method must be GET. No reply
    // at all, as opposed to an error status, is what leaves the request to another route.
    EXPECT_FALSE(route.answer({"POST", "/ads/banner", "publisher=p"}));
    EXPECT_FALSE(route.answer({"GET", "/ads/banner/", "publisher=p"}));
    EXPECT_FALSE(route.answer({"GET", "/ads", ""}));
    EXPECT_FALSE(route.answer({"GET", "/", ""}));
}

TEST(HouseBanners, ReadInOrderUpToTheFirstIncompletePair) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    // Number 3 lacks its @2x file, so reading stops there and the complete pair 4 is not used: two
    // banners, not three.
    for (const char* name :
         {"houseBanner1.png", "houseBanner1@2x.png", "houseBanner2.png", "houseBanner2@2x.png",
          "houseBanner3.png", "houseBanner4.png", "houseBanner4@2x.png"}) {
        // Each file holds its own name, so the loaded data tells which file it came from. The
        // stream is a temporary and closes at the end of the statement, before the folder is read.
        std::ofstream(folder / name, std::ios::binary) << name;
    }
    const auto banners = loadHouseBanners(folder);
    ASSERT_EQ(banners.size(), 2U);
    EXPECT_EQ(banners[0].png, "houseBanner1.png");
    EXPECT_EQ(banners[0].png2x, "houseBanner1@2x.png");
    EXPECT_EQ(banners[1].png, "houseBanner2.png");
    EXPECT_TRUE(loadHouseBanners(folder / "missing").empty());
}

TEST(HouseBanners, TheServerServesThemOnItsAdAddresses) {
    ServerConfig config{SymbolTable::load(TOVO_TEST_SYMBOLS), PlaceDirectory::load("/none")};
    // Set before the configuration is moved into the server.
    config.banners = kBanners;
    Server server(std::move(config));
    // Port 0 lets the system choose a free one, and start() returns it for the client.
    httplib::Client client("http://127.0.0.1:" + std::to_string(server.start(0)));
    const auto ad = client.Get("/ads/banner?publisher=a1b2c3d4e5f6a7b&scale=1");
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->status, 200);
    // A search limited to position 0 tests how the body begins. The click line must hold the
    // server's own address, which is known only once it has started.
    EXPECT_EQ(ad->body.rfind("ad/1\nclick: " + server.baseUrl() + "\n", 0), 0U) << ad->body;
    const auto refused = client.Get("/ads/banner");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    const auto start = client.Get("/ads/start?app=X");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->status, 200);
}

}  // namespace
}  // namespace standin
