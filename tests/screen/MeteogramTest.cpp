// The meteogram view: the graph button's flip, the view's children, the sunrise and sunset,
// the image's address and its blocking download 0.3 s later, and the flips back.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <sstream>

#include "platform/InputRouter.h"
#include "platform/Label.h"
#include "platform/WindowHost.h"
#include "platform/qt/ImageData.h"
#include "screen/MeteogramAddress.h"
#include "screen/ViewTags.h"
#include "support/AppHarness.h"
#include "support/ForecastDocuments.h"
#include "support/scripted/ScriptedServer.h"
#include "support/scripted/Socket.h"

using platform::AnimationTransition;
using platform::Rect;
using platform::RectMake;
using tovo::test::AppHarness;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

// The graph button and the back button over it, in window coordinates.
constexpr platform::Point kGraphButton{254 + 722 + 26, 121 + 560 + 27};
// A point of the image area, in window coordinates, and its colour while it has no image.
const QPoint kInImageArea{254 + 38 + 300, 121 + 163 + 150};
// The image view's own gray background as 8-bit channels. Finding it at kInImageArea, window point
// (592, 434), means that no image is drawn there; another colour there means that one is.
const QColor kGray(128, 128, 128);
// The delegate gets this path behind the scripted server's base address. The meteogram is expected
// at the same path with the last part replaced, so the two constants have to change together.
constexpr const char* kBergen = "/place/Norway/Vestland/Bergen/Bergen/forecast.xml";
constexpr const char* kBergenMeteogram = "/place/Norway/Vestland/Bergen/Bergen/meteogram.png";

// Binary mode keeps the PNG's bytes as they are. A file that cannot be opened gives an empty
// string, which the server would then send as an empty body, and the tests that wait for an image
// would fail on a null image.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A real PNG of 802 × 638 points, as the service's image would come.
std::string pngBytes() {
    // The grid's own picture stands in for a meteogram. Its size differs from the 828 × 272 area
    // it is shown in, so the tests can tell the image's size from the view's frame.
    return fileBytes(TOVO_TEST_RESOURCE_DIR "/grid.png");
}

class MeteogramTest : public ::testing::Test {
  protected:
    // The order matters: the window and the delegate are used only after launch, and the host is
    // there before the first flip. The place, county and address are set by hand, while the
    // sunrise and sunset come from reading a document of two periods from midday on, with the sun
    // at 06:55:10 and 18:10:49.
    void SetUp() override {
        app.launch();
        // As at a real start: flips then cache their looks.
        host = platform::WindowHost::show(app.window, {});
        app.delegate->currentPlace = "Bergen";
        app.delegate->currentCounty = "Vestland";
        app.delegate->currentXMLString = server.baseUrl() + kBergen;
        app.delegate->xmlcont = XMLController::loadXMLByURL(
            tovo::test::forecastDocument(tovo::test::periods(2, "2012-10-13", 12),
                                         "2012-10-13T06:55:10", "2012-10-13T18:10:49"));
        app.advance(1.0);  // the grid's first reveal
        // This answer serves every request for the path, so a test that flips twice gets the image
        // twice. A test that needs another answer scripts the same path again before its tap.
        server.script(kBergenMeteogram, Script::respond(200, "image/png", pngBytes()));
    }
    // Runs before the fixture's members are destroyed, so the server has stopped answering by the
    // time the app and its window go.
    void TearDown() override { server.stop(); }

    // Goes through the router at a window point instead of calling a handler, so whichever view
    // lies on top there takes the tap. That is why the same point opens the meteogram and, once it
    // is up, closes it: (1002, 708) is (748, 587) in the meteogram view, inside the back button's
    // frame.
    void tap(platform::Point p) {
        router.press(p);
        router.release(p);
    }
    // Valid only after a flip has built the image view, since the pointer is used without a check.
    // Each flip makes another one, so a reference kept across flips would still mean the old view.
    platform::ImageView& mi() const { return *app.delegate->mi; }
    std::vector<platform::ViewPtr> children() const { return app.delegate->meteoView->subviews(); }
    // An index past the end throws from at(), which fails the test. A child of another type
    // records a failure and gives null, so a caller that goes on to use it has to reckon with
    // null.
    template <class V>
    std::shared_ptr<V> child(size_t i) const {
        auto v = std::dynamic_pointer_cast<V>(children().at(i));
        EXPECT_NE(v, nullptr) << "child " << i + 1 << " is of another kind";
        return v;
    }
    // A missing label or an unset text both become "(none)", so a comparison fails with something
    // to read instead of ending the test run on a null.
    std::string timesLabel() const {
        const auto label = child<platform::Label>(6);
        return label && label->text() ? *label->text() : "(none)";
    }
    // The delegate keeps its meteoView pointer after the flip back, so a pointer that is set says
    // nothing about what is shown. Being in a window does.
    bool meteogramOnScreen() const {
        return app.delegate->meteoView && app.delegate->meteoView->window() != nullptr;
    }
    // Drawn at scale 1, so a window point and a pixel have the same coordinates and kInImageArea
    // can be looked up directly. Without a rendered image the result is an empty QImage.
    QImage screen() const {
        const auto image = platform::renderWindowImage(*app.window, 1.0);
        return image ? image->data().pixels : QImage();
    }

    // Members are destroyed from last to first: the router and the host, which both work on the
    // app's window, go before the app that owns it. Keep the app first.
    AppHarness app;
    std::unique_ptr<platform::WindowHost> host;
    ScriptedServer server;
    platform::InputRouter router{app.window};
};

TEST_F(MeteogramTest, GraphButtonFlipsTheGridOverToANewMeteogramView) {
    // A copy of the children before the tap; afterwards the grid has to have just one more.
    const auto before = app.delegate->gridView->subviews();
    tap(kGraphButton);
    ASSERT_TRUE(meteogramOnScreen());
    const auto& grid = *app.delegate->gridView;
    EXPECT_EQ(grid.subviews().back(), app.delegate->meteoView) << "in front of the grid";
    EXPECT_EQ(grid.subviews().size(), before.size() + 1);
    EXPECT_EQ(grid.frame(), RectMake(254, 121, 799, 638)) << "the grid itself stays";
    EXPECT_EQ(grid.transition().type, AnimationTransition::FlipFromRight);
    EXPECT_DOUBLE_EQ(grid.transition().duration, 0.5);
    // The clock has not moved since the tap, so the flip must have begun at this very moment.
    EXPECT_DOUBLE_EQ(grid.transition().start, app.now());
    EXPECT_NE(grid.transition().after, nullptr) << "cached";
    EXPECT_EQ(app.delegate->meteoView->frame(), RectMake(0, 0, 802, 638));
    EXPECT_EQ(app.delegate->meteoView->backgroundColor(), platform::Color::clearColor());
}

TEST_F(MeteogramTest, SevenChildrenInOrderWithTheirFramesAndContent) {
    tap(kGraphButton);
    ASSERT_EQ(children().size(), 7u);
    struct Expected {
        const char* what;
        Rect frame;
    };
    // The centred views have frames worked out from centre and size. For the grid image 402 - 802
    // / 2 = 1 and 319 - 638 / 2 = 0; for the band 401 - 738 / 2 = 32 and 124 - 208 / 2 = 20.
    const std::vector<Expected> frames = {
        {"grid image centred at (402, 319)", RectMake(1, 0, 802, 638)},
        {"sunrise and sunset band centred at (401, 124)", RectMake(32, 20, 738, 208)},
        {"title", RectMake(70, 45, 650, 30)},
        {"scroll view", RectMake(38, 163, 723, 272)},
        {"back button", RectMake(722, 560, 53, 54)},
        {"sunrise and sunset title", RectMake(69, 74, 150, 60)},
        {"sunrise and sunset times", RectMake(93, 114, 100, 20)},
    };
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(children()[i]->frame(), frames[i].frame) << frames[i].what;

    EXPECT_EQ(child<platform::ImageView>(0)->image()->name(), "grid.png");
    const auto band = child<platform::ImageView>(1);
    EXPECT_EQ(band->image()->name(), "sunsetsunriseback.png");
    EXPECT_DOUBLE_EQ(band->alpha(), 0.8);

    // The three labels share font weight, colour and alignment, and differ in text and size. Their
    // indexes are positions among the seven children, so a child added before them shifts these
    // too.
    struct LabelCase {
        size_t index;
        const char* text;
        double size;
    };
    for (const LabelCase& c :
         {LabelCase{2, "Meteogram, sunrise & sunset", 16}, LabelCase{5, "Sunrise / Sunset", 16},
          LabelCase{6, "06:55 / 18:10", 12}}) {
        const auto label = child<platform::Label>(c.index);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->font(), platform::Font::boldSystemFontOfSize(c.size)) << c.text;
        EXPECT_EQ(label->textColor(), platform::Color::whiteColor()) << c.text;
        EXPECT_EQ(label->textAlignment(), platform::TextAlignment::Center) << c.text;
        EXPECT_EQ(label->backgroundColor(), platform::Color::clearColor()) << c.text;
    }

    const auto scroll = child<platform::ScrollView>(3);
    // The content is 828 points wide in a view 723 wide, which leaves 105 points to scroll. Both
    // are 272 high, so there is nothing to scroll vertically.
    EXPECT_EQ(scroll->contentSize(), (platform::Size{828, 272}));
    EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());
    ASSERT_EQ(scroll->subviews().size(), 1u);
    EXPECT_EQ(scroll->subviews()[0], app.delegate->mi);
    EXPECT_EQ(mi().frame(), RectMake(0, 0, 828, 272));
    EXPECT_EQ(mi().tag(), tags::kMeteogramImage);
    // The image view sits inside the scroll view, so the search by tag has to go deeper than the
    // meteogram view's direct children to find it.
    EXPECT_EQ(app.delegate->meteoView->viewWithTag(tags::kMeteogramImage), app.delegate->mi);
    EXPECT_EQ(mi().backgroundColor(), platform::Color::grayColor());
    EXPECT_EQ(mi().contentMode(), platform::ContentMode::ScaleToFill);
    EXPECT_EQ(mi().image(), nullptr);

    const auto back = child<platform::Button>(4);
    EXPECT_EQ(back->image()->name(), "graphButton2.png");
}

TEST_F(MeteogramTest, ImageAreaScrollsOverTheImagesLast105Points) {
    tap(kGraphButton);
    const auto scroll = child<platform::ScrollView>(3);
    const platform::Point inside{254 + 38 + 400, 121 + 163 + 100};
    router.wheel(inside, {500, 0});
    // A wheel step of 500 is far more than the room there is, so the offset stops at 828 - 723 =
    // 105. The pointer at window point (692, 384) is inside the scroll view, or the step would not
    // reach it.
    EXPECT_EQ(scroll->contentOffset(), (platform::Point{105, 0}));
    EXPECT_EQ(mi().frame(), RectMake(0, 0, 828, 272)) << "scrolled, not zoomed";
}

// The sun texts as the delegate holds them, where nullopt means that the document gave none, and
// the label text they must lead to.
struct TimesCase {
    platform::Text sunrise, sunset;
    const char* shown;
};

// googletest calls this to name the parameter in its messages. It is found through the type's
// namespace, so it has to stay in the same one as TimesCase.
void PrintTo(const TimesCase& c, std::ostream* out) {
    *out << c.shown;
}

class MeteogramTimes : public MeteogramTest, public ::testing::WithParamInterface<TimesCase> {};

// The fields are overwritten after SetUp has read its document and before the view is built,
// because the label's text is made during the flip.
TEST_P(MeteogramTimes, ShowHoursAndMinutesOrADashedTime) {
    app.delegate->currentSunrise = GetParam().sunrise;
    app.delegate->currentSunset = GetParam().sunset;
    app.delegate->gotoGraphView();
    EXPECT_EQ(timesLabel(), GetParam().shown);
}

// Each time is judged by itself, so one bad text dashes its own half and leaves the other. A space
// in place of the T, a missing colon, missing digits and words in place of digits all give --:--.
// Seconds are dropped without rounding: 23:59:59 shows as 23:59.
INSTANTIATE_TEST_SUITE_P(
    SunTexts, MeteogramTimes,
    ::testing::Values(TimesCase{"2012-10-13T06:55:10", "2012-10-13T18:10:49", "06:55 / 18:10"},
                      // The document's own time, zone and all, with no conversion.
                      TimesCase{"2012-06-21T04:01:00+02:00", "2012-06-21T23:59:59Z",
                                "04:01 / 23:59"},
                      // No sun element in the document: the reader set neither time.
                      TimesCase{std::nullopt, std::nullopt, "--:-- / --:--"},
                      TimesCase{"2012-10-13 06:55:10", "2012-10-13T18:10:49", "--:-- / 18:10"},
                      TimesCase{"2012-10-13T0655", "2012-10-13T:", "--:-- / --:--"},
                      TimesCase{"2012-10-13T06:55:10", "2012-10-13Tsix:ten", "06:55 / --:--"}));

// The label is filled once, when the view is built. A forecast that changes the field later does
// not reach a meteogram already on screen; it takes another flip to show the new time.
TEST_F(MeteogramTest, TimesAreThoseOfTheForecastAtTheFlip) {
    tap(kGraphButton);
    EXPECT_EQ(timesLabel(), "06:55 / 18:10");
    app.delegate->currentSunrise = "2012-10-14T07:00:00";
    EXPECT_EQ(timesLabel(), "06:55 / 18:10");
}

struct AddressCase {
    platform::Text forecast;
    platform::Text meteogram;
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.forecast.value_or("(null)");
}

// Needs neither app nor server, since the address is worked out from the text alone.
class MeteogramAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(MeteogramAddresses, CutBeforeTheFirstForecastXmlAndEscapedAsUtf8) {
    EXPECT_EQ(MeteogramAddress(GetParam().forecast), GetParam().meteogram);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MeteogramAddresses,
    ::testing::Values(
        AddressCase{"http://h/place/Norway/Vestland/Bergen/Bergen/forecast.xml",
                    "http://h/place/Norway/Vestland/Bergen/Bergen/meteogram.png"},
        AddressCase{"http://h/place/forecast.xml/x/forecast.xml", "http://h/place/meteogram.png"},
        AddressCase{"http://h/place/Norway/Nordland/Bod\xc3\xb8/\xc3\x85/forecast.xml",
                    "http://h/place/Norway/Nordland/Bod%C3%B8/%C3%85/meteogram.png"},
        AddressCase{"http://h/place/Spain/Madrid/Alcal\xc3\xa1 de Henares/forecast.xml",
                    "http://h/place/Spain/Madrid/Alcal%C3%A1%20de%20Henares/meteogram.png"},
        // Names no place's documents: nothing to fetch.
        AddressCase{"http://h/place/Norway/Vestland/Bergen/", std::nullopt},
        AddressCase{std::nullopt, std::nullopt},
        AddressCase{"http://h/\xff/forecast.xml", std::nullopt}));

TEST_F(MeteogramTest, ImageIsDownloadedThreeTenthsOfASecondAfterTheFlip) {
    tap(kGraphButton);
    // Just short of the 0.3 s delay; the next step of 0.02 s goes to 0.31 s and past it. The
    // download blocks, so the request and the image are both there when that step returns.
    app.advance(0.29);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(mi().image(), nullptr) << "gray until the download";
    app.advance(0.02);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, kBergenMeteogram);
    ASSERT_NE(mi().image(), nullptr);
    EXPECT_EQ(mi().image()->size(), (platform::Size{802, 638}));
    EXPECT_EQ(mi().frame(), RectMake(0, 0, 828, 272)) << "the image is drawn to fill the area";
    // At 0.31 s the flip of 0.5 s is still running and draws the look cached at its start, which
    // had no image yet. At 0.51 s the live view is drawn again, and the image shows.
    EXPECT_EQ(screen().pixelColor(kInImageArea), kGray) << "the turning card keeps its look";
    app.advance(0.2);
    EXPECT_NE(screen().pixelColor(kInImageArea), kGray) << "the image covers the gray";
}

struct AddressOnTheWire {
    const char* forecastPath;
    const char* requested;
};

void PrintTo(const AddressOnTheWire& c, std::ostream* out) {
    *out << c.requested;
}

class MeteogramRequests : public MeteogramTest,
                          public ::testing::WithParamInterface<AddressOnTheWire> {};

// Checks the target as the server received it, which shows that the escaped address is sent as it
// is and not escaped a second time. These paths have no script, but the server records the request
// all the same.
TEST_P(MeteogramRequests, FetchTheAddressAsEscaped) {
    app.delegate->currentXMLString = server.baseUrl() + GetParam().forecastPath;
    tap(kGraphButton);
    app.advance(0.3);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, GetParam().requested);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MeteogramRequests,
    ::testing::Values(
        AddressOnTheWire{"/forecast.xml/place/Norway/Vestland/Bergen/Bergen/forecast.xml",
                         "/meteogram.png"},
        AddressOnTheWire{
            "/place/Norway/Tr\xc3\xb8ndelag/R\xc3\xb8ros/S\xc3\xa5lekinna/forecast.xml",
            "/place/Norway/Tr%C3%B8ndelag/R%C3%B8ros/S%C3%A5lekinna/meteogram.png"}));

struct FailureCase {
    const char* what;
    Script script;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.what;
}

class MeteogramFailures : public MeteogramTest,
                          public ::testing::WithParamInterface<FailureCase> {};

// The answer replaces the good one from SetUp. The log is counted after the tap, so lines written
// by the flip itself do not matter and only the failed download is measured.
TEST_P(MeteogramFailures, LeaveTheAreaGraySilently) {
    server.script(kBergenMeteogram, GetParam().script);
    tap(kGraphButton);
    const size_t logged = app.log.lines().size();
    app.advance(0.3);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(mi().image(), nullptr);
    EXPECT_EQ(mi().backgroundColor(), platform::Color::grayColor());
    EXPECT_EQ(app.log.lines().size(), logged) << "nothing logged";
    app.advance(2.0);
    EXPECT_EQ(server.requests().size(), 1u) << "not tried again";
    EXPECT_TRUE(meteogramOnScreen());
    // By now the flip is long over, so the gray comes from the live view and not from its cached
    // look.
    EXPECT_EQ(screen().pixelColor(kInImageArea), kGray);
}

// Three ways to get no picture: an error status, a good status and image type with a body that is
// no image, and a good status with no bytes at all. The view must look the same after each.
INSTANTIATE_TEST_SUITE_P(
    Answers, MeteogramFailures,
    ::testing::Values(FailureCase{"not found", Script::respond(404, "text/html", "<p>gone</p>")},
                      FailureCase{"no image", Script::respond(200, "image/png", "<html></html>")},
                      FailureCase{"empty", Script::respond(200, "image/png", "")}));

// Nothing listens on the port, so the connection itself fails and there is no answer to judge. The
// 0.6 s cover both the delay and the flip, so the pixel shows the live view.
TEST_F(MeteogramTest, AServerThatCannotBeReachedLeavesTheAreaGray) {
    app.delegate->currentXMLString =
        "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) + kBergen;
    tap(kGraphButton);
    app.advance(0.6);
    EXPECT_EQ(mi().image(), nullptr);
    EXPECT_EQ(screen().pixelColor(kInImageArea), kGray);
}

// The address has no forecast.xml to replace, so there is no meteogram address and the delayed
// step has nothing to ask for. The flip itself does not depend on it.
TEST_F(MeteogramTest, NoForecastXmlInTheAddressFetchesNothing) {
    app.delegate->currentXMLString = server.baseUrl() + "/place/Norway/Vestland/Bergen/";
    tap(kGraphButton);
    app.advance(0.5);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(mi().image(), nullptr);
}

// The download is a delayed call on the delegate, so cancelling the delegate's calls at 0.2 s
// drops it before it is due at 0.3 s. It is not planned again, and the view stays up without an
// image.
TEST_F(MeteogramTest, ASearchTextChangeWithinTheDelayLeavesTheAreaGray) {
    tap(kGraphButton);
    app.advance(0.2);
    // What every change of the search text does first.
    platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());
    app.advance(1.0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(mi().image(), nullptr);
    EXPECT_TRUE(meteogramOnScreen());
}

// The children, the tiles and the drawn pixels are all taken before the first flip, so that the
// way back can be compared with them in full.
TEST_F(MeteogramTest, BackButtonFlipsBackFromTheLeftInHalfASecondToTheGridAsItWas) {
    const auto gridChildren = app.delegate->gridView->subviews();
    const auto tiles = app.delegate->gridScroll->subviews();
    const QImage gridShown = screen();
    tap(kGraphButton);
    app.advance(0.6);
    ASSERT_NE(mi().image(), nullptr);
    const auto shownMeteogram = app.delegate->meteoView;

    tap(kGraphButton);  // the back button stands over the graph button
    const auto& grid = *app.delegate->gridView;
    EXPECT_FALSE(meteogramOnScreen());
    EXPECT_EQ(app.delegate->meteoView, shownMeteogram) << "the field keeps the view it took off";
    EXPECT_EQ(grid.transition().type, AnimationTransition::FlipFromLeft);
    EXPECT_DOUBLE_EQ(grid.transition().duration, 0.5);
    EXPECT_EQ(grid.subviews(), gridChildren);
    EXPECT_EQ(app.delegate->gridScroll->subviews(), tiles);
    // Half of the 0.5 s flip is still animation. At exactly 0.5 s it counts as finished, and the
    // screen must equal the first picture pixel for pixel.
    app.advance(0.25);
    EXPECT_TRUE(grid.isAnimating(app.now()));
    app.advance(0.25);
    EXPECT_FALSE(grid.isAnimating(app.now()));
    EXPECT_EQ(screen(), gridShown);
}

TEST_F(MeteogramTest, EachFlipMakesANewViewAndFetchesTheImageAgain) {
    tap(kGraphButton);
    app.advance(0.6);
    // Holding the old views keeps them alive, so a new view cannot happen to get the same address
    // and pass for the old one.
    const auto first = app.delegate->meteoView;
    const auto firstImage = app.delegate->mi;
    tap(kGraphButton);
    app.advance(0.6);
    tap(kGraphButton);
    EXPECT_NE(app.delegate->meteoView, first);
    EXPECT_NE(app.delegate->mi, firstImage);
    EXPECT_EQ(mi().image(), nullptr);
    app.advance(0.3);
    // The first visit made one request and the second made another: the image is not kept from one
    // view to the next.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_NE(mi().image(), nullptr);
}

TEST_F(MeteogramTest, AForecastRequestWhileTheMeteogramIsUpFlipsBackFirst) {
    tap(kGraphButton);
    app.advance(0.6);
    const auto meteogram = app.delegate->meteoView;
    // The script is keyed by the path as it travels, escaped, while the delegate's address below
    // holds the plain ø. The answer never comes, so no new forecast can fill the grid during the
    // test.
    server.script("/place/Norway/Nordland/Bod%C3%B8/Bod%C3%B8/forecast.xml", Script::hang());
    app.delegate->currentPlace = "Bodø";
    app.delegate->currentCounty = "Nordland";
    app.delegate->currentXMLString =
        server.baseUrl() + "/place/Norway/Nordland/Bodø/Bodø/forecast.xml";
    app.log.clear();
    app.delegate->getForecast();
    EXPECT_FALSE(meteogramOnScreen());
    EXPECT_EQ(app.delegate->meteoView, meteogram);
    EXPECT_EQ(app.delegate->gridView->transition().type, AnimationTransition::FlipFromLeft);
    EXPECT_DOUBLE_EQ(app.delegate->gridView->transition().start, app.now())
        << "before the request, in the same moment";
    // The log was cleared just before the call, so position 0 means that this is the first line
    // written since then. The other line has to come somewhere after it.
    EXPECT_EQ(app.log.indexOf("almost done with getForecast"), 0);
    EXPECT_GT(app.log.indexOf("getTheForeCast"), 0);
    // Asked again with the grid up, nothing flips.
    app.advance(0.6);
    app.delegate->getForecast();
    // The start time is still that of the flip 0.6 s ago, so the second call has not begun another
    // transition.
    EXPECT_EQ(app.delegate->gridView->transition().start, app.now() - 0.6);
}

}  // namespace
