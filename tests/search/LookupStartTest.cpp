// The lookup a search starts when nothing matches, over loopback: the request as sent, and
// which answer is read when searches and requests overlap.
#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/TableView.h"
#include "screen/Settings.h"
#include "support/AppHarness.h"
#include "support/ForecastDocuments.h"
#include "support/scripted/ScriptedServer.h"

using tovo::test::AppHarness;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

const std::string kLookupPath = "/maps/api/geocode/json";
// A well-formed answer without a single hit, so a lookup that completes leaves the search results
// empty.
const std::string kAnswer = R"({"status": "OK", "results": []})";

class LookupStartTest : public ::testing::Test {
  protected:
    // The setting points lookups at the scripted server and is made before launch(), so the
    // application never runs with another lookup address.
    void SetUp() override {
        platform::Application::sharedApplication().setSetting(settings::kGeocodingService,
                                                              server.baseUrl());
        app.launch();
    }
    // The delegate is called directly after the text is set, so the search has been handled by the
    // time this returns.
    void type(const std::string& text) {
        app.delegate->searchBar->setText(text);
        app.delegate->searchBarTextDidChange(*app.delegate->searchBar, text);
    }
    // Escapes nothing itself: callers pass the text already percent-encoded, which keeps the
    // expected form independent of the code under test.
    static std::string lookupTarget(const std::string& escapedText) {
        return kLookupPath + "?address=" + escapedText + "&sensor=false";
    }
    // Gives late callbacks a moment to come, for checks that they do not.
    void settle() {
        // The condition is never true, so the loop runs for the full 0.5 s.
        app.runUntil([] { return false; }, 0.5);
    }

    // Declared before app, so the server is built first and destroyed last and is there for as
    // long as the application may talk to it.
    ScriptedServer server;
    AppHarness app;
};

TEST_F(LookupStartTest, TheTypedTextIsSentAsTypedEscapedAsUTF8) {
    server.setFallback(Script::respond(200, "application/json", kAnswer));
    struct Case {
        std::string typed;
        std::string sent;
    };
    // Three blanks do start a lookup, while one or two would only hide the table.
    const std::vector<Case> cases = {
        {"Troms\xc3\xb8 Xy", "Troms%C3%B8%20Xy"},  // its case kept, ø in UTF-8, a blank
        {"   ", "%20%20%20"},
        // Characters that would end or split the value stay part of it.
        {"Zq&sensor=true#x+y", "Zq%26sensor%3Dtrue%23x%2By"},
    };
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(app.delegate->jsonMode, "lookup") << c.typed;
        const auto got = server.waitForRequest(lookupTarget(c.sent));
        ASSERT_TRUE(got) << c.typed;
        EXPECT_EQ(got->method, "GET");
        // The answer of each is read before the next is typed.
        ASSERT_TRUE(app.runUntil([&] {
            // The log is not cleared between cases, so the completions add up: the case at index 1
            // waits for a count of 2. The index comes from the element's address, which is why c
            // has to be a reference into cases.
            return app.log.count("Connection did finish loading") ==
                   static_cast<size_t>(&c - &cases[0] + 1);
        }));
    }
}

TEST_F(LookupStartTest, TheCompletionEmptiesTheResultTable) {
    server.setFallback(Script::held(Script::respond(200, "application/json", kAnswer)));
    type("zzyzx");
    ASSERT_TRUE(server.waitForRequests(1));
    // While the answer is held back, the one row is the placeholder; without the hold it could be
    // gone before this check.
    ASSERT_EQ(app.delegate->resultTable->numberOfRowsInSection(0), 1);
    server.release();
    ASSERT_TRUE(app.runUntil([&] { return app.log.contains("Connection did finish loading"); }));
    EXPECT_TRUE(app.delegate->searchArray.empty());
    EXPECT_EQ(app.delegate->resultTable->numberOfRowsInSection(0), 0);
    // The rows on show are checked besides the row count, because they change only once the table
    // has been reloaded.
    EXPECT_TRUE(app.delegate->resultTable->visibleRows().empty());
}

TEST_F(LookupStartTest, LocalMatchesEndTheRunningLookup) {
    server.setFallback(Script::held(Script::respond(200, "application/json", kAnswer)));
    type("zzyzx");
    ASSERT_TRUE(server.waitForRequests(1));
    type("bergen");
    // A copy, so that a late answer writing to searchArray would show up in the comparison below.
    const auto local = app.delegate->searchArray;
    ASSERT_EQ(local.size(), 1U);
    EXPECT_EQ(app.delegate->jsonMode, "norm");
    server.release();
    // Without this wait the checks below would pass merely because no callback had had time to
    // run.
    settle();
    EXPECT_FALSE(app.log.contains("Connection did finish loading"));
    EXPECT_FALSE(app.log.contains("Connection did receive data"));
    EXPECT_EQ(app.delegate->searchArray, local) << "the old answer replaced nothing";
    EXPECT_EQ(app.delegate->resultTable->numberOfRowsInSection(0), 1);
}

TEST_F(LookupStartTest, EachLookupReplacesTheOneBefore) {
    server.setFallback(Script::held(Script::respond(200, "application/json", kAnswer)));
    type("zzyzx");
    type("zzyzxq");
    // Only the second target is awaited, so the test does not depend on whether the first request
    // reached the server before it was replaced.
    ASSERT_TRUE(server.waitForRequest(lookupTarget("zzyzxq")));
    server.release();
    ASSERT_TRUE(app.runUntil([&] { return app.log.contains("Connection did finish loading"); }));
    // The first completion has been seen; the extra time lets a second one, from the replaced
    // lookup, raise the count to 2 if it still came.
    settle();
    EXPECT_EQ(app.log.count("Connection did finish loading"), 1U);
}

TEST_F(LookupStartTest, LocalMatchesLeaveARunningForecastRequestAlone) {
    const std::string path = "/place/Norway/Vestland/Bergen/Bergen/forecast.xml";
    server.script(
        path, Script::held(Script::respond(200, "application/xml",
                                           tovo::test::forecastDocument(tovo::test::periods(4)))));
    app.delegate->currentPlace = "Bergen";
    app.delegate->currentCounty = "Vestland";
    // The place is set by hand and the fixture stores no lists, so this forecast request is the
    // only one under way.
    app.delegate->currentXMLString = server.baseUrl() + path;
    app.delegate->getForecast();
    ASSERT_TRUE(server.waitForRequest(path));
    // "os" has local matches and so takes the branch that ends a running lookup; a forecast
    // request has to survive it.
    type("os");
    ASSERT_FALSE(app.delegate->searchArray.empty());
    server.release();
    EXPECT_TRUE(app.runUntil([&] { return app.log.contains("start to parse XML"); }));
    // The document holds four periods, and each becomes one tile, so the held answer was read in
    // full.
    EXPECT_EQ(app.delegate->tilesArray().size(), 4U);
}

}  // namespace
