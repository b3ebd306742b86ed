// The extremes document reader: which set each label shows, the texts as the document wrote
// them, the log it writes, and the failures that leave the labels as they were.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "forecast/WCPController.h"
#include "platform/Application.h"
#include "platform/BackgroundThread.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "screen/tovoAppDelegate.h"
#include "support/ExtremesLabels.h"
#include "support/ForecastDocuments.h"
#include "support/scripted/ScriptedServer.h"
#include "support/scripted/Socket.h"

using tovo::test::ExtremePlace;
using tovo::test::extremesDocument;
using tovo::test::extremesElements;
using tovo::test::Script;

namespace {

using tovo::test::kRing;
constexpr const char* kPath = tovo::test::kExtremesPath;

using Header = tovo::test::ExtremesRows;

// One server, delegate and log capture are built fresh for each test. The reader finds its labels
// through the application's delegate, so no test passes them to it.
class WCPControllerTest : public ::testing::Test {
  protected:
    // The labels must exist before a load can queue writes to them, and the delegate must be
    // registered before the first load.
    void SetUp() override {
        tovo::test::makeExtremesLabels(*delegate);
        platform::Application::sharedApplication().setDelegate(delegate);
    }
    // Draining the loop comes first, while the delegate is still registered, so a label write
    // queued by one test cannot run during the next one.
    void TearDown() override {
        platform::RunLoop::main().runPending();
        platform::Application::sharedApplication().setDelegate(nullptr);
        server.stop();
    }

    std::string address() const { return server.baseUrl() + kPath; }
    // Serves the document and reads it, then lets the main loop make the label writes.
    void read(const std::string& document) {
        // Scripting the path anew on each call is what lets one test read several documents from
        // the same address.
        server.script(kPath, Script::respond(200, "application/xml; charset=utf-8", document));
        // The load has taken in the whole document by the time it returns, so the single pass of
        // the loop below is enough to show the result.
        reader = WCPController::loadXMLByURL(address());
        platform::RunLoop::main().runPending();
    }
    Header header() const { return tovo::test::extremesRows(*delegate); }
    // Tests fill the rows with marker texts before a load, so that a label left alone can be told
    // from one that was rewritten.
    void setHeader(const Header& h) { tovo::test::setExtremesRows(*delegate, h); }
    // The log after the address line.
    std::vector<std::string> logAfterStart() const {
        // EXPECT does not stop the helper, so the erase needs its own check: erasing the first
        // element of an empty vector is undefined.
        auto lines = log.lines();
        EXPECT_FALSE(lines.empty());
        if (!lines.empty()) lines.erase(lines.begin());
        return lines;
    }

    std::shared_ptr<tovoAppDelegate> delegate = std::make_shared<tovoAppDelegate>();
    // Kept after the load so that tests can compare the stored texts, which may be absent, with
    // what the labels show.
    std::shared_ptr<WCPController> reader;
    // Lines add up over the whole test, so a test that loads several times and looks at the log
    // clears it before each load.
    platform::LogCapture log;
    tovo::test::ScriptedServer server;
};

// The text a temperature label is expected to show: the document's own text with the ring behind
// it, so "35" gives 35 and the ring, with no rounding or reformatting.
std::string deg(const std::string& v) {
    return v + kRing;
}

// The rows in shown run warmest, wettest, coldest, each as a value followed by its place name.
struct SetCase {
    const char* what;
    std::string content;
    Header shown;
};

// Six places in the usual order: set one's warmest, wettest, coldest, then set two's.
std::vector<ExtremePlace> six(const char* w1, const char* p1, const char* c1, const char* w2,
                              const char* p2, const char* c2) {
    // The names are fixed so that the name in a row tells which set won it: Oslo, Bergen and
    // Tromsø belong to the first set, Cairo, Mumbai and Yakutsk to the second.
    return {{"Oslo", w1},  {"Bergen", p1}, {"Tromsø", c1},
            {"Cairo", w2}, {"Mumbai", p2}, {"Yakutsk", c2}};
}

}  // namespace

// Each row is decided by itself, so one header can mix the sets. In the first case 35 beats 21 and
// shows Cairo, 30.2 beats 12.5 and shows Bergen, and -40 is below -3 and shows Yakutsk. The second
// set must be strictly more extreme to win. 20.0000001 and 20.0000002 both become 20 in single
// precision, where neighbouring values near 20 lie about 0.000002 apart, so they tie and the first
// set stays.
TEST_F(WCPControllerTest, EachRowShowsTheMoreExtremeSetWithTiesToTheFirst) {
    // A value that was never given counts as 0. With only a first set, a warmest of -2 loses to
    // that 0 and a coldest of 3 does too, which leaves a bare ring and an empty name, while a
    // rainfall of 0 ties and stays. Values go to the set of the latest place, so after a seventh
    // place 22 replaces the second set's 20, beats 21 and appears beside Cairo.
    const std::vector<SetCase> cases = {
        {"the second set warmer and colder, the first wetter",
         extremesElements(six("21", "30.2", "-3", "35", "12.5", "-40")),
         {deg("35"), "Cairo", "30.2 mm", "Bergen", deg("-40"), "Yakutsk"}},
        {"the first set warmer and colder, the second wetter",
         extremesElements(six("36", "1.5", "-41", "35", "12.5", "-40")),
         {deg("36"), "Oslo", "12.5 mm", "Mumbai", deg("-41"), "Tromsø"}},
        {"ties written differently",
         extremesElements(six("12.5", "12.5", "-12.5", "12.50", "12.500", "-12.50")),
         {deg("12.5"), "Oslo", "12.5 mm", "Bergen", deg("-12.5"), "Tromsø"}},
        {"equal in single precision though not in double",
         extremesElements(six("20.0000001", "20.0000001", "-20.0000001", "20.0000002", "20.0000002",
                              "-20.0000002")),
         {deg("20.0000001"), "Oslo", "20.0000001 mm", "Bergen", deg("-20.0000001"), "Tromsø"}},
        {"only the first set, a frosty warmest and a mild coldest: the empty set wins",
         extremesElements({{"Oslo", "-2"}, {"Bergen", "4.1"}, {"Tromsø", "3"}}),
         {kRing, "", "4.1 mm", "Bergen", kRing, ""}},
        {"only the first set, a mild warmest and a frosty coldest",
         extremesElements({{"Oslo", "5"}, {"Bergen", "0"}, {"Tromsø", "-1"}}),
         {deg("5"), "Oslo", "0 mm", "Bergen", deg("-1"), "Tromsø"}},
        {"a seventh place names nothing; its value replaces the second set's",
         extremesElements(six("21", "3", "-3", "20", "2", "-2")) +
             R"(<location name="Seventh"/><highestTemperature value="22"/>)",
         {deg("22"), "Cairo", "3 mm", "Bergen", deg("-3"), "Tromsø"}},
        {"a value before any place belongs to the first set",
         R"(<highestTemperature value="40"/><location name="Oslo"/><location name="Bergen"/>)"
         R"(<maximumPrecipitation value="2"/><location name="Tromsø"/><lowestTemperature value="-3"/>)" +
             extremesElements({{"Cairo", "35"}, {"Mumbai", "1"}, {"Yakutsk", "-1"}}),
         {deg("40"), "Oslo", "2 mm", "Bergen", deg("-3"), "Tromsø"}},
        {"value elements nested in their places",
         R"(<location name="Oslo"><highestTemperature value="1"/></location>)"
         R"(<location name="Bergen"><maximumPrecipitation value="2"/></location>)"
         R"(<location name="Tromsø"><lowestTemperature value="-3"/></location>)"
         R"(<location name="Cairo"><highestTemperature value="4"/></location>)"
         R"(<location name="Mumbai"><maximumPrecipitation value="1"/></location>)"
         R"(<location name="Yakutsk"><lowestTemperature value="-6"/></location>)",
         {deg("4"), "Cairo", "2 mm", "Bergen", deg("-6"), "Yakutsk"}},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without these markers a case whose labels were never written could pass on the texts of
        // the case before it.
        setHeader({"a", "b", "c", "d", "e", "f"});
        read(extremesDocument(c.content));
        EXPECT_EQ(header(), c.shown);
    }
}

// Numbers are used only to compare the sets; the winning label gets the untouched text, including
// its plus sign, leading zero and spaces.
TEST_F(WCPControllerTest, TextsAreShownAsTheDocumentWroteThem) {
    read(extremesDocument(extremesElements({{"Ås", "+07.50"},
                                            {"São Paulo", "3.14159"},
                                            {"Longyearbyen", "-0.0"},
                                            {"Cairo", "1e-3"},
                                            {"Mumbai", " 3.2 mm"},
                                            {"Yakutsk", "0.00"}})));
    // " 3.2 mm" wins over 3.14159, so the comparison accepts a leading space and ignores what
    // follows the number. The unit is added regardless, hence "mm" twice. -0.0 and 0.00 are equal,
    // so the coldest row stays with Longyearbyen.
    EXPECT_EQ(header(), (Header{"+07.50" + kRing, "Ås", " 3.2 mm mm", "Mumbai", "-0.0" + kRing,
                                "Longyearbyen"}));
    // The ring is the modifier letter, not the degree sign U+00B0.
    EXPECT_EQ(*delegate->warmestTempTextfield->text(), "+07.50\xCB\x9A");
}

TEST_F(WCPControllerTest, AnAbsentAttributeShowsNothing) {
    // The first set wins each row (0 against colder, drier and milder values) with a place and
    // a value the document gave without their attributes.
    read(
        extremesDocument("<location/><highestTemperature/><location/><maximumPrecipitation/>"
                         "<location/><lowestTemperature/>" +
                         extremesElements({{"Cairo", "-5"}, {"Mumbai", "-1"}, {"Yakutsk", "4"}})));
    // An absent text is shown as empty, but the ring and " mm" are still appended.
    EXPECT_EQ(header(), (Header{kRing, "", " mm", "", kRing, ""}));
    // The stored text stays absent rather than becoming empty, and the log below writes it as
    // (null).
    EXPECT_EQ(reader->warmestName, std::nullopt);
    EXPECT_EQ(reader->warmestTemp, std::nullopt);
    EXPECT_TRUE(log.contains("WarmestName: (null)"));
}

// A stored text is logged at the element's start tag and the "Parsing" line at its end tag, so the
// two come in that order for each element.
TEST_F(WCPControllerTest, LogsEachStoredTextEveryEndTagAndTheEnd) {
    // The leading -9 comes before any place and goes to the first set, where -3 later replaces it.
    // The seventh place and the unknown element leave only their end tag lines.
    read(extremesDocument(
        R"(<lowestTemperature value="-9"/>)" +
        extremesElements(six("1", "2", "-3", "4", "5", "-6")) +
        R"(<location name="G"/><maximumPrecipitation value="7"/><other value="8"/>)"));
    const std::vector<std::string> expected = {
        "Parsing: model",
        "Parsing: meta",
        "Coldest: -9",
        "Parsing: lowestTemperature",
        "WarmestName: Oslo",
        "Parsing: location",
        "WarmestTemp: 1",
        "Parsing: highestTemperature",
        "WettestName: Bergen",
        "Parsing: location",
        "Wettest: 2",
        "Parsing: maximumPrecipitation",
        "ColdestName: Tromsø",
        "Parsing: location",
        "Coldest: -3",
        "Parsing: lowestTemperature",
        "WarmestName2: Cairo",
        "Parsing: location",
        "WarmestTemp2: 4",
        "Parsing: highestTemperature",
        "WettestName2: Mumbai",
        "Parsing: location",
        "Wettest2: 5",
        "Parsing: maximumPrecipitation",
        "ColdestName2: Yakutsk",
        "Parsing: location",
        "Coldest2: -6",
        "Parsing: lowestTemperature",
        "Parsing: location",
        "Wettest2: 7",
        "Parsing: maximumPrecipitation",
        "Parsing: other",
        "Parsing: weatherdata",
        "Ended!!!",
    };
    EXPECT_EQ(log.lines().front(), "LOADXMLBYURL: " + address());
    EXPECT_EQ(logAfterStart(), expected);
    // The counter goes on past the six places that have a name slot, and values read after that
    // still go to the second set, so 7 has replaced 5.
    EXPECT_EQ(reader->locationCounter, 7);
    EXPECT_EQ(reader->wettest2, "7");
}

// Upper and lower case count in element and attribute names, and a prefix is part of the name.
// Only the place called D is counted, and its value comes from "value", not "Value".
TEST_F(WCPControllerTest, NamesAreMatchedExactly) {
    read(extremesDocument(
        R"(<Location name="A"/><x:location name="B"/><HighestTemperature value="50"/>)"
        R"(<location Name="C" name="D"/><highestTemperature Value="1" value="2"/>)"));
    EXPECT_EQ(reader->locationCounter, 1);
    EXPECT_EQ(reader->warmestName, "D");
    EXPECT_EQ(reader->warmestTemp, "2");
    // 2 beats the missing second set's 0. The other two rows tie at 0 and show the first set's
    // absent texts.
    EXPECT_EQ(header(), (Header{deg("2"), "D", " mm", "", kRing, ""}));
}

TEST_F(WCPControllerTest, ADocumentThatDoesNotReachItsEndLeavesTheLabels) {
    const Header before{"1" + kRing, "Before", "2 mm", "Before", "3" + kRing, "Before"};
    // Read to its end, this document would show 21, 3 and -3, none of which matches the markers
    // above.
    const std::string whole =
        extremesDocument(extremesElements(six("21", "3", "-3", "20", "2", "-2")));
    struct Case {
        const char* what;
        Script answer;
        bool anyElement;  // whether the reader was told of elements before it stopped
    };
    // Cutting 20 characters leaves the root element open, though the places ahead of the cut were
    // already reported. The error page is well formed and its elements are reported despite the
    // 404, yet it must not write the labels either. The dropped connection delivers the complete
    // document but fewer than the promised 5000 bytes, and no element is reported, so parsing
    // waits for a complete answer.
    const std::vector<Case> cases = {
        {"ends early", Script::respond(200, "application/xml", whole.substr(0, whole.size() - 20)),
         true},
        {"not well formed",
         Script::respond(200, "application/xml",
                         R"(<weatherdata><location name="A"></weatherdata>)"),
         true},
        {"an error page", Script::respond(404, "text/html", "<html><body>Not here</body></html>"),
         true},
        {"the connection drops inside the body",
         Script::raw("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: 5000\r\n"
                     "Connection: close\r\n\r\n" +
                     whole),
         false},
        {"no answer at all", Script::drop(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setHeader(before);
        log.clear();
        server.script(kPath, c.answer);
        reader = WCPController::loadXMLByURL(address());
        platform::RunLoop::main().runPending();
        EXPECT_EQ(header(), before);
        EXPECT_FALSE(log.contains("Ended!!!"));
        // The address line is logged in every case, so more than one line means that at least one
        // element was reported.
        EXPECT_EQ(log.lines().size() > 1, c.anyElement);
    }
}

TEST_F(WCPControllerTest, AnAddressThatCannotBeReachedLeavesTheLabels) {
    const Header before{"1" + kRing, "Before", "2 mm", "Before", "3" + kRing, "Before"};
    setHeader(before);
    // Nothing listens on this port, so the connection is refused at once and the test needs no
    // outside network.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) + kPath;
    for (const std::string& address : {refused, std::string("no address at all")}) {
        SCOPED_TRACE(address);
        log.clear();
        reader = WCPController::loadXMLByURL(address);
        platform::RunLoop::main().runPending();
        EXPECT_EQ(header(), before);
        // The address is logged before it is used, so even a text that is no URL leaves exactly
        // this one line.
        EXPECT_EQ(log.lines(), std::vector<std::string>{"LOADXMLBYURL: " + address});
    }
}

// The load runs on a worker while this thread holds back its loop, which separates reading the
// document from writing the labels.
TEST_F(WCPControllerTest, OnAnotherThreadTheLabelsAreWrittenOnlyByTheMainLoopInOrder) {
    server.script(
        kPath,
        Script::respond(200, "application/xml",
                        extremesDocument(extremesElements(six("21", "3", "-3", "20", "2", "-2")))));
    platform::BackgroundThread worker([this] { reader = WCPController::loadXMLByURL(address()); });
    // The wait only sleeps and never runs the main loop, since that would carry out the label
    // writes before the check that they are still pending. Ten seconds bounds a load that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!worker.isFinished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(worker.isFinished());
    // The reader has reached the end of the document here, so empty labels below mean the writes
    // are queued, not that reading is unfinished.
    EXPECT_TRUE(log.contains("Ended!!!"));
    EXPECT_EQ(header(), (Header{"", "", "", "", "", ""}));  // nothing yet: the loop has not run
    platform::RunLoop::main().runPending();
    EXPECT_EQ(header(), (Header{deg("21"), "Oslo", "3 mm", "Bergen", deg("-3"), "Tromsø"}));
}
