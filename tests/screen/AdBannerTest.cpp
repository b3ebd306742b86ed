// The ad banner on the real application delegate: the start-only client started first, the
// banner put in front at the end of the start-up, each request replacing it, and the log
// lines of the banner's callbacks, against a scripted ad network.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adclients/BannerView.h"
#include "adclients/StartClient.h"
#include "platform/Application.h"
#include "platform/InputRouter.h"
#include "screen/Settings.h"
#include "support/AdAnswers.h"
#include "support/AppHarness.h"
#include "support/scripted/ScriptedServer.h"
#include "support/scripted/Socket.h"

using adclients::BannerView;
using tovo::test::adAnswer;
using tovo::test::AppHarness;
using tovo::test::bannerPng;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

constexpr const char* kBannerPath = "/ads/banner";
// The delegate's log line runs this name straight into the error's text with no separator, so it
// serves both as the start of a full expected line and as a substring that matches a failure of
// whatever kind.
constexpr const char* kFailureLine = "bannerViewDidFailToReceiveAdWithError";

// The application with its ad networks on a scripted server.
struct AdApp {
    // Both ad addresses are set here, before a test calls launch(), because the start-up already
    // sends a request to each. The start client's answer is scripted once for all tests; the
    // banner path is left unscripted, so a test must script it before launching.
    AdApp() {
        auto& application = platform::Application::sharedApplication();
        application.setSetting(adclients::kBannerServerSetting, server.baseUrl() + kBannerPath);
        application.setSetting(adclients::kStartServerSetting, server.baseUrl() + "/ads/start");
        server.script("/ads/start", Script::respond(200, "text/plain", "ok\n"));
    }

    static Script ad(const std::string& click) {
        return Script::respond(200, "application/octet-stream",
                               adAnswer(click, bannerPng(Qt::darkCyan)));
    }
    // Every banner among the root view's subviews.
    std::vector<std::shared_ptr<BannerView>> banners() const {
        // Collected by type from the live view tree rather than from the delegate's own pointer,
        // so a replaced banner left behind in the window would be counted too.
        std::vector<std::shared_ptr<BannerView>> found;
        for (const auto& v : app.root()->subviews()) {
            if (auto b = std::dynamic_pointer_cast<BannerView>(v)) found.push_back(b);
        }
        return found;
    }
    // The count covers the whole log since the harness began, not just new lines: to wait for a
    // second banner after a first has been logged, pass 2, as 1 would be met at once.
    bool logged(const std::string& line, std::size_t times = 1) {
        return app.runUntil([&] { return app.log.count(line) >= times; });
    }

    // Declared before the application, so it is built first and destroyed last: the application
    // never outlives the server its ad clients talk to.
    ScriptedServer server;
    AppHarness app;
};

TEST(AdBanner, StartUpStartsTheStartClientAndEndsWithABannerInFrontAskingForAnAd) {
    AdApp a;
    a.server.script(kBannerPath, AdApp::ad("http://ads.example/"));
    a.app.launch();

    const auto& views = a.app.root()->subviews();
    const auto& banner = a.app.delegate->bannerView_;
    ASSERT_NE(banner, nullptr);
    // The last subview is drawn on top, so being last is what "in front" means here.
    EXPECT_EQ(views.back(), banner);
    EXPECT_EQ(a.banners().size(), 1U);
    EXPECT_EQ(banner->frame(), platform::RectMake(288, 95, 468, 60));
    EXPECT_EQ(banner->delegate(), a.app.delegate.get());
    EXPECT_EQ(banner->publisherID(),
              platform::Application::sharedApplication().setting(settings::kAdPublisherId));
    EXPECT_EQ(banner->presentingViewController(), a.app.controller);
    EXPECT_EQ(a.app.log.count("Banner view send request"), 1U);
    // The banner's request must follow the end of the initialization in the log; the count of one
    // above also rules out an earlier request.
    EXPECT_GT(a.app.log.indexOf("Banner view send request"),
              a.app.log.indexOf("Ended initialization"));

    ASSERT_TRUE(a.logged("did receive banner"));
    const auto adRequest = a.server.waitForRequest(kBannerPath);
    ASSERT_TRUE(adRequest);
    const auto& settingOf = [](const char* key) {
        return platform::Application::sharedApplication().setting(key);
    };
    EXPECT_NE(adRequest->target.find("publisher=" + settingOf(settings::kAdPublisherId)),
              std::string::npos);
    // Two test devices are sent under the same key, the fixed Simulator first and the one from the
    // settings second, so the match covers their order as well.
    EXPECT_NE(adRequest->target.find("&testdevice=Simulator&testdevice=" +
                                     settingOf(settings::kAdTestDevice)),
              std::string::npos);
    const auto start = a.server.waitForRequest("/ads/start");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->target, "/ads/start?app=" + settingOf(settings::kAdAppId));
    // One request from the start client and one from the banner: a retry or a doubled start would
    // make it three.
    EXPECT_EQ(a.server.requests().size(), 2U);
}

TEST(AdBanner, RequestAdReplacesTheBannerWithANewOneInFrontThatAsksAgain) {
    AdApp a;
    a.server.script(kBannerPath, AdApp::ad("http://ads.example/"));
    a.app.launch();
    ASSERT_TRUE(a.logged("did receive banner"));
    // A copy of the pointer, not a reference: it keeps the old banner alive for the checks below
    // and stays on it when requestAd() changes the delegate's member.
    const std::shared_ptr<BannerView> old = a.app.delegate->bannerView_;
    // Something added after the banner, as the table code's views may be.
    a.app.root()->addSubview(platform::View::make(platform::RectMake(0, 0, 10, 10)));

    a.app.delegate->requestAd();
    const auto& fresh = a.app.delegate->bannerView_;
    EXPECT_NE(fresh, old);
    EXPECT_EQ(old->superview(), nullptr);
    // With its delegate cleared, the old banner has nobody to report to, even while someone else
    // still holds it.
    EXPECT_EQ(old->delegate(), nullptr);
    // The plain view added above was in front of the old banner, so the new one has to be added at
    // the end and not put into the old one's position.
    EXPECT_EQ(a.app.root()->subviews().back(), fresh);
    EXPECT_EQ(a.banners().size(), 1U);
    EXPECT_EQ(fresh->frame(), platform::RectMake(288, 95, 468, 60));
    EXPECT_EQ(fresh->delegate(), a.app.delegate.get());
    EXPECT_EQ(a.app.log.count("Banner view send request"), 2U);
    ASSERT_TRUE(a.logged("did receive banner", 2));
    EXPECT_EQ(a.server.requests().size(), 3U);  // the start and two ad requests
}

TEST(AdBanner, AReplacedBannersAnswerDoesNotReachTheDelegate) {
    // The first banner's network is silent until its deadline; an ad or an error might
    // come back for it later still: neither must be heard of.
    AdApp a;
    // The answers are handed out in order of arrival: the first ad request hangs and the second
    // gets an ad.
    a.server.scriptSequence(kBannerPath, {Script::hang(), AdApp::ad("http://second.example/")});
    a.app.launch();
    // Two requests are the start client's and the first banner's. Without this wait the
    // replacement could ask first and take the hanging answer meant for the old banner.
    ASSERT_TRUE(a.app.runUntil([&] { return a.server.requests().size() >= 2; }));
    // Held on to, as a platform may still hold a view it was showing.
    const std::shared_ptr<BannerView> old = a.app.delegate->bannerView_;
    a.app.delegate->requestAd();
    ASSERT_TRUE(a.logged("did receive banner"));
    a.app.advance(BannerView::kLoadTimeout + 1);  // the old banner's load fails now

    // One line is the replacement's own; a second could only come from the banner that was
    // replaced.
    EXPECT_EQ(a.app.log.count("did receive banner"), 1U);
    for (const auto& line : a.app.log.lines()) {
        EXPECT_EQ(line.find(kFailureLine), std::string::npos) << line;
    }
}

TEST(AdBanner, TwoRequestsInQuickSuccessionLeaveExactlyOneBanner) {
    AdApp a;
    a.server.script(kBannerPath, AdApp::ad("http://ads.example/"));
    a.app.launch();
    // No run loop turn is asked for between the two calls, so the first replacement is itself
    // replaced before its answer can be handled here.
    a.app.delegate->requestAd();
    a.app.delegate->requestAd();

    ASSERT_EQ(a.banners().size(), 1U);
    EXPECT_EQ(a.banners().front(), a.app.delegate->bannerView_);
    EXPECT_EQ(a.app.root()->subviews().back(), a.app.delegate->bannerView_);
    // One request from the start-up and one from each call: replaced banners did ask, though only
    // the last may report.
    EXPECT_EQ(a.app.log.count("Banner view send request"), 3U);
    ASSERT_TRUE(a.logged("did receive banner"));
    // Running past the load deadline gives the answers of the two replaced banners time to turn
    // up, so the count of one below is not just a matter of looking too early.
    a.app.advance(BannerView::kLoadTimeout + 1);
    EXPECT_EQ(a.app.log.count("did receive banner"), 1U);
    EXPECT_EQ(a.banners().size(), 1U);
}

TEST(AdBanner, AFailureIsLoggedAsTheCallbacksNameAndWhatWentWrong) {
    struct Case {
        const char* name;
        bool serverDown;
        Script answer;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"server down", true, Script::hang(),
         std::string(kFailureLine) +
             "No connection to the ad network: Could not connect to the server."},
        {"not an image", false,
         Script::respond(200, "", adAnswer("http://ads.example/", "<html>an error page</html>")),
         std::string(kFailureLine) +
             "Bad answer from the ad network: the ad's image is not an image."},
    };
    // A new AdApp for each case starts with an empty log and sets the banner address again, which
    // undoes the closed port that the first case leaves in the shared application's settings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdApp a;
        a.server.script(kBannerPath, c.answer);
        if (c.serverDown) {
            // This has to come after AdApp's constructor, which would overwrite it, and before
            // launch(), which sends the request. Nothing listens on the port, so the connection is
            // refused and the scripted answer is not used.
            platform::Application::sharedApplication().setSetting(
                adclients::kBannerServerSetting,
                "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) + "/ads");
        }
        a.app.launch();
        ASSERT_TRUE(a.logged(c.line)) << "log: " << a.app.log.lines().back();
        EXPECT_FALSE(a.app.log.contains("did receive banner"));
        // The banner stays where it was put.
        EXPECT_EQ(a.banners().size(), 1U);
        EXPECT_EQ(a.app.root()->subviews().back(), a.app.delegate->bannerView_);
    }
}

TEST(AdBanner, AClickOnTheAdLogsWillLeaveAndOpensItsAddress) {
    AdApp a;
    a.server.script(kBannerPath, AdApp::ad("http://ads.example/landing"));
    std::vector<std::string> opened;
    auto& application = platform::Application::sharedApplication();
    // The handler belongs to the shared application and captures this test's locals by reference.
    // The check inside it runs at the moment of opening, which proves the order: first the
    // callback's log line, then the address.
    application.setOpenURLHandler([&](const platform::URL& url) {
        opened.push_back(url.absoluteString());
        EXPECT_TRUE(a.app.log.contains("WILL LEAVE...")) << "opened before the callback";
        return true;
    });
    a.app.launch();
    ASSERT_TRUE(a.logged("did receive banner"));

    platform::InputRouter router(a.app.window);
    // The point lies inside the banner's frame, which spans 288 to 756 across and 95 to 155 down;
    // press and release at the same place make a click.
    router.press({500, 140});
    router.release({500, 140});
    // Removed before the captured locals go out of scope, as the shared application outlives this
    // test.
    application.setOpenURLHandler(nullptr);
    EXPECT_EQ(a.app.log.count("WILL LEAVE..."), 1U);
    EXPECT_EQ(opened, std::vector<std::string>{"http://ads.example/landing"});
}

}  // namespace
