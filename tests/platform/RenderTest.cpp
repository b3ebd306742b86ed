// Drawing a view tree: placement, visibility, opacity, clipping, transforms, image content
// modes, and animations seen halfway on the virtual clock.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/ImageView.h"
#include "support/RenderSupport.h"

using platform::Color;
using platform::RectMake;
using platform::View;
using tovo::test::draw;
using tovo::test::near;

namespace {

// Builds small view trees, draws them into an image and compares single pixels with expected
// colours. Before each test the fixture makes a new white root of 100 × 100 and a virtual clock;
// add hangs coloured views below the root or another parent, and expectPixels checks a table of
// points through near. Animations follow the main run loop, so a test commits its block, advances
// the loop and then draws. The parameterised suites reuse the fixture and take the content mode or
// the flip direction, with the points to check, from their case tables.
struct PixelCase {
    const char* what;
    int x, y;
    QColor expected;
};

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The main run loop is shared between tests, so each one sets a new clock and does not go
        // on from the time an earlier test reached.
        clock = std::make_shared<platform::VirtualClock>();
        platform::RunLoop::main().setClock(clock);
        root = View::make(RectMake(0, 0, 100, 100));
        root->setBackgroundColor(Color::whiteColor());
    }
    // The frame is in the parent's coordinates, and without a parent the view goes below the root.
    // The view is returned so that a test can hide it, fade it or hang children on it.
    std::shared_ptr<View> add(platform::Rect frame, Color color,
                              const std::shared_ptr<View>& parent = nullptr) {
        auto v = View::make(frame);
        v->setBackgroundColor(color);
        (parent ? parent : root)->addSubview(v);
        return v;
    }
    // A wrong pixel does not end the test: the remaining points are still checked, and each
    // failure names the point and the colour found there.
    void expectPixels(const QImage& img, std::initializer_list<PixelCase> cases) {
        for (const auto& c : cases) {
            EXPECT_TRUE(near(img.pixelColor(c.x, c.y), c.expected))
                << c.what << " at " << c.x << "," << c.y << ": "
                << img.pixelColor(c.x, c.y).name().toStdString();
        }
    }
    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<View> root;
};

// grey is black at half opacity over white: 255 × 0.5 = 127.5, rounded to 128.
const QColor white(255, 255, 255), red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0),
    grey(128, 128, 128);

TEST_F(RenderTest, PlacementVisibilityOpacityAndClipping) {
    add(RectMake(10, 10, 20, 20), Color::redColor());
    add(RectMake(40, 10, 20, 20), Color::blueColor())->setHidden(true);
    add(RectMake(70, 10, 20, 20), Color::blackColor())->setAlpha(0.5);
    auto clipping = add(RectMake(10, 50, 20, 20), Color::whiteColor());
    clipping->setClipsToBounds(true);
    // The child is twice as large as its parent each way and covers x 10 to 50, y 50 to 90 of the
    // root. The parent ends at (30, 70), so (25, 65) lies in both and (35, 75) in the child alone.
    add(RectMake(0, 0, 40, 40), {0, 1, 0, 1}, clipping);
    auto open = add(RectMake(60, 50, 20, 20), Color::whiteColor());
    // The same child below a parent that does not clip covers x 60 to 100, y 50 to 90, so (85, 75)
    // is green although the parent ends at (80, 70).
    add(RectMake(0, 0, 40, 40), {0, 1, 0, 1}, open);
    // A child of a hidden view is not drawn either.
    auto hiddenParent = add(RectMake(40, 80, 10, 10), Color::whiteColor());
    hiddenParent->setHidden(true);
    add(RectMake(0, 0, 10, 10), Color::redColor(), hiddenParent);

    expectPixels(draw(*root), {
                                  {"inside the red view", 15, 15, red},
                                  {"outside every view", 5, 5, white},
                                  {"where the hidden view is", 50, 20, white},
                                  {"half-transparent black over white", 80, 20, grey},
                                  {"child inside the clipping parent", 25, 65, green},
                                  {"child beyond the clipping parent", 35, 75, white},
                                  {"child beyond a parent that does not clip", 85, 75, green},
                                  {"child of a hidden view", 45, 85, white},
                              });
}

TEST_F(RenderTest, TransformsTurnAndScaleAboutTheCentre) {
    auto bar = add(RectMake(20, 45, 60, 10), Color::redColor());
    // The bar's centre is (50, 50). A quarter turn about it makes the 60 × 10 bar stand upright,
    // from x 45 to 55 and y 20 to 80, so (50, 25) becomes red and (25, 50) is uncovered.
    bar->setTransform(platform::AffineTransformMakeRotation(std::numbers::pi / 2));
    auto square = add(RectMake(0, 0, 40, 40), Color::blueColor());
    square->setCenter({20, 80});
    // Around the centre (20, 80) the full square would cover x 0 to 40, y 60 to 100; at half size
    // it covers x 10 to 30, y 70 to 90. The point (5, 95) is inside the first but outside the
    // second.
    square->setTransform(platform::AffineTransformMakeScale(0.5, 0.5));

    expectPixels(draw(*root), {
                                  {"turned bar, upper end", 50, 25, red},
                                  {"turned bar, lower end", 50, 75, red},
                                  {"where the bar lay before turning", 25, 50, white},
                                  {"scaled square, inside its half size", 14, 74, blue},
                                  {"scaled square, outside its half size", 5, 95, white},
                              });
}

TEST_F(RenderTest, HalfTransparentParentFadesItsChildrenAsOnePicture) {
    auto group = View::make(RectMake(10, 10, 80, 80));
    root->addSubview(group);
    add(RectMake(0, 0, 60, 60), Color::redColor(), group);
    add(RectMake(20, 20, 60, 60), Color::blueColor(), group);
    // The opacity must apply once, to the children already drawn together. Were each child faded
    // by itself, the overlap would be blue at half strength over a pink (255, 128, 128), about
    // (128, 64, 191), instead of (128, 128, 255).
    group->setAlpha(0.5);
    // The overlap shows the top child faded over white, with no red showing through it.
    expectPixels(draw(*root), {
                                  {"overlap", 50, 50, QColor(128, 128, 255)},
                                  {"bottom child alone", 15, 15, QColor(255, 128, 128)},
                              });
}

struct ModeCase {
    platform::ContentMode mode;
    std::vector<PixelCase> pixels;
};

class ContentModeTest : public RenderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ContentModeTest, PlacesTheImage) {
    // A 20 × 10 image, red on the left and blue on the right, in a 40 × 40 image view.
    auto view = platform::ImageView::make(RectMake(30, 30, 40, 40));
    view->setImage(tovo::test::twoToneImage(20, 10, Qt::red, Qt::blue));
    view->setContentMode(GetParam().mode);
    root->addSubview(view);
    const QImage img = draw(*root);
    for (const auto& c : GetParam().pixels) {
        EXPECT_TRUE(near(img.pixelColor(c.x, c.y), c.expected)) << c.what;
    }
}

// The view covers 30 to 70 both ways. ScaleToFill stretches the image over all of it, with the
// colours meeting at x 50. ScaleAspectFit doubles the image to 40 × 20, which leaves white above y
// 40 and below y 60. Center keeps 20 × 10, so the image covers x 40 to 60, y 45 to 55.
INSTANTIATE_TEST_SUITE_P(Modes, ContentModeTest,
                         ::testing::Values(ModeCase{platform::ContentMode::ScaleToFill,
                                                    {{"fills to the top left", 32, 32, red},
                                                     {"fills to the bottom right", 68, 68, blue}}},
                                           ModeCase{platform::ContentMode::ScaleAspectFit,
                                                    {{"bars above", 35, 35, white},
                                                     {"left half, scaled", 35, 50, red},
                                                     {"right half, scaled", 65, 50, blue},
                                                     {"bars below", 65, 65, white}}},
                                           ModeCase{
                                               platform::ContentMode::Center,
                                               {{"left of the own-size image", 38, 50, white},
                                                {"left half at own size", 42, 50, red},
                                                {"right half at own size", 58, 50, blue},
                                                {"below the own-size image", 50, 57, white}}}));

TEST_F(RenderTest, CentredImageLargerThanItsViewIsNotCut) {
    auto view = platform::ImageView::make(RectMake(45, 45, 10, 10));
    view->setImage(tovo::test::twoToneImage(40, 10, Qt::red, Qt::blue));
    // At its own size around (50, 50) the image runs from x 30 to 70, while the view covers x 45
    // to 55. Both points checked, 33 and 67, therefore lie outside the view but inside the image.
    view->setContentMode(platform::ContentMode::Center);
    root->addSubview(view);
    expectPixels(draw(*root),
                 {{"left of the view", 33, 50, red}, {"right of the view", 67, 50, blue}});
    view->setClipsToBounds(true);
    expectPixels(draw(*root), {{"left of a clipping view", 33, 50, white}});
}

TEST_F(RenderTest, AnimationHalfwayDrawsBetweenWhileTheModelHoldsTheEnd) {
    auto fading = add(RectMake(0, 0, 20, 20), Color::blackColor());
    auto moving = add(RectMake(10, 60, 20, 20), Color::redColor());
    View::beginAnimations();
    View::setAnimationDuration(1.0);
    fading->setAlpha(0);
    moving->setCenter({80, 70});
    View::commitAnimations();
    // The model takes the end values as soon as they are set, before any time has passed; the
    // values between show up in the drawing alone.
    EXPECT_EQ(fading->alpha(), 0);
    EXPECT_EQ(moving->center(), (platform::Point{80, 70}));

    platform::RunLoop::main().advance(0.5);  // eased halfway is halfway
    // Halfway from (20, 70) to (80, 70) the centre is at (50, 70), so the red square covers x 40
    // to 60 and touches neither 15 nor 85.
    expectPixels(draw(*root), {
                                  {"alpha halfway", 10, 10, grey},
                                  {"centre halfway", 50, 70, red},
                                  {"start place left behind", 15, 70, white},
                                  {"end place not yet reached", 85, 70, white},
                              });
    platform::RunLoop::main().advance(0.5);
    expectPixels(draw(*root), {{"faded out", 10, 10, white}, {"arrived", 85, 70, red}});
}

struct FlipCase {
    platform::AnimationTransition type;
    int farX;  // a point near the edge that turns away, uncovered at a quarter of the way
};

class FlipTest : public RenderTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, OldLookTurnsAwayThenNewLookTurnsIn) {
    platform::installRenderer();
    auto card = add(RectMake(0, 0, 100, 100), Color::redColor());
    View::beginAnimations();
    View::setAnimationDuration(1.0);
    View::setAnimationTransition(GetParam().type, card, true);
    // The colour changes inside the block, after the transition is set for the card: red is the
    // old look and blue the new one in the checks below.
    card->setBackgroundColor(Color::blueColor());
    View::commitAnimations();
    auto& loop = platform::RunLoop::main();

    // Each step is a quarter of the one-second flip. The card fills the root, so white at a point
    // inside it means that the card has narrowed there and the root shows through.
    loop.advance(0.25);
    QImage img = draw(*root);
    EXPECT_TRUE(near(img.pixelColor(50, 50), red)) << "the old look first";
    EXPECT_TRUE(near(img.pixelColor(GetParam().farX, 50), white)) << "narrowed as it turns";
    loop.advance(0.25);
    img = draw(*root);
    EXPECT_TRUE(near(img.pixelColor(20, 50), white)) << "edge on at half time";
    loop.advance(0.25);
    EXPECT_TRUE(near(draw(*root).pixelColor(50, 50), blue)) << "the new look last";
    loop.advance(0.25);
    img = draw(*root);
    EXPECT_TRUE(near(img.pixelColor(2, 50), blue) && near(img.pixelColor(97, 50), blue))
        << "flat again";
}

// The two directions turn opposite edges away, so the point checked is near the right edge for
// FlipFromLeft and near the left edge for FlipFromRight.
INSTANTIATE_TEST_SUITE_P(
    Directions, FlipTest,
    ::testing::Values(FlipCase{platform::AnimationTransition::FlipFromLeft, 95},
                      FlipCase{platform::AnimationTransition::FlipFromRight, 4}));

TEST_F(RenderTest, DrawingAtDoubleScaleDoublesTheImage) {
    add(RectMake(10, 10, 20, 20), Color::redColor());
    // The points below are in image pixels: the red view's far edge at 30 is drawn at 60, between
    // 58 and 62.
    const QImage img = draw(*root, 2.0);
    EXPECT_EQ(img.size(), QSize(200, 200));
    expectPixels(img, {{"scaled red view", 58, 58, red}, {"beyond it", 62, 62, white}});
}

}  // namespace

namespace {
// A 20 × 20 image, transparent but for a red block in its upper-right corner: an arrow
// pointing north-east in its own orientation.
platform::ImagePtr northEastMarker() {
    QImage img(20, 20, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it must be filled before anything is painted on
    // it.
    img.fill(Qt::transparent);
    // The painter is a temporary and ends with this statement, so painting is finished before the
    // image is handed on.
    QPainter(&img).fillRect(14, 0, 6, 6, Qt::red);
    return tovo::test::imageFrom(img);
}
}  // namespace

TEST_F(RenderTest, CentredImageTurnsAboutItsViewsCentre) {
    // A wind arrow's frame is wider than its image; the turn is about the frame's centre (50, 50).
    struct Case {
        double degrees;
        int x, y;  // where the marker lands, around the centre
    };
    // The block's centre is 7 right of and 7 above the image's middle, which gives (57, 43)
    // unturned. With y pointing down, 90 degrees takes the offset (7, -7) to (7, 7), so (57, 57).
    // At 135 degrees the block is straight below the centre, 7 × √2 or about 9.9 away, and (50,
    // 59) falls inside it.
    const std::vector<Case> cases = {
        {0, 57, 43}, {90, 57, 57}, {135, 50, 59}, {180, 43, 57}, {270, 43, 43}};
    for (const auto& c : cases) {
        // A new root for each angle keeps the arrows of earlier cases out of the picture.
        auto root2 = View::make(RectMake(0, 0, 100, 100));
        root2->setBackgroundColor(Color::whiteColor());
        auto arrow = platform::ImageView::make(RectMake(28.5, 33, 43, 34));
        arrow->setContentMode(platform::ContentMode::Center);
        arrow->setImage(northEastMarker());
        arrow->setTransform(
            platform::AffineTransformMakeRotation(c.degrees * std::numbers::pi / 180.0));
        root2->addSubview(arrow);
        const QImage img = draw(*root2);
        EXPECT_TRUE(near(img.pixelColor(c.x, c.y), red, 60))
            << c.degrees << ": " << img.pixelColor(c.x, c.y).name().toStdString();
        // The point opposite stays white.
        EXPECT_TRUE(near(img.pixelColor(100 - c.x, 100 - c.y), white)) << c.degrees;
    }
}
