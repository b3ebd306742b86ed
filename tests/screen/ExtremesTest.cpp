// The extremes at start-up: the header's labels filled from the service once, the window
// answering while the download waits, and an application that can end during it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/Button.h"
#include "platform/InputRouter.h"
#include "platform/Label.h"
#include "platform/RunLoop.h"
#include "screen/Settings.h"
#include "support/AppHarness.h"
#include "support/ExtremesLabels.h"
#include "support/ForecastDocuments.h"
#include "support/scripted/ScriptedServer.h"

using tovo::test::AppHarness;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

using tovo::test::kRing;
constexpr const char* kPath = tovo::test::kExtremesPath;

using Header = tovo::test::ExtremesRows;
const Header kEmpty{"", "", "", "", "", ""};

// The six entries form two groups of three, and the expected header takes the more extreme of each
// pair: 38 over 24 for the warmest, 31.4 over 12.5 for the wettest, -41 over -12 for the coldest.
// The winners come from both groups, so reading just one group would fail.
std::string document() {
    return tovo::test::extremesDocument(tovo::test::extremesElements({{"Kautokeino", "24"},
                                                                      {"Bergen", "31.4"},
                                                                      {"Karasjok", "-12"},
                                                                      {"Cairo", "38"},
                                                                      {"Mumbai", "12.5"},
                                                                      {"Yakutsk", "-41"}}));
}
const Header kShown{"38" + kRing, "Cairo", "31.4 mm", "Bergen", "-41" + kRing, "Yakutsk"};

Header header(const tovoAppDelegate& d) {
    return tovo::test::extremesRows(d);
}

class ExtremesTest : public ::testing::Test {
  protected:
    // The host must be set before launch(), which starts the download; each test therefore
    // launches for itself, after scripting its answer.
    void SetUp() override { app->setSetting(settings::kForecastApiHost, server.baseUrl()); }
    // The server stops first because the application's end waits for its reader, which could
    // otherwise be left on an answer still held back. Plain member destruction would take them in
    // the opposite order.
    void TearDown() override {
        server.stop();
        app.reset();
    }

    // Compares all six labels at once, so a half-filled header does not count as shown. On false
    // the callers print what the labels held.
    bool waitForHeader(const Header& shown) {
        return app->runUntil([&] { return header(*app->delegate) == shown; });
    }

    ScriptedServer server;
    std::unique_ptr<AppHarness> app = std::make_unique<AppHarness>();
};

}  // namespace

TEST_F(ExtremesTest, StartUpFillsTheHeaderOnceFromTheInterfaceHost) {
    server.script(kPath, Script::respond(200, "application/xml; charset=utf-8", document()));
    app->launch();
    ASSERT_TRUE(waitForHeader(kShown)) << testing::PrintToString(header(*app->delegate));
    EXPECT_TRUE(app->log.contains("LOADXMLBYURL: " + server.baseUrl() + kPath));
    // Five more seconds of run loop give a repeated download the chance to show up in the count
    // below.
    app->advance(5.0);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, kPath);
    EXPECT_EQ(requests[0].method, "GET");
}

TEST_F(ExtremesTest, TheWindowAnswersWhileTheDownloadWaits) {
    server.script(kPath,
                  Script::held(Script::respond(200, "application/xml; charset=utf-8", document())));
    app->launch();  // returns although the service has not answered
    // Makes sure the download is really under way, so that what follows happens during the wait
    // and not before it.
    ASSERT_TRUE(server.waitForRequest(kPath).has_value());

    bool fired = false;
    platform::performSelectorAfterDelay(
        &fired, [&] { fired = true; }, 0.5);
    // Just past the 0.5 second delay: the timer fires only if the run loop is not blocked by the
    // download.
    app->advance(0.6);
    EXPECT_TRUE(fired);

    bool clicked = false;
    auto button = platform::Button::make(platform::RectMake(100, 300, 80, 40));
    button->addTarget(&clicked, [&](const platform::ViewPtr& /*sender*/) { clicked = true; });
    app->root()->addSubview(button);
    platform::InputRouter router{app->window};
    // The middle of the button: 100 + 80 / 2 and 300 + 40 / 2.
    router.press({140, 320});
    router.release({140, 320});
    EXPECT_TRUE(clicked);

    // Still empty, which shows that the timer and the click were handled before the answer was let
    // go.
    EXPECT_EQ(header(*app->delegate), kEmpty);
    server.release();
    EXPECT_TRUE(waitForHeader(kShown)) << testing::PrintToString(header(*app->delegate));
}

TEST_F(ExtremesTest, TheApplicationCanEndWhileTheDownloadWaits) {
    server.script(kPath,
                  Script::held(Script::respond(200, "application/xml; charset=utf-8", document())));
    app->launch();
    ASSERT_TRUE(server.waitForRequest(kPath).has_value());
    // Shares ownership of the label, so it can still be read after its delegate is gone.
    const std::shared_ptr<platform::Label> oldLabel = app->delegate->warmestNameTextfield;

    // The answer comes while the delegate's end waits for its reader, on the main thread.
    std::thread answer([&] {
        // The pause lets the main thread get into reset() first. The release needs its own thread
        // because reset() blocks the main one until the reader is done.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.release();
    });
    app.reset();
    answer.join();

    // The next application's header gets nothing of the old reader's writes.
    app = std::make_unique<AppHarness>();
    app->launch();
    app->advance(1.0);
    // The second of run loop before this would have let a write queued by the old reader reach the
    // labels.
    EXPECT_EQ(header(*app->delegate), kEmpty);
    EXPECT_EQ(oldLabel->text(), "");
}
