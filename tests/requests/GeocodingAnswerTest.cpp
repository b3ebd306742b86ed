// The completion in mode "lookup" over a real loopback connection: which results of a
// geocoding answer become places, with which fields and forecast addresses, and every answer
// that yields none.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "StandinFixture.h"
#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Application.h"
#include "platform/TableView.h"
#include "platform/Unicode.h"
#include "screen/Settings.h"
#include "support/AppHarness.h"
#include "support/scripted/ScriptedServer.h"

using tovo::test::AppHarness;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

// One address component as the service writes it: its kind first among its types.
std::string component(const std::string& type, const std::string& name) {
    // The name is pasted in unescaped, so it must not hold a quote or a backslash. "political"
    // stands second because only the first type decides what a component names.
    return R"({"long_name": ")" + name + R"(", "short_name": ")" + name + R"(", "types": [")" +
           type + R"(", "political"]})";
}
std::string locality(const std::string& n) {
    return component("locality", n);
}
std::string municipality(const std::string& n) {
    // Level 2 ends up as the kommune of a Norwegian place and, where present, as the name of a
    // place abroad.
    return component("administrative_area_level_2", n);
}
std::string county(const std::string& n) {
    // Level 1 becomes the fylke of a Norwegian place and the English type text of either kind of
    // place.
    return component("administrative_area_level_1", n);
}
std::string country(const std::string& n) {
    return component("country", n);
}

// The components are joined as they are, so a test can also pass JSON that is no component, such
// as "1" or "null". Their order is kept, and it matters: the completion makes a record at the
// point where the values are complete.
std::string result(const std::vector<std::string>& components) {
    std::string list;
    for (const auto& c : components) list += (list.empty() ? "" : ", ") + c;
    return R"({"address_components": [)" + list +
           R"(], "formatted_address": "somewhere", "types": ["locality", "political"]})";
}

// Results are pasted in raw as well, and an empty list gives "results": []. Tests change the
// status to see good results refused.
std::string answer(const std::vector<std::string>& results, const std::string& status = "OK") {
    std::string list;
    for (const auto& r : results) list += (list.empty() ? "" : ", ") + r;
    return R"({"results": [)" + list + R"(], "status": ")" + status + R"("})";
}

// A result row as "NO name | type, county | address" or "WW name | type, country | address",
// the address without the site.
std::string rowOf(const platform::ObjectPtr& o, const std::string& site) {
    // An unset text prints as "(null)", so a row tells it apart from an empty one.
    const auto text = [](const platform::Text& t) { return t.value_or("(null)"); };
    // The site is cut off only where the address starts with it. An address built on another site
    // stays whole in the row, and the comparison fails visibly.
    const auto local = [&](const platform::Text& a) {
        return a && a->rfind(site, 0) == 0 ? a->substr(site.size()) : text(a);
    };
    if (auto no = platform::objectAs<PlaceNO>(o)) {
        return "NO " + text(no->stedsnavnEN()) + " | " + text(no->stedstypeEN()) + ", " +
               text(no->fylke()) + " | " + local(no->enXML());
    }
    if (auto ww = platform::objectAs<placeWW>(o)) {
        return "WW " + text(ww->stedsnavnEN()) + " | " + text(ww->stedstypeEN()) + ", " +
               text(ww->landsnavnEN()) + " | " + local(ww->enXML());
    }
    return "other";
}

// Each test builds an answer, passes it to lookUp and compares what the completion left in the
// delegate's searchArray, mostly through rows(). Several lookups can run in one test, since each
// gets an address of its own and starts with a cleared log.
class GeocodingAnswerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.launch();
        // Taken from the setting, so the expected addresses follow whatever forecast site is
        // configured.
        site = platform::Application::sharedApplication().setting(settings::kForecastSite);
    }

    // Serves the bytes as the answer of a lookup started as the search starts one, and runs
    // until the completion has read it.
    void lookUp(const std::string& body) {
        // The counter gives every lookup its own target, q1, q2 and so on, so each one meets the
        // script registered for it.
        const std::string target =
            "/maps/api/geocode/json?address=q" + std::to_string(++lookups) + "&sensor=false";
        server.script(target, Script::respond(200, "application/json; charset=UTF-8", body));
        // A finish line from an earlier lookup would otherwise end the wait below before this
        // answer had arrived.
        app.log.clear();
        // startRequest is called directly here, so the mode and an empty buffer for the body have
        // to be set up first. In mode "lookup" the completion reads the body as a geocoding answer
        // and not as a forecast.
        app.delegate->jsonMode = "lookup";
        app.delegate->responseData = platform::MutableData::data();
        app.delegate->startRequest(server.baseUrl() + target, "lookup");
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and compares whatever the array holds.
        ASSERT_TRUE(app.runUntil([&] { return app.log.contains("Connection did finish loading"); }))
            << body;
    }

    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& o : app.delegate->searchArray) out.push_back(rowOf(o, site));
        return out;
    }

    ScriptedServer server;
    AppHarness app;
    std::string site;
    int lookups = 0;
};

using Rows = std::vector<std::string>;

}  // namespace

TEST_F(GeocodingAnswerTest, ANorwegianResultBecomesAPlaceNOWithEveryField) {
    // With one result served, a size of one afterwards shows that the old row was replaced and not
    // added to.
    app.delegate->searchArray = {std::make_shared<placeWW>()};  // the placeholder row
    lookUp(answer({result({locality("Brekken"), municipality("R\xc3\xb8ros"),
                           county("Tr\xc3\xb8ndelag"), country("Norway")})}));
    ASSERT_EQ(app.delegate->searchArray.size(), 1u);
    const auto place = platform::objectAs<PlaceNO>(app.delegate->searchArray[0]);
    ASSERT_TRUE(place);
    // The municipality stands twice, as the third and the fourth part of the path. The locality,
    // Brekken, only names the place and does not appear in the address.
    const std::string address =
        site + "/place/Norway/Tr\xc3\xb8ndelag/R\xc3\xb8ros/R\xc3\xb8ros/forecast.xml";
    EXPECT_EQ(place->stedsnavnEN(), "Brekken");
    EXPECT_EQ(place->pri(), "99");
    // The county fills the type in all three languages, and the one address is likewise stored
    // three times.
    EXPECT_EQ(place->stedstypeNN(), "Tr\xc3\xb8ndelag");
    EXPECT_EQ(place->stedstypeBM(), "Tr\xc3\xb8ndelag");
    EXPECT_EQ(place->stedstypeEN(), "Tr\xc3\xb8ndelag");
    EXPECT_EQ(place->kommune(), "R\xc3\xb8ros");
    EXPECT_EQ(place->fylke(), "Tr\xc3\xb8ndelag");
    EXPECT_EQ(place->nnXML(), address);
    EXPECT_EQ(place->bmXML(), address);
    EXPECT_EQ(place->enXML(), address);
    // What the answer does not supply stays unset, which is not the same as empty text.
    EXPECT_EQ(place->kommunenr(), std::nullopt);
    EXPECT_EQ(place->lat(), std::nullopt);
    EXPECT_EQ(place->lon(), std::nullopt);
    EXPECT_EQ(place->moh(), std::nullopt);
}

TEST_F(GeocodingAnswerTest, AResultAbroadBecomesAplaceWWWithEveryField) {
    // Abroad the municipality wins over the locality: "Springfield" shows up nowhere in the
    // record, neither as a name nor in the address.
    lookUp(answer({result({locality("Springfield"), municipality("Sangamon County"),
                           county("Illinois"), country("United States")})}));
    ASSERT_EQ(app.delegate->searchArray.size(), 1u);
    const auto place = platform::objectAs<placeWW>(app.delegate->searchArray[0]);
    ASSERT_TRUE(place);
    const std::string address = site + "/place/United_States/Illinois/Sangamon_County/forecast.xml";
    EXPECT_EQ(place->landskode(), "int");
    EXPECT_EQ(place->stedsnavnNN(), "Sangamon County");
    EXPECT_EQ(place->stedsnavnBM(), "Sangamon County");
    EXPECT_EQ(place->stedsnavnEN(), "Sangamon County");
    // Only the English type carries the county; the other two are set to empty text, not left
    // unset.
    EXPECT_EQ(place->stedstypeNN(), "");
    EXPECT_EQ(place->stedstypeBM(), "");
    EXPECT_EQ(place->stedstypeEN(), "Illinois");
    EXPECT_EQ(place->landsnavnNN(), "United States");
    EXPECT_EQ(place->landsnavnBM(), "United States");
    EXPECT_EQ(place->landsnavnEN(), "United States");
    EXPECT_EQ(place->nnXML(), address);
    EXPECT_EQ(place->bmXML(), address);
    EXPECT_EQ(place->enXML(), address);
    EXPECT_EQ(place->geonamesid(), std::nullopt);
    EXPECT_EQ(place->lat(), std::nullopt);
    EXPECT_EQ(place->lon(), std::nullopt);
    EXPECT_EQ(place->moh(), std::nullopt);
}

TEST_F(GeocodingAnswerTest, ComponentsMakeARecordAsSoonAsTheyAreComplete) {
    // Components are read in order, each setting one value, and a record is made at the component
    // that completes the set. The values are then cleared: after A, C1, France the locality B
    // alone makes no record with the old C1 and France, and the next one comes only at Spain. This
    // is also why a municipality that follows the country is too late to name the place.
    const struct {
        const char* name;
        std::vector<std::string> components;
        Rows rows;
    } cases[] = {
        {"Norway without a locality",
         {municipality("Lesja"), county("Innlandet"), country("Norway")},
         {}},
        {"Norway, country first: made at the locality",
         {country("Norway"), county("Nordland"), municipality("Vefsn"), locality("Drevvatnet")},
         {"NO Drevvatnet | Nordland, Nordland | /place/Norway/Nordland/Vefsn/Vefsn/forecast.xml"}},
        {"Norway, municipality before locality",
         {municipality("Vefsn"),
          locality("Mosj\xc3\xb8"
                   "en"),
          county("Nordland"), country("Norway")},
         {"NO Mosj\xc3\xb8"
          "en | Nordland, Nordland | /place/Norway/Nordland/Vefsn/Vefsn/forecast.xml"}},
        {"abroad with a locality only", {locality("Monaco"), country("Monaco")}, {}},
        {"abroad with a county only", {county("Bavaria"), country("Germany")}, {}},
        {"abroad, county and locality without municipality",
         {locality("Garmisch"), county("Bavaria"), country("Germany")},
         {"WW Garmisch | Bavaria, Germany | /place/Germany/Bavaria/Garmisch/forecast.xml"}},
        {"abroad, municipality before locality: named after the municipality",
         {municipality("Upper Bavaria"), locality("Garmisch"), county("Bavaria"),
          country("Germany")},
         {"WW Upper Bavaria | Bavaria, Germany | "
          "/place/Germany/Bavaria/Upper_Bavaria/forecast.xml"}},
        {"abroad, the record is made at the country, before a later municipality",
         {locality("Garmisch"), county("Bavaria"), country("Germany"),
          municipality("Upper Bavaria")},
         {"WW Garmisch | Bavaria, Germany | /place/Germany/Bavaria/Garmisch/forecast.xml"}},
        {"the components after a record make one more",
         {locality("A"), county("C1"), country("France"), locality("B"), county("C2"),
          country("Spain")},
         {"WW A | C1, France | /place/France/C1/A/forecast.xml",
          "WW B | C2, Spain | /place/Spain/C2/B/forecast.xml"}},
        {"a later component of the same kind overwrites",
         {locality("Old"), locality("New"), county("Vestland"), municipality("Voss"),
          municipality("Ulvik"), country("Norway")},
         {"NO New | Vestland, Vestland | /place/Norway/Vestland/Ulvik/Ulvik/forecast.xml"}},
        {"other kinds name nothing",
         {component("postal_town", "X"), component("route", "Y"), locality("Z"),
          component("colloquial_area", "W"), county("Hordaland"), country("Norge")},
         {"WW Z | Hordaland, Norge | /place/Norge/Hordaland/Z/forecast.xml"}},
    };
    for (const auto& c : cases) {
        // rows() is compared as a whole, so records left over from the case before would make this
        // one fail.
        lookUp(answer({result(c.components)}));
        EXPECT_EQ(rows(), c.rows) << c.name;
    }
}

TEST_F(GeocodingAnswerTest, OnlyExactlyNorwayIsNorway) {
    // Another spelling, small letters, a trailing blank or a longer name all make a placeWW. These
    // rows show the country where a Norwegian one shows the county, and their path holds the
    // municipality once.
    for (const char* name : {"Norge", "norway", "Norway ", "Kingdom of Norway"}) {
        lookUp(answer(
            {result({locality("Alta"), municipality("Alta"), county("Finnmark"), country(name)})}));
        // The row keeps the country as it was sent, while the address has its blanks replaced:
        // "Norway " becomes "Norway_" and "Kingdom of Norway" becomes "Kingdom_of_Norway".
        const std::string folded = platform::stringByReplacingOccurrencesOfString(name, " ", "_");
        EXPECT_EQ(rows(), Rows{"WW Alta | Finnmark, " + std::string(name) + " | /place/" + folded +
                               "/Finnmark/Alta/forecast.xml"})
            << name;
    }
}

TEST_F(GeocodingAnswerTest, BlanksBecomeUnderscoresInTheAddressOnly) {
    // One result of each kind, with blanks in different parts. "Møre og Romsdal" stays as it is in
    // the type and the county but is "Møre_og_Romsdal" in the path.
    lookUp(answer(
        {result({locality("Sj\xc3\xb8holt"), municipality("\xc3\x85lesund og Giske"),
                 county("M\xc3\xb8re og Romsdal"), country("Norway")}),
         result({locality("Saint Louis"), county("New South Wales"), country("United Kingdom")})}));
    EXPECT_EQ(rows(), (Rows{"NO Sj\xc3\xb8holt | M\xc3\xb8re og Romsdal, M\xc3\xb8re og Romsdal | "
                            "/place/Norway/M\xc3\xb8re_og_Romsdal/\xc3\x85lesund_og_Giske/"
                            "\xc3\x85lesund_og_Giske/forecast.xml",
                            "WW Saint Louis | New South Wales, United Kingdom | "
                            "/place/United_Kingdom/New_South_Wales/Saint_Louis/forecast.xml"}));
    // The stored municipality is checked separately, because the row shows it only in its address
    // form.
    const auto place = platform::objectAs<PlaceNO>(app.delegate->searchArray.at(0));
    EXPECT_EQ(place->kommune(), "\xc3\x85lesund og Giske");
}

TEST_F(GeocodingAnswerTest, NamesOutsideISOLatin1GoToPlainLettersInTheAddressOnly) {
    // Each name is judged on its own. "Türkiye" fits ISO-8859-1 and keeps its ü, while "Łódź" does
    // not fit and is turned into plain letters as a whole, "Lodz", including the ó that would have
    // fitted by itself.
    lookUp(answer(
        {result({locality("\xc4\xb0zmir"), county("\xc4\xb0zmir Province"),
                 country("T\xc3\xbcrkiye")}),
         result({locality("\xc5\x81\xc3\xb3"
                          "d\xc5\xba"),
                 county("\xc5\x81\xc3\xb3"
                        "d\xc5\xba Voivodeship"),
                 country("Poland")}),
         // No plain form: the name stays, and its forecast cannot be requested.
         result({locality("\xd0\x9c\xd0\xb8\xd1\x80"), county("Oblast"), country("Russia")})}));
    EXPECT_EQ(rows(),
              (Rows{"WW \xc4\xb0zmir | \xc4\xb0zmir Province, T\xc3\xbcrkiye | "
                    "/place/T\xc3\xbcrkiye/Izmir_Province/Izmir/forecast.xml",
                    "WW \xc5\x81\xc3\xb3"
                    "d\xc5\xba | \xc5\x81\xc3\xb3"
                    "d\xc5\xba "
                    "Voivodeship, Poland | /place/Poland/Lodz_Voivodeship/Lodz/forecast.xml",
                    "WW \xd0\x9c\xd0\xb8\xd1\x80 | Oblast, Russia | "
                    "/place/Russia/Oblast/\xd0\x9c\xd0\xb8\xd1\x80/forecast.xml"}));
}

TEST_F(GeocodingAnswerTest, SeveralResultsMakeRecordsInTheAnswersOrderWithoutLimit) {
    std::vector<std::string> results;
    Rows expected;
    // Even numbers are Norwegian and odd ones Chilean, six of each, so an answer sorted by kind or
    // cut short would not match the expected rows.
    for (int i = 0; i < 12; ++i) {
        const std::string n = "Place" + std::to_string(i);
        if (i % 2 == 0) {
            results.push_back(
                result({locality(n), municipality("M"), county("C"), country("Norway")}));
            expected.push_back("NO " + n + " | C, C | /place/Norway/C/M/M/forecast.xml");
        } else {
            results.push_back(result({locality(n), county("R"), country("Chile")}));
            std::string row = "WW " + n + " | R, Chile | /place/Chile/R/";
            expected.push_back(row.append(n).append("/forecast.xml"));
        }
    }
    lookUp(answer(results));
    EXPECT_EQ(rows(), expected);
    // The count after each Norwegian record is that of all records so far.
    Rows counts;
    // The prefix "SA COUNT: " is ten characters long, so the rest of the line is the number. Only
    // Norwegian records log it, and they are the first, third, fifth and so on of the twelve,
    // hence 1, 3, 5 up to 11.
    for (const auto& line : app.log.lines())
        if (line.rfind("SA COUNT: ", 0) == 0) counts.push_back(line.substr(10));
    EXPECT_EQ(counts, (Rows{"1", "3", "5", "7", "9", "11"}));
}

TEST_F(GeocodingAnswerTest, EveryStepIsLoggedInOrder) {
    const std::string body =
        answer({result({locality("Brekken"), municipality("R\xc3\xb8ros"),
                        county("Tr\xc3\xb8ndelag"), country("Norway")}),
                result({locality("Visby"), county("Gotland"), country("Sweden")})});
    lookUp(body);
    const auto lines = app.log.lines();
    // The comparison starts at the completion's first line, because what was logged while the
    // request was under way is not the subject here.
    const auto from = std::find(lines.begin(), lines.end(), "Connection did finish loading");
    ASSERT_NE(from, lines.end());
    // The list has to match to the end of the log, so a line added to or removed from the
    // completion must be changed here too. The foreign record logs no count, unlike the Norwegian
    // one.
    const std::vector<std::string> expected = {
        "Connection did finish loading",
        "Lookup response: " + body,
        "MyStatus: OK",
        "STED --------> Brekken",
        "KOMMUNE --------> R\xc3\xb8ros",
        "FYLKE --------> Tr\xc3\xb8ndelag",
        "LAND --------> Norway",
        "Add Norwegian: Norway - Tr\xc3\xb8ndelag - R\xc3\xb8ros \n\n",
        "XMLSTRING: " + site +
            "/place/Norway/Tr\xc3\xb8ndelag/R\xc3\xb8ros/R\xc3\xb8ros/forecast.xml",
        "SA COUNT: 1",
        "STED --------> Visby",
        "FYLKE --------> Gotland",
        "LAND --------> Sweden",
        "Add International: Sweden - Gotland - Visby \n\n",
        "XMLSTRING: " + site + "/place/Sweden/Gotland/Visby/forecast.xml",
    };
    EXPECT_EQ(std::vector<std::string>(from, lines.end()), expected);
}

TEST_F(GeocodingAnswerTest, AnswersWithoutStatusOKGiveNoResults) {
    const std::string good =
        result({locality("Alta"), municipality("Alta"), county("Finnmark"), country("Norway")});
    // The status must be exactly "OK", whatever good results come with it. It is logged as
    // "(null)" when it is absent or no text, and also when the body is no JSON dictionary at the
    // top, such as a list, a cut-off answer or an HTML page.
    const struct {
        const char* name;
        std::string body;
        const char* status;
    } cases[] = {
        {"no match", answer({}, "ZERO_RESULTS"), "ZERO_RESULTS"},
        {"over the limit", answer({good}, "OVER_QUERY_LIMIT"), "OVER_QUERY_LIMIT"},
        {"ok in small letters", answer({good}, "ok"), "ok"},
        {"OK with a blank", answer({good}, "OK "), "OK "},
        {"no status", R"({"results": [)" + good + "]}", "(null)"},
        {"status not text", R"({"status": 1, "results": [)" + good + "]}", "(null)"},
        {"a list at the top", "[" + answer({good}) + "]", "(null)"},
        {"invalid JSON", answer({good}).substr(0, 60), "(null)"},
        {"empty body", "", "(null)"},
        {"an error page", "<html><body>Bad gateway</body></html>", "(null)"},
    };
    for (const auto& c : cases) {
        // An entry is put back before every case, so that an empty array afterwards is the work of
        // this lookup.
        app.delegate->searchArray = {std::make_shared<placeWW>()};
        lookUp(c.body);
        EXPECT_TRUE(app.delegate->searchArray.empty()) << c.name;
        EXPECT_TRUE(app.log.contains(std::string("MyStatus: ") + c.status)) << c.name;
        EXPECT_TRUE(app.log.contains("No results")) << c.name;
        // Without the right status the results are not even walked: the good one contains Alta,
        // yet no component line may appear.
        EXPECT_EQ(app.log.count("STED --------> Alta"), 0u) << c.name;
    }
}

TEST_F(GeocodingAnswerTest, BytesThatAreNotUTF8GiveNoText) {
    // "Tromsø" in ISO-8859-1 inside an otherwise good answer.
    lookUp(answer({result(
        {locality("Troms\xf8"), municipality("Troms\xf8"), county("Troms"), country("Norway")})}));
    EXPECT_TRUE(app.log.contains("Lookup response: (null)"));
    EXPECT_TRUE(app.log.contains("MyStatus: (null)"));
    EXPECT_TRUE(app.log.contains("No results"));
    EXPECT_TRUE(app.delegate->searchArray.empty());
}

TEST_F(GeocodingAnswerTest, UnexpectedShapesAreSkippedNotFatal) {
    const std::string norway = country("Norway");
    // For long_name it matters whether the key is there. A number, a list or null leaves the
    // earlier locality "L" in place, but a component without the key clears it, and county and
    // country alone then make no record. Of the types only the first entry counts, so [3,
    // "locality"] names nothing.
    const struct {
        const char* name;
        std::string body;
        Rows rows;
    } cases[] = {
        {"results not a list", R"({"status": "OK", "results": {"x": 1}})", {}},
        {"results a text", R"({"status": "OK", "results": "none"})", {}},
        {"no results", R"({"status": "OK"})", {}},
        {"a result that is no dictionary, one without components, one with a dictionary or a "
         "text for them, then a good one",
         answer({"7", R"({"types": ["locality"]})", R"({"address_components": {"a": 1}})",
                 R"({"address_components": "Oslo"})", R"({"address_components": []})",
                 result({locality("Ok"), county("C"), country("Peru")})}),
         {"WW Ok | C, Peru | /place/Peru/C/Ok/forecast.xml"}},
        {"components that are no dictionaries are skipped",
         answer({result(
             {"1", "\"text\"", "[]", "null", locality("L"), county("C"), country("Peru")})}),
         {"WW L | C, Peru | /place/Peru/C/L/forecast.xml"}},
        {"a long_name that is no text is skipped, the value it would name kept",
         answer({result({locality("L"), R"({"long_name": 5, "types": ["locality"]})",
                         R"({"long_name": ["X"], "types": ["locality"]})",
                         R"({"long_name": null, "types": ["locality"]})", county("C"),
                         country("Peru")})}),
         {"WW L | C, Peru | /place/Peru/C/L/forecast.xml"}},
        {"a component without long_name unsets the value it names",
         answer(
             {result({locality("L"), R"({"types": ["locality"]})", county("C"), country("Peru")})}),
         {}},
        {"no types, an empty list, a text or a number for the first type name nothing",
         answer({result({R"({"long_name": "A"})", R"({"long_name": "B", "types": []})",
                         R"({"long_name": "D", "types": "locality"})",
                         R"({"long_name": "E", "types": [3, "locality"]})", county("C"),
                         country("Peru")})}),
         {}},
    };
    for (const auto& c : cases) {
        lookUp(c.body);
        EXPECT_EQ(rows(), c.rows) << c.name;
        // "No results" belongs to a status other than OK. These answers all say OK, so the line
        // must be missing even where no place came out.
        EXPECT_FALSE(app.log.contains("No results")) << c.name;
    }
}

// A search that finds nothing in the lists, looked up on the stand-in geocoder, then every
// place the answer gave requested as a tap on its row requests it: the stand-in's forecast
// route serves each address the lookup built.
TEST(GeocodingOnTheStandIn, EveryPlaceFoundGetsItsForecast) {
    tovo::test::StandinFixture standin;
    AppHarness app;
    // The geocoding service and the forecast site the lookup builds addresses with are this
    // test's stand-in, for this test only.
    struct OnTheStandIn {
        // Each old value is noted before it is replaced, and the destructor puts it back. That
        // also covers an ASSERT that leaves the test early, which matters because the settings
        // live in the shared application and would reach later tests.
        explicit OnTheStandIn(std::string url) {
            url.pop_back();  // the trailing "/"
            for (const char* key : {settings::kForecastSite, settings::kGeocodingService}) {
                before.emplace_back(key, app().setting(key));
                app().setSetting(key, url);
            }
        }
        ~OnTheStandIn() {
            for (const auto& [key, value] : before) app().setSetting(key, value);
        }
        // A copy would restore the settings a second time, and possibly too early, when the first
        // of the two goes out of scope.
        OnTheStandIn(const OnTheStandIn&) = delete;
        OnTheStandIn& operator=(const OnTheStandIn&) = delete;
        static platform::Application& app() { return platform::Application::sharedApplication(); }
        std::vector<std::pair<std::string, std::string>> before;
    } settingsOnTheStandIn(standin.server.baseUrl());
    app.launch();

    // The typed text and the row expected for the first place found; further places in the answer
    // are only requested, not compared.
    const struct {
        const char* typed;
        const char* first;
    } cases[] = {
        // A Norwegian place typed without its ø, which the lists then do not find.
        {"Tromso",
         "NO Troms\xc3\xb8 | Troms, Troms | "
         "/place/Norway/Troms/Troms\xc3\xb8/Troms\xc3\xb8/forecast.xml"},
        {"roros",
         "NO R\xc3\xb8ros | Tr\xc3\xb8ndelag, Tr\xc3\xb8ndelag | "
         "/place/Norway/Tr\xc3\xb8ndelag/R\xc3\xb8ros/R\xc3\xb8ros/forecast.xml"},
        // Abroad, named after the second-level region where the data has one.
        {"Kiruna",
         "WW Kiruna Kommun | Norrbotten, Sweden | "
         "/place/Sweden/Norrbotten/Kiruna_Kommun/forecast.xml"},
        {"Garmisch",
         "WW Upper Bavaria | Bavaria, Germany | "
         "/place/Germany/Bavaria/Upper_Bavaria/forecast.xml"},
        // A name outside ISO-8859-1, requested in plain letters.
        {"Krasnik",
         "WW Powiat kra\xc5\x9bnicki | Lublin, Poland | "
         "/place/Poland/Lublin/Powiat_krasnicki/forecast.xml"},
    };
    for (const auto& c : cases) {
        app.log.clear();
        app.delegate->searchBar->setText(c.typed);
        // Setting the text is followed by a direct call of the delegate method that typing would
        // trigger. The log line is checked right after it, so the lookup must start within that
        // call.
        app.delegate->searchBarTextDidChange(*app.delegate->searchBar, c.typed);
        ASSERT_TRUE(app.log.contains("start internet lookup")) << c.typed;
        ASSERT_TRUE(app.runUntil([&] { return app.log.contains("Connection did finish loading"); }))
            << c.typed;
        ASSERT_TRUE(app.log.contains("MyStatus: OK")) << c.typed;
        // Copied because getForecast leads to an emptied searchArray, as a forecast request drops
        // the search results; the loop below still needs them all.
        const platform::ObjectList found = app.delegate->searchArray;
        ASSERT_FALSE(found.empty()) << c.typed;
        EXPECT_LE(found.size(), 5u) << c.typed;
        EXPECT_EQ(app.delegate->resultTable->numberOfRowsInSection(0),
                  static_cast<int>(found.size()));
        for (const auto& o : found) {
            const auto no = platform::objectAs<PlaceNO>(o);
            const auto ww = platform::objectAs<placeWW>(o);
            ASSERT_TRUE(no || ww);
            // The second line of the title depends on the kind: the county for a Norwegian place,
            // the country for one abroad.
            app.delegate->currentPlace = no ? no->stedsnavnEN() : ww->stedsnavnEN();
            app.delegate->currentCounty = no ? no->fylke() : ww->landsnavnEN();
            app.delegate->currentXMLString = no ? no->enXML() : ww->enXML();
            // Every place logs the same parsing line, so the one from the place before must be
            // gone before the next wait.
            app.log.clear();
            app.delegate->getForecast();
            ASSERT_TRUE(app.runUntil([&] { return app.log.contains("XML DOCUMENT PARSING DONE"); }))
                << c.typed << ": " << app.delegate->currentXMLString.value_or("(null)");
            EXPECT_FALSE(app.delegate->tilesArray().empty());
            EXPECT_FALSE(app.log.contains("Connection failed"));
        }
        // The addresses go on with "/place" after the site, so the base address must lose its
        // trailing slash before rowOf can cut it off cleanly.
        std::string site = standin.server.baseUrl();
        site.pop_back();
        EXPECT_EQ(rowOf(found[0], site), c.first) << c.typed;
    }
}

TEST_F(GeocodingAnswerTest, TheResultTableFitsTheRecordsAndShowsThem) {
    const auto records = [](int n) {
        std::vector<std::string> results;
        results.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            results.push_back(
                result({locality("P" + std::to_string(i)), county("C"), country("Chile")}));
        return answer(results);
    };
    // A row is 44 high and the table grows up to seven rows: 7 × 44 = 308, and nine records still
    // give 308, with the rest reached by scrolling. With no records the height is 0.
    const struct {
        int records;
        double height;
    } cases[] = {{1, 44}, {7, 308}, {9, 308}, {0, 0}};
    auto& table = *app.delegate->resultTable;
    for (const auto& c : cases) {
        // As the search leaves it: the placeholder row in a table one row high.
        table.setFrame(platform::RectMake(280, 65, 190, 44));
        lookUp(records(c.records));
        // Only the height follows the records; the origin and the width of 190 must stay as they
        // were set.
        EXPECT_EQ(table.frame(), platform::RectMake(280, 65, 190, c.height)) << c.records;
        EXPECT_EQ(table.numberOfRowsInSection(0), c.records) << c.records;
    }
    // The rows show the records: "P0" over "C, Chile".
    lookUp(records(2));
    table.layoutSubviews();
    const auto cell = table.cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "P0");
    EXPECT_EQ(cell->detailTextLabel()->text(), "C, Chile");
}

TEST_F(GeocodingAnswerTest, AnAnswerWithoutPlacesEmptiesTheTableButKeepsItsFrame) {
    auto& table = *app.delegate->resultTable;
    table.setFrame(platform::RectMake(280, 65, 190, 44));
    // The table starts with its one row loaded, so the count of zero below shows that the
    // completion made it read the emptied array.
    app.delegate->searchArray = {tovoAppDelegate::placeholderRow()};
    table.reloadData();
    lookUp(answer({}, "ZERO_RESULTS"));
    // This differs from an answer with status OK and no results, which shrinks the table to height
    // 0. With another status the completion leaves the frame alone, so the table stays one row
    // high although it has no rows.
    EXPECT_EQ(table.frame(), platform::RectMake(280, 65, 190, 44));
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    EXPECT_TRUE(app.log.contains("No results"));
}
