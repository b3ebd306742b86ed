// The banner client against a scripted ad network over loopback: what it asks for, what it
// shows, what it tells its delegate (held weakly), and how a click leaves for the ad.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adclients/BannerView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/InputRouter.h"
#include "platform/RunLoop.h"
#include "platform/URLConnection.h"
#include "support/AdAnswers.h"
#include "support/scripted/ScriptedServer.h"
#include "support/scripted/Socket.h"

using adclients::AdRequest;
using adclients::BannerView;
using adclients::AdErrorCode::BadAnswer;
using adclients::AdErrorCode::NoAd;
using adclients::AdErrorCode::NoConnection;
using adclients::AdErrorCode::RequestRefused;
using adclients::AdErrorCode::TimedOut;
using platform::RectMake;
using platform::RunLoop;
using tovo::test::adAnswer;
using tovo::test::bannerPng;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

// The tests script a server's answer at one path, point the banner's server setting at it, start a
// load and run the main loop until the outcome appears. Delegate calls and opened addresses are
// appended to one list of strings, so a single comparison checks what happened, in which order,
// and that nothing else did. The loop runs on a virtual clock, which lets a test step past the
// load deadline. The setting, the open-URL handler and the density preference live outside the
// fixture, so they are set or reset around each test.
constexpr const char* kPath = "/ads/banner";

// Writes what a banner tells it into a list that outlives it.
class Recorder : public adclients::BannerViewDelegate {
  public:
    // Keeps a reference, not a copy: the list must be constructed before the recorder and
    // destroyed after it.
    explicit Recorder(std::vector<std::string>& events) : events_(events) {}
    void bannerViewDidReceiveAd(BannerView& /*b*/) override { events_.emplace_back("received"); }
    void bannerViewDidFailToReceiveAdWithError(BannerView& /*b*/,
                                               const platform::Error& e) override {
        // Same layout as failed() builds, but with the domain taken from the error, so a wrong
        // domain breaks the comparison too.
        events_.push_back("failed " + std::to_string(e.code) + " " + e.domain + ": " +
                          e.localizedDescription);
    }
    void bannerViewWillLeaveApplication(BannerView& /*b*/) override {
        events_.emplace_back("leave");
    }

  private:
    std::vector<std::string>& events_;
};

std::string failed(int code, const std::string& description) {
    return "failed " + std::to_string(code) + " AdErrorDomain: " + description;
}

// Members are destroyed in reverse order of declaration: the banner goes first, then the recorder
// it reports to, then the list the recorder writes into. Keep that order when adding members.
class BannerLoad : public testing::Test {
  protected:
    void SetUp() override {
        RunLoop::main().setClock(clock);
        app().setSetting(adclients::kBannerServerSetting, server.baseUrl() + kPath);
        // The handler captures the fixture, and its entries go into the same list as the
        // delegate's, which is what lets a test check that "leave" comes before "open".
        app().setOpenURLHandler([this](const platform::URL& url) {
            events.push_back("open " + url.absoluteString());
            return true;
        });
        banner->setDelegate(&recorder);
        banner->setPublisherID("a1b2c3d4e5f6a7b");
    }
    void TearDown() override {
        // The application object is shared and outlives the fixture, so a handler left in place
        // would point at a destroyed test.
        app().setOpenURLHandler(nullptr);
        // Reset here rather than at the end of the test that sets it, so that a failed ASSERT,
        // which returns early, cannot leak the preference into the next test.
        platform::Image::setPreferHighDensity(false);
    }

    static platform::Application& app() { return platform::Application::sharedApplication(); }

    void load() {
        AdRequest request = AdRequest::request();
        // Two devices, so that the request has to repeat its testdevice parameter.
        request.setTestDevices({"Simulator", "0123456789abcdef0123456789abcdef01234567"});
        banner->loadRequest(request);
    }
    // Runs the loop until the banner has told its delegate something.
    bool waitForOutcome(std::size_t count = 1) {
        // Counts everything in the list, not just what is new. A test that loads repeatedly clears
        // the list first, and one that has already recorded an event asks for a higher count.
        return RunLoop::main().runUntil([&] { return events.size() >= count; }, 20.0);
    }
    // Runs the loop until the network has had `count` requests.
    bool requestsArrived(std::size_t count) {
        // The server's list grows over the whole test, so `count` is a running total across loads.
        return RunLoop::main().runUntil([&] { return server.requests().size() >= count; }, 20.0);
    }
    platform::ImagePtr shownImage() const {
        // Null stands for "no ad shown": either there is no subview or the first one is not an
        // image view.
        if (banner->subviews().empty()) return nullptr;
        auto view = std::dynamic_pointer_cast<platform::ImageView>(banner->subviews().front());
        return view ? view->image() : nullptr;
    }
    // Touches down and up at a point of the banner's superview.
    void tap(const platform::ViewPtr& root, platform::Point p) {
        // Points are in the root's coordinates. The banner covers x from 288 to 756 and y from 95
        // to 155, so {300, 120} hits it and {280, 120} misses it by 8.
        platform::InputRouter router(root);
        router.press(p);
        router.release(p);
    }

    std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>();
    ScriptedServer server;
    std::vector<std::string> events;
    Recorder recorder{events};
    std::shared_ptr<BannerView> banner = BannerView::make(RectMake(288, 95, 468, 60));
};

TEST_F(BannerLoad, AsksWithPublisherAndTestDevicesShowsTheImageAndTellsTheDelegate) {
    server.script(kPath, Script::respond(200, "application/octet-stream",
                                         adAnswer("http://ads.example/x", bannerPng(Qt::red))));
    load();
    // The loop has not run since the load began, so an event here would mean that the delegate was
    // called from inside loadRequest.
    EXPECT_TRUE(events.empty()) << "told before the answer was in";
    ASSERT_TRUE(waitForOutcome());

    EXPECT_EQ(events, std::vector<std::string>{"received"});
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1U);
    // Compared as a whole, so the order of the parameters counts as well. The size is that of the
    // banner's frame, and the scale is 1 because the high-density preference is off.
    EXPECT_EQ(sent[0].target,
              "/ads/banner?publisher=a1b2c3d4e5f6a7b&size=468x60&scale=1"
              "&testdevice=Simulator&testdevice=0123456789abcdef0123456789abcdef01234567");
    const auto image = shownImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().width, 468);
    EXPECT_EQ(image->size().height, 60);
    EXPECT_EQ(banner->frame(), RectMake(288, 95, 468, 60));
}

TEST_F(BannerLoad, OnAHighDensityScreenAsksForTwiceThePixels) {
    // Has to come before the load, because the scale is part of the request.
    platform::Image::setPreferHighDensity(true);
    server.script(kPath,
                  Script::respond(200, "", adAnswer("http://a.example/", bannerPng(Qt::red, 2))));
    load();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(events, std::vector<std::string>{"received"});
    // The closing & makes the match exact, so scale=20 would not pass. It is there because the
    // test devices follow the scale.
    EXPECT_NE(server.requests().at(0).target.find("&scale=2&"), std::string::npos);
    // The width stays 468 although the picture is made for scale 2: the image's size is measured
    // in layout units, not in pixels.
    EXPECT_EQ(shownImage()->size().width, 468);
}

TEST_F(BannerLoad, EveryFailureEndsInTheFailureCallbackAndShowsNothing) {
    struct Case {
        const char* name;
        Script script;
        std::string event;
    };
    const std::string tooLong =
        "longer than " + std::to_string(BannerView::kMaxAnswerBytes) + " bytes.";
    // One byte over the limit, the smallest body that has to be turned down.
    const std::string huge(BannerView::kMaxAnswerBytes + 1, 'x');
    // The raw answer has no Content-Length and ends when the connection closes, so its size shows
    // only as the bytes come in; both huge bodies must end in the same message. The refused case
    // also checks that the server's text is quoted without its newline: "no publisher
    // identifier\n" becomes "(status 400: no publisher identifier).".
    std::vector<Case> cases = {
        {"not an image",
         Script::respond(200, "", adAnswer("http://a.example/", "<html>not a picture</html>")),
         failed(BadAnswer, "Bad answer from the ad network: the ad's image is not an image.")},
        {"a page instead of an ad", Script::respond(200, "text/html", "<html>hello</html>"),
         failed(BadAnswer, "Bad answer from the ad network: not an ad answer.")},
        {"huge body, announced", Script::respond(200, "", huge),
         failed(BadAnswer, "Bad answer from the ad network: " + tooLong)},
        {"huge body, unannounced",
         Script::raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + huge),
         failed(BadAnswer, "Bad answer from the ad network: " + tooLong)},
        {"no ad", Script::respond(204, "", ""), failed(NoAd, "The ad network has no ad to show.")},
        {"refused", Script::respond(400, "text/plain", "no publisher identifier\n"),
         failed(RequestRefused,
                "The ad network refused the request (status 400: no publisher identifier).")},
        {"server failure", Script::respond(503, "", ""),
         failed(BadAnswer, "Bad answer from the ad network: status 503.")},
        {"connection dropped", Script::drop(),
         failed(NoConnection, "No connection to the ad network: The network connection was lost.")},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the previous case's event would satisfy waitForOutcome at once.
        events.clear();
        server.script(kPath, std::move(c.script));
        load();
        ASSERT_TRUE(waitForOutcome());
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(shownImage(), nullptr);
    }
}

TEST_F(BannerLoad, ANetworkThatIsDownOrUnsetIsNoConnection) {
    const std::string down =
        "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) + kPath;
    // A port with no listener, an empty setting, and an address without a scheme. All three share
    // one error code and differ only in the description.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {down, "No connection to the ad network: Could not connect to the server."},
        {"", "No connection to the ad network: no ad network address is set"},
        {"ads.example/banner",
         "No connection to the ad network: its address \"ads.example/banner\" is not a web "
         "address"},
    };
    for (const auto& [address, description] : cases) {
        SCOPED_TRACE(address);
        events.clear();
        app().setSetting(adclients::kBannerServerSetting, address);
        load();
        // An empty or malformed address can be recognised without any network traffic, yet the
        // failure must still arrive through the run loop, as the other outcomes do.
        EXPECT_TRUE(events.empty()) << "told before loadRequest returned";
        ASSERT_TRUE(waitForOutcome());
        EXPECT_EQ(events, std::vector<std::string>{failed(NoConnection, description)});
    }
}

TEST_F(BannerLoad, AServerTooSlowToAnswerTimesOut) {
    // The trickling answer has 400 pieces 50 ms apart, 20 seconds in all against a limit of 10, so
    // only a deadline on the whole load can end it in time.
    const std::vector<std::pair<const char*, Script>> cases = {
        {"silent", Script::hang()},
        // Every piece comes well within the stall time-out, the whole far too late.
        {"trickling", Script::slow(200, "", std::vector<std::string>(400, "ad/1\n"),
                                   std::chrono::milliseconds(50))},
    };
    std::size_t sent = 0;
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        events.clear();
        server.script(kPath, script);
        load();
        // The request must have reached the server before the clock is moved, so that it is the
        // answer that is late. The total grows by one per case because earlier requests stay in
        // the server's list.
        ASSERT_TRUE(requestsArrived(++sent));
        // The two steps bracket the deadline: 9.5 seconds pass with no event, then one more second
        // takes the total to 10.5 and must bring exactly one failure.
        RunLoop::main().advance(BannerView::kLoadTimeout - 0.5);
        EXPECT_TRUE(events.empty());
        RunLoop::main().advance(1.0);
        EXPECT_EQ(events, std::vector<std::string>{failed(
                              TimedOut, "The ad network did not answer within 10 seconds.")});
    }
}

TEST_F(BannerLoad, ADelegateDestroyedOrClearedIsNotToldButTheAdIsStillShown) {
    server.script(kPath,
                  Script::respond(200, "", adAnswer("http://a.example/", bannerPng(Qt::red))));
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cleared");
        // A new banner for each round starts without an image, so the wait below cannot be
        // satisfied by the ad of the round before.
        banner = BannerView::make(RectMake(288, 95, 468, 60));
        banner->setPublisherID("a1b2c3d4e5f6a7b");
        auto receiver = std::make_unique<Recorder>(events);
        banner->setDelegate(receiver.get());
        load();
        if (destroy) {
            receiver.reset();
            // Shows that the banner notices the receiver's destruction by itself, with no call to
            // setDelegate.
            EXPECT_EQ(banner->delegate(), nullptr);
        } else {
            banner->setDelegate(nullptr);
        }
        // No event is expected, so the wait watches the image instead of the list.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return shownImage() != nullptr; }, 20.0));
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(BannerLoad, ALoadAbandonsTheOneBeforeIt) {
    server.scriptSequence(
        kPath, {Script::hang(),
                Script::respond(200, "", adAnswer("http://second.example/", bannerPng(Qt::blue)))});
    auto root = platform::View::make(RectMake(0, 0, 1024, 768));
    root->addSubview(banner);
    load();
    // Makes sure that the first load takes the hanging script; otherwise the second load could be
    // the one to get it.
    ASSERT_TRUE(requestsArrived(1));
    load();
    ASSERT_TRUE(waitForOutcome());
    // The first load would have failed at its deadline, had it still been running.
    RunLoop::main().advance(BannerView::kLoadTimeout + 1);
    tap(root, {300, 120});
    // One "received" and no failure show that the first load ended silently, and the opened
    // address shows that the click belongs to the second ad.
    EXPECT_EQ(events,
              (std::vector<std::string>{"received", "leave", "open http://second.example/"}));
}

TEST_F(BannerLoad, AClickOnTheShownAdTellsTheDelegateThenOpensTheAdsAddress) {
    server.script(
        kPath,
        Script::respond(200, "", adAnswer("http://ads.example/landing?x=1", bannerPng(Qt::red))));
    auto root = platform::View::make(RectMake(0, 0, 1024, 768));
    root->addSubview(banner);
    load();
    ASSERT_TRUE(waitForOutcome());
    tap(root, {300, 120});
    EXPECT_EQ(events, (std::vector<std::string>{"received", "leave",
                                                "open http://ads.example/landing?x=1"}));
    tap(root, {280, 120});  // beside the banner
    platform::InputRouter router(root);
    // Starts inside the banner but ends at y = 300, below its bottom edge at 155, so it must not
    // count as a click.
    router.press({300, 120});  // a press that leaves the banner before it ends
    router.move({300, 300});
    router.release({300, 300});
    // Still the three events of the first tap: neither the miss nor the dragged press added one.
    EXPECT_EQ(events.size(), 3U);
}

TEST_F(BannerLoad, WithoutAnAdTouchesGoToTheViewBeneath) {
    auto root = platform::View::make(RectMake(0, 0, 1024, 768));
    auto beneath = platform::Button::make(RectMake(288, 95, 468, 60));
    beneath->addTarget(this, [this](const platform::ViewPtr&) { events.emplace_back("beneath"); });
    root->addSubview(beneath);
    // Added last and with the same frame, so the banner lies on top of the button and would take
    // the touch if it accepted it.
    root->addSubview(banner);
    tap(root, {300, 120});
    EXPECT_EQ(events, std::vector<std::string>{"beneath"});

    server.script(kPath, Script::respond(204, "", ""));
    load();
    // The tap above already recorded one event; the second is the failure for the missing ad.
    ASSERT_TRUE(waitForOutcome(2));
    tap(root, {300, 120});
    EXPECT_EQ(events.back(), "beneath");
    // "beneath", the failure, "beneath": the tap after the failed load added neither "leave" nor
    // "open".
    EXPECT_EQ(events.size(), 3U);
}

}  // namespace
