// The start-up: the start place from the favourite or the newest recent place, the loading
// box's pop-in and the forecast request 0.5 s later, and the views it leaves.
#include <gtest/gtest.h>

#include "screen/ViewTags.h"
#include "screen/tovoViewController.h"
#include "support/AppHarness.h"
#include "support/SavedPlaceRecords.h"
#include "support/scripted/Socket.h"

using tovo::test::AppHarness;
using tovo::test::favourite;
using tovo::test::recent;

namespace {

// An address nothing listens on, so a request started by a test fails quietly.
std::string nowhere(const std::string& path) {
    // Nothing is put between port and path, so the path has to bring its own leading slash.
    return "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) + path;
}
// Built once, before the tests run, so the address stored for a place and the one later expected
// in currentXMLString and in the log are the same string.
const std::string kNowhere = nowhere("/place/Norway/Vestland/Bergen/Bergen/forecast.xml");

}  // namespace

// Both lists are filled here, since only then does the choice between them show: the favourite
// wins and the recents branch is not even logged.
TEST(StartUp, FavouriteIsTheStartPlaceAndIsRequestedHalfASecondLater) {
    AppHarness app;
    // The lists have to be stored before launch(), because the start place is already chosen when
    // launch() returns; the checks below read it without moving the clock.
    app.storeFavourites({favourite("Bergen", "Vestland", std::nullopt, kNowhere)});
    app.storeRecents(
        {recent("Berlin", "Germany", "", "Germany", nowhere("/x/forecast.xml"), "City")});
    app.launch();
    EXPECT_TRUE(app.log.contains("HAS FAVES"));
    EXPECT_FALSE(app.log.contains("HAS RECENTS"));
    EXPECT_EQ(app.delegate->currentPlace, "Bergen");
    EXPECT_EQ(app.delegate->currentCounty, "Vestland");
    EXPECT_EQ(app.delegate->currentXMLString, kNowhere);
    EXPECT_EQ(app.delegate->currentCountry, std::nullopt);
    EXPECT_EQ(app.delegate->currentCommune, std::nullopt);
    EXPECT_EQ(app.delegate->jsonMode, "norm");

    // The loading box: model values at their end, the pop-in waiting out its delay.
    auto& box = *app.delegate->box;
    EXPECT_EQ(box.center(), (platform::Point{512, 384}));
    EXPECT_EQ(box.alpha(), 1);
    EXPECT_TRUE(box.transform().isIdentity());
    // presentation(t) gives the box as drawn at time t, while the plain getters give the values
    // the animation ends on. At 0.4 s it still shows its start, nearly transparent and 1.3 times
    // its size; by 0.91 s the alpha has arrived at exactly 1.
    EXPECT_NEAR(box.presentation(app.now() + 0.4).alpha, 0.001, 1e-9);
    EXPECT_NEAR(box.presentation(app.now() + 0.4).transform.a, 1.3, 1e-9);
    EXPECT_EQ(box.presentation(app.now() + 0.91).alpha, 1);
    // The cast yields null both for a missing tag and for a view of another class, so the
    // assertion below covers both before the pointer is used.
    auto spinner = std::dynamic_pointer_cast<platform::ActivityIndicatorView>(
        box.viewWithTag(tags::kLoadingSpinner));
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->center(), (platform::Point{65, 65}));

    // The two steps bracket the delay: at 0.49 s the request has not run, and at 0.49 + 0.02 =
    // 0.51 s it has.
    app.advance(0.49);
    EXPECT_FALSE(app.log.contains("getTheForeCast"));
    app.advance(0.02);
    EXPECT_TRUE(app.log.contains("getTheForeCast"));
    EXPECT_TRUE(app.log.contains("GETTHEFORECAST BEFORE ENC -> " + kNowhere));
    EXPECT_EQ(*app.delegate->gridTitleLabel->text(), "Forecast for Bergen, Vestland");
}

// The first record counts as the newest, so Berlin is taken and not Oslo. Both carry the same
// address, which leaves the name and county to tell them apart.
TEST(StartUp, NewestRecentPlaceWithoutAFavourite) {
    AppHarness app;
    app.storeRecents({recent("Berlin", "Germany", "", "Germany", kNowhere, "City"),
                      recent("Oslo", "Oslo", "Oslo", "Norway", kNowhere, "City")});
    app.launch();
    EXPECT_TRUE(app.log.contains("HAS RECENTS"));
    EXPECT_EQ(app.delegate->currentPlace, "Berlin");
    EXPECT_EQ(app.delegate->currentCounty, "Germany");  // the country, for a place abroad
    // The clock has not moved since launch(), so the one call waiting for the delegate is the
    // delayed forecast request.
    EXPECT_EQ(platform::RunLoop::main().pendingCalls(app.delegate.get()), 1u);
}

TEST(StartUp, NoStartPlaceSchedulesNothing) {
    AppHarness app;
    app.launch();
    EXPECT_TRUE(app.log.contains("NO FAVES"));
    EXPECT_EQ(app.delegate->currentPlace, std::nullopt);
    // Without a start place the address is an empty string, whereas the place name is unset; code
    // that tests for "no place" has to keep the two apart.
    EXPECT_EQ(app.delegate->currentXMLString, "");
    EXPECT_EQ(platform::RunLoop::main().pendingCalls(app.delegate.get()), 0u);
    // Two seconds is well past the 0.5 s delay, so a request that had been scheduled would have
    // been logged by now.
    app.advance(2);
    EXPECT_FALSE(app.log.contains("getTheForeCast"));
    // The loading box exists and stays invisible.
    EXPECT_NEAR(app.delegate->box->alpha(), 0.001, 1e-9);
    // Model and drawn value agree, which shows that no pop-in was started; with a start place the
    // model alpha would already be 1.
    EXPECT_NEAR(app.delegate->box->presentation(app.now()).alpha, 0.001, 1e-9);
}

TEST(StartUp, CancelledRequestLeavesTheBoxUp) {
    AppHarness app;
    app.storeFavourites({favourite("Bergen", "Vestland", std::nullopt, kNowhere)});
    app.launch();
    // At 0.2 s the request is still waiting and can be cancelled. The next step ends at 1.2 s,
    // past both the 0.5 s of the request and the 0.91 s by which the pop-in is over. Cancelling
    // drops delayed calls, not animations, so the box still appears.
    app.advance(0.2);
    platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());  // a keystroke does this
    app.advance(1.0);
    EXPECT_FALSE(app.log.contains("getTheForeCast"));
    EXPECT_EQ(app.delegate->box->presentation(app.now()).alpha, 1);
}

TEST(StartUp, LogOrderAndViewsLeftOnTheRootView) {
    AppHarness app;
    app.launch();
    const long noFaves = app.log.indexOf("NO FAVES");
    const long ended = app.log.indexOf("Ended initialization");
    // A line that was found has an index of 0 or more. Checking this first gives the comparison
    // below its meaning, and "Ended initialization" is then proved present as well.
    EXPECT_GE(noFaves, 0);
    EXPECT_GT(ended, noFaves);
    EXPECT_LT(app.log.indexOf("VDDDLLLL"), noFaves);
    EXPECT_TRUE(app.window->isKeyWindow());
    EXPECT_EQ(app.root()->superview().get(), app.window.get());
    const auto& views = app.root()->subviews();
    ASSERT_GE(views.size(), 4u);
    // From the back: the grid (behind the header and footer, in front of the background and
    // the favourite and pressure boxes), then the loading box, the overlay, the hidden result
    // table and the ad banner.
    EXPECT_EQ(views[4], app.delegate->gridView);
    // The front views are counted from the end, so a view added further back does not shift these
    // positions.
    EXPECT_EQ(views[views.size() - 4], app.delegate->box);
    EXPECT_EQ(views[views.size() - 3], app.delegate->abox);
    EXPECT_EQ(views[views.size() - 2], app.delegate->resultTable);
    EXPECT_TRUE(app.delegate->resultTable->isHidden());
    EXPECT_EQ(views[views.size() - 1], app.delegate->bannerView_);
    // The overlay is made invisible through its alpha, the grid and the result table through their
    // hidden flag; code that shows them has to change the matching property.
    EXPECT_EQ(app.delegate->abox->alpha(), 0);
    EXPECT_TRUE(app.delegate->gridView->isHidden());
}

TEST(StartUp, GridViewsAndDayLabels) {
    AppHarness app;
    app.launch();
    auto& d = *app.delegate;
    EXPECT_EQ(d.gridView->frame(), platform::RectMake(254, 121, 799, 638));
    EXPECT_EQ(d.gridScroll->frame(), platform::RectMake(38, 65, 723, 510));
    // The content is 939.95 wide in a frame of 723, so the grid scrolls sideways by up to 216.95
    // points; its height of 375 fits within the 510.
    EXPECT_EQ(d.gridScroll->contentSize(), (platform::Size{939.95, 375}));
    EXPECT_EQ(d.gridScroll->tag(), tags::kGridScroll);
    EXPECT_FALSE(d.gridScroll->showsHorizontalScrollIndicator());
    EXPECT_TRUE(d.gridScroll->alwaysBounceHorizontal());
    EXPECT_FALSE(d.gridScroll->canCancelContentTouches());
    EXPECT_EQ(d.gridScroll->decelerationRate(), platform::ScrollView::kDecelerationFast);
    auto star = d.gridView->viewWithTag(tags::kStarButton);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->frame(), platform::RectMake(45, 572, 25, 25));
    auto strip = d.gridScroll->viewWithTag(tags::kDayStrip);
    ASSERT_TRUE(strip);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::ImageView>(strip)->image(), nullptr);
    // These are fixed start texts, compared letter for letter and not worked out from the current
    // date.
    const char* texts[7] = {"Wednesday 18. september", "Tirsdag 09. november",
                            "Onsdag 10. september",    "Torsdag 11. oktober",
                            "Fredag 12. oktober",      "Lørdag 13. oktober",
                            "Søndag 14. oktober"};
    // Tag and position both follow from k: the last label, k = 6, has tag 401 + 6 = 407 and x = 4
    // + 133 * 6 = 802. It ends at 932, inside the content width, and a width of 130 in steps of
    // 133 leaves 3 points between labels.
    for (int k = 0; k < 7; ++k) {
        auto label = std::dynamic_pointer_cast<platform::Label>(
            strip->viewWithTag(tags::kFirstDayLabel + k));
        ASSERT_TRUE(label) << k;
        EXPECT_EQ(label->text(), texts[k]);
        EXPECT_EQ(label->frame(), platform::RectMake(4 + 133 * k, -2, 130, 25));
        EXPECT_EQ(label->textColor(), platform::Color::whiteColor());
    }
    EXPECT_EQ(d.d7Label, strip->viewWithTag(tags::kFirstDayLabel + 6));
}

// Other code finds these views by number (the tables re-stack the header and background by
// them), so each name keeps its number.
TEST(ViewTags, EachNameKeepsItsNumber) {
    // The numbers are written out again on purpose: comparing against literals makes a changed
    // constant fail here.
    const std::vector<std::pair<int, int>> cases = {
        {tags::kFavoriteBox, 10},     {tags::kRecentsBox, 11},   {tags::kPressureBox, 12},
        {tags::kLoadingSpinner, 222}, {tags::kDayStrip, 400},    {tags::kFirstDayLabel, 401},
        {tags::kGridScroll, 2002},    {tags::kStarButton, 2121}, {tags::kHeader, 8899},
        {tags::kBackground, 9988}};
    for (const auto& [name, number] : cases) EXPECT_EQ(name, number);
}

// 1 and 2 are the portrait orientations, 3 and 4 the landscape ones. The controller answers
// without a launched application.
TEST(RootViewController, LandscapeOnly) {
    tovoViewController c;
    EXPECT_FALSE(c.shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(c.shouldAutorotateToInterfaceOrientation(2));
    EXPECT_TRUE(c.shouldAutorotateToInterfaceOrientation(3));
    EXPECT_TRUE(c.shouldAutorotateToInterfaceOrientation(4));
}

TEST(LifeCycle, TerminateExitsWithStatusZero) {
    AppHarness app;
    // Starts at a value the test does not expect, so a handler that was never called cannot pass
    // for an exit with 0.
    int status = -1;
    auto& application = platform::Application::sharedApplication();
    application.setExitHandler([&](int s) {
        status = s;
        throw std::runtime_error("exit");  // stands in for the process ending
    });
    EXPECT_THROW(app.delegate->applicationWillTerminate(application), std::runtime_error);
    EXPECT_EQ(status, 0);
    // The handler refers to the local status and the shared application outlives this test, so it
    // has to be removed before status goes out of scope.
    application.setExitHandler(nullptr);
}
