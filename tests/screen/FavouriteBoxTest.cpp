// The favourite box: its views, the tap on it that requests the favourite's forecast, the
// star that makes the current place the favourite and shows its first period, the refresh
// after a grid fill, and the added-to-favourites overlay's timing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "places/SavedPlaces.h"
#include "platform/Button.h"
#include "platform/InputRouter.h"
#include "platform/Label.h"
#include "platform/SearchBar.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "screen/ViewTags.h"
#include "support/AppHarness.h"
#include "support/ForecastDocuments.h"
#include "support/SavedPlaceRecords.h"
#include "support/scripted/ScriptedServer.h"

using platform::Color;
using platform::Font;
using platform::Point;
using platform::Rect;
using platform::RectMake;
using platform::TextAlignment;
using tovo::test::AppHarness;
using tovo::test::favourite;
using tovo::test::fieldsOf;
using tovo::test::forecastDocument;
using tovo::test::period;
using tovo::test::periods;
using tovo::test::recent;
using tovo::test::RecordFields;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

// Inside the favourite box, clear of every view in front of its button.
constexpr Point kFavouriteBox{150, 170};
// The grid's star button on the screen: the grid view at (254, 121), the star at (45, 572).
constexpr Point kStar{254 + 45 + 12, 121 + 572 + 12};

// Drives the launched app through taps, direct calls to its delegate and a scripted local server,
// then reads back what the favourite box, the overlay, the log and the defaults file hold. Stored
// favourites and recents are written before app.launch(), and app.delegate is used after it. A
// forecast reaches the box either from the server, where a log line marks the parsed document, or
// by putting periods straight into the delegate's list. Time moves on by app.advance(), so delayed
// calls and animations are checked at chosen moments, some of them ahead of the clock.
class FavouriteBoxTest : public ::testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so the server is stopped while the app
    // still exists.
    void TearDown() override { server.stop(); }

    // Tests script the server with the bare path and give the app url(path), so both must come
    // from the same string for a request to find its script.
    std::string url(const std::string& path) const { return server.baseUrl() + path; }
    // Press and release fall on the same point with no time advanced between them, so whatever the
    // tap starts can be timed from the moment of the call.
    void tap(Point p) {
        router.press(p);
        router.release(p);
    }
    // The count runs over the whole log, not from the call, so a test that has already seen one
    // document must ask for 2. More documents than asked for also satisfy it.
    bool waitForDocument(size_t documents) {
        return app.runUntil(
            [&] { return app.log.count("XML DOCUMENT PARSING DONE") >= documents; });
    }
    // Makes the place current and requests its forecast as a chosen result does; the document
    // of `ps` is served at `path`. Returns once it has been laid out and the grid revealed.
    bool showForecast(const char* name, const char* county, const std::string& path,
                      const std::vector<WeatherTilePtr>& ps) {
        // The reply is scripted before getForecast(), so that the request cannot reach the server
        // ahead of its answer.
        server.script(path, Script::respond(200, "application/xml", forecastDocument(ps)));
        // Taken before the request, so an earlier document does not end the wait: with one already
        // logged, the wait below is for the second.
        const size_t before = app.log.count("XML DOCUMENT PARSING DONE");
        app.delegate->currentPlace = name;
        app.delegate->currentCounty = county;
        app.delegate->currentCountry = "Norway";
        // The municipality is given the place's own name. That is why the Nes test expects "Nes"
        // as the stored municipality although its recent row was made with "Nesbyen".
        app.delegate->currentCommune = name;
        app.delegate->currentXMLString = url(path);
        app.delegate->getForecast();
        if (!waitForDocument(before + 1)) return false;
        // The first fill reveals the grid after a delay, and one second takes it past that point,
        // so callers may tap the star at once.
        app.advance(1.0);
        return true;
    }
    // Lays the periods out as the reader does at the end of a document.
    void fill(const std::vector<WeatherTilePtr>& ps) {
        // The list must be in place before populateGrid(), which lays out what it finds there. No
        // request is made, so the current place and address stay as the test left them.
        app.delegate->tilesArray() = ps;
        app.delegate->populateGrid();
    }

    template <class V>
    std::shared_ptr<V> child(int tag) const {
        // The result is null both when the tag is not found and when the view is of another type.
        // text() and imageName() allow for that, while tests that use the pointer directly rely on
        // the view being there.
        return std::dynamic_pointer_cast<V>(app.delegate->favorite->viewWithTag(tag));
    }
    std::string text(int tag) const {
        auto label = child<platform::Label>(tag);
        // "(none)" stands for a missing label, a view of another type or a label without text. A
        // test that expects "" therefore also proves that the label is there and its text was set
        // to empty.
        return label && label->text() ? *label->text() : "(none)";
    }
    std::string imageName(int tag) const {
        auto view = child<platform::ImageView>(tag);
        // A view that is missing and a view without an image give the same "(none)", so a test
        // that needs the difference has to look at the view itself.
        return view && view->image() ? view->image()->name() : "(none)";
    }
    // The favourite as the defaults file holds it, read by a reader of its own.
    std::optional<std::vector<FavoritePtr>> stored() const {
        return unarchiveSavedList<Favorite>(
            platform::UserDefaults(app.defaultsPath()).objectForKey(kFavouriteKey));
    }
    // Municipality, name, county, address; nothing when the file holds not one favourite.
    RecordFields storedFavourite() const {
        auto favs = stored();
        return favs && favs->size() == 1 ? fieldsOf(*favs->front()) : RecordFields{};
    }
    // Which "Last visited" rows bear the favourite's star.
    std::vector<bool> stars() const {
        std::vector<bool> out;
        auto& table = *app.delegate->recentTableView;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            auto cell = table.cellForRowAtIndexPath({0, row});
            // A row without a cell counts as a row without a star.
            out.push_back(cell && cell->contentView()->viewWithTag(tags::kRecentStar));
        }
        return out;
    }
    platform::ImageView& overlay() const { return *app.delegate->abox; }
    // The view's own alpha takes its end value as soon as an animation is set up. What is drawn at
    // time t has to be read from the presentation: right after a star tap the first is 1 and the
    // second 0.001.
    double overlayAlphaAt(double t) const { return overlay().presentation(t).alpha; }
    // The a entry of the matrix is the horizontal scale as long as the transform does not rotate,
    // which holds for the overlay's pop-in and fade.
    double overlayScaleAt(double t) const { return overlay().presentation(t).transform.a; }

    // Members are built in this order and destroyed in reverse. The router is built from
    // app.window, so it has to stay below app.
    ScriptedServer server;
    AppHarness app;
    platform::InputRouter router{app.window};
};

}  // namespace

TEST_F(FavouriteBoxTest, BoxButtonAndOverlayAtStartUp) {
    app.launch();
    auto& d = *app.delegate;
    ASSERT_TRUE(d.favorite);
    EXPECT_EQ(d.favorite->tag(), tags::kFavoriteBox);
    EXPECT_EQ(d.favorite->frame(), RectMake(-27, 122, 346, 161));
    EXPECT_TRUE(d.favorite->isHidden());
    EXPECT_TRUE(d.favorite->isUserInteractionEnabled());
    EXPECT_EQ(d.favorite->image()->name(), "favoriteBox.png");
    EXPECT_EQ(app.root()->viewWithTag(tags::kFavoriteBox), d.favorite);

    // The button stands on the root view right in front of the box, over the same frame, with
    // nothing to show, and is not hidden with the box.
    const auto& views = app.root()->subviews();
    // Finds the box by pointer identity. The checks that follow count positions from this
    // iterator, so they pin the stacking order and not just the presence of the views.
    const auto at = std::find(views.begin(), views.end(), d.favorite);
    ASSERT_NE(at, views.end());
    // Fatal, because the next step dereferences the position after the box.
    ASSERT_LT(at + 1, views.end());
    auto button = std::dynamic_pointer_cast<platform::Button>(*(at + 1));
    ASSERT_TRUE(button) << "no button in front of the favourite box";
    EXPECT_EQ(button->frame(), d.favorite->frame());
    // A tap on the place of the hidden box works because the button is a sibling and not a child,
    // so hiding the box leaves the button in play.
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->image(), nullptr);
    EXPECT_EQ(button->title(), std::nullopt);
    EXPECT_TRUE(button->subviews().empty());

    // From the back: favourite box, its button, the pressure box, the grid.
    ASSERT_LT(at + 3, views.end());
    // The fatal check on at + 3 covers this position as well.
    EXPECT_EQ((*(at + 2))->tag(), tags::kPressureBox);
    EXPECT_EQ(*(at + 3), d.gridView);

    // The overlay: at the image's own size at the origin, transparent, on the root view.
    EXPECT_EQ(d.abox->frame(), (Rect{{0, 0}, d.abox->image()->size()}));
    EXPECT_EQ(d.abox->image()->name(), "addedFav.png");
    // Transparent rather than hidden: the star tap later animates this alpha, and the overlay
    // stays in the view tree throughout.
    EXPECT_EQ(d.abox->alpha(), 0);
    EXPECT_EQ(d.abox->superview(), app.root());
}

TEST_F(FavouriteBoxTest, NineChildrenInOrderWithTheirLook) {
    app.launch();
    struct Expected {
        int tag;
        Rect frame;
        Font font;
        Color colour;
        TextAlignment alignment;
        const char* text;
    };
    const Font arial10 = Font::fontWithName("Arial", 10);
    // The row number is also the child's index in the box, so a reordered view fails here even if
    // its look is right. The seven rows are followed by two image views, which are checked
    // separately below.
    const std::vector<Expected> labels = {
        {0, RectMake(92, 35, 157, 30), Font::boldSystemFontOfSize(16), Color::darkGrayColor(),
         TextAlignment::Center, "My Favorite Place"},
        {tags::kFavoriteHint, RectMake(45, 62, 250, 50), Font::fontWithName("Arial", 14),
         Color::blackColor(), TextAlignment::Center,
         "click the star in the lower left corner to set as favorite"},
        {tags::kFavoriteName, RectMake(45, 62, 167, 23), Font::boldSystemFontOfSize(14),
         Color::blackColor(), TextAlignment::Left, ""},
        {tags::kFavoriteTimeSpan, RectMake(240, 67, 73, 18), arial10, Color::blackColor(),
         TextAlignment::Left, ""},
        {tags::kFavoriteTemperature, RectMake(65, 72, 66, 58), Font::boldSystemFontOfSize(36),
         Color::redColor(), TextAlignment::Left, ""},
        {tags::kFavoriteWindSpeed, RectMake(220, 87, 60, 18), arial10, Color::darkGrayColor(),
         TextAlignment::Right, ""},
        {tags::kFavoritePrecipitation, RectMake(220, 98, 60, 18), arial10, Color::darkGrayColor(),
         TextAlignment::Right, ""},
    };
    const auto& children = app.delegate->favorite->subviews();
    // Fatal, since the loops below index children 0 to 6 and then 7 and 8 without another bounds
    // check.
    ASSERT_EQ(children.size(), 9u);
    for (size_t i = 0; i < labels.size(); ++i) {
        const Expected& e = labels[i];
        const auto& v = children[i];
        EXPECT_EQ(v->tag(), e.tag) << i;
        EXPECT_EQ(v->frame(), e.frame) << i;
        EXPECT_EQ(v->backgroundColor(), Color::clearColor()) << i;
        // The hint is the one text view among the first seven, so it is checked here and skips the
        // label cast below, which would give null for it.
        if (i == 1) {
            auto hint = std::dynamic_pointer_cast<platform::TextView>(v);
            ASSERT_TRUE(hint) << "the hint is a text view";
            EXPECT_EQ(hint->font(), e.font);
            EXPECT_EQ(hint->textColor(), e.colour);
            EXPECT_EQ(hint->textAlignment(), e.alignment);
            EXPECT_EQ(hint->text(), e.text);
            EXPECT_FALSE(hint->isEditable());
            EXPECT_FALSE(hint->isUserInteractionEnabled());
            // The hint and the name label share the origin (45, 62). The hint shows while no
            // favourite has filled the box, and a fill hides it so that the name can be read.
            EXPECT_FALSE(hint->isHidden());
            continue;
        }
        auto label = std::dynamic_pointer_cast<platform::Label>(v);
        ASSERT_TRUE(label) << i;
        EXPECT_EQ(label->font(), e.font) << i;
        EXPECT_EQ(label->textColor(), e.colour) << i;
        EXPECT_EQ(label->textAlignment(), e.alignment) << i;
        // A label without text and a label with empty text are treated alike here, unlike in
        // text().
        EXPECT_EQ(label->text().value_or(""), e.text) << i;
    }
    const std::vector<std::pair<int, Rect>> images = {
        {tags::kFavoriteSymbol, RectMake(120, 75, 48, 48)},
        {tags::kFavoriteWindArrow, RectMake(180, 75, 48, 48)}};
    for (size_t i = 0; i < images.size(); ++i) {
        // The seven text views come first, so image i is child 7 + i: the symbol is child 7 and
        // the wind arrow child 8.
        auto view = std::dynamic_pointer_cast<platform::ImageView>(children[7 + i]);
        ASSERT_TRUE(view) << images[i].first;
        EXPECT_EQ(view->tag(), images[i].first);
        EXPECT_EQ(view->frame(), images[i].second);
        EXPECT_EQ(view->image(), nullptr);
        EXPECT_EQ(view->backgroundColor(), Color::clearColor());
    }
}

TEST_F(FavouriteBoxTest, TapWithoutAFavouriteChangesAndLogsNothing) {
    app.launch();
    // Lets the start-up's delayed work finish first, so that its log lines do not land between the
    // snapshot and the comparison.
    app.advance(1.0);
    // A copy, not a reference, so it keeps the state from before the tap.
    const auto lines = app.log.lines();
    tap(kFavouriteBox);
    app.advance(1.0);
    // Compares the whole log, so one extra line of any kind fails the test.
    EXPECT_EQ(app.log.lines(), lines);
    EXPECT_EQ(app.delegate->currentPlace, std::nullopt);
    EXPECT_EQ(app.delegate->currentCountry, std::nullopt);
    EXPECT_EQ(app.delegate->currentXMLString, "");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(FavouriteBoxTest, TapWhileTheBoxIsStillHiddenRequestsTheFavourite) {
    const std::string path = "/place/Norway/Vestland/Voss/Voss/forecast.xml";
    server.script(path, Script::respond(200, "application/xml", forecastDocument(periods(4))));
    app.storeFavourites({favourite("Voss", "Vestland", "Voss", url(path))});
    app.launch();
    // A keystroke within the first half second withdraws the start-up's request.
    platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());
    // Values that differ from the favourite's, so the checks after the tap show that the tap
    // itself replaced the name and filled in the municipality.
    app.delegate->currentPlace = "Elsewhere";
    app.delegate->currentCommune = std::nullopt;
    // Goes past the half second after which the start-up would have sent its request. With no
    // request by then, the one seen later must come from the tap.
    app.advance(1.0);
    ASSERT_TRUE(app.delegate->favorite->isHidden());
    ASSERT_TRUE(server.requests().empty());

    tap(kFavouriteBox);
    EXPECT_EQ(app.log.count("getfavforecast"), 1u);
    const auto& d = *app.delegate;
    EXPECT_EQ(d.currentPlace, "Voss");
    EXPECT_EQ(d.currentCounty, "Vestland");
    // A stored favourite holds municipality, name, county and address but no country, so the tap
    // leaves an empty text here.
    EXPECT_EQ(d.currentCountry, "");
    EXPECT_EQ(d.currentCommune, "Voss");
    EXPECT_EQ(d.currentXMLString, url(path));
    EXPECT_EQ(*d.gridTitleLabel->text(), "Forecast for Voss, Vestland");
    // The request comes from the address stored with the favourite, which points at this path on
    // the scripted server.
    EXPECT_TRUE(server.waitForRequest(path));

    // Its forecast fills the box, and the grid fill reveals it.
    ASSERT_TRUE(waitForDocument(1));
    app.advance(1.0);
    EXPECT_FALSE(d.favorite->isHidden());
    EXPECT_EQ(d.favorite->alpha(), 1);
    EXPECT_EQ(text(tags::kFavoriteName), "Voss");
    EXPECT_EQ(text(tags::kFavoriteTimeSpan), "00:00 - 06:00");
    EXPECT_TRUE(child<platform::View>(tags::kFavoriteHint)->isHidden());
    // The fill saves the favourite again from the current values. The municipality survives
    // because the tap had copied it into currentCommune; the start-up path does not, as the last
    // test of this fixture shows.
    EXPECT_EQ(storedFavourite(), (RecordFields{"Voss", "Voss", "Vestland", url(path)}));
}

TEST_F(FavouriteBoxTest, TapAfterAGeocodingLookupStillShowsTheFavourite) {
    const std::string path = "/place/Norway/Oslo/Oslo/Oslo/forecast.xml";
    app.launch();
    ASSERT_TRUE(showForecast("Oslo", "Oslo", path, periods(4)));
    // Called directly with no sender, as a star tap would do it, and makes the current Oslo the
    // favourite that the later tap asks for.
    app.delegate->addToFav(nullptr);
    // A search with no local match sent a lookup, and the request mode stays "lookup".
    app.delegate->jsonMode = "lookup";
    // The same path now answers with another date, so the second document can be told from the
    // first, whose periods start on 13 October.
    server.script(
        path, Script::respond(200, "application/xml", forecastDocument(periods(4, "2012-10-20"))));
    tap(kFavouriteBox);
    // The mode is set back during the tap itself, before the reply arrives. The document that
    // follows is then handled as a forecast.
    EXPECT_EQ(app.delegate->jsonMode, "norm");
    // Two, because showForecast() already brought the first document into the log.
    ASSERT_TRUE(waitForDocument(2));
    app.advance(1.0);
    EXPECT_EQ(app.delegate->tilesArray().front()->fromTime, "2012-10-20T00:00:00");
    // Both dates are Saturdays, so it is the day number, 20 and not 13, that proves the new
    // forecast was laid out.
    EXPECT_EQ(*app.delegate->d1Label->text(), "Saturday 20. October");
    EXPECT_EQ(text(tags::kFavoriteName), "Oslo");
}

TEST_F(FavouriteBoxTest, StarPopsTheOverlayInAndFadesItOutASecondLater) {
    app.launch();
    fill(periods(4));
    // The star sits inside the grid view, which stays hidden until its delayed reveal, so the tap
    // has to wait for that.
    app.advance(1.0);
    // Taken just before the tap, so the times below are offsets from the start of the pop-in.
    const double t0 = app.now();
    tap(kStar);
    auto& o = overlay();
    // In front of every view, the ad banner included.
    EXPECT_EQ(app.root()->subviews().back(), app.delegate->abox);
    EXPECT_EQ(o.center(), (Point{512, 384}));
    // These are the end values, already set while the drawing is still at its start: scale 1.3 and
    // alpha 0.001 at t0, both 1 at t0 + 0.2.
    EXPECT_EQ(o.alpha(), 1);
    EXPECT_TRUE(o.transform().isIdentity());
    EXPECT_NEAR(overlayScaleAt(t0), 1.3, 1e-9);
    EXPECT_NEAR(overlayAlphaAt(t0), 0.001, 1e-9);
    // The bounds at the halfway point are wide on purpose of the curve: they show that the alpha
    // is on its way without fixing its shape.
    EXPECT_GT(overlayAlphaAt(t0 + 0.1), 0.1);
    EXPECT_LT(overlayAlphaAt(t0 + 0.1), 0.9);
    EXPECT_EQ(overlayAlphaAt(t0 + 0.2), 1);
    EXPECT_EQ(overlayScaleAt(t0 + 0.2), 1);

    // 0.99 and then 0.02 bracket the fade's start at one second: still opaque at t0 + 0.99, end
    // values set at t0 + 1.01.
    app.advance(0.99);
    EXPECT_EQ(o.alpha(), 1) << "the fade waits a whole second from the tap";
    app.advance(0.02);
    EXPECT_EQ(o.alpha(), 0);
    EXPECT_EQ(o.transform(), platform::AffineTransformMakeScale(0.6, 0.6));
    // The clock already stands at t0 + 1.01. The presentation can be asked for a moment in the
    // past or the future, so the fade from 1.0 to 1.2 is checked without advancing further.
    EXPECT_EQ(overlayAlphaAt(t0 + 1.0), 1);
    EXPECT_GT(overlayAlphaAt(t0 + 1.1), 0.1);
    EXPECT_EQ(overlayAlphaAt(t0 + 1.2), 0);
    EXPECT_NEAR(overlayScaleAt(t0 + 1.2), 0.6, 1e-9);
    EXPECT_EQ(o.superview(), app.root()) << "the overlay is never removed";
}

TEST_F(FavouriteBoxTest, TwoStarTapsHalfASecondApartFadeOutASecondAfterTheFirst) {
    app.launch();
    fill(periods(4));
    app.advance(1.0);
    const double t0 = app.now();
    tap(kStar);
    app.advance(0.5);
    tap(kStar);
    // Each tap schedules a fade of its own, and the second does not replace the first.
    EXPECT_EQ(platform::RunLoop::main().pendingCalls(app.delegate.get()), 2u);
    app.advance(0.51);  // t0 + 1.01: the first tap's fade
    EXPECT_EQ(overlay().alpha(), 0);
    // The second pop-in runs from t0 + 0.5 to t0 + 0.7, so the overlay is opaque again at 0.8 and
    // the first fade starts from full alpha at 1.0.
    EXPECT_EQ(overlayAlphaAt(t0 + 0.8), 1) << "the second pop-in has ended";
    EXPECT_EQ(overlayAlphaAt(t0 + 1.2), 0);
    app.advance(0.5);  // t0 + 1.51: the second fade finds it transparent
    EXPECT_EQ(overlay().alpha(), 0);
    // The second fade starts at t0 + 1.5 and runs from 0 to 0, so nothing flashes up in the middle
    // of it.
    EXPECT_EQ(overlayAlphaAt(t0 + 1.55), 0);
    EXPECT_EQ(platform::RunLoop::main().pendingCalls(app.delegate.get()), 0u);
}

TEST_F(FavouriteBoxTest, SearchTextChangeAfterAStarTapWithdrawsTheFade) {
    app.launch();
    fill(periods(4));
    app.advance(1.0);
    tap(kStar);
    app.advance(0.5);
    // The key goes to the search bar because it has the focus. The two fatal checks after it make
    // sure that the text really changed, since the change is what withdraws the delayed calls.
    app.delegate->searchBar->becomeFirstResponder();
    ASSERT_TRUE(router.key({"B", platform::KeyEvent::Key::Other}));
    ASSERT_EQ(app.delegate->searchBar->text(), "B");
    // Far beyond the second after which the fade would have run, so an overlay that is still
    // opaque means the call is gone and not just late.
    app.advance(3.0);
    EXPECT_EQ(overlay().alpha(), 1);
    EXPECT_EQ(overlayAlphaAt(app.now()), 1);
    EXPECT_EQ(overlay().center(), (Point{512, 384}));
    // A later star tap's fade takes it out.
    const double t1 = app.now();
    tap(kStar);
    app.advance(1.01);
    EXPECT_EQ(overlay().alpha(), 0);
    EXPECT_EQ(overlayAlphaAt(t1 + 1.2), 0);
}

TEST_F(FavouriteBoxTest, StarMakesTheCurrentPlaceTheFavouriteAndShowsItsFirstPeriod) {
    app.storeFavourites({favourite("Bergen", "Vestland", "Bergen", "http://127.0.0.1:9/b.xml")});
    app.storeRecents({recent("Bergen", "Vestland", "Bergen", "Norway", "b", "City"),
                      recent("Tromsø", "Troms", "Tromsø", "Norway", "t", "City")});
    app.launch();
    app.advance(0);  // the table asks for its rows
    ASSERT_EQ(stars(), (std::vector<bool>{true, false}));
    // Withdraws the start-up's request for Bergen, which would otherwise replace the current place
    // set below.
    platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());
    auto& d = *app.delegate;
    d.currentPlace = "Tromsø";
    d.currentCounty = "Troms";
    d.currentCountry = "Norway";
    d.currentCommune = "Tromsø";
    d.currentXMLString = "http://127.0.0.1:9/t.xml";
    // The hour is the start of a six-hour period, which gives the "06:00 - 12:00" expected below.
    // The second period starts at 12 and must not reach the box.
    auto first = period("2012-10-13", 6);
    first->temperature = "-2.5";
    first->precipitation = "0.3";
    first->precipMin = "0.2";
    first->precipMax = "1.4";
    first->windSpeed = "9.1";
    first->weatherImage = "12";
    fill({first, period("2012-10-13", 12)});
    EXPECT_EQ(text(tags::kFavoriteName), "") << "another name: no refresh";
    // The fill scheduled the reveal, and the star can be tapped once the grid shows.
    app.advance(1.0);
    tap(kStar);

    EXPECT_TRUE(child<platform::View>(tags::kFavoriteHint)->isHidden());
    EXPECT_EQ(text(tags::kFavoriteName), "Tromsø");
    EXPECT_EQ(text(tags::kFavoriteTimeSpan), "06:00 - 12:00");
    EXPECT_EQ(text(tags::kFavoriteTemperature), "-2.5˚");
    EXPECT_EQ(child<platform::Label>(tags::kFavoriteTemperature)->textColor(), Color::blueColor());
    EXPECT_EQ(text(tags::kFavoriteWindSpeed), "9.1 m/s");
    // The maximum, 1.4, is above zero, so the range is shown and the single value 0.3 is not.
    EXPECT_EQ(text(tags::kFavoritePrecipitation), "0.2 - 1.4 mm");
    EXPECT_EQ(imageName(tags::kFavoriteSymbol), "12");
    EXPECT_EQ(imageName(tags::kFavoriteWindArrow), "pil6.png");
    // The country is not kept; the earlier favourite is gone, in memory and in the file.
    ASSERT_EQ(d.favArray.size(), 1u);
    const RecordFields tromso{"Tromsø", "Tromsø", "Troms", "http://127.0.0.1:9/t.xml"};
    EXPECT_EQ(fieldsOf(*d.favArray.front()), tromso);
    EXPECT_EQ(storedFavourite(), tromso);
    EXPECT_EQ(stars(), (std::vector<bool>{false, true})) << "the star follows the favourite";
}

TEST_F(FavouriteBoxTest, TemperatureColoursAndPrecipitationForms) {
    app.launch();
    struct Case {
        const char* temperature;
        Color colour;
        platform::Text precipitation, precipMin, precipMax;
        const char* shown;
    };
    // In these rows the colour is blue up to 0.9 and red from 1. The range form needs a maximum
    // above zero: "0", an absent value, "-1" and "none" all fall back to the single value, so 0.5
    // with the bounds 0.2 and -1 gives "0.5 mm".
    const std::vector<Case> cases = {
        {"0", Color::blueColor(), "0.0", "0.0", "0", "0.0 mm"},
        {"0.9", Color::blueColor(), "0.0", "0.0", std::nullopt, "0.0 mm"},
        {"-3", Color::blueColor(), "0.5", "0.2", "-1", "0.5 mm"},
        {"1", Color::redColor(), "0.6", "0.2", "1.4", "0.2 - 1.4 mm"},
        {"12.5", Color::redColor(), "0.0", "0.0", "none", "0.0 mm"},
        // Blue again after red: the colour is set by every fill.
        {"-0.4", Color::blueColor(), "1.0", "0.8", "1.9", "0.8 - 1.9 mm"},
    };
    for (const auto& c : cases) {
        auto w = period("2012-10-13", 6);
        w->temperature = c.temperature;
        w->precipitation = c.precipitation;
        w->precipMin = c.precipMin;
        w->precipMax = c.precipMax;
        // The list is set without a grid fill, because addToFav() takes the box's values from the
        // first period in it.
        app.delegate->tilesArray() = {w};
        app.delegate->addToFav(nullptr);
        EXPECT_EQ(text(tags::kFavoriteTemperature), std::string(c.temperature) + "˚");
        EXPECT_EQ(child<platform::Label>(tags::kFavoriteTemperature)->textColor(), c.colour)
            << c.temperature;
        EXPECT_EQ(text(tags::kFavoritePrecipitation), c.shown) << c.temperature;
    }
}

TEST_F(FavouriteBoxTest, WindArrowTurnsByDirectionAndKeepsItsImageForANegativeSpeed) {
    app.launch();
    // Fetched once, since each fill changes this same view. What one call leaves behind is
    // therefore visible in the next.
    auto arrow = child<platform::ImageView>(tags::kFavoriteWindArrow);
    const auto show = [&](const char* speed, const char* direction) {
        auto w = period("2012-10-13", 6);
        w->windSpeed = speed;
        w->windDirection = direction;
        app.delegate->tilesArray() = {w};
        app.delegate->addToFav(nullptr);
    };
    // Cosine and sine together fix the angle. The expected value is the wind direction plus 135,
    // so 90 gives 225, and 225 gives 360, which is no turn at all.
    const auto expectTurn = [&](double degrees) {
        const double rad = degrees * std::numbers::pi / 180.0;
        EXPECT_NEAR(arrow->transform().a, std::cos(rad), 1e-6) << degrees;
        EXPECT_NEAR(arrow->transform().b, std::sin(rad), 1e-6) << degrees;
    };
    // Never filled: a negative speed shows no image, and the arrow is turned all the same.
    show("-1", "90");
    EXPECT_EQ(arrow->image(), nullptr);
    expectTurn(225);
    // The text shows the speed as it came, even where no arrow image exists for it.
    EXPECT_EQ(text(tags::kFavoriteWindSpeed), "-1 m/s");

    // 5.4 is the upper edge of its band; the next one, pil5.png, begins above it.
    show("5.4", "0");
    EXPECT_EQ(imageName(tags::kFavoriteWindArrow), "pil4.png");
    expectTurn(135);
    show("-0.5", "225");
    EXPECT_EQ(imageName(tags::kFavoriteWindArrow), "pil4.png") << "the image it showed before";
    expectTurn(360);
    // A speed with an image of its own replaces the kept one, so the earlier image does not stick.
    show("13.9", "225");
    EXPECT_EQ(imageName(tags::kFavoriteWindArrow), "pil8.png");
}

TEST_F(FavouriteBoxTest, StarOnAnEmptyPeriodListNamesTheFavouriteAndSavesIt) {
    app.launch();
    ASSERT_TRUE(showForecast("Oslo", "Oslo", "/oslo/forecast.xml", periods(4)));
    app.delegate->addToFav(nullptr);
    // Fatal, because the test is about clearing: without Oslo's values in the box first, the empty
    // texts below would prove nothing.
    ASSERT_EQ(text(tags::kFavoriteTemperature), "9˚");
    ASSERT_EQ(imageName(tags::kFavoriteSymbol), "3");

    // A new forecast is asked for and fails: the period list stays empty, the grid stands.
    server.script("/hamar/forecast.xml", Script::drop());
    auto& d = *app.delegate;
    d.currentPlace = "Hamar";
    d.currentCounty = "Innlandet";
    d.currentCommune = "Hamar";
    d.currentXMLString = url("/hamar/forecast.xml");
    d.getForecast();
    // Waits for the failure through its log line, matched by prefix because the rest of the line
    // is not fixed here. rfind with position 0 can match only at the start.
    ASSERT_TRUE(app.runUntil([&] {
        for (const auto& line : app.log.lines())
            if (line.rfind("Connection failed: ", 0) == 0) return true;
        return false;
    }));
    // The request had emptied the list and the failed connection put nothing back, so the star now
    // finds no first period.
    ASSERT_TRUE(d.tilesArray().empty());

    tap(kStar);
    EXPECT_EQ(overlay().alpha(), 1);
    EXPECT_EQ(text(tags::kFavoriteName), "Hamar");
    // The name is set while the value labels are emptied, and the images go too. Unlike a negative
    // wind speed, a missing period does not keep the old arrow.
    for (int tag : {tags::kFavoriteTimeSpan, tags::kFavoriteTemperature, tags::kFavoriteWindSpeed,
                    tags::kFavoritePrecipitation})
        EXPECT_EQ(text(tag), "") << "no value of Oslo's forecast under Hamar's name: " << tag;
    EXPECT_EQ(imageName(tags::kFavoriteSymbol), "(none)");
    EXPECT_EQ(imageName(tags::kFavoriteWindArrow), "(none)");
    EXPECT_EQ(storedFavourite(),
              (RecordFields{"Hamar", "Hamar", "Innlandet", url("/hamar/forecast.xml")}));
    // The overlay's fade is scheduled for an empty list as well.
    app.advance(1.01);
    EXPECT_EQ(overlay().alpha(), 0);
}

TEST_F(FavouriteBoxTest, SameNamedPlaceInAnotherCountyBecomesTheFavourite) {
    app.storeFavourites({favourite("Nes", "Akershus", "Nes", url("/nes-akershus/forecast.xml"))});
    app.storeRecents({recent("Nes", "Akershus", "Nes", "Norway", "a", "Village"),
                      recent("Nes", "Buskerud", "Nesbyen", "Norway", "b", "Village")});
    app.launch();
    // Without this the start-up would request the Akershus forecast and set the current place to
    // it.
    platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());
    app.advance(0);  // the table asks for its rows
    ASSERT_EQ(stars(), (std::vector<bool>{true, false}));
    auto ps = periods(3);
    // Different from the 9 that the default periods carry, so the box is seen to show this
    // document.
    ps.front()->temperature = "4";
    // The name equals the favourite's, so the fill refreshes the favourite from the current
    // values. County and address change without a star tap.
    ASSERT_TRUE(showForecast("Nes", "Buskerud", "/nes-buskerud/forecast.xml", ps));
    EXPECT_EQ(text(tags::kFavoriteName), "Nes");
    EXPECT_EQ(text(tags::kFavoriteTemperature), "4˚");
    const RecordFields buskerud{"Nes", "Nes", "Buskerud", url("/nes-buskerud/forecast.xml")};
    ASSERT_EQ(app.delegate->favArray.size(), 1u);
    EXPECT_EQ(fieldsOf(*app.delegate->favArray.front()), buskerud);
    EXPECT_EQ(storedFavourite(), buskerud);
    // The row that gains the star was stored with "Nesbyen", which the favourite does not contain,
    // so that field does not have to agree for the star to move.
    EXPECT_EQ(stars(), (std::vector<bool>{false, true}));
    EXPECT_EQ(overlay().alpha(), 0) << "a refresh shows no overlay";
    // A star tap would have left a delayed fade here; the refresh leaves none.
    EXPECT_EQ(platform::RunLoop::main().pendingCalls(app.delegate.get()), 0u);
}

TEST_F(FavouriteBoxTest, AnotherNameLeavesTheFavouriteAndTheBoxAlone) {
    const RecordFields bergen{"Bergen", "Bergen", "Vestland", url("/bergen/forecast.xml")};
    app.storeFavourites({favourite("Bergen", "Vestland", "Bergen", url("/bergen/forecast.xml"))});
    app.launch();
    platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());
    // The whole file as it stands before the forecast. The comparison at the end finds a repeated
    // save that changes anything in it, not just a new favourite.
    const auto before = app.config.read(app.defaultsPath());
    ASSERT_TRUE(before);
    // "bergen" is not "Bergen": the comparison is exact.
    ASSERT_TRUE(showForecast("bergen", "Vestland", "/lower/forecast.xml", periods(3)));
    // The box was never filled, so it still asks for a favourite although one is stored.
    EXPECT_FALSE(child<platform::View>(tags::kFavoriteHint)->isHidden());
    EXPECT_EQ(text(tags::kFavoriteName), "");
    EXPECT_EQ(fieldsOf(*app.delegate->favArray.front()), bergen);
    EXPECT_EQ(app.config.read(app.defaultsPath()), before);
}

TEST_F(FavouriteBoxTest, StartPlaceFavouriteIsSavedAgainWithoutItsMunicipality) {
    const std::string path = "/place/Norway/Vestland/Bergen/Bergen/forecast.xml";
    server.script(path, Script::respond(200, "application/xml", forecastDocument(periods(4))));
    app.storeFavourites({favourite("Bergen", "Vestland", "Bergen", url(path))});
    app.launch();
    // Just past the half second after which the start-up sends the favourite's request.
    app.advance(0.6);
    ASSERT_TRUE(waitForDocument(1));
    app.advance(1.0);
    EXPECT_EQ(text(tags::kFavoriteName), "Bergen");
    EXPECT_EQ(text(tags::kFavoriteTemperature), "9˚");
    EXPECT_FALSE(app.delegate->favorite->isHidden());
    // The start-up takes the name, county and address only.
    EXPECT_EQ(storedFavourite(), (RecordFields{std::nullopt, "Bergen", "Vestland", url(path)}));
}
