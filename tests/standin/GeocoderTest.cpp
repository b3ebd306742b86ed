// The stand-in geocoder: which places a typed name finds in the gazetteer and in what order,
// the answer's form read back with Qt's JSON, the statuses, and the committed gazetteer.
#include <httplib.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

#include "standin/Gazetteer.h"
#include "standin/GeocodingRoute.h"
#include "standin/Server.h"

namespace standin {
namespace {

// A small gazetteer in the generator's form: two countries, regions with and without a
// second level, a city state, and places whose names share beginnings.
const char* const kGazetteer =
    "# a test gazetteer\n"
    "F\t\xC3\x98\to\nF\t\xC3\xB8\to\nF\t\xC3\x85\ta\nF\t\xC3\xA5\ta\nF\t\xC3\xA9\te\n"
    "F\t\xC5\x81\tl\nF\t\xC5\x82\tl\nF\t\xC3\xB3\to\nF\t\xC5\xBA\tz\nF\t\xCC\x8A\t\n"
    "C\tNO\tNorway\nC\tPL\tPoland\nC\tSG\tSingapore\nC\tUS\tUnited States\n"
    "R\tNO\tTroms\tTroms\xC3\xB8\n"                    // 0
    "R\tNO\tM\xC3\xB8re og Romsdal\t\xC3\x85lesund\n"  // 1
    "R\tPL\t\xC5\x81\xC3\xB3"
    "d\xC5\xBA Voivodeship\t\n"             // 2
    "R\tSG\tSingapore\t\n"                  // 3
    "R\tUS\tMissouri\tGreene County\n"      // 4
    "R\tUS\tIllinois\tSangamon County\n"    // 5
    "R\tXX\tUnknown country\t\n"            // 6, no such country
    "R\tUS\tArkansas\tWashington County\n"  // 7
    "P\tSingapore\t3547809\t1.29\t103.85\t3\n"
    "P\t\xC5\x81\xC3\xB3"
    "d\xC5\xBA\t768755\t51.75\t19.467\t2\n"
    "P\tSpringfield\t166810\t37.215\t-93.298\t4\n"
    "P\tSpringfield\t116565\t39.802\t-89.644\t5\n"
    "P\tTroms\xC3\xB8\t64448\t69.649\t18.955\t0\n"
    "P\t\xC3\x85lesund\t47772\t62.472\t6.15\t1\n"
    "P\tSpringdale\t29000\t36.186\t-94.129\t7\n"
    "P\tSpring\t20000\t30.08\t-95.417\t4\n"
    "P\tTromsdalen\t6000\t69.64\t19.0\t0\n"
    "P\tSpringfieldia\t100\t1.0\t1.0\t9\n"  // no such region: left out
    "P\tSpringvale\t100\t1.0\t1.0\t6\n"     // no such country: left out
    "P\tBroken\tmany\t1.0\t1.0\t0\n";       // no number: left out

// The population is added to the name because two places are called Springfield, and only the
// number shows which of them came first.
std::vector<std::string> names(const std::vector<const GazetteerPlace*>& places) {
    std::vector<std::string> out;
    out.reserve(places.size());
    for (const auto* p : places) out.push_back(p->name + " " + std::to_string(p->population));
    return out;
}

using Names = std::vector<std::string>;

TEST(GazetteerMatching, FindsWholeNamesAndBeginningsWhateverTheCaseAndAccents) {
    const Gazetteer g = Gazetteer::fromText(kGazetteer);
    // Twelve places are written above and three of them cannot be used, so nine are left. The bad
    // records are skipped without spoiling the rest of the file.
    EXPECT_EQ(g.size(), 9U);
    // Some texts are split before a "d" because a hexadecimal escape in C++ takes in as many
    // hexadecimal digits as follow. Unsplit, the "d" would become part of the escape and not a
    // letter of the name.
    const struct {
        const char* typed;
        Names found;
    } cases[] = {
        {"Troms\xC3\xB8", {"Troms\xC3\xB8 64448"}},
        {"tromso", {"Troms\xC3\xB8 64448"}},
        {"TROMS\xC3\x98", {"Troms\xC3\xB8 64448"}},
        {"  Tromso ", {"Troms\xC3\xB8 64448"}},
        {"Troms", {"Troms\xC3\xB8 64448", "Tromsdalen 6000"}},
        {"alesund", {"\xC3\x85lesund 47772"}},
        // A decomposed letter folds like the composed one.
        {"A\xCC\x8Alesund", {"\xC3\x85lesund 47772"}},
        {"lodz",
         {"\xC5\x81\xC3\xB3"
          "d\xC5\xBA 768755"}},
        {"\xC5\x81\xC3\xB3"
         "D\xC5\xBA",
         {"\xC5\x81\xC3\xB3"
          "d\xC5\xBA 768755"}},
        // The whole name first, then beginnings by population.
        {"Spring",
         {"Spring 20000", "Springfield 166810", "Springfield 116565", "Springdale 29000"}},
        {"springfield", {"Springfield 166810", "Springfield 116565"}},
        // Only beginnings: a name inside another finds nothing, nor does a longer text.
        {"field", {}},
        {"Springfields", {}},
        {"Troms\xC3\xB8ya", {}},
        {"\xC3\xA9", {}},
        {"", {}},
        {"   ", {}},
    };
    // The limit of five is above the longest expected list, which has four names, so it cannot
    // hide a match that should not be there.
    for (const auto& c : cases) EXPECT_EQ(names(g.find(c.typed, 5)), c.found) << c.typed;
}

TEST(GazetteerMatching, KeepsToTheLimitWithTheBestFirst) {
    const Gazetteer g = Gazetteer::fromText(kGazetteer);
    // Five places begin with this letter, and the three with the most people are kept. The limit
    // must be applied after sorting, not while reading.
    EXPECT_EQ(names(g.find("s", 3)),
              (Names{"Singapore 3547809", "Springfield 166810", "Springfield 116565"}));
    // A whole name goes before a beginning even when its place is smaller: Spring has 20000 people
    // and Springfield 166810.
    EXPECT_EQ(names(g.find("spring", 1)), (Names{"Spring 20000"}));
    EXPECT_TRUE(g.find("s", 0).empty());
}

// A file that cannot be read gives an empty gazetteer instead of an exception, and searching that
// is allowed.
TEST(GazetteerMatching, MissingFileFindsNothing) {
    const Gazetteer g = Gazetteer::load("/nonexistent/gazetteer.tsv");
    EXPECT_EQ(g.size(), 0U);
    EXPECT_TRUE(g.find("Oslo", 5).empty());
}

// What the tests look at in a reply. The status stays 0 when the route gave no reply at all, which
// no HTTP answer uses.
struct Answer {
    int status = 0;
    std::string contentType;
    QJsonObject json;
};

// Asks the route directly, without a server or a socket, so the query reaches it still escaped. A
// body that is not valid JSON is reported here and gives an empty object.
Answer ask(const Gazetteer& g, const std::string& query) {
    const GeocodingRoute route(g);
    const auto reply = route.answer({"GET", "/maps/api/geocode/json", query});
    if (!reply) return {};
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(reply->body), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << reply->body;
    return {reply->status, reply->contentType, document.object()};
}

// "type=name" for each component, in order.
std::vector<std::string> components(const QJsonObject& result) {
    // The list keeps the order of the answer, so a test can compare it from the place itself out
    // to the country. The second type is checked along the way for whichever results are passed
    // in.
    std::vector<std::string> out;
    for (const auto c : result["address_components"].toArray()) {
        const auto o = c.toObject();
        out.push_back(
            (o["types"].toArray()[0].toString() + "=" + o["long_name"].toString()).toStdString());
        EXPECT_EQ(o["types"].toArray()[1].toString(), "political");
    }
    return out;
}

TEST(GeocodingAnswers, GiveEachPlaceFromItselfOutToTheCountry) {
    const Gazetteer g = Gazetteer::fromText(kGazetteer);
    // The queries differ in the order of their parameters and in their escapes. "%C5%81" is one
    // letter in UTF-8, while the "%C5" before "lesund" is no valid UTF-8 and must be read as
    // ISO-8859-1. The "+" after it becomes a blank that the search ignores.
    const struct {
        const char* query;
        std::vector<std::string> components;
        const char* address;
    } cases[] = {
        {"address=Tromso&sensor=false",
         {"locality=Troms\xC3\xB8", "administrative_area_level_2=Troms\xC3\xB8",
          "administrative_area_level_1=Troms", "country=Norway"},
         "Troms\xC3\xB8, Troms, Norway"},
        // No second level where the data has none; a city state stands in its country.
        {"address=%C5%81%C3%B3d%C5%BA&sensor=false",
         {"locality=\xC5\x81\xC3\xB3"
          "d\xC5\xBA",
          "administrative_area_level_1=\xC5\x81\xC3\xB3"
          "d\xC5\xBA Voivodeship",
          "country=Poland"},
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA, \xC5\x81\xC3\xB3"
         "d\xC5\xBA Voivodeship, Poland"},
        {"sensor=false&address=singapore",
         {"locality=Singapore", "administrative_area_level_1=Singapore", "country=Singapore"},
         "Singapore, Singapore"},
        // ISO-8859-1 escapes and "+" for a blank are read too.
        {"address=%C5lesund+&sensor=false",
         {"locality=\xC3\x85lesund", "administrative_area_level_2=\xC3\x85lesund",
          "administrative_area_level_1=M\xC3\xB8re og Romsdal", "country=Norway"},
         "\xC3\x85lesund, M\xC3\xB8re og Romsdal, Norway"},
    };
    for (const auto& c : cases) {
        const Answer a = ask(g, c.query);
        EXPECT_EQ(a.status, 200) << c.query;
        EXPECT_EQ(a.contentType, "application/json; charset=UTF-8");
        EXPECT_EQ(a.json["status"].toString(), "OK") << c.query;
        const auto results = a.json["results"].toArray();
        // Exactly one place may match, and the test stops otherwise, since the first result is
        // read next.
        ASSERT_EQ(results.size(), 1) << c.query;
        const auto result = results[0].toObject();
        EXPECT_EQ(components(result), c.components) << c.query;
        // The address leaves out the second level, and it does not repeat a region that has the
        // country's name: Singapore has three components but is written with two names.
        EXPECT_EQ(result["formatted_address"].toString().toStdString(), c.address);
        EXPECT_EQ(result["types"].toArray()[0].toString(), "locality");
        const auto location = result["geometry"].toObject()["location"].toObject();
        const auto viewport = result["geometry"].toObject()["viewport"].toObject();
        // The place must lie strictly inside two edges of the viewport, the southern and the
        // eastern, so a box without any size fails.
        EXPECT_LT(viewport["southwest"].toObject()["lat"].toDouble(), location["lat"].toDouble());
        EXPECT_GT(viewport["northeast"].toObject()["lng"].toDouble(), location["lng"].toDouble());
    }
    // Tromsø has both levels of region, which makes the country its fourth component. Its short
    // name is the two-letter code from the gazetteer, while the long name is "Norway".
    const auto country = ask(g, "address=Tromso")
                             .json["results"]
                             .toArray()[0]
                             .toObject()["address_components"]
                             .toArray()[3]
                             .toObject();
    EXPECT_EQ(country["short_name"].toString(), "NO");
}

TEST(GeocodingAnswers, SeveralPlacesInOrderWithTheirOwnRegions) {
    const Gazetteer g = Gazetteer::fromText(kGazetteer);
    const auto results = ask(g, "address=Springfield&sensor=false").json["results"].toArray();
    ASSERT_EQ(results.size(), 2);
    // Both places have the same name, so their regions tell them apart. The larger, in region 4,
    // comes first; index 1 is the second level and index 2 the first level.
    EXPECT_EQ(components(results[0].toObject())[1], "administrative_area_level_2=Greene County");
    EXPECT_EQ(components(results[1].toObject())[2], "administrative_area_level_1=Illinois");
    // The region after one of an unknown country is still the one its number names.
    const auto springdale = ask(g, "address=Springdale").json["results"].toArray();
    ASSERT_EQ(springdale.size(), 1);
    // Places refer to regions by their position among the R lines, counted from 0, and Arkansas is
    // 7. The region with the unknown country before it must keep its number, or 7 would point past
    // the end.
    EXPECT_EQ(components(springdale[0].toObject())[2], "administrative_area_level_1=Arkansas");
    EXPECT_DOUBLE_EQ(
        results[1].toObject()["geometry"].toObject()["location"].toObject()["lat"].toDouble(),
        39.802);
}

TEST(GeocodingAnswers, StatusesForNothingFoundAndNoAddress) {
    const Gazetteer g = Gazetteer::fromText(kGazetteer);
    // A text that finds nothing gives ZERO_RESULTS, even when its bytes are not valid UTF-8. An
    // address that is missing, empty or only blanks gives INVALID_REQUEST. The last case shows
    // that the parameter's name must match completely.
    const struct {
        const char* query;
        const char* status;
    } cases[] = {
        {"address=Atlantis&sensor=false", "ZERO_RESULTS"},
        {"address=%FF%FE&sensor=false", "ZERO_RESULTS"},
        {"sensor=false", "INVALID_REQUEST"},
        {"", "INVALID_REQUEST"},
        {"address=&sensor=false", "INVALID_REQUEST"},
        {"address=%20%20%20&sensor=false", "INVALID_REQUEST"},
        {"addresses=Oslo", "INVALID_REQUEST"},
    };
    for (const auto& c : cases) {
        const Answer a = ask(g, c.query);
        // These failures are told in the JSON alone: the HTTP status remains 200, and "results" is
        // present as an empty list.
        EXPECT_EQ(a.status, 200) << c.query;
        EXPECT_EQ(a.json["status"].toString(), c.status) << c.query;
        EXPECT_TRUE(a.json["results"].isArray()) << c.query;
        EXPECT_TRUE(a.json["results"].toArray().isEmpty()) << c.query;
    }
    const GeocodingRoute route(g);
    // For another path or another method the route gives no reply at all, instead of an error of
    // its own.
    EXPECT_FALSE(route.answer({"GET", "/maps/api/geocode/xml", "address=Oslo"}));
    EXPECT_FALSE(route.answer({"POST", "/maps/api/geocode/json", "address=Oslo"}));
}

TEST(GeocodingService, AnswersOverHTTPFromTheCommittedGazetteer) {
    // The list of places stays empty, since geocoding reads only the gazetteer.
    ServerConfig config{SymbolTable::load(TOVO_TEST_SYMBOLS), {}};
    config.gazetteer = Gazetteer::load(TOVO_TEST_GAZETTEER);
    // A lower bound and not an exact number, so the gazetteer can be made anew with slightly
    // different contents. It has to be read here, before the configuration is moved into the
    // server.
    EXPECT_GT(config.gazetteer.size(), 40000U);
    Server server(std::move(config));
    httplib::Client client("http://127.0.0.1:" + std::to_string(server.start(0)));
    client.set_url_encode(false);

    const auto tromso = client.Get("/maps/api/geocode/json?address=Tromso&sensor=false");
    ASSERT_TRUE(tromso);
    EXPECT_EQ(tromso->status, 200);
    const auto json = QJsonDocument::fromJson(QByteArray::fromStdString(tromso->body)).object();
    EXPECT_EQ(json["status"].toString(), "OK");
    const auto first = json["results"].toArray()[0].toObject();
    // The typed text has a plain "o", so this also shows that the committed file brings the letter
    // foldings and the regions that the search needs.
    EXPECT_EQ(components(first),
              (std::vector<std::string>{"locality=Troms\xC3\xB8",
                                        "administrative_area_level_2=Troms\xC3\xB8",
                                        "administrative_area_level_1=Troms", "country=Norway"}));

    // A one-letter text finds the handful of largest places.
    const auto one = client.Get("/maps/api/geocode/json?address=b&sensor=false");
    ASSERT_TRUE(one);
    const auto many = QJsonDocument::fromJson(QByteArray::fromStdString(one->body)).object();
    // Many more names than this begin with the letter, so the list must be filled exactly to the
    // route's limit. The cast is there because Qt counts in a signed type.
    EXPECT_EQ(many["results"].toArray().size(),
              static_cast<qsizetype>(GeocodingRoute::kMaximumResults));
}

}  // namespace
}  // namespace standin
