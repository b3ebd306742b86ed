// The banner on the whole screen with the stand-in's ad network: its house banner is drawn
// at the banner's frame in front of the screen, and a click opens the stand-in's home page.
// The picture is kept in the build tree for people to look at.
#include <gtest/gtest.h>

#include <QImage>

#include "StandinFixture.h"
#include "platform/InputRouter.h"
#include "platform/WindowHost.h"
#include "support/AppHarness.h"
#include "support/RenderSupport.h"

using tovo::test::AppHarness;
using tovo::test::StandinFixture;

TEST(AdBannerOnStandin, TheHouseBannerIsDrawnInFrontAtTheBannersFrameAndClicksThroughHome) {
    StandinFixture standin;
    AppHarness app;
    standin.serveAds();
    standin.favourBergen(app);
    app.launch();
    ASSERT_TRUE(app.runUntil([&] { return app.log.contains("did receive banner"); }));
    ASSERT_TRUE(standin.forecastLaidOut(app));

    const std::string path = TOVO_BINARY_DIR "/screen-banner.png";
    ASSERT_TRUE(platform::writeSnapshot(*app.window, path));
    ASSERT_TRUE(platform::writeSnapshot(*app.window, TOVO_BINARY_DIR "/screen-banner@2x.png", 2.0));
    const QImage shot(QString::fromStdString(path));
    // A fresh stand-in serves its first house banner first.
    const QImage banner(TOVO_TEST_RESOURCE_DIR "/houseBanner1.png");
    ASSERT_EQ(banner.size(), QSize(468, 60));
    int compared = 0;
    // Inside the rounded corners, every pixel is the banner's, over the grid and whatever
    // stands above it.
    for (int y = 97; y < 153; y += 3) {
        for (int x = 294; x < 750; x += 7) {
            ASSERT_TRUE(tovo::test::near(shot.pixelColor(x, y), banner.pixelColor(x - 288, y - 95)))
                << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);

    std::vector<std::string> opened;
    auto& application = platform::Application::sharedApplication();
    application.setOpenURLHandler([&](const platform::URL& url) {
        opened.push_back(url.absoluteString());
        return true;
    });
    platform::InputRouter router(app.window);
    router.press({400, 130});
    router.release({400, 130});
    application.setOpenURLHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{standin.server.baseUrl()});
    EXPECT_TRUE(app.log.contains("WILL LEAVE..."));
}
