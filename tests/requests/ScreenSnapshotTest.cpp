// Headless snapshots of the whole screen: after a forecast from the stand-in has been laid
// out, and through the flip to its meteogram and back; the pictures are kept in the build
// tree for people to look at.
#include <gtest/gtest.h>

#include <QImage>

#include "StandinFixture.h"
#include "platform/InputRouter.h"
#include "platform/WindowHost.h"
#include "support/AppHarness.h"

using tovo::test::AppHarness;
using tovo::test::StandinFixture;

TEST(ScreenSnapshot, StartUpWithAForecastLaidOut) {
    StandinFixture standin;
    AppHarness app;
    standin.favourBergen(app);
    app.launch();

    const std::string before = TOVO_BINARY_DIR "/screen-start.png";
    ASSERT_TRUE(platform::writeSnapshot(*app.window, before));
    ASSERT_TRUE(standin.forecastLaidOut(app));

    const std::string path = TOVO_BINARY_DIR "/screen-grid.png";
    ASSERT_TRUE(platform::writeSnapshot(*app.window, path));
    ASSERT_TRUE(platform::writeSnapshot(*app.window, TOVO_BINARY_DIR "/screen-grid@2x.png", 2.0));
    QImage shot(QString::fromStdString(path));
    ASSERT_EQ(shot.size(), QSize(1024, 768));
    // The grid panel is drawn where the grid view stands, and differs from the picture
    // taken before the forecast was shown.
    const QImage start(QString::fromStdString(before));
    int differing = 0;
    for (int y = 130; y < 740; y += 10) {
        for (int x = 300; x < 1020; x += 10)
            differing += shot.pixel(x, y) != start.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(differing, 2000);
}

// The graph button over the stand-in's Bergen, as a person clicks it, with pictures of the
// flip halfway, of the meteogram and of the flip back, kept in the build tree.
TEST(ScreenSnapshot, MeteogramOfTheStandInPlaceAndBack) {
    StandinFixture standin;
    AppHarness app;
    standin.favourBergen(app);
    app.launch();
    const auto host = platform::WindowHost::show(app.window, {});
    ASSERT_TRUE(standin.forecastLaidOut(app));
    const auto picture = [&](const std::string& name) {
        const std::string path = TOVO_BINARY_DIR "/screen-" + name + ".png";
        EXPECT_TRUE(platform::writeSnapshot(*app.window, path));
        return QImage(QString::fromStdString(path));
    };
    const QImage grid = picture("grid-before-meteogram");

    platform::InputRouter router(app.window);
    const platform::Point graphButton{254 + 722 + 26, 121 + 560 + 27};
    router.press(graphButton);
    router.release(graphButton);
    app.advance(0.125);
    const QImage turning = picture("meteogram-flip");
    app.advance(0.2);  // the download has run
    ASSERT_NE(app.delegate->mi->image(), nullptr);
    EXPECT_EQ(app.delegate->mi->image()->size(), (platform::Size{828, 272}));
    app.advance(0.2);
    const QImage meteogram = picture("meteogram");

    router.press(graphButton);
    router.release(graphButton);
    app.advance(0.3);
    picture("meteogram-flip-back");
    app.advance(0.3);
    const QImage back = picture("grid-after-meteogram");

    // Halfway through the turn the picture is neither the grid nor the meteogram; the
    // meteogram's image area shows the drawn forecast, not the gray of a missing image.
    // Near the panel's left edge, which has turned away from there.
    const QPoint inGrid(254 + 50, 121 + 300);
    EXPECT_NE(turning.pixel(inGrid), grid.pixel(inGrid));
    EXPECT_NE(turning.pixel(inGrid), meteogram.pixel(inGrid));
    const QPoint inImage(254 + 38 + 300, 121 + 163 + 10);
    EXPECT_NE(meteogram.pixelColor(inImage), QColor(128, 128, 128));
    EXPECT_EQ(back, grid) << "the grid as it was";
}
