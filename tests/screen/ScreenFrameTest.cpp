// The screen's frame after start-up: the background, the header sliding in from above with
// its logo button, empty extremes labels and a search bar without a bar of its own, the
// footer credit, the two web links, the stacking of the views, and the keyboard focus.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <iterator>

#include "platform/ClassRegistry.h"
#include "platform/InputRouter.h"
#include "platform/qt/Renderer.h"
#include "screen/ScreenFrame.h"
#include "screen/Settings.h"
#include "screen/ViewTags.h"
#include "support/AppHarness.h"
#include "support/RenderSupport.h"
#include "support/scripted/Socket.h"

using platform::RectMake;
using tovo::test::AppHarness;
using tovo::test::near;

namespace {

// A missing file gives a null image, so callers that compare pixels check for that first.
QImage resourceImage(const char* name) {
    return QImage(QString(TOVO_TEST_RESOURCE_DIR "/") + name);
}

// Draws the window as it looks at time t, whatever the app's clock says. The header test uses this
// to draw the start of the slide after it has already ended.
QImage screenAt(const AppHarness& app, double t) {
    return platform::renderToImage(*app.window, t, 1.0, Qt::black);
}

// The top edge of the header as drawn at `t`, in screen points.
double drawnHeaderTop(const platform::View& header, double t) {
    // The frame holds the end position from the first moment, so the drawn place has to come from
    // the presentation. At rest the centre is at 62.5 and the top at 62.5 - 125 / 2 = 0; at the
    // start the centre is at -62.5 and the top at -125.
    const platform::Presentation p = header.presentation(t);
    return p.center.y - p.size.height / 2;
}

// A file that is not there reads as an empty string, so a test that compares contents before and
// after first makes sure there is something to compare.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Press and release at one point through a router of its own, so no state is carried from one tap
// to the next. The view on top at that point gets it.
void tap(AppHarness& app, platform::Point p) {
    platform::InputRouter router(app.window);
    router.press(p);
    router.release(p);
}

// A recent place whose forecast address nothing answers.
aRecentObjectPtr recentPlace() {
    // Static, so the port is chosen once and every call gives the same address. The tests compare
    // the delegate's address with that of a newly made place, which would fail if each call took
    // another port.
    static const std::string address =
        "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) +
        "/place/Norway/Vestland/Bergen/Bergen/forecast.xml";
    auto r = std::make_shared<aRecentObject>();
    r->setPlaceName("Bergen");
    r->setCountyName("Vestland");
    r->setXmlurl(address);
    return r;
}

}  // namespace

TEST(ScreenFrame, HeaderSlidesDownFromAboveTheScreenInHalfASecond) {
    AppHarness app;
    app.launch();
    auto header = app.root()->viewWithTag(tags::kHeader);
    ASSERT_TRUE(header);
    const double t0 = app.now();

    // The model is in place at once; what is drawn starts above the screen.
    EXPECT_EQ(header->frame(), RectMake(0, 0, 1024, 125));
    EXPECT_DOUBLE_EQ(drawnHeaderTop(*header, t0), -125);
    // A child may not reach below the header's 125 points. Shifted up by 125, it then ends at or
    // above the screen's top edge and does not peek in before the slide.
    for (const auto& child : header->subviews()) {
        EXPECT_LE(child->frame().maxY(), 125) << "inside the header, so above the screen too";
    }
    // The slide's curve is left open: halfway through the time the header just has to be somewhere
    // between start and end.
    const double midway = drawnHeaderTop(*header, t0 + 0.25);
    EXPECT_GT(midway, -125);
    EXPECT_LT(midway, 0);
    EXPECT_DOUBLE_EQ(drawnHeaderTop(*header, t0 + 0.5), 0);
    app.advance(0.5);
    EXPECT_DOUBLE_EQ(drawnHeaderTop(*header, app.now()), 0);
    EXPECT_FALSE(header->isAnimating(app.now()));

    // On screen: the top strip shows the background first, the header image 0.5 s later.
    const QImage back = resourceImage("back.png");
    const QImage headerImage = resourceImage("header.png");
    ASSERT_FALSE(back.isNull());
    ASSERT_FALSE(headerImage.isNull());
    const QImage before = screenAt(app, t0);
    const QImage after = screenAt(app, t0 + 0.5);
    // Points clear of the search bar, the labels and the logo button, so that nothing but the
    // header image can cover the background there. The same coordinates are read in the screen and
    // in the pictures, which are drawn unscaled.
    for (const QPoint p : {QPoint(100, 60), QPoint(800, 90), QPoint(20, 10)}) {
        EXPECT_TRUE(near(before.pixelColor(p), back.pixelColor(p))) << p.x() << "," << p.y();
        EXPECT_TRUE(near(after.pixelColor(p), headerImage.pixelColor(p))) << p.x() << "," << p.y();
    }
}

TEST(ScreenFrame, BackgroundWithTheMakersLogoCentred) {
    AppHarness app;
    app.launch();
    auto background =
        std::dynamic_pointer_cast<platform::ImageView>(app.root()->viewWithTag(tags::kBackground));
    ASSERT_TRUE(background);
    const QImage back = resourceImage("back.png");
    // The background takes its size from the picture, so another back.png changes the frame with
    // it.
    EXPECT_EQ(background->frame(), RectMake(0, 0, back.width(), back.height()));
    EXPECT_EQ(background->image(), platform::Image::imageNamed("back.png"));
    EXPECT_FALSE(background->isUserInteractionEnabled());
    ASSERT_EQ(background->subviews().size(), 1u);
    auto logo = std::dynamic_pointer_cast<platform::ImageView>(background->subviews()[0]);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->image(), platform::Image::imageNamed("brontelApp2.png"));
    // The logo is placed by its centre and keeps its picture's size, so a picture of another size
    // stays centred on the same point.
    EXPECT_EQ(logo->center(), (platform::Point{512, 370}));
    EXPECT_EQ(logo->bounds().size, logo->image()->size());
}

TEST(ScreenFrame, HeaderHoldsTheLogoButtonTheEmptyExtremesLabelsAndTheSearchBar) {
    AppHarness app;
    app.launch();
    auto& d = *app.delegate;
    auto header =
        std::dynamic_pointer_cast<platform::ImageView>(app.root()->viewWithTag(tags::kHeader));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->image(), platform::Image::imageNamed("header.png"));
    EXPECT_EQ(header->contentMode(), platform::ContentMode::ScaleToFill);
    EXPECT_TRUE(header->isUserInteractionEnabled());

    // Child 0 is the logo button, 1 to 6 are the labels and 7 is the search bar. The indexes below
    // rest on this order.
    const auto& children = header->subviews();
    ASSERT_EQ(children.size(), 8u);
    auto logo = std::dynamic_pointer_cast<platform::Button>(children[0]);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->frame(), RectMake(915, 63, 95, 21));
    EXPECT_EQ(logo->image(), platform::Image::imageNamed("brontelapp.png"));
    EXPECT_EQ(logo->title(), std::nullopt);

    struct LabelCase {
        const char* field;
        std::shared_ptr<platform::Label> label;
        platform::Rect frame;
    };
    // Three rows at y 18, 38 and 58 for warmest, wettest and coldest, with the values at x 555 and
    // the names at x 605. The values were added first and then the names, so the list goes down
    // one column and then the other.
    const LabelCase labels[6] = {
        {"warmestTempTextfield", d.warmestTempTextfield, RectMake(555, 18, 40, 20)},
        {"wettestTextfield", d.wettestTextfield, RectMake(555, 38, 47, 20)},
        {"coldestTempTextfield", d.coldestTempTextfield, RectMake(555, 58, 40, 20)},
        {"warmestNameTextfield", d.warmestNameTextfield, RectMake(605, 18, 150, 20)},
        {"wettestNameTextfield", d.wettestNameTextfield, RectMake(605, 38, 150, 20)},
        {"coldestNameTextfield", d.coldestNameTextfield, RectMake(605, 58, 150, 20)},
    };
    for (size_t k = 0; k < 6; ++k) {
        const LabelCase& c = labels[k];
        ASSERT_TRUE(c.label) << c.field;
        EXPECT_EQ(children[1 + k], c.label) << c.field << " in creation order";
        EXPECT_EQ(c.label->frame(), c.frame) << c.field;
        // An empty string and an unset text are different values here, and the labels must start
        // with the first.
        EXPECT_EQ(c.label->text(), "") << c.field << ": empty, not unset";
        EXPECT_EQ(c.label->font(), platform::Font::boldSystemFontOfSize(11)) << c.field;
        EXPECT_EQ(c.label->backgroundColor(), platform::Color::clearColor()) << c.field;
        EXPECT_EQ(c.label->textAlignment(), platform::TextAlignment::Left) << c.field;
        EXPECT_EQ(c.label->textColor(), platform::Color::blackColor()) << c.field;
    }

    EXPECT_EQ(children[7], d.searchBar);
    EXPECT_EQ(d.searchBar->frame(), RectMake(250, 30, 250, 40));
    // The cast turns the delegate's address into that of its search bar part, so that two pointers
    // of the same type are compared.
    EXPECT_EQ(d.searchBar->delegate(), static_cast<platform::SearchBarDelegate*>(&d));
    EXPECT_EQ(d.searchBar->text(), "");
}

TEST(ScreenFrame, TheSearchBarShowsNoBarOfItsOwn) {
    AppHarness app;
    app.launch();
    auto& bar = *app.delegate->searchBar;
    // The class is looked up by name, as the removal does it. If the name were unknown, the check
    // below would say nothing about the background, so it is required first.
    const platform::Class* backgroundClass = platform::NSClassFromString("UISearchBarBackground");
    ASSERT_NE(backgroundClass, nullptr);
    for (const auto& v : bar.subviews()) EXPECT_FALSE(v->isKindOfClass(backgroundClass));
    ASSERT_EQ(bar.subviews().size(), 1u);
    EXPECT_EQ(bar.subviews()[0], bar.searchField()) << "the field stays";

    // The header image shows around the field, inside the search bar's frame.
    app.advance(0.5);
    const QImage screen = screenAt(app, app.now());
    const QImage headerImage = resourceImage("header.png");
    // Two opposite corners and the middle of the top edge, each a few points inside the bar's
    // frame of 250 to 500 by 30 to 70 but outside the field. A background left in the bar would
    // cover the header image there.
    for (const QPoint p : {QPoint(252, 32), QPoint(497, 67), QPoint(375, 32)}) {
        EXPECT_TRUE(near(screen.pixelColor(p), headerImage.pixelColor(p))) << p.x() << "," << p.y();
    }
    // The centre of the bar: 250 + 125 = 375 and 30 + 20 = 50.
    EXPECT_TRUE(near(screen.pixelColor(375, 50), Qt::white)) << "the field itself";
}

TEST(ScreenFrame, FooterCreditNamesTheServiceFromTheSettings) {
    AppHarness app;
    // Set before launch, because the credit's title is put together while the screen is built.
    app.setSetting(settings::kForecastSiteName, "forecast.example");
    app.setSetting(settings::kForecastOperators, "the Example Weather Office");
    app.launch();
    std::shared_ptr<platform::Button> credit;
    // Keeps the last button among the root's direct children. The invisible button over the
    // favourite box comes earlier and is overwritten by the credit.
    for (const auto& v : app.root()->subviews()) {
        if (auto b = std::dynamic_pointer_cast<platform::Button>(v)) credit = b;
    }
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->frame(), RectMake(240, 725, 600, 21));
    EXPECT_EQ(credit->title(),
              "Weather forecast from forecast.example, delivered by the Example Weather Office");
    EXPECT_EQ(credit->titleFont(), platform::Font::boldSystemFontOfSize(11));
    EXPECT_EQ(credit->titleColor(), platform::Color::lightGrayColor());
    EXPECT_EQ(credit->image(), nullptr);
}

TEST(ScreenFrame, StackingOrderAfterStartUp) {
    AppHarness app;
    app.launch();
    // Subviews run from back to front, so a later index covers an earlier one where they overlap:
    // the header lies over the grid, and the table and the banner lie over both. A view added or
    // moved at start-up changes the positions here.
    const auto& views = app.root()->subviews();
    ASSERT_EQ(views.size(), 12u);
    EXPECT_EQ(views[0]->tag(), tags::kBackground);
    // The favourite box, the invisible button over it and the pressure box.
    EXPECT_EQ(views[1], app.delegate->favorite);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Button>(views[2]));
    EXPECT_EQ(views[3]->tag(), tags::kPressureBox);
    EXPECT_EQ(views[4], app.delegate->gridView);
    EXPECT_EQ(views[5]->tag(), tags::kRecentsBox);
    EXPECT_EQ(views[6]->tag(), tags::kHeader);
    auto credit = std::dynamic_pointer_cast<platform::Button>(views[7]);
    ASSERT_TRUE(credit);
    EXPECT_TRUE(credit->title()->starts_with("Weather forecast from "));
    EXPECT_EQ(views[8], app.delegate->box);
    EXPECT_EQ(views[9], app.delegate->abox);
    EXPECT_EQ(views[10], app.delegate->resultTable);
    EXPECT_EQ(views[11], app.delegate->bannerView_);
}

TEST(ScreenFrame, WebLinksOpenTheirSitesAndChangeNothingElse) {
    struct Case {
        const char* what;
        platform::Point tap;
        const char* address;
    };
    // Each tap falls near the middle of its button: the credit's frame is centred at (540, 735.5)
    // and the logo's at (962.5, 73.5). The first setting has no path and is opened with a slash
    // added, while the second has one and is opened unchanged.
    const Case cases[] = {
        {"the credit line at the bottom", {540, 735}, "http://forecast.example/"},
        {"the logo at the header's right", {962, 73}, "http://maker.example/about"},
    };
    for (const Case& c : cases) {
        AppHarness app;
        app.setSetting(settings::kForecastSite, "http://forecast.example");
        app.setSetting(settings::kMakerSite, "http://maker.example/about");
        app.storeRecents({recentPlace()});
        app.launch();
        app.advance(0.5);  // the header in place
        // Drops whatever the start with a stored place left waiting on the delegate, so that the
        // count of 0 pending calls after the tap speaks for the link alone.
        platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());
        auto& d = *app.delegate;
        // Taken after the header has come to rest and before the tap. With the slide still
        // running, two pictures could differ without the link having done anything.
        const QImage screenBefore = screenAt(app, app.now());
        const auto viewsBefore = app.root()->subviews();
        const size_t logLines = app.log.lines().size();
        // The stored settings are compared byte by byte, so even a rewrite that changes one value
        // would be noticed.
        const std::string savedBefore = fileBytes(app.defaultsPath());
        ASSERT_FALSE(savedBefore.empty()) << "the recent place is stored";

        tap(app, c.tap);
        EXPECT_EQ(app.openedURLs, std::vector<std::string>{c.address}) << c.what;

        EXPECT_EQ(d.currentPlace, "Bergen") << c.what;
        EXPECT_EQ(d.currentCounty, "Vestland") << c.what;
        // Holds because the helper gives the same address on every call, even though it makes a
        // new place each time.
        EXPECT_EQ(d.currentXMLString, recentPlace()->xmlurl()) << c.what;
        EXPECT_EQ(d.jsonMode, "norm") << c.what;
        EXPECT_EQ(d.recentArray.size(), 1u) << c.what;
        EXPECT_TRUE(d.favArray.empty()) << c.what;
        EXPECT_TRUE(d.tilesArray().empty()) << c.what;
        EXPECT_EQ(app.root()->subviews(), viewsBefore) << c.what;
        EXPECT_EQ(platform::RunLoop::main().pendingCalls(app.delegate.get()), 0u) << c.what;
        EXPECT_EQ(app.log.lines().size(), logLines) << c.what;
        EXPECT_EQ(screenAt(app, app.now()), screenBefore) << c.what;
        EXPECT_EQ(fileBytes(app.defaultsPath()), savedBefore) << c.what;
    }
}

TEST(ScreenFrame, ALinkThatCannotBeOpenedReportsNothing) {
    AppHarness app;
    // The harness still records an address it is asked to open but reports that it could not. The
    // list therefore counts attempts: one for the forecast site, and none for the maker's setting,
    // which is no address. Neither case writes to the log.
    app.opensURLs = false;
    app.setSetting(settings::kMakerSite, "not an address");
    app.launch();
    const size_t logLines = app.log.lines().size();
    app.delegate->gotoTOVO();
    EXPECT_EQ(app.openedURLs.size(), 1u) << "asked, and the desktop could not";
    app.delegate->gotoBrontel();
    EXPECT_EQ(app.openedURLs.size(), 1u) << "a setting that is no address opens nothing";
    EXPECT_EQ(app.log.lines().size(), logLines);
    EXPECT_EQ(app.delegate->currentPlace, std::nullopt);
}

TEST(ScreenFrame, WithoutAStartPlaceTypingGoesIntoTheSearchBar) {
    AppHarness app;
    app.launch();
    auto& bar = *app.delegate->searchBar;
    EXPECT_TRUE(bar.isFirstResponder());
    platform::InputRouter router(app.window);
    // One key at a time, as a keyboard sends them. The last is a single key although ø takes two
    // bytes in UTF-8, and it must arrive as one letter.
    for (const char* key : {"T", "r", "o", "m", "s", "ø"}) EXPECT_TRUE(router.key({key}));
    EXPECT_EQ(bar.text(), "Tromsø");
}

// A stored recent place gives the app something to show at once, so no view has the focus and the
// bar stays empty even though the place has a name.
TEST(ScreenFrame, WithAStartPlaceTheSearchBarNeitherTakesTheFocusNorText) {
    AppHarness app;
    app.storeRecents({recentPlace()});
    app.launch();
    EXPECT_FALSE(app.delegate->searchBar->isFirstResponder());
    EXPECT_EQ(app.window->firstResponder(), nullptr);
    EXPECT_EQ(app.delegate->searchBar->text(), "");
}

namespace {
// Adds nothing of its own. It is there to be a subclass, which the removal has to accept as its
// base class.
class TintedBackground : public platform::SearchBarBackground {};

// Counts the view itself and everything below it, so a view without children gives 1 and a holder
// with one child gives 2.
size_t treeSize(const platform::View& v) {
    size_t n = 1;
    for (const auto& child : v.subviews()) n += treeSize(*child);
    return n;
}
}  // namespace

TEST(ScreenFrame, RemovingAViewByItsClassName) {
    using platform::View;
    struct Case {
        const char* what;
        // A function and not a list, so the views are made when the case runs and have no parent
        // yet.
        std::function<std::vector<platform::ViewPtr>()> subviews;
        const char* className;
        std::vector<size_t> left;  // positions of the original subviews that stay
    };
    // Makers of fresh views, one of the class to be removed and one that must stay. The cases call
    // them through references, so both have to outlive the list.
    auto background = [] { return std::make_shared<platform::SearchBarBackground>(); };
    auto plain = [] { return View::make({}); };
    const std::vector<Case> cases{
        {"the first one of the class goes",
         [&] {
             return std::vector<platform::ViewPtr>{plain(), background(), background()};
         },
         "UISearchBarBackground",
         {0, 2}},
        {"a subclass counts",
         [&] {
             return std::vector<platform::ViewPtr>{std::make_shared<TintedBackground>(), plain()};
         },
         "UISearchBarBackground",
         {1}},
        {"no class of that name: nothing",
         [&] {
             return std::vector<platform::ViewPtr>{background(), plain()};
         },
         "UINoSuchBackground",
         {0, 1}},
        {"deeper views are not looked at",
         [&] {
             auto holder = plain();
             holder->addSubview(background());
             return std::vector<platform::ViewPtr>{holder, plain()};
         },
         "UISearchBarBackground",
         {0, 1}},
    };
    for (const Case& c : cases) {
        auto parent = View::make({});
        // Keeps every view alive after it has left the parent, so that the expected list can be
        // built from the same pointers.
        const auto original = c.subviews();
        for (const auto& v : original) parent->addSubview(v);
        const size_t viewsBefore = treeSize(*parent);
        removeFirstSubviewOfClassNamed(*parent, c.className);
        std::vector<platform::ViewPtr> expected;
        for (size_t k : c.left) expected.push_back(original[k]);
        EXPECT_EQ(parent->subviews(), expected) << c.what;
        // Comparing the parent's children alone would miss a view taken from deeper down, so the
        // whole tree is counted. In the first case it goes from 4 views to 3, and 3 - 2 = 1 was to
        // go; with the nested background it stays at 4, and 2 - 2 = 0.
        EXPECT_EQ(viewsBefore - treeSize(*parent), original.size() - c.left.size())
            << c.what << ": nothing else leaves the tree";
    }
}
