// The forecast request over real loopback sockets: what is sent, the completion handing the
// body to the reader, every failure path, and overlapping requests.
#include <gtest/gtest.h>

#include <chrono>

#include "StandinFixture.h"
#include "screen/ViewTags.h"
#include "support/AppHarness.h"
#include "support/ForecastDocuments.h"
#include "support/scripted/ScriptedServer.h"

using tovo::test::AppHarness;
using tovo::test::forecastDocument;
using tovo::test::periods;
using tovo::test::Script;
using tovo::test::ScriptedServer;
using tovo::test::StandinFixture;

namespace {

// SetUp launches the app, so each test starts with a running screen and points its requests at a
// scripted loopback server. A test scripts the answer first, then calls request, then runs the app
// until a log line shows how far the request came. The log is the main witness here: its lines
// tell whether, how often and in which order the steps happened.
class ForecastRequestTest : public ::testing::Test {
  protected:
    void SetUp() override { app.launch(); }

    // Makes the place current and runs the request as a tap on a result does.
    void request(const std::string& path) {
        // getForecast takes no arguments and works from these fields, so they must be set before
        // the call. The two names return in the title the tests expect, "Forecast for Røros,
        // Trøndelag".
        app.delegate->currentPlace = "Røros";
        app.delegate->currentCounty = "Trøndelag";
        app.delegate->currentXMLString = server.baseUrl() + path;
        app.delegate->getForecast();
    }
    bool waitForLog(const std::string& line, double seconds = 10) {
        // A timeout gives false and no failure of its own, so a caller has to assert the result.
        return app.runUntil([&] { return app.log.contains(line); }, seconds);
    }
    size_t laidOutTiles() const {
        size_t n = 0;
        // Tiles are told from the grid's other subviews by tag alone: a tag of kDayStrip or above
        // is not counted.
        for (const auto& v : app.delegate->gridScroll->subviews())
            n += v->tag() < tags::kDayStrip ? 1 : 0;
        return n;
    }
    // The state between a request and its fill: opaque box, turning spinner, transparent grid and
    // no tiles. The last check counts over the whole log, so it holds only while no document has
    // been read since the log was last cleared.
    void expectLoadingStateKept() {
        auto& box = *app.delegate->box;
        EXPECT_EQ(box.alpha(), 1);
        EXPECT_EQ(box.center(), (platform::Point{650, 399}));
        // The cast gives null for a view of another type, so the check below tests the pointer
        // before asking whether it animates.
        auto spinner = std::dynamic_pointer_cast<platform::ActivityIndicatorView>(
            box.viewWithTag(tags::kLoadingSpinner));
        EXPECT_TRUE(spinner && spinner->isAnimating());
        EXPECT_EQ(app.delegate->gridScroll->alpha(), 0);
        EXPECT_TRUE(app.delegate->tilesArray().empty());
        EXPECT_EQ(app.log.count("XML DOCUMENT PARSING DONE"), 0u);
    }

    // Declared before the app so that it is destroyed after it: the app goes away while its server
    // still exists.
    ScriptedServer server;
    AppHarness app;
};

}  // namespace

TEST_F(ForecastRequestTest, NorwegianLettersAreSentInISOLatin1) {
    server.setFallback(Script::respond(200, "application/xml", forecastDocument(periods(2))));
    // The path is given in UTF-8, where ø is the two bytes C3 B8 and Å is C3 85. On the wire each
    // must be one Latin-1 byte, %F8 and %C5, and the blank %20.
    request("/place/Norway/Tr\xc3\xb8ndelag/R\xc3\xb8ros/R\xc3\xb8ros og \xc3\x85len/forecast.xml");
    auto got = server.waitForRequest(
        "/place/Norway/Tr%F8ndelag/R%F8ros/R%F8ros%20og%20%C5len/forecast.xml");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->method, "GET");
    EXPECT_FALSE(got->header("Cookie"));
    EXPECT_FALSE(got->header("Authorization"));
    ASSERT_TRUE(got->header("User-Agent"));
    EXPECT_EQ(*got->header("User-Agent"), "tovo/1.0 (Qt)");
    EXPECT_TRUE(
        app.log.contains("GETTHEFORECAST -> " + server.baseUrl() +
                         "/place/Norway/Tr%F8ndelag/R%F8ros/R%F8ros%20og%20%C5len/forecast.xml"));
    EXPECT_TRUE(waitForLog("XML DOCUMENT PARSING DONE"));
}

TEST_F(ForecastRequestTest, CompletionHandsTheWholeBodyToTheReader) {
    const std::string body = forecastDocument(periods(8));
    // Slow chunks make the body arrive in pieces that the buffer joins.
    server.script("/f/forecast.xml",
                  Script::slow(200, "application/xml",
                               {body.substr(0, 100), body.substr(100, 700), body.substr(800)},
                               std::chrono::milliseconds(30)));
    // A leftover entry in the search results, so that finding the array empty further down shows
    // that it was cleared on the way.
    app.delegate->searchArray.push_back(std::make_shared<platform::Object>());
    request("/f/forecast.xml");
    // Checked before the test waits for anything: the title must come from the request call and
    // not from the answer.
    EXPECT_EQ(*app.delegate->gridTitleLabel->text(), "Forecast for Røros, Trøndelag");
    ASSERT_TRUE(waitForLog("XML DOCUMENT PARSING DONE"));
    EXPECT_EQ(app.log.count("XML DOCUMENT PARSING DONE"), 1u);
    EXPECT_EQ(app.delegate->tilesArray().size(), 8u);
    EXPECT_EQ(laidOutTiles(), 8u);
    EXPECT_TRUE(app.delegate->searchArray.empty());
    EXPECT_EQ(app.delegate->currentSunrise, "2012-10-13T08:01:23");
    EXPECT_GE(app.log.count("Connection did receive data"), 1u);
    // The first check rules out a missing response line, and the two strict comparisons then rule
    // out a missing finish or parse line as well as a wrong order.
    const long response = app.log.indexOf("Connection did receive response <>");
    const long finish = app.log.indexOf("Connection did finish loading");
    const long parse = app.log.indexOf("start to parse XML");
    EXPECT_GE(response, 0);
    EXPECT_GT(finish, response);
    EXPECT_GT(parse, finish);
    // The fill takes the loading box away again.
    EXPECT_EQ(app.delegate->box->alpha(), 0);
}

TEST_F(ForecastRequestTest, FailuresLeaveTheLoadingStateAndLogOneLine) {
    struct Case {
        const char* name;
        Script script;
        std::string failure;  // what the failure line names after "Connection failed: "
    };
    // The two dropped cases name no error, so any line starting "Connection failed: " satisfies
    // them, while the other two pin domain, code and text. The redirect points back at its own
    // path, so every hop meets the same 302 until the client gives up.
    const std::vector<Case> cases = {
        {"dropped", Script::drop(), ""},
        {"dropped in headers", Script::dropInHeaders(), ""},
        {"endless body", Script::stream(200, "application/xml", std::nullopt),
         "Error Domain=URLErrorDomain Code=-1103 \"resource exceeds maximum size\""},
        {"redirect loop",
         Script::respond(302, "text/html", "").withHeader("Location", "/x/forecast.xml"),
         "Error Domain=URLErrorDomain Code=-1007 \"too many HTTP redirects\""},
    };
    for (const auto& c : cases) {
        // All cases share one app and one path; without this the failure line of the case before
        // would end the wait at once.
        app.log.clear();
        server.script("/x/forecast.xml", c.script);
        request("/x/forecast.xml");
        ASSERT_TRUE(app.runUntil([&] {
            for (const auto& l : app.log.lines()) {
                // Searching backwards from position 0 can match only at the start of the line, so
                // this is a prefix test.
                if (l.rfind("Connection failed: " + c.failure, 0) == 0) return true;
            }
            return false;
        })) << c.name;
        EXPECT_EQ(app.log.count("Connection did finish loading"), 0u) << c.name;
        // Gives anything that was scheduled for after the failure a second to show itself before
        // the state is checked.
        app.advance(1);
        EXPECT_EQ(*app.delegate->gridTitleLabel->text(), "Forecast for Røros, Trøndelag") << c.name;
        expectLoadingStateKept();
        EXPECT_EQ(app.delegate->jsonMode, "norm");
    }
}

TEST_F(ForecastRequestTest, RefusedConnectionThenASecondRequestSucceeds) {
    // Set by hand because request() always puts the scripted server's address in front, and this
    // address has to lead to a closed port.
    app.delegate->currentPlace = "Bergen";
    app.delegate->currentCounty = "Vestland";
    app.delegate->currentXMLString =
        "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) +
        "/place/Norway/Vestland/Bergen/Bergen/forecast.xml";
    app.delegate->getForecast();
    ASSERT_TRUE(app.runUntil([&] {
        for (const auto& l : app.log.lines()) {
            if (l.rfind("Connection failed: ", 0) == 0) return true;
        }
        return false;
    }));
    expectLoadingStateKept();
    // The failed attempt must not block the next one: the same screen, still in its loading state,
    // has to fill with three tiles.
    server.setFallback(Script::respond(200, "application/xml", forecastDocument(periods(3))));
    request("/again/forecast.xml");
    ASSERT_TRUE(waitForLog("XML DOCUMENT PARSING DONE"));
    EXPECT_EQ(laidOutTiles(), 3u);
}

TEST_F(ForecastRequestTest, BodiesThatAreNoDocumentLayOutNothing) {
    struct Case {
        const char* name;
        Script script;
    };
    const std::vector<Case> cases = {
        {"empty body", Script::respond(200, "application/xml", "")},
        {"server error page",
         Script::respond(500, "text/html", "<html><body><h1>Internal error</h1></body></html>")},
        {"broken document",
         Script::respond(200, "application/xml", forecastDocument(periods(4)).substr(0, 300))},
    };
    for (const auto& c : cases) {
        app.log.clear();
        server.script("/bad/forecast.xml", c.script);
        request("/bad/forecast.xml");
        // Unlike a broken connection, these answers do reach the reader, even the empty body and
        // the status 500. What must be missing afterwards is the line that parsing was done.
        ASSERT_TRUE(waitForLog("start to parse XML")) << c.name;
        app.advance(1);
        EXPECT_EQ(app.log.count("XML DOCUMENT PARSING DONE"), 0u) << c.name;
        EXPECT_EQ(app.delegate->box->alpha(), 1) << c.name;
        EXPECT_EQ(app.delegate->gridScroll->alpha(), 0) << c.name;
    }
}

TEST_F(ForecastRequestTest, TheRequestStartedLastIsTheOneRead) {
    // The two documents differ in length and date, two periods against five from 2012-10-20, so
    // the tiles at the end tell which answer was read.
    server.script("/slow/forecast.xml",
                  Script::slow(200, "application/xml", {forecastDocument(periods(2)), ""},
                               std::chrono::milliseconds(300)));
    server.script(
        "/fast/forecast.xml",
        Script::respond(200, "application/xml", forecastDocument(periods(5, "2012-10-20"))));
    request("/slow/forecast.xml");
    // Makes sure the first request has reached the server before the second starts, so that the
    // two really overlap.
    ASSERT_TRUE(server.waitForRequest("/slow/forecast.xml"));
    request("/fast/forecast.xml");
    ASSERT_TRUE(waitForLog("XML DOCUMENT PARSING DONE"));
    // Let the slow answer finish arriving: nothing of it may be read.
    app.runUntil([] { return false; }, 0.8);
    EXPECT_EQ(app.log.count("XML DOCUMENT PARSING DONE"), 1u);
    ASSERT_EQ(app.delegate->tilesArray().size(), 5u);
    EXPECT_EQ(app.delegate->tilesArray()[0]->fromTime, "2012-10-20T00:00:00");
}

TEST_F(ForecastRequestTest, AddressThatCannotBeEscapedStartsNoRequest) {
    // Ł and ź have no place in ISO-8859-1, so no escaped address can be made. The literal is split
    // before the "d" because a hex escape takes in every hex digit after it.
    request(
        "/place/Poland/Lower_Silesia/\xc5\x81\xc3\xb3"
        "d\xc5\xba/forecast.xml");
    EXPECT_TRUE(app.log.contains("GETTHEFORECAST -> (null)"));
    EXPECT_TRUE(
        app.log.contains("Connection failed: Error Domain=URLErrorDomain Code=-1000 \"bad URL\""));
    // The condition is never true, so this just runs the app for 0.3 seconds, time for a stray
    // request to arrive.
    app.runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(server.requests().empty());
    expectLoadingStateKept();
}

TEST_F(ForecastRequestTest, RequestFlipsAMeteogramOnScreenBackFirst) {
    // No answer comes, so what is seen below is the work of the request call alone.
    server.setFallback(Script::hang());
    app.delegate->meteoView = platform::View::make(platform::RectMake(0, 0, 802, 638));
    request("/f/forecast.xml");
    EXPECT_EQ(app.delegate->gridView->transition().type,
              platform::AnimationTransition::None);  // not on screen
    // Now the meteogram has a window, and the same call must flip it away; above it existed but
    // was on no screen, and no transition was set.
    app.delegate->gridView->addSubview(app.delegate->meteoView);
    request("/f/forecast.xml");
    EXPECT_EQ(app.delegate->meteoView->window(), nullptr);
    EXPECT_EQ(app.delegate->gridView->transition().type,
              platform::AnimationTransition::FlipFromLeft);
    EXPECT_LT(app.log.indexOf("almost done with getForecast"), app.log.indexOf("getTheForeCast"));
    server.stop();
}

TEST(ForecastRequestStartUp, FavouriteOnTheStandInIsReadHalfASecondAfterLaunch) {
    StandinFixture standin;
    AppHarness app;
    // The favourite has to be in place before launch, since the launch starts its request.
    standin.favourBergen(app);
    app.launch();
    // The two steps bracket the half second: nothing may have started at 0.45, and the request is
    // due by 0.55.
    app.advance(0.45);
    EXPECT_FALSE(app.log.contains("getTheForeCast"));
    app.advance(0.1);
    ASSERT_TRUE(app.runUntil([&] { return app.log.contains("XML DOCUMENT PARSING DONE"); }));
    EXPECT_GE(app.delegate->tilesArray().size(), 20u);
    app.advance(0.5);
    EXPECT_FALSE(app.delegate->gridView->isHidden());
}
