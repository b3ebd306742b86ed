// The grid fill: tile places by date and column, the column limit, day labels, the texts
// and colours of a tile, wind arrows, and the reveal.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/Label.h"
#include "platform/TextView.h"
#include "screen/GridTile.h"
#include "screen/ViewTags.h"
#include "screen/WindArrowTable.h"
#include "support/AppHarness.h"
#include "support/ForecastDocuments.h"

using tovo::test::AppHarness;
using tovo::test::period;
using tovo::test::periods;

namespace {

// Fills the grid from lists of made-up periods, without a server, and compares the resulting
// tiles, labels, log lines and animation states. fill() puts the periods into the delegate's list
// and runs the layout, after which the helpers read the scroller's children in the order they were
// added. The app is launched before each test of this fixture, and a second fill in the same test
// works on the views the first one left. Tests of tile texts and wind arrows call their functions
// directly and need no app.
class GridLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { app.launch(); }

    // Inside this method `periods` is the parameter and hides the support function of the same
    // name.
    void fill(const std::vector<WeatherTilePtr>& periods) {
        app.delegate->tilesArray() = periods;
        app.delegate->populateGrid();
    }
    std::vector<platform::ViewPtr> tiles() const {
        std::vector<platform::ViewPtr> out;
        for (const auto& v : app.delegate->gridScroll->subviews()) {
            // Tiles are told from the day strip and its labels by tag alone, so another child with
            // a tag below kDayStrip would be counted as a tile.
            if (v->tag() < tags::kDayStrip) out.push_back(v);
        }
        return out;
    }
    // The order is that of the subviews, so a comparison checks the sequence of the tiles as well
    // as their places.
    std::vector<platform::Point> origins() const {
        std::vector<platform::Point> out;
        for (const auto& t : tiles()) out.push_back(t->frame().origin);
        return out;
    }
    std::string label(int tag) const {
        // Searches from the root view, so it finds a label wherever it hangs. "(none)" means no
        // such label or no text.
        auto l = std::dynamic_pointer_cast<platform::Label>(app.root()->viewWithTag(tag));
        return l && l->text() ? *l->text() : "(none)";
    }

    AppHarness app;
};

using P = std::vector<platform::Point>;

}  // namespace

TEST_F(GridLayoutTest, OnePeriod) {
    fill({period("2012-10-13", 6)});
    EXPECT_EQ(origins(), (P{{4, 26}}));
    EXPECT_EQ(tiles()[0]->frame().size, (platform::Size{130, 116}));
    EXPECT_EQ(label(tags::kFirstDayLabel), "Saturday 13. October");
    // One period uses one column, so the second label still has the text it was created with.
    EXPECT_EQ(label(tags::kFirstDayLabel + 1), "Tirsdag 09. november");
}

TEST_F(GridLayoutTest, ForecastStartingAtMidday) {
    fill(periods(6, "2012-10-13", 12));
    // Rows are filled from the top and not by hour: the 12 o'clock period takes y = 26. After two
    // periods the date changes, which opens the next column 133 to the right, at 4 + 133 = 137,
    // and starts again at the top.
    EXPECT_EQ(origins(), (P{{4, 26}, {4, 146}, {137, 26}, {137, 146}, {137, 266}, {137, 386}}));
}

TEST_F(GridLayoutTest, FourADayOverSeveralDates) {
    fill(periods(12));
    // Rows are 120 apart and columns 133, so the third date stands at x = 4 + 2 * 133 = 270.
    EXPECT_EQ(origins(), (P{{4, 26},
                            {4, 146},
                            {4, 266},
                            {4, 386},
                            {137, 26},
                            {137, 146},
                            {137, 266},
                            {137, 386},
                            {270, 26},
                            {270, 146},
                            {270, 266},
                            {270, 386}}));
    EXPECT_EQ(label(tags::kFirstDayLabel + 2), "Monday 15. October");
}

TEST_F(GridLayoutTest, FivePeriodsOfOneDateOpenASecondColumnAt24) {
    std::vector<WeatherTilePtr> p;
    p.reserve(6);
    // Hours 0, 4, 8, 12, 16 and 20 of one date, two more than the four rows of a column can take.
    for (int i = 0; i < 6; ++i) p.push_back(period("2012-10-13", (i * 4) % 24));
    fill(p);
    // The fifth tile opens the column because the rows ran out, not because the date changed, and
    // then starts at y = 24 instead of 26. The sixth is back on the usual row at 146.
    EXPECT_EQ(origins(), (P{{4, 26}, {4, 146}, {4, 266}, {4, 386}, {137, 24}, {137, 146}}));
    EXPECT_EQ(label(tags::kFirstDayLabel + 1), label(tags::kFirstDayLabel));
}

TEST_F(GridLayoutTest, FortyPeriodsStopAtTheSeventhColumn) {
    fill(periods(40));
    const auto o = origins();
    // Four a day fill six columns with 24 tiles, and the 25th opens the seventh column at x = 4 +
    // 6 * 133 = 802. The next one ends the layout. Fatal, since back() needs a tile.
    ASSERT_EQ(o.size(), 25u);
    EXPECT_EQ(o.back(), (platform::Point{802, 26}));
    EXPECT_EQ(app.log.count("LARGER THAN 6!!!"), 1u);
    // The 26th period logs its date lines and then ends the layout.
    const auto lines = app.log.lines();
    const long stop = app.log.indexOf("LARGER THAN 6!!!");
    // The line just before the stop belongs to the date lines of the period that is not placed.
    EXPECT_EQ(lines[static_cast<size_t>(stop) - 1], "breakpoint!");
    EXPECT_EQ(app.log.count("T: 2012-10-19T06:00:00"), 1u);  // the 26th
    EXPECT_EQ(app.log.count("T: 2012-10-19T12:00:00"), 0u);  // nothing after it
}

TEST_F(GridLayoutTest, ShorterSecondForecastKeepsOlderDayLabels) {
    // Twenty periods cover five dates, so the labels 0 to 4 are written. The next fill has two
    // dates and rewrites the first two.
    fill(periods(20));
    const std::string fifth = label(tags::kFirstDayLabel + 4);
    EXPECT_EQ(fifth, "Wednesday 17. October");
    std::vector<WeatherTilePtr> shorter = {period("2012-03-05", 0), period("2012-03-06", 0)};
    fill(shorter);
    EXPECT_EQ(tiles().size(), 2u);
    EXPECT_EQ(label(tags::kFirstDayLabel), "Monday 5. March");
    EXPECT_EQ(label(tags::kFirstDayLabel + 1), "Tuesday 6. March");
    // The tiles are replaced but a label without a column is left alone, so it still shows a day
    // of the earlier forecast.
    EXPECT_EQ(label(tags::kFirstDayLabel + 4), fifth);
}

TEST_F(GridLayoutTest, LogLinesOfOnePeriodInOrder) {
    // Drops the start-up's lines, so that indexOf() finds the lines of this fill.
    app.log.clear();
    fill({period("2012-10-13", 6), period("2012-10-14", 0)});
    auto lines = app.log.lines();
    // The day of the week counts from Sunday as 1, so Saturday is 7 and the line after it shows
    // one less, 6. The month counts from 0, so October is 9. The first period sets the day of
    // column 0, while the second logs "NOT LIKE" because its date differs from the one before.
    const std::vector<std::string> expected = {"T: 2012-10-13T06:00:00",
                                               "DATESTRING: 2012-10-13",
                                               "Day of week: 7",
                                               "Month of year: 9",
                                               "Day of Month: 13",
                                               "WEEEEEEKDAY: 6",
                                               "breakpoint!",
                                               "Set day in col0 (colcounter = 0): 13",
                                               "WINDDIRECTION: 225",
                                               "T: 2012-10-14T00:00:00",
                                               "DATESTRING: 2012-10-14",
                                               "Day of week: 1",
                                               "Month of year: 9",
                                               "Day of Month: 14",
                                               "WEEEEEEKDAY: 0",
                                               "breakpoint!",
                                               "NOT LIKE: 2012-10-13 - 2012-10-14",
                                               "WINDDIRECTION: 225"};
    const long first = app.log.indexOf("T: 2012-10-13T06:00:00");
    ASSERT_GE(first, 0);
    // Takes as many lines as are expected, starting at the first period. Lines that follow are not
    // looked at.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + first,
                                       lines.begin() + first + static_cast<long>(expected.size())),
              expected);
}

TEST(GridTileTexts, PeriodNamesAndPrecipitation) {
    EXPECT_EQ(GridTile::periodName(platform::Text("0")), platform::Text("Morning"));
    EXPECT_EQ(GridTile::periodName(platform::Text("1")), platform::Text("Midday"));
    EXPECT_EQ(GridTile::periodName(platform::Text("2")), platform::Text("Evening"));
    EXPECT_EQ(GridTile::periodName(platform::Text("3")), platform::Text("Night"));
    // Text that is not a number gives the same name as "0", whereas a number past 3 gives none.
    EXPECT_EQ(GridTile::periodName(platform::Text("x")), platform::Text("Morning"));
    EXPECT_EQ(GridTile::periodName(platform::Text("4")), std::nullopt);

    WeatherTile w;
    w.precipitation = "0.0";
    w.precipMin = "0.2";
    w.precipMax = "0";
    // The maximum decides the form. At "0" the minimum of 0.2 is ignored and the single value
    // shows, at 1.4 the range shows, and an absent maximum counts like zero.
    EXPECT_EQ(GridTile::precipitationText(w), "0.0 mm precipitation");
    w.precipMax = "1.4";
    EXPECT_EQ(GridTile::precipitationText(w), "0.2 - 1.4 mm precipitation");
    w.precipMax.reset();
    EXPECT_EQ(GridTile::precipitationText(w), "0.0 mm precipitation");
}

TEST(GridTileTexts, AbsentFieldsShowNothingRatherThanNull) {
    WeatherTile w;
    w.fromTime = "2012-10-13T06:00:00";
    // Both ends are needed: with a start but no end the span is empty rather than half a span.
    EXPECT_EQ(GridTile::timeSpan(w), "");
    // The separators and units stay in place around the empty fields.
    EXPECT_EQ(GridTile::descriptionText(w), ". ,  m/s from .  mm precipitation");
    w.toTime = "2012-10-13T12:00:00";
    EXPECT_EQ(GridTile::timeSpan(w), "06:00 - 12:00");
}

TEST_F(GridLayoutTest, TileChildrenTextsAndColours) {
    struct Case {
        const char* temperature;
        platform::Color colour;
    };
    const std::vector<Case> cases = {{"0", platform::Color::blueColor()},
                                     {"0.9", platform::Color::blueColor()},
                                     {"-3", platform::Color::blueColor()},
                                     {"1", platform::Color::redColor()},
                                     {"12.5", platform::Color::redColor()}};
    for (const auto& c : cases) {
        auto w = period("2012-10-13", 6, 1);
        w->temperature = c.temperature;
        // Each fill replaces the tile before it, so tile 0 is the one for this case.
        fill({w});
        // The vector from tiles() is gone after this line, but the scroller still holds the tile,
        // so the reference to its children remains valid until the next fill.
        const auto& children = tiles().at(0)->subviews();
        ASSERT_EQ(children.size(), 6u);
        auto temp = std::dynamic_pointer_cast<platform::Label>(children[5]);
        ASSERT_TRUE(temp);
        EXPECT_EQ(temp->textColor(), c.colour) << c.temperature;
        EXPECT_EQ(temp->text(), std::string(c.temperature) + "˚");
        const platform::Rect f = temp->frame();
        // Compared with a tolerance because 43.85 has no exact binary form.
        EXPECT_NEAR(f.origin.x, 43.85, 1e-9);
        EXPECT_EQ(f.origin.y, 20);
        EXPECT_EQ(f.size, (platform::Size{44.5, 27}));
    }
    // The tile of the last case, still in the grid after the loop. The children are identified by
    // index, so their order is part of what is checked.
    const auto& children = tiles().at(0)->subviews();
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Label>(children[0])->text(), "Midday");
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Label>(children[1])->text(), "06:00 - 12:00");
    EXPECT_EQ(std::dynamic_pointer_cast<platform::TextView>(children[2])->text(),
              "Partly cloudy. Light breeze, 3.2 m/s from Southwest. 0.0 mm precipitation");
    auto arrow = std::dynamic_pointer_cast<platform::ImageView>(children[3]);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->contentMode(), platform::ContentMode::Center);
    EXPECT_EQ(arrow->center(), (platform::Point{109, 35.45}));
    auto symbol = std::dynamic_pointer_cast<platform::ImageView>(children[4]);
    EXPECT_EQ(symbol->contentMode(), platform::ContentMode::ScaleAspectFit);
}

TEST(WindArrowTable, BandsCompareInSinglePrecision) {
    // The pairs sit on both sides of the band edges. 0.2f is slightly more than the double 0.2, so
    // a comparison in double precision would push it into the second band; in single precision it
    // stays in pil1.png, while 0.25 goes to pil2.png.
    const std::vector<std::pair<float, const char*>> cases = {
        {0.2f, "pil1.png"},   {0.3f, "pil2.png"},   {5.4f, "pil4.png"},   {5.5f, "pil5.png"},
        {13.8f, "pil7.png"},  {13.9f, "pil8.png"},  {20.7f, "pil9.png"},  {20.8f, "pil10.png"},
        {32.6f, "pil12.png"}, {32.7f, "pil13.png"}, {0.25f, "pil2.png"},  {0.0f, "pil1.png"},
        {1.5f, "pil2.png"},   {1.6f, "pil3.png"},   {100.0f, "pil13.png"}};
    for (const auto& [speed, image] : cases) {
        EXPECT_EQ(WindArrowTable::imageNameForSpeed(speed), platform::Text(image)) << speed;
    }
    // No image for a negative speed, which is why the favourite box then keeps the one it had.
    EXPECT_EQ(WindArrowTable::imageNameForSpeed(-0.1f), std::nullopt);
    // Text without a number ends up in the first band, the same as a speed of 0.
    EXPECT_EQ(WindArrowTable::imageNameForSpeed(platform::floatValue(platform::Text("calm"))),
              platform::Text("pil1.png"));
}

TEST(WindArrowTable, ArrowTurnsByDirectionPlus135) {
    const std::vector<std::pair<float, double>> cases = {{0, 135}, {225, 360}, {90, 225}};
    for (const auto& [direction, degrees] : cases) {
        const auto t = WindArrowTable::rotationForDirection(direction);
        // The direction plus 135 in radians, so 0 gives 135 and 90 gives 225.
        const double rad = degrees * std::numbers::pi / 180.0;
        EXPECT_NEAR(t.a, std::cos(rad), 1e-6) << direction;
        EXPECT_NEAR(t.b, std::sin(rad), 1e-6) << direction;  // positive: clockwise on screen
    }
}

TEST_F(GridLayoutTest, FirstFillRevealsTheGridLater) {
    ASSERT_TRUE(app.delegate->gridView->isHidden());
    fill(periods(2));
    EXPECT_TRUE(app.delegate->gridView->isHidden());
    EXPECT_FALSE(app.delegate->tilesArray().empty());
    // The tiles are laid out at once; what waits is the showing of the grid.
    EXPECT_EQ(tiles().size(), 2u);
    // 0.39 and then 0.02 bracket the reveal at 0.4 seconds after the fill.
    app.advance(0.39);
    EXPECT_TRUE(app.delegate->gridView->isHidden());
    app.advance(0.02);
    EXPECT_FALSE(app.delegate->gridView->isHidden());
    EXPECT_EQ(app.delegate->gridView->alpha(), 1);
    // The view's alpha is already 1, but what is drawn stays at 0 until the animation's own delay
    // is over.
    EXPECT_NEAR(app.delegate->gridView->presentation(app.now() + 0.05).alpha, 0,
                1e-9);  // still in its delay
    app.advance(1.0);
    // Compares before and after instead of expecting zero, so other delayed calls of the delegate
    // do not disturb the check.
    const size_t pending = platform::RunLoop::main().pendingCalls(app.delegate.get());
    fill(periods(2));
    EXPECT_EQ(platform::RunLoop::main().pendingCalls(app.delegate.get()),
              pending);  // no second reveal
}

TEST_F(GridLayoutTest, CancelledRevealWaitsForTheNextFill) {
    fill(periods(1));
    platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());  // as a keystroke does
    app.advance(1);
    EXPECT_TRUE(app.delegate->gridView->isHidden());
    // A cancelled reveal does not count as done: the grid is still hidden, so this fill schedules
    // it again.
    fill(periods(1));
    app.advance(0.5);
    EXPECT_FALSE(app.delegate->gridView->isHidden());
}

TEST_F(GridLayoutTest, FillTakesTheLoadingBoxAwayAndFadesTheScrollerIn) {
    auto& box = *app.delegate->box;
    // Puts the box and the scroller into the state of a running request, so that the changes below
    // can be traced to the fill.
    box.setAlpha(1);
    app.delegate->gridScroll->setAlpha(0);
    fill(periods(1));
    EXPECT_EQ(box.alpha(), 0);
    EXPECT_EQ(box.transform(), platform::AffineTransformMakeScale(0.5, 0.5));
    EXPECT_TRUE(box.viewWithTag(tags::kLoadingSpinner)->isHidden());  // the spinner stopped
    EXPECT_EQ(app.delegate->gridScroll->alpha(), 1);
    // A tenth of a second on, the scroller is still drawn transparent although its alpha is 1,
    // because the fade-in has not begun.
    EXPECT_NEAR(app.delegate->gridScroll->presentation(app.now() + 0.1).alpha, 0, 1e-9);
}

TEST_F(GridLayoutTest, EmptyPeriodListClearsAndChangesNoLabel) {
    fill(periods(3));
    fill({});
    // The old tiles go even when there is nothing to put in their place, while the labels are
    // written per column and so stay as they were.
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(label(tags::kFirstDayLabel), "Saturday 13. October");
    EXPECT_NE(app.delegate->gridScroll->viewWithTag(tags::kDayStrip),
              nullptr);  // the day strip stays
}
