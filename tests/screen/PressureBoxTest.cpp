// The pressure box: its views, and its fill from the first three periods after each grid
// fill: pressures, time spans and the two trend arrows compared as numbers.
#include <gtest/gtest.h>

#include "platform/Label.h"
#include "screen/ViewTags.h"
#include "support/AppHarness.h"
#include "support/ForecastDocuments.h"

using platform::Color;
using platform::Font;
using platform::Rect;
using platform::RectMake;
using tovo::test::AppHarness;
using tovo::test::periods;

namespace {

// Works on the app as it stands after launch, with no place or server. The box is found by tag for
// each query, so the helpers do not depend on a field of the delegate.
class PressureBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { app.launch(); }

    // Lays out periods with these pressures, six hours apart from midnight on.
    void fill(const std::vector<platform::Text>& pressures) {
        // The count of pressures decides the count of periods, and their times come from the
        // helper. Setting the array shows nothing by itself; it is populateGrid that passes the
        // values on to the box.
        auto ps = periods(static_cast<int>(pressures.size()));
        for (size_t i = 0; i < ps.size(); ++i) ps[i]->airpressure = pressures[i];
        app.delegate->tilesArray() = ps;
        app.delegate->populateGrid();
    }
    platform::ViewPtr box() const { return app.root()->viewWithTag(tags::kPressureBox); }
    // A tag that is missing, a view that is no label and a label without text all read as
    // "(none)", so a mismatch shows up in the comparison.
    std::string text(int tag) const {
        auto label = std::dynamic_pointer_cast<platform::Label>(box()->viewWithTag(tag));
        return label && label->text() ? *label->text() : "(none)";
    }
    std::string arrow(int tag) const {
        auto view = std::dynamic_pointer_cast<platform::ImageView>(box()->viewWithTag(tag));
        return view && view->image() ? view->image()->name() : "(none)";
    }
    // Every text and arrow of the box, in tag order 50 to 57.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        // Relies on the tags being consecutive. The result holds pressure 1, the first arrow,
        // pressure 2, the second arrow, pressure 3 and then the three time spans, so the spans are
        // at positions 5 to 7.
        for (int tag = tags::kPressure1; tag <= tags::kPressureTimeSpan3; ++tag) {
            const bool isArrow = tag == tags::kPressureTrend12 || tag == tags::kPressureTrend23;
            out.push_back(isArrow ? arrow(tag) : text(tag));
        }
        return out;
    }

    AppHarness app;
};

using Shown = std::vector<std::string>;

}  // namespace

TEST_F(PressureBoxTest, BoxAndNineChildrenAtStartUp) {
    auto b = std::dynamic_pointer_cast<platform::ImageView>(box());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->superview(), app.root());
    EXPECT_EQ(b->frame(), RectMake(-27, 490, 346, 269));
    EXPECT_EQ(b->image()->name(), "wcpBox.png");
    // Hidden at start-up, so the texts checked below are what the box holds before a forecast has
    // filled it.
    EXPECT_TRUE(b->isHidden());
    EXPECT_TRUE(b->isUserInteractionEnabled());

    struct Expected {
        int tag;
        Rect frame;
        double fontSize;  // bold; 0 for an arrow
        const char* content;
    };
    // Children in the order they were added, which is not tag order: each time span follows its
    // own pressure here. The spans lie 25 points below their pressures, at y 100 under 75 and 189
    // under 164, in frames of the same size, so the two texts do not fall on one line.
    const std::vector<Expected> children = {
        {0, RectMake(92, 40, 157, 30), 16, "Barometric pressure"},
        {tags::kPressure1, RectMake(40, 75, 260, 60), 45, "1024 hPa"},
        {tags::kPressureTimeSpan1, RectMake(40, 100, 260, 60), 11, "00:00 - 06:00"},
        {tags::kPressureTrend12, RectMake(60, 175, 22, 29), 0, "uparrow.png"},
        {tags::kPressure2, RectMake(75, 164, 80, 40), 24, "10 hPa"},
        {tags::kPressureTimeSpan2, RectMake(75, 189, 80, 40), 11, "00:00 - 06:00"},
        {tags::kPressureTrend23, RectMake(175, 175, 22, 29), 0, "uparrow.png"},
        {tags::kPressure3, RectMake(190, 164, 80, 40), 24, "10 hPa"},
        {tags::kPressureTimeSpan3, RectMake(190, 189, 80, 40), 11, "00:00 - 06:00"},
    };
    ASSERT_EQ(b->subviews().size(), children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const Expected& e = children[i];
        const auto& v = b->subviews()[i];
        EXPECT_EQ(v->tag(), e.tag) << i;
        EXPECT_EQ(v->frame(), e.frame) << i;
        EXPECT_EQ(v->backgroundColor(), Color::clearColor()) << i;
        // A size of 0 marks an arrow, which has an image and no text; the label checks after it
        // are skipped.
        if (e.fontSize == 0) {
            auto image = std::dynamic_pointer_cast<platform::ImageView>(v);
            ASSERT_TRUE(image && image->image()) << i;
            EXPECT_EQ(image->image()->name(), e.content);
            continue;
        }
        auto label = std::dynamic_pointer_cast<platform::Label>(v);
        ASSERT_TRUE(label) << i;
        EXPECT_EQ(label->font(), Font::boldSystemFontOfSize(e.fontSize)) << i;
        EXPECT_EQ(label->textColor(), i == 0 ? Color::whiteColor() : Color::darkGrayColor()) << i;
        EXPECT_EQ(label->textAlignment(), platform::TextAlignment::Center) << i;
        EXPECT_EQ(label->text(), e.content) << i;
    }
}

TEST_F(PressureBoxTest, FirstThreePeriodsWithTheirTrends) {
    // The pressure falls from 1013.2 to 1011.0, so the first arrow points down, and rises to
    // 1011.4, so the second points up. The fourth period must leave no trace. The unit is added to
    // the first pressure alone.
    fill({"1013.2", "1011.0", "1011.4", "990"});
    EXPECT_EQ(shown(), (Shown{"1013.2 hPa", "downarrow.png", "1011.0", "uparrow.png", "1011.4",
                              "00:00 - 06:00", "06:00 - 12:00", "12:00 - 18:00"}));
}

TEST_F(PressureBoxTest, EqualPressuresKeepTheArrow) {
    // After start-up the arrows point up.
    fill({"998.5", "999.2", "999.2"});
    EXPECT_EQ(shown(), (Shown{"998.5 hPa", "uparrow.png", "999.2", "uparrow.png", "999.2",
                              "00:00 - 06:00", "06:00 - 12:00", "12:00 - 18:00"}));
    // An arrow turned down stays down when the next values are equal.
    fill({"1013", "1012", "1011"});
    // 998.5 to 999.2 turns the first arrow up again, while the equal second pair leaves its arrow
    // down from the fill before. An arrow therefore depends on earlier fills and not just on the
    // current values.
    fill({"998.5", "999.2", "999.2"});
    EXPECT_EQ(arrow(tags::kPressureTrend12), "uparrow.png");
    EXPECT_EQ(arrow(tags::kPressureTrend23), "downarrow.png");
    // The same number written otherwise is equal too.
    fill({"1000", "1000.0", "1e3"});
    EXPECT_EQ(arrow(tags::kPressureTrend12), "uparrow.png");
    EXPECT_EQ(arrow(tags::kPressureTrend23), "downarrow.png");
}

TEST_F(PressureBoxTest, PressuresCompareAsNumbersNotAsText) {
    // Turns both arrows down first, so that an arrow found pointing up afterwards must have been
    // set by the comparison.
    fill({"1013", "1012", "1011"});
    // As text "999.8" sorts after "1000.4", and "1001" before "999.8".
    fill({"999.8", "1000.4", "999.9"});
    EXPECT_EQ(arrow(tags::kPressureTrend12), "uparrow.png");
    EXPECT_EQ(arrow(tags::kPressureTrend23), "downarrow.png");
    // 1001 to 999.8 is a fall and 999.8 to 1002 a rise. Compared as text both would come out the
    // other way round.
    fill({"1001", "999.8", "1002"});
    EXPECT_EQ(arrow(tags::kPressureTrend12), "downarrow.png");
    EXPECT_EQ(arrow(tags::kPressureTrend23), "uparrow.png");
    // A text without a number counts as 0.
    fill({"n/a", "1000", "none"});
    EXPECT_EQ(shown()[0], "n/a hPa");
    EXPECT_EQ(arrow(tags::kPressureTrend12), "uparrow.png");
    EXPECT_EQ(arrow(tags::kPressureTrend23), "downarrow.png");
}

TEST_F(PressureBoxTest, FewerThanThreePeriodsFillWhatThereIs) {
    fill({"1013", "1012", "1011"});
    const Shown full = shown();
    ASSERT_EQ(full, (Shown{"1013 hPa", "downarrow.png", "1012", "downarrow.png", "1011",
                           "00:00 - 06:00", "06:00 - 12:00", "12:00 - 18:00"}));
    struct Case {
        std::vector<platform::Text> pressures;
        Shown expected;
    };
    // What a short forecast does not reach keeps its old value. With 1020 alone the first arrow
    // stays down, since there is no second period to compare with, and 1012 and 1011 remain. With
    // 1020 and 1021 that arrow turns up, and the second arrow and third pressure remain.
    const std::vector<Case> cases = {
        {{}, full},
        {{"1020"},
         {"1020 hPa", "downarrow.png", "1012", "downarrow.png", "1011", "00:00 - 06:00",
          "06:00 - 12:00", "12:00 - 18:00"}},
        {{"1020", "1021"},
         {"1020 hPa", "uparrow.png", "1021", "downarrow.png", "1011", "00:00 - 06:00",
          "06:00 - 12:00", "12:00 - 18:00"}},
    };
    for (const auto& c : cases) {
        // Each case starts from the same full box; without this the leftovers of the case before
        // would show through.
        fill({"1013", "1012", "1011"});
        // Periods from midday, so that a label that was filled shows it.
        auto ps = periods(static_cast<int>(c.pressures.size()), "2012-10-14", 12);
        for (size_t i = 0; i < ps.size(); ++i) ps[i]->airpressure = c.pressures[i];
        app.delegate->tilesArray() = ps;
        app.delegate->populateGrid();
        Shown expected = c.expected;
        // Positions 5 and 6 are the first two time spans. They change just for the periods that
        // exist, so the third keeps 12:00 - 18:00 from the earlier fill.
        if (!ps.empty()) expected[5] = "12:00 - 18:00";
        if (ps.size() > 1) expected[6] = "18:00 - 00:00";
        EXPECT_EQ(shown(), expected) << c.pressures.size() << " periods";
    }
}

// The box follows the periods whatever the current place is called, and filling it under this name
// adds no favourite.
TEST_F(PressureBoxTest, EveryFillWithAnotherNameStillFillsTheBox) {
    app.delegate->currentPlace = "Nowhere";
    fill({"1001", "1002", "1003"});
    EXPECT_EQ(text(tags::kPressure1), "1001 hPa");
    EXPECT_TRUE(app.delegate->favArray.empty());
}
