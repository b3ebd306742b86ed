// Flip transitions with cached looks: each look captured once, a change during the flip held
// back until it ends, a flip that begins from where a running one stands, and the pictures
// given up afterwards.
#include <gtest/gtest.h>

#include "support/RenderSupport.h"

using platform::AnimationTransition;
using platform::Color;
using platform::RectMake;
using platform::View;
using tovo::test::draw;
using tovo::test::near;

namespace {

const QColor white(255, 255, 255), red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);

class FlipTransitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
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
    platform::setSnapshotFunction([&](const View& /*view*/, double moment) {
        ++captures;
        moments.push_back(moment);
        return platform::ImagePtr{};
    });
    const double start = platform::RunLoop::main().now();
    flip(AnimationTransition::FlipFromLeft, Color::blueColor());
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
    ASSERT_TRUE(near(before.pixelColor(4, 50), white)) << "turned part of the way";

    flip(AnimationTransition::FlipFromLeft, Color::redColor(), true, true);
    const QImage after = draw(*root);
    for (const int x : {2, 4, 10, 50, 90, 97}) {
        EXPECT_TRUE(near(after.pixelColor(x, 50), before.pixelColor(x, 50)))
            << "no jump at x " << x << ": " << after.pixelColor(x, 50).name().toStdString()
            << " for " << before.pixelColor(x, 50).name().toStdString();
    }
    advance(1.0);
    EXPECT_TRUE(near(draw(*root).pixelColor(2, 50), red)) << "ends flat on its own new look";
}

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
    EXPECT_EQ(card->transition().after->size(), (platform::Size{100, 100}));
    advance(0.9);
    EXPECT_NE(card->transition().after, nullptr) << "still turning";
    advance(0.2);
    EXPECT_EQ(card->transition().before, nullptr);
    EXPECT_EQ(card->transition().after, nullptr);
    EXPECT_FALSE(card->isAnimating(platform::RunLoop::main().now()));
}

TEST_F(FlipTransitionTest, ALaterFlipKeepsItsPicturesPastTheEndOfTheOneItReplaced) {
    flip(AnimationTransition::FlipFromRight, Color::blueColor());
    advance(0.5);
    flip(AnimationTransition::FlipFromLeft, Color::redColor(), true, true);
    advance(0.6);  // past the end of the first flip
    EXPECT_NE(card->transition().after, nullptr);
    EXPECT_TRUE(near(draw(*root).pixelColor(50, 50), red));
}

}  // namespace
