// The forecast document reader: periods appended as each "pressure" starts, the merge of a
// period without "pressure", sunrise and sunset at every end tag, and the failure paths.
#include <gtest/gtest.h>

#include "forecast/XMLController.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "screen/tovoAppDelegate.h"
#include "support/ForecastDocuments.h"

namespace {

// Records what the reader hands over, and the state at each fill request.
class RecordingDelegate : public tovoAppDelegate {
  public:
    // Replaces the base class's grid filling, so no grid is needed. The tile count and sun texts
    // are taken at the moment of the call, which shows what was ready by then.
    void populateGrid() override {
        fills.push_back({tilesArray().size(), currentSunrise, currentSunset});
    }
    // Holds copies, so later changes to the delegate do not alter an earlier record.
    struct Fill {
        size_t tiles;
        platform::Text sunrise, sunset;
    };
    std::vector<Fill> fills;
};

// The reader is given no delegate by the tests; it reaches this one through the application, so it
// must be registered before any load.
class XMLControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::Application::sharedApplication().setDelegate(delegate); }
    void TearDown() override { platform::Application::sharedApplication().setDelegate(nullptr); }
    // This is the delegate's own list, not a copy. Loads append to it, so it grows over several
    // loads within one test.
    const std::vector<WeatherTilePtr>& tiles() { return delegate->tilesArray(); }
    // Despite the name of the function, the argument is the document text itself, so no server is
    // needed here.
    void load(const std::string& doc) { XMLController::loadXMLByURL(doc); }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    platform::LogCapture log;
};

// A period with every field, its end time "FROM-end"; the values that differ from the
// builder's show that each field is read from its own attribute.
std::string period(const std::string& from, const std::string& index) {
    // Starts from the builder's complete period and overrides some fields. The short from texts
    // need not be dates, since the reader keeps them as text.
    WeatherTile w = *tovo::test::period("2012-10-13", 0);
    w.fromTime = from;
    w.toTime = from + "-end";
    w.period = index;
    w.precipitation = "0.1";
    w.precipMax = "0.4";
    w.windDirection = "218.4";
    w.airpressure = "1014.2";
    return tovo::test::timeElement(w);
}

// The sun element stands ahead of the periods by default; tests move or omit it through before and
// after.
std::string doc(const std::string& tabular,
                const std::string& before = tovo::test::sunElement("R", "S"),
                const std::string& after = "") {
    return tovo::test::forecastDocumentAround(tabular, before, after);
}

}  // namespace

TEST_F(XMLControllerTest, FourPeriodsInDocumentOrderWithEveryField) {
    load(doc(period("1", "0") + period("2", "1") + period("3", "2") + period("4", "3")));
    ASSERT_EQ(tiles().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tiles()[i]->fromTime, std::to_string(i + 1));
    // Fields that period() does not set, such as the symbol, the wind names and the temperature,
    // are expected with the builder's values.
    const WeatherTile& w = *tiles()[0];
    EXPECT_EQ(w.toTime, "1-end");
    EXPECT_EQ(w.period, "0");
    EXPECT_EQ(w.weatherImage, "3");
    EXPECT_EQ(w.symbolName, "Partly cloudy");
    EXPECT_EQ(w.precipitation, "0.1");
    EXPECT_EQ(w.precipMin, "0.0");
    EXPECT_EQ(w.precipMax, "0.4");
    EXPECT_EQ(w.windDirection, "218.4");
    EXPECT_EQ(w.windDirectionName, "Southwest");
    EXPECT_EQ(w.windSpeed, "3.2");
    EXPECT_EQ(w.windSpeedName, "Light breeze");
    EXPECT_EQ(w.temperature, "9");
    EXPECT_EQ(w.airpressure, "1014.2");
    // The fill is asked for once per document, not once per period, and only when all four tiles
    // are in the list.
    ASSERT_EQ(delegate->fills.size(), 1u);
    EXPECT_EQ(delegate->fills[0].tiles, 4u);
    EXPECT_EQ(delegate->fills[0].sunrise, "R");
    EXPECT_EQ(delegate->fills[0].sunset, "S");
    EXPECT_EQ(log.count("XML DOCUMENT PARSING DONE"), 1u);
    EXPECT_EQ(log.lines().front(), "loadxmlbyurl");
    EXPECT_GE(log.indexOf("Checkpoint"), 2);
}

// A record is appended when "pressure" starts, not when "time" ends. Without one, the record being
// filled is carried on, and the next period overwrites only the fields it names.
TEST_F(XMLControllerTest, PeriodWithoutPressureMergesIntoTheNext) {
    const std::string first =
        R"(<time from="1" to="1e" period="0"><symbol number="9" name="Rain"/><temperature value="5"/></time>)";
    const std::string second =
        R"(<time from="2" to="2e" period="1"><symbol number="1" name="Clear sky"/><pressure value="1000"/></time>)";
    const std::string lastWithout =
        R"(<time from="3" to="3e" period="2"><symbol number="4" name="Cloudy"/></time>)";
    load(doc(first + second + lastWithout));
    // The second period's pressure appends the single record. The third has none after it, so its
    // fields reach no tile.
    ASSERT_EQ(tiles().size(), 1u);
    const WeatherTile& w = *tiles()[0];
    EXPECT_EQ(w.fromTime, "2");
    EXPECT_EQ(w.period, "1");
    EXPECT_EQ(w.weatherImage, "1");
    EXPECT_EQ(w.temperature, "5");  // kept from the period that had no pressure
    EXPECT_EQ(w.airpressure, "1000");
}

// Each pressure appends the current record and begins an empty one. 1000 closes the first record,
// 1001 closes one that holds nothing else, and the temperature of -2 waits in a third until 1002
// closes it.
TEST_F(XMLControllerTest, TwoPressuresAndElementsAfterPressure) {
    const std::string t1 =
        R"(<time from="1" to="1e" period="0"><pressure value="1000"/><pressure value="1001"/><temperature value="-2"/></time>)";
    const std::string t2 = R"(<time from="2" to="2e" period="1"><pressure value="1002"/></time>)";
    load(doc(t1 + t2));
    ASSERT_EQ(tiles().size(), 3u);
    EXPECT_EQ(tiles()[1]->airpressure, "1001");
    EXPECT_EQ(tiles()[1]->fromTime, std::nullopt);  // the second record holds only the pressure
    EXPECT_EQ(tiles()[2]->temperature, "-2");       // carried into the following period
    EXPECT_EQ(tiles()[2]->fromTime, "2");
}

TEST_F(XMLControllerTest, OnlyExactNamesInsideTabularCount) {
    const std::string odd =
        R"(<Time from="x" period="0"><Pressure value="1"/></Time><m:time from="y"><m:pressure value="2"/></m:time>)";
    // Neither the capitalised names nor the prefixed ones count, although both include a pressure
    // that would otherwise append a tile.
    load(doc(odd, R"(<sun rise="R" set="S"/>)") + "");
    EXPECT_TRUE(tiles().empty());
    // "time" elements of the text section make no record however many there are.
    load(doc(""));
    EXPECT_TRUE(tiles().empty());
    // Both documents asked for a fill although neither gave a tile.
    EXPECT_EQ(delegate->fills.size(), 2u);
}

// Sunrise and sunset are passed on at every end tag, including the one an empty element such as
// this sun produces, so they arrive before the fill even when they follow the periods.
TEST_F(XMLControllerTest, SunAfterTabularIsHandedOverFromTheNextEndTag) {
    load(doc(period("1", "0"), "", R"(<sun rise="R2" set="S2"/>)"));
    ASSERT_EQ(delegate->fills.size(), 1u);
    EXPECT_EQ(delegate->fills[0].sunrise, "R2");
    EXPECT_EQ(delegate->fills[0].sunset, "S2");
}

TEST_F(XMLControllerTest, DocumentWithoutSunSetsNull) {
    // The old texts must be overwritten: end tags hand over what the reader holds, and that is
    // absent when no sun element was read.
    delegate->currentSunrise = "old";
    delegate->currentSunset = "old";
    load(doc(period("1", "0"), ""));
    EXPECT_EQ(delegate->currentSunrise, std::nullopt);
    EXPECT_EQ(delegate->currentSunset, std::nullopt);
    ASSERT_EQ(delegate->fills.size(), 1u);
}

// The replacement works on the raw text while the tags are still escaped: the opening one becomes
// a line break and the closing one disappears.
TEST_F(XMLControllerTest, StrongMarkupIsReplacedBeforeParsing) {
    const std::string text =
        "<?xml "
        "version=\"1.0\"?><weatherdata><forecast><text><body>&lt;strong&gt;Vestlandet:&lt;/"
        "strong&gt; Rain</body></text></forecast></weatherdata>";
    load(text);
    EXPECT_TRUE(log.contains(
        "Data II: <?xml version=\"1.0\"?><weatherdata><forecast><text><body>\nVestlandet: "
        "Rain</body></text></forecast></weatherdata>"));
    EXPECT_EQ(delegate->fills.size(), 1u);
}

// The text stands between the start of the period and its pressure, so it would show up in the
// record if character data, percent signs or the entity disturbed it.
TEST_F(XMLControllerTest, CharacterDataHasNoEffect) {
    load(
        doc("<time from=\"1\" to=\"2\" period=\"0\">100% %zz &amp; text<pressure "
            "value=\"1\"/></time>"));
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_EQ(tiles()[0]->fromTime, "1");
}

TEST_F(XMLControllerTest, FailuresLayOutNothing) {
    struct Case {
        const char* name;
        std::string data;
        size_t tiles;
        bool sunHandedOver;
    };
    // Losing 40 characters leaves both periods whole but the root unclosed, so two tiles are
    // appended and no fill is asked for.
    const std::string truncated =
        doc(period("1", "0") + period("2", "1"))
            .substr(0, doc(period("1", "0") + period("2", "1")).size() - 40);
    // The byte 0xFF cannot occur in UTF-8, so that text is refused before any end tag. The extra
    // tag in the last case comes after the root has closed, when the fill has already been
    // requested.
    const std::vector<Case> cases = {
        {"not UTF-8", std::string("<weatherdata>\xff</weatherdata>"), 0, false},
        {"empty", "", 0, false},
        {"truncated", truncated, 2, true},
        {"mismatched tags", doc(period("1", "0")) + "</extra>", 1, true},
    };
    for (const auto& c : cases) {
        // One delegate serves all cases, and loads only append, so tiles and fills must be emptied
        // each time.
        delegate->fills.clear();
        delegate->tilesArray().clear();
        delegate->currentSunrise = "before";
        XMLController::loadXMLByURL(c.data);
        EXPECT_EQ(tiles().size(), c.tiles) << c.name;
        EXPECT_EQ(delegate->fills.size(), c.name == std::string("mismatched tags") ? 1u : 0u)
            << c.name;
        // Any change from the marker counts as a handover, which needs at least one end tag to
        // have been read.
        EXPECT_EQ(delegate->currentSunrise != platform::Text("before"), c.sunHandedOver) << c.name;
    }
}

// A load does not empty the list first, so two tiles and two more make four. Clearing is left to
// the caller.
TEST_F(XMLControllerTest, TwoReadersAppendTwice) {
    const std::string d = doc(period("1", "0") + period("2", "1"));
    load(d);
    load(d);
    EXPECT_EQ(tiles().size(), 4u);
    EXPECT_EQ(delegate->fills.size(), 2u);
}

// The fill follows the end of the document, not the number of tiles, so it comes even with an
// empty list.
TEST_F(XMLControllerTest, DocumentWithoutPressureStillAsksForTheFill) {
    load(doc(R"(<time from="1" to="2" period="0"><symbol number="1" name="Clear sky"/></time>)"));
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(delegate->fills.size(), 1u);
}
