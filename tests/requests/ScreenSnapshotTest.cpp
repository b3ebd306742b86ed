// A headless snapshot of the whole screen after a forecast from the stand-in has been laid
// out; the picture is kept in the build tree for people to look at.
#include <gtest/gtest.h>

#include <QImage>

#include "StandinFixture.h"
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
