// Flip transitions with cached looks: each look captured once, a change during the flip held
// back until it ends, a flip that begins from where a running one stands, the pictures given
// up afterwards, and the turned card drawn column by column as the perspective shows it.
#include <gtest/gtest.h>

#include <QLinearGradient>

#include <functional>

#include "platform/qt/TurnedCard.h"
#include "support/RenderSupport.h"

using platform::AnimationTransition;
using platform::Color;
using platform::RectMake;
using platform::View;
using tovo::test::draw;
using tovo::test::near;

namespace {

// Drives one-second flips of a view on a clock that moves only when told, then reads single pixels
// of the drawn frame to tell which look is showing and whether the card lies flat. In these tests
// the order of flip(), advance(), colour changes and draw() is what is being checked, since each
// drawing shows the moment the clock stands at. The later tests need no views: they draw a striped
// picture once with drawTurnedCard and once with the painter's own transform, and compare the two
// images pixel by pixel.
const QColor white(255, 255, 255), red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);

// The card covers the whole root, so white near the left or right edge means that the card is
// turned: lying flat it would hide the white behind it.
class FlipTransitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fresh virtual clock for each test makes time stand still between calls of advance(),
        // so a frame can be drawn at an exact moment of a flip.
        platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
        platform::installRenderer(1.0);
        root = View::make(RectMake(0, 0, 100, 100));
        root->setBackgroundColor(Color::whiteColor());
        card = View::make(RectMake(0, 0, 100, 100));
        card->setBackgroundColor(Color::redColor());
        root->addSubview(card);
    }
    void TearDown() override { platform::installRenderer(1.0); }

    // A flip of one second on the card that turns it from red to `to`.
    void flip(AnimationTransition type, Color to, bool cache = true, bool fromCurrent = false) {
        View::beginAnimations();
        View::setAnimationDuration(1.0);
        View::setAnimationBeginsFromCurrentState(fromCurrent);
        // The transition is set while the card still has its old colour, and the colour change
        // after it makes the second look. Both stand between begin and commit so that they belong
        // to the same flip.
        View::setAnimationTransition(type, card, cache);
        card->setBackgroundColor(to);
        View::commitAnimations();
    }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    std::shared_ptr<View> root, card;
};

struct CacheCase {
    bool cache;
    QColor secondHalf;  // drawn after a change to green in the middle of the flip
};

void PrintTo(const CacheCase& c, std::ostream* out) {
    *out << (c.cache ? "cached" : "uncached");
}

class FlipCacheTest : public FlipTransitionTest, public ::testing::WithParamInterface<CacheCase> {};

// The flip runs from 0 to 1 second. The change to green comes at 0.6, outside any animation block,
// and the drawing at 0.75 falls in the second half, where the new look faces the viewer: blue from
// the cached picture, green where nothing was cached. At 1.0 the flip is over and both cases show
// green.
TEST_P(FlipCacheTest, ACachedNewLookIsTheOneOfTheCommitUntilTheFlipEnds) {
    flip(AnimationTransition::FlipFromRight, Color::blueColor(), GetParam().cache);
    advance(0.6);
    card->setBackgroundColor(Color{0, 1, 0, 1});
    advance(0.15);
    EXPECT_TRUE(near(draw(*root).pixelColor(50, 50), GetParam().secondHalf));
    advance(0.25);
    EXPECT_TRUE(near(draw(*root).pixelColor(50, 50), green)) << "flat again, as the model is";
}

INSTANTIATE_TEST_SUITE_P(Caching, FlipCacheTest,
                         ::testing::Values(CacheCase{true, blue}, CacheCase{false, green}));

TEST_F(FlipTransitionTest, EachLookIsCapturedOnceNotPerFrame) {
    int captures = 0;
    std::vector<double> moments;
    // The lambda counts the captures and notes the moment each one asks for. It holds the test's
    // locals by reference, so it must not be called after the test has returned.
    platform::setSnapshotFunction([&](const View& /*view*/, double moment) {
        ++captures;
        moments.push_back(moment);
        return platform::ImagePtr{};
    });
    const double start = platform::RunLoop::main().now();
    flip(AnimationTransition::FlipFromLeft, Color::blueColor());
    // Both captures have happened by the time flip() returns, with the clock still at the start.
    // The second therefore asks for a moment one second ahead, and not for the present look.
    ASSERT_EQ(captures, 2);
    EXPECT_DOUBLE_EQ(moments[0], start) << "the old look as it is drawn at the start";
    EXPECT_DOUBLE_EQ(moments[1], start + 1.0) << "the new look as it stands at the end";
    platform::installRenderer(1.0);
    for (int frame = 0; frame < 10; ++frame) {
        advance(0.1);
        draw(*root);
    }
    EXPECT_EQ(captures, 2);
}

// The blue cover fades out in 0.4 seconds while the flip takes 1. At 0.75 the new look faces the
// viewer and must be red: a picture taken as things stood at the commit would still have the cover
// over the card and show blue.
TEST_F(FlipTransitionTest, TheNewLookIsCapturedAsItStandsWhenTheFlipEnds) {
    // A fade of the content that ends before the flip does shows ended on the cached look.
    auto cover = View::make(RectMake(0, 0, 100, 100));
    cover->setBackgroundColor(Color::blueColor());
    card->addSubview(cover);
    View::beginAnimations();
    View::setAnimationDuration(0.4);
    cover->setAlpha(0);
    View::commitAnimations();
    flip(AnimationTransition::FlipFromRight, Color::redColor());
    advance(0.75);
    EXPECT_TRUE(near(draw(*root).pixelColor(50, 50), red));
}

TEST_F(FlipTransitionTest, AFlipFromTheCurrentStateTurnsOnFromWhereTheRunningOneStands) {
    flip(AnimationTransition::FlipFromRight, Color::blueColor());
    advance(0.3);
    const QImage before = draw(*root);
    ASSERT_TRUE(near(before.pixelColor(50, 50), red)) << "the first flip shows the old look";
    // At 0.3 seconds the turned card looks narrower than the root, so x 4 already shows the white
    // behind it while the middle is still red.
    ASSERT_TRUE(near(before.pixelColor(4, 50), white)) << "turned part of the way";

    // The last two arguments are the cache and the start from the current state. No time passes
    // between the two drawings, so any difference between them is a jump made by starting the
    // second flip.
    flip(AnimationTransition::FlipFromLeft, Color::redColor(), true, true);
    const QImage after = draw(*root);
    // The columns near both edges would show a change of angle or direction, and the one in the
    // middle a change of look.
    for (const int x : {2, 4, 10, 50, 90, 97}) {
        EXPECT_TRUE(near(after.pixelColor(x, 50), before.pixelColor(x, 50)))
            << "no jump at x " << x << ": " << after.pixelColor(x, 50).name().toStdString()
            << " for " << before.pixelColor(x, 50).name().toStdString();
    }
    advance(1.0);
    EXPECT_TRUE(near(draw(*root).pixelColor(2, 50), red)) << "ends flat on its own new look";
}

// The first flip has already set the model to blue, though at 0.3 seconds red is still on screen.
// The second flip starts from the model, so its first frame is blue, and it reaches x 2 and x 97
// because the card lies flat again.
TEST_F(FlipTransitionTest, AFlipNotFromTheCurrentStateStartsFlatFromTheModel) {
    flip(AnimationTransition::FlipFromRight, Color::blueColor());
    advance(0.3);
    flip(AnimationTransition::FlipFromLeft, Color::redColor());
    const QImage img = draw(*root);
    EXPECT_TRUE(near(img.pixelColor(2, 50), blue) && near(img.pixelColor(97, 50), blue))
        << "the model's look before the change, flat";
}

TEST_F(FlipTransitionTest, ThePicturesAreGivenUpWhenTheFlipHasEnded) {
    flip(AnimationTransition::FlipFromRight, Color::blueColor());
    ASSERT_NE(card->transition().before, nullptr);
    ASSERT_NE(card->transition().after, nullptr);
    // The size is the card's own, 100 by 100, with the renderer installed at scale 1.
    EXPECT_EQ(card->transition().after->size(), (platform::Size{100, 100}));
    advance(0.9);
    EXPECT_NE(card->transition().after, nullptr) << "still turning";
    // This brings the clock to 1.1 seconds, just past the end, where both pictures must be gone
    // and the view must no longer count as animating.
    advance(0.2);
    EXPECT_EQ(card->transition().before, nullptr);
    EXPECT_EQ(card->transition().after, nullptr);
    EXPECT_FALSE(card->isAnimating(platform::RunLoop::main().now()));
}

// The first flip would end at 1.0 and the second runs from 0.5 to 1.5. At 1.1 the end of the first
// has passed, and it must not take away the pictures that the second is still drawing from.
TEST_F(FlipTransitionTest, ALaterFlipKeepsItsPicturesPastTheEndOfTheOneItReplaced) {
    flip(AnimationTransition::FlipFromRight, Color::blueColor());
    advance(0.5);
    flip(AnimationTransition::FlipFromLeft, Color::redColor(), true, true);
    advance(0.6);  // past the end of the first flip
    EXPECT_NE(card->transition().after, nullptr);
    EXPECT_TRUE(near(draw(*root).pixelColor(50, 50), red));
}

}  // namespace

namespace {

// A picture with detail everywhere: coloured stripes across, a gradient down.
QImage stripes(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    for (int x = 0; x < w; x += 10) {
        QLinearGradient down(0, 0, 0, h);
        // The remainder keeps the hue within 0 to 359: the stripe at x 60 gets 420 % 360 = 60.
        // Neighbouring stripes differ by 70 degrees, so a column taken from the wrong place shows
        // up as a wrong colour.
        down.setColorAt(0, QColor::fromHsv((x * 7) % 360, 200, 250));
        down.setColorAt(1, QColor::fromHsv((x * 7 + 120) % 360, 255, 90));
        p.fillRect(QRect(x, 0, 10, h), down);
    }
    return img;
}

// The card drawn on white at the painter's origin once `place` has set the painter up: column
// by column, or with the painter's own perspective drawing.
QImage drawnCard(QSize canvas, const std::function<void(QPainter&)>& place, const QImage& picture,
                 QSizeF card, platform::CardTurn turn, bool columnByColumn) {
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The placing comes before the card's turn in both ways of drawing, so they start from the
    // same painter state.
    place(p);
    if (columnByColumn) {
        platform::drawTurnedCard(p, picture, card, turn);
    } else {
        // Passing true combines the turn with the placing already set; without it the card would
        // lose its scale and position. The turn applies to the card's own coordinates first, then
        // the placing.
        p.setTransform(platform::cardTurnTransform(turn), true);
        // The rectangle is centred on the origin, so the turn goes about the middle of the card.
        // The picture is stretched to the card's size, whatever its own pixel size.
        p.drawImage(QRectF(QPointF(-card.width() / 2, -card.height() / 2), card), picture);
    }
    return out;
}

struct TurnCase {
    double angle;
    double scale;
};

void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.angle << " rad at " << c.scale << "x";
}

class TurnedCardTest : public ::testing::TestWithParam<TurnCase> {};

// The card drawn column by column shows what the painter's own perspective drawing shows.
TEST_P(TurnedCardTest, MatchesThePerspectiveDrawing) {
    const double scale = GetParam().scale;
    // The picture grows with the scale while the card stays 200 by 120 units. At scale 2 it has
    // 400 by 240 pixels, one for each pixel the flat card covers.
    const QImage picture = stripes(static_cast<int>(200 * scale), static_cast<int>(120 * scale));
    const platform::CardTurn turn{GetParam().angle, 400};
    const auto drawn = [&](bool columnByColumn) {
        return drawnCard(
            QSize(static_cast<int>(300 * scale), static_cast<int>(200 * scale)),
            [scale](QPainter& p) {
                // Scaling first makes the translation count in card units: at scale 2, (150, 100)
                // lands on pixel (300, 200), the middle of the 600 by 400 canvas.
                p.scale(scale, scale);
                p.translate(150, 100);
            },
            picture, QSizeF(200, 120), turn, columnByColumn);
    };
    const QImage fast = drawn(true), general = drawn(false);
    // The edges are smoothed by one drawing and not by the other: compare the card inside
    // them, and the background clear of them.
    const auto inked = [&general](int x, int y) { return !near(general.pixelColor(x, y), white); };
    int inside = 0, differing = 0, outside = 0, stray = 0;
    // The border pixels are left out so that the three by three neighbourhood stays inside the
    // image.
    for (int y = 1; y + 1 < fast.height(); ++y) {
        for (int x = 1; x + 1 < fast.width(); ++x) {
            int around = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) around += inked(x + dx, y + dy) ? 1 : 0;
            // Nine inked pixels mean well inside the card and none means clear of it. Counts from
            // 1 to 8 lie along an edge and are not compared.
            if (around == 9) {
                ++inside;
                differing += near(fast.pixelColor(x, y), general.pixelColor(x, y), 40) ? 0 : 1;
            } else if (around == 0) {
                ++outside;
                stray += near(fast.pixelColor(x, y), white) ? 0 : 1;
            }
        }
    }
    // The differences below would pass trivially if no card had been drawn, so at least a
    // twentieth of the canvas must be inside: more than 3000 pixels for 300 by 200.
    EXPECT_GT(inside, fast.width() * fast.height() / 20) << "the card is there";
    // About half a percent may differ: with 24000 pixels inside, the limit is 121, so 120 still
    // pass. The added 1 keeps the limit above zero for small counts.
    EXPECT_LT(differing, inside / 200 + 1) << differing << " of " << inside;
    EXPECT_GT(outside, 0);
    EXPECT_EQ(stray, 0) << "nothing drawn beside the card";
}

// The angles cover a flat card, turns in both directions and 1.3 radians, close to the quarter
// turn of about 1.57 where the card is seen edge on.
INSTANTIATE_TEST_SUITE_P(Turns, TurnedCardTest,
                         ::testing::Values(TurnCase{0, 1}, TurnCase{0.45, 1}, TurnCase{-0.8, 1},
                                           TurnCase{1.3, 1}, TurnCase{0.45, 2}, TurnCase{-1.1, 2}));

// With the painter rotated by 30 degrees the card's columns no longer run along pixel columns. The
// two images must be equal to the last pixel here, without the tolerance used above.
TEST(TurnedCard, ATurnedPainterTakesThePaintersOwnDrawing) {
    const QImage picture = stripes(100, 60);
    const platform::CardTurn turn{0.6, 200};
    const auto drawn = [&](bool columnByColumn) {
        return drawnCard(
            QSize(200, 200),
            [](QPainter& p) {
                p.translate(100, 100);
                p.rotate(30);
            },
            picture, QSizeF(100, 60), turn, columnByColumn);
    };
    EXPECT_EQ(drawn(true), drawn(false));
}

}  // namespace
