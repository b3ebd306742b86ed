// How buttons and the spinner draw: the button's image at its own size, shaded while held;
// the spinner's spokes in its style's colour, the bright one turning once a second.
#include <gtest/gtest.h>

#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "support/RenderSupport.h"

using platform::ActivityIndicatorStyle;
using platform::ActivityIndicatorView;
using platform::RectMake;
using platform::View;
using tovo::test::draw;
using tovo::test::near;

namespace {

class ControlDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Time on this clock moves only by `advance`, so the spinner's steps do not depend on how
        // fast the test runs.
        platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
        root = View::make(RectMake(0, 0, 60, 60));
        root->setBackgroundColor(platform::Color::blackColor());
    }
    std::shared_ptr<View> root;
};

TEST_F(ControlDrawTest, ButtonImageAtOwnSizeCentredAndShadedWhileHeld) {
    auto button = platform::Button::make(RectMake(10, 10, 40, 40));
    // The button spans 10 to 50 both ways, so its centre is (30, 30) and a 10 by 10 image covers
    // about 25 to 35. The point (15, 15) is inside the button but outside the image, and turns
    // white only if the image is stretched.
    button->setImage(tovo::test::twoToneImage(10, 10, Qt::white, Qt::white));
    root->addSubview(button);
    QImage img = draw(*root);
    EXPECT_TRUE(near(img.pixelColor(30, 30), Qt::white));
    EXPECT_TRUE(near(img.pixelColor(15, 15), Qt::black)) << "not stretched to the button";
    button->touchesBegan({{20, 20}, 0});
    img = draw(*root);
    const QColor held = img.pixelColor(30, 30);
    // The two bounds leave the exact shade open: the white image must be visibly darker than 255,
    // yet still stand out from the black root.
    EXPECT_LT(held.red(), 220);
    EXPECT_GT(held.red(), 100) << "darkened, not hidden";
    button->touchesEnded({{20, 20}, 0});
    EXPECT_TRUE(near(draw(*root).pixelColor(30, 30), Qt::white));
}

TEST_F(ControlDrawTest, ButtonTitleIsCentred) {
    auto button = platform::Button::make(RectMake(0, 0, 60, 60));
    button->setTitle("OK");
    root->addSubview(button);
    const QRect ink = tovo::test::inkBounds(draw(*root), QRect(0, 0, 60, 60), Qt::black);
    // An empty rectangle has no meaningful centre, so the test stops here if no title was drawn.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(std::abs(ink.center().x() - 30), 2);
    EXPECT_LE(std::abs(ink.center().y() - 30), 3);
}

// The brightest pixel drawn: the colour of the leading spoke.
QColor brightest(const QImage& img) {
    // The search starts from black and replaces it only with something lighter, so an all-black
    // picture gives black. The check after `stopAnimating` relies on that.
    QColor best(0, 0, 0);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.lightness() > best.lightness()) best = c;
        }
    }
    return best;
}

TEST_F(ControlDrawTest, SpinnerColoursAndTurning) {
    struct Case {
        ActivityIndicatorStyle style;
        QColor colour;
    };
    for (const Case& c : {Case{ActivityIndicatorStyle::WhiteLarge, Qt::white},
                          Case{ActivityIndicatorStyle::White, Qt::white},
                          Case{ActivityIndicatorStyle::Gray, QColor(128, 128, 128)}}) {
        // Each style gets a new root and a new clock, so an earlier spinner is not in the picture
        // and the turning starts from a fresh time.
        SetUp();
        auto spinner = ActivityIndicatorView::make(c.style);
        root->addSubview(spinner);
        spinner->startAnimating();
        EXPECT_TRUE(platform::treeIsAnimating(*root, platform::RunLoop::main().now()))
            << "keeps the screen redrawing";
        const QImage first = draw(*root);
        EXPECT_TRUE(near(brightest(first), c.colour, 12)) << brightest(first).name().toStdString();
        // One step is a twelfth of a second. This advance and the next add up to 1/12 + 11/12 = 1
        // second, after which the picture must equal the first one exactly.
        platform::RunLoop::main().advance(1.0 / 12);
        const QImage nextStep = draw(*root);
        EXPECT_NE(first, nextStep) << "the bright spoke moved one step";
        platform::RunLoop::main().advance(11.0 / 12);
        EXPECT_EQ(first, draw(*root)) << "a whole turn each second";
        spinner->stopAnimating();
        EXPECT_TRUE(near(brightest(draw(*root)), Qt::black)) << "hidden when stopped";
    }
}

}  // namespace
