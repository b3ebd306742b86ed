// Scroll views: dragging through content views, the rubber band and the bounce back,
// coasting after a fling, the wheel, animated offsets and the scroll notifications.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/Button.h"
#include "platform/InputRouter.h"
#include "platform/Label.h"
#include "platform/RunLoop.h"
#include "platform/ScrollPhysics.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"

using platform::InputRouter;
using platform::Point;
using platform::RectMake;
using platform::RunLoop;
using platform::ScrollView;
using platform::View;

namespace {

// Counts the scroll notifications only; the tests read the offset from the view itself.
class CountingDelegate : public platform::ScrollViewDelegate {
  public:
    void scrollViewDidScroll(ScrollView& /*sv*/) override { ++calls; }
    int calls = 0;
};

// A 400 × 300 scroll view at (100, 100) over 400 × 1000 points of content, a label on it.
class ScrollViewTest : public ::testing::Test {
  protected:
    // Some tests call this again midway to start over with a new window and scroll view at offset
    // zero. The delegate is a plain member, so its count carries on.
    void SetUp() override {
        RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
        window = platform::Window::make();
        scroll = ScrollView::make(RectMake(100, 100, 400, 300));
        scroll->setContentSize({400, 1000});
        scroll->setDelegate(&delegate);
        window->addSubview(scroll);
        label = platform::Label::make(RectMake(0, 0, 400, 1000));
        label->setText("content");
        scroll->addSubview(label);
    }
    // Coasting ticks are pending calls with the scroll view as their target, so they are withdrawn
    // while its address is still at hand.
    void TearDown() override {
        RunLoop::main().cancelPreviousPerformRequestsWithTarget(scroll.get());
    }

    // Drags from `from` to `to` in window points in `steps` moves, `dt` seconds apart.
    void drag(InputRouter& router, Point from, Point to, int steps = 10, double dt = 0.01) {
        // The touch stays down at the end, so the caller decides when to release. Time advances
        // before each move, which gives the drag a speed of distance / (steps × dt): 100 points in
        // 10 steps of 0.01 s are 1000 points a second.
        router.press(from);
        for (int i = 1; i <= steps; ++i) {
            RunLoop::main().advance(dt);
            const double t = static_cast<double>(i) / steps;
            router.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
    }
    // The largest offset at rest: 1000 points of content less 300 of view give 700.
    double maxY() const { return scroll->contentSize().height - scroll->bounds().size.height; }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<platform::Label> label;
    CountingDelegate delegate;
};

TEST_F(ScrollViewTest, DefaultsOfThePlatform) {
    EXPECT_TRUE(scroll->clipsToBounds());
    EXPECT_TRUE(scroll->bounces());
    EXPECT_TRUE(scroll->canCancelContentTouches());
    EXPECT_DOUBLE_EQ(scroll->decelerationRate(), 0.998);
    scroll->setDecelerationRate(platform::DecelerationRate::Fast);
    EXPECT_DOUBLE_EQ(scroll->decelerationRate(), 0.99);
    // Only the upper limit is raised here. 5 is cut to 3, and 0.1 is lifted to the default lower
    // limit of 1.
    scroll->setMaximumZoomScale(3);
    scroll->setZoomScale(5);
    EXPECT_EQ(scroll->zoomScale(), 3);
    scroll->setZoomScale(0.1);
    EXPECT_EQ(scroll->zoomScale(), 1);
}

TEST_F(ScrollViewTest, DraggingALabelMovesTheContentAlongTheScrollableAxisOnly) {
    InputRouter router(window);
    // Slowly, so nothing coasts after the release.
    drag(router, {300, 300}, {340, 180}, 10, 0.05);
    // The finger rests for 0.2 s before it lifts, so the release carries no speed from the drag.
    RunLoop::main().advance(0.2);
    router.release({340, 180});
    // The finger went 120 points up and 40 to the right. All 120 count, including the first few
    // that decide whether this is a drag, and the 40 are dropped.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 120})) << "no horizontal scrolling: content fits";
    EXPECT_GT(delegate.calls, 0);
    EXPECT_FALSE(scroll->isDecelerating());
    // The content followed: the label's point under the finger is 120 points further down.
    EXPECT_EQ(label->convertPointFromView({340, 180}, nullptr), (Point{240, 200}));
}

TEST_F(ScrollViewTest, PastTheEdgeTheRubberBandGivesWayAndBouncesBack) {
    struct Case {
        const char* what;
        bool bounces;
        Point to;
        double whileHeld;
        double settled;
    };
    for (const Case& c : {Case{"pulled down from the top", true, {300, 300}, -50, 0},
                          Case{"pulled down without bouncing", false, {300, 300}, 0, 0}}) {
        // Called by hand so that each case drags a new view from offset zero. The matching
        // TearDown at the end of the loop body withdraws that view's calls before the next round
        // replaces it.
        SetUp();
        scroll->setBounces(c.bounces);
        InputRouter router(window);
        drag(router, {300, 200}, c.to, 10, 0.05);
        // The finger pulls 100 points past the top. The rubber band shows half of that, -50, while
        // a view that does not bounce stays at 0.
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y, c.whileHeld) << c.what;
        RunLoop::main().advance(0.2);
        router.release(c.to);
        // Long enough for the bounce to finish, so the offset can be compared with the edge
        // itself.
        RunLoop::main().advance(2.0);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y, c.settled) << c.what;
        EXPECT_FALSE(scroll->isDecelerating()) << c.what;
        TearDown();
    }
}

TEST_F(ScrollViewTest, AFlingCoastsAndComesToRestInsideTheRange) {
    InputRouter router(window);
    drag(router, {300, 380}, {300, 280}, 10, 0.01);  // 100 points in 0.1 s upwards
    const double released = scroll->contentOffset().y;
    router.release({300, 280});
    EXPECT_TRUE(scroll->isDecelerating());
    RunLoop::main().advance(0.1);
    const double coasted = scroll->contentOffset().y;
    EXPECT_GT(coasted, released) << "keeps going after the release";
    // At the default rate a speed of about 1000 points a second runs some 500 points further. From
    // 100 that ends near 600, short of the limit of 700, so friction and not the edge stops this
    // fling.
    RunLoop::main().advance(10);
    EXPECT_FALSE(scroll->isDecelerating());
    const double rest = scroll->contentOffset().y;
    EXPECT_GT(rest, coasted);
    EXPECT_LE(rest, maxY());
    // A tick that kept rescheduling itself at rest would leave a call pending here.
    EXPECT_EQ(RunLoop::main().pendingCalls(scroll.get()), 0u) << "the ticks stop at rest";

    // The same fling with fast deceleration travels less.
    SetUp();
    // Must follow the fresh SetUp, since the new scroll view starts at the default rate. At 0.99
    // per millisecond the same speed runs only about 100 points, against about 500 before.
    scroll->setDecelerationRate(platform::DecelerationRate::Fast);
    InputRouter fast(window);
    drag(fast, {300, 380}, {300, 280}, 10, 0.01);
    fast.release({300, 280});
    RunLoop::main().advance(10);
    EXPECT_LT(scroll->contentOffset().y, rest);
}

TEST_F(ScrollViewTest, AHardFlingPastTheEndBouncesBackOntoTheEnd) {
    // Starts at 650, only 50 points before the end.
    scroll->setContentOffset({0, maxY() - 50});
    InputRouter router(window);
    // The 250 points of the drag would lead to 900. That is 200 past the end, so the rubber band
    // already holds the content at 800 when the finger lifts.
    drag(router, {300, 380}, {300, 130}, 5, 0.01);  // 5000 points a second
    router.release({300, 130});
    double furthest = 0;
    // Sampled at each of 120 frames, two seconds in all, because one long advance would show only
    // the final offset and hide the overshoot.
    for (int i = 0; i < 120; ++i) {
        RunLoop::main().advance(1.0 / 60);
        furthest = std::max(furthest, scroll->contentOffset().y);
    }
    EXPECT_GT(furthest, maxY()) << "overshoots the end";
    RunLoop::main().advance(3);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, maxY());
}

TEST_F(ScrollViewTest, DragStartingOnAButtonScrollsAndCancelsTheButton) {
    // The frame is in content coordinates. With the offset at zero it covers x 200 to 400 and y
    // 200 to 300 in the window, so the press at (300, 250) hits its centre.
    auto button = platform::Button::make(RectMake(100, 100, 200, 100));
    int taps = 0;
    button->addTarget(this, [&taps](const std::shared_ptr<View>&) { ++taps; });
    scroll->addSubview(button);
    InputRouter router(window);
    router.press({300, 250});
    EXPECT_EQ(router.trackedView(), button);
    router.move({300, 245});
    EXPECT_EQ(scroll->contentOffset().y, 0) << "within the slop the button keeps the touch";
    // The helper presses again at the same point and then moves 50 points up. Once the scroll view
    // takes the touch over, the whole distance counts, with nothing lost to the slop.
    drag(router, {300, 250}, {300, 200}, 5, 0.05);
    EXPECT_EQ(router.trackedView(), scroll);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(scroll->contentOffset().y, 50);
    router.release({300, 200});
    // With the content 50 points up, the button covers y 150 to 250 and the release at 200 is
    // still on it. No tap comes because its touch was cancelled.
    EXPECT_EQ(taps, 0);

    // A touch on content that is still coasting stops it and presses nothing.
    ASSERT_TRUE(scroll->isDecelerating());
    router.press({300, 200});
    EXPECT_EQ(router.trackedView(), scroll);
    EXPECT_FALSE(scroll->isDecelerating());
    router.release({300, 200});
    const double stoppedAt = scroll->contentOffset().y;
    // A tick that survived the stopping touch would move the content during this second.
    RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset().y, stoppedAt);
    EXPECT_EQ(taps, 0);

    scroll->setCanCancelContentTouches(false);
    // Starts on the button as before and goes equally far, so the only difference is that the
    // scroll view may not take the touch away.
    drag(router, {300, 200}, {300, 150}, 5, 0.05);
    EXPECT_EQ(router.trackedView(), button) << "a scroll view that may not cancel leaves it";
    EXPECT_EQ(scroll->contentOffset().y, stoppedAt);
}

TEST_F(ScrollViewTest, TheWheelScrollsDirectlyAndStopsAtTheEdges) {
    InputRouter router(window);
    // The distance is added to the offset in one go, with no slop and no coasting.
    router.wheel({300, 300}, {0, 120});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 120}));
    router.wheel({300, 300}, {0, -500});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    // Clamped to 700 at once: the wheel does not stretch the content past the edge as a finger
    // does.
    router.wheel({300, 300}, {0, 5000});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, maxY()}));
    router.wheel({300, 300}, {80, 0});
    EXPECT_EQ(scroll->contentOffset().x, 0) << "the content is no wider than the view";
    // The scroll view ends at (500, 400) in the window, so this point is outside it and the offset
    // stays at the end.
    router.wheel({700, 600}, {0, -100});
    EXPECT_EQ(scroll->contentOffset().y, maxY()) << "not under the pointer";
}

TEST_F(ScrollViewTest, AnimatedOffsetChangesTheModelAtOnceAndTheDrawingOverTime) {
    // Taken before the change, because the animation counts from the clock's time at the call.
    const double start = RunLoop::main().now();
    scroll->setContentOffset({0, 200}, true);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 200}));
    EXPECT_EQ(scroll->presentation(start).boundsOrigin, (Point{0, 0}));
    // Half of the 0.3 s the animation lasts. The drawing is then halfway, at 100 of 200, while the
    // model has been at 200 from the start.
    RunLoop::main().advance(0.15);
    EXPECT_NEAR(scroll->presentation(RunLoop::main().now()).boundsOrigin.y, 100, 1e-6);
    RunLoop::main().advance(0.15);
    EXPECT_EQ(scroll->presentation(RunLoop::main().now()).boundsOrigin, (Point{0, 200}));

    // Without animation the drawing must follow at the same moment, with no run from 200 back to
    // 0.
    scroll->setContentOffset({0, 0});
    EXPECT_EQ(scroll->presentation(RunLoop::main().now()).boundsOrigin, (Point{0, 0}))
        << "not animated";
}

TEST(ScrollPhysicsTest, RubberBandAndCoasting) {
    // Inside the range the value is unchanged. Outside it half of the excess remains: 40 below 0
    // becomes -20, and 40 above 100 becomes 120.
    EXPECT_EQ(platform::rubberBand(50, 0, 100), 50);
    EXPECT_EQ(platform::rubberBand(-40, 0, 100), -20);
    EXPECT_EQ(platform::rubberBand(140, 0, 100), 120);
    // The inverse doubles the excess again, so -20 goes back to -40.
    EXPECT_EQ(platform::unRubberBand(platform::rubberBand(-40, 0, 100), 0, 100), -40);
    // Friction alone: 1000 points a second at 0.998 per millisecond run about 500 points.
    const auto rest = platform::coast({0, 1000}, 0, 10000, 20, 0.998, true);
    // The whole distance is the speed divided by -ln(0.998) × 1000, here about 499.5 points. The
    // range is wide enough for no edge to matter, and the speed ends at exactly zero instead of
    // fading for ever.
    EXPECT_NEAR(rest.offset, 1000 / (-std::log(0.998) * 1000), 5);
    EXPECT_EQ(rest.velocity, 0);
    // Without bouncing the edge stops the motion.
    const auto stopped = platform::coast({90, 1000}, 0, 100, 1, 0.998, false);
    // Only 10 points are left before the edge and friction alone would allow about 500, so the
    // offset lands exactly on 100.
    EXPECT_EQ(stopped.offset, 100);
    EXPECT_EQ(stopped.velocity, 0);
}

}  // namespace

TEST_F(ScrollViewTest, ADestroyedDelegateIsNoLongerCalled) {
    // Setting the offset directly notifies too, once per change.
    scroll->setContentOffset({0, 10});
    EXPECT_EQ(delegate.calls, 1);
    // A new delegate in the old one's storage would receive calls meant for the old one.
    auto storage = std::make_unique<std::optional<CountingDelegate>>(std::in_place);
    std::optional<CountingDelegate>& slot = *storage;
    scroll->setDelegate(&*slot);
    // Ending the delegate and building another in the same place keeps the address. A scroll view
    // that held a bare pointer could not tell the two apart, so it has to learn of the destruction
    // itself.
    slot.reset();
    slot.emplace();
    EXPECT_EQ(scroll->delegate(), nullptr);
    // Scrolling goes on without a delegate; there is just nobody to tell.
    scroll->setContentOffset({0, 20});
    EXPECT_EQ(slot->calls, 0);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 20}));
    // Set again, the new delegate hears the movement.
    scroll->setDelegate(&*slot);
    scroll->setContentOffset({0, 30});
    EXPECT_EQ(slot->calls, 1);
    // The fixture's delegate was replaced before these moves and has heard only the first one.
    EXPECT_EQ(delegate.calls, 1);
}
