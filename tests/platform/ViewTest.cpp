// Views: geometry, hierarchy, tags, stacking and the animation model (model values change at
// once; what is drawn follows on the clock).
#include <gtest/gtest.h>

#include "platform/RunLoop.h"
#include "platform/View.h"
#include "platform/Window.h"

using platform::RectMake;
using platform::RunLoop;
using platform::View;

// Checks what a view reports of itself and what would be drawn at a given time. Setters change the
// model at once; when they are called between beginAnimations and commitAnimations they also start
// an animation, which presentation(t) evaluates for the time it is given. All tests run on a
// virtual clock that they move by hand, so they can ask about later moments without waiting.
class ViewTest : public ::testing::Test {
  protected:
    // RunLoop::main() is shared by all tests, so each installs a new clock; otherwise the time set
    // by one test would carry over into the next.
    void SetUp() override {
        clock = std::make_shared<platform::VirtualClock>();
        RunLoop::main().setClock(clock);
    }
    std::shared_ptr<platform::VirtualClock> clock;
};

TEST_F(ViewTest, FrameCentreAndTransform) {
    auto v = View::make(RectMake(254, 121, 799, 638));
    // The centre is the origin plus half the size: 254 + 399.5 and 121 + 319.
    EXPECT_EQ(v->center(), (platform::Point{653.5, 440}));
    EXPECT_EQ(v->bounds(), RectMake(0, 0, 799, 638));
    v->setTransform(platform::AffineTransformMakeScale(0.5, 0.5));
    // The scale works about the centre, which stays at (653.5, 440). The size halves to 399.5 by
    // 319, and the origin becomes 653.5 - 199.75 and 440 - 159.5.
    EXPECT_EQ(v->frame(), RectMake(453.75, 280.5, 399.5, 319));
    v->setCenter({512, 384});
    EXPECT_EQ(v->center(), (platform::Point{512, 384}));
    EXPECT_EQ(v->bounds().size, (platform::Size{799, 638}));
}

TEST_F(ViewTest, HierarchyTagsAndStacking) {
    auto root = View::make(RectMake(0, 0, 1024, 768));
    auto a = View::make({});
    auto b = View::make({});
    auto c = View::make({});
    auto deep = View::make({});
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    deep->setTag(222);
    root->addSubview(a);
    root->addSubview(b);
    root->addSubview(c);
    // Puts the tagged view two levels below root, so viewWithTag has to search deeper than the
    // direct subviews.
    b->addSubview(deep);
    EXPECT_EQ(root->viewWithTag(222), deep);
    EXPECT_EQ(b->viewWithTag(2), b);  // the receiver itself counts
    EXPECT_EQ(a->viewWithTag(222), nullptr);
    EXPECT_EQ(deep->superview(), b);

    root->sendSubviewToBack(c);
    // subviews() runs from back to front: the first entry is drawn first and the last lies on top.
    EXPECT_EQ(root->subviews(), (std::vector<platform::ViewPtr>{c, a, b}));
    root->bringSubviewToFront(c);
    EXPECT_EQ(root->subviews(), (std::vector<platform::ViewPtr>{a, b, c}));
    root->addSubview(a);  // adding again moves it to the front
    EXPECT_EQ(root->subviews(), (std::vector<platform::ViewPtr>{b, c, a}));
    b->removeFromSuperview();
    EXPECT_EQ(root->subviews(), (std::vector<platform::ViewPtr>{c, a}));
    EXPECT_EQ(b->superview(), nullptr);
    // Removing b takes its whole subtree along, so deep can no longer be found from root though it
    // is still a subview of b.
    EXPECT_EQ(root->viewWithTag(222), nullptr);
}

TEST_F(ViewTest, WindowIsKnownOnlyInsideOne) {
    auto window = platform::Window::make();
    auto root = View::make(RectMake(0, 0, 1024, 768));
    auto child = View::make({});
    // The child joins root before root joins the window, so window() must reflect the whole chain
    // of superviews and not just the moment of adding.
    root->addSubview(child);
    EXPECT_EQ(child->window(), nullptr);
    window->addSubview(root);
    EXPECT_EQ(child->window(), window.get());
    child->removeFromSuperview();
    EXPECT_EQ(child->window(), nullptr);
}

TEST_F(ViewTest, AnimationChangesModelAtOncePresentationOverTime) {
    auto v = View::make(RectMake(0, 0, 100, 100));
    // Set outside a block, these take effect at once and become the values from which the
    // animation starts.
    v->setTransform(platform::AffineTransformMakeScale(1.3, 1.3));
    v->setAlpha(0.001);
    View::beginAnimations();
    // The animation runs from 0.5 to 0.9 seconds after the commit. The times asked about below
    // fall into the delay (0.25), exactly halfway (0.7) and after the end (0.95).
    View::setAnimationDelay(0.5);
    View::setAnimationDuration(0.4);
    v->setTransform(platform::AffineTransformMakeScale(1, 1));
    v->setAlpha(1);
    View::commitAnimations();

    EXPECT_EQ(v->alpha(), 1);
    EXPECT_TRUE(v->transform().isIdentity());
    const double t0 = clock->now();
    EXPECT_NEAR(v->presentation(t0 + 0.25).alpha, 0.001, 1e-9);  // waiting out the delay
    EXPECT_NEAR(v->presentation(t0 + 0.25).transform.a, 1.3, 1e-9);
    const double mid = v->presentation(t0 + 0.7).alpha;
    EXPECT_GT(mid, 0.3);
    EXPECT_LT(mid, 0.7);
    EXPECT_TRUE(v->isAnimating(t0 + 0.7));
    EXPECT_EQ(v->presentation(t0 + 0.95).alpha, 1);
    EXPECT_FALSE(v->isAnimating(t0 + 0.95));
}

TEST_F(ViewTest, SettingOutsideABlockStopsTheRunningAnimation) {
    auto v = View::make(RectMake(0, 0, 10, 10));
    View::beginAnimations();
    View::setAnimationDuration(1);
    v->setAlpha(0);
    View::commitAnimations();
    // Without the stop, the running fade from 1 to 0 would still decide what is drawn 0.1 seconds
    // in; instead the new value shows at once.
    v->setAlpha(0.5);
    EXPECT_EQ(v->presentation(clock->now() + 0.1).alpha, 0.5);
    EXPECT_FALSE(v->isAnimating(clock->now()));
}

TEST_F(ViewTest, PointConversionFollowsTransforms) {
    auto root = View::make(RectMake(0, 0, 1024, 768));
    auto panel = View::make(RectMake(100, 100, 200, 100));
    root->addSubview(panel);
    // Panel's origin is (100, 100) in root, so the point becomes 150 - 100 and 120 - 100.
    EXPECT_EQ(panel->convertPointFromView({150, 120}, root.get()), (platform::Point{50, 20}));
    panel->setTransform(platform::AffineTransformMakeScale(2, 2));  // about the centre (200, 150)
    EXPECT_EQ(panel->convertPointToView({100, 50}, root.get()), (platform::Point{200, 150}));
    // The corner lies (-100, -50) from the panel's centre; doubled, that is (-200, -100), which
    // added to (200, 150) gives (0, 50).
    EXPECT_EQ(panel->convertPointToView({0, 0}, root.get()), (platform::Point{0, 50}));
}

TEST_F(ViewTest, FrameAndCentreAnimateWhatIsDrawn) {
    // The view starts just above the top edge: its centre is at y = -125 + 62.5 = -62.5 and moves
    // to 62.5, so it passes 0 halfway.
    auto v = View::make(RectMake(0, -125, 1024, 125));
    View::beginAnimations();
    View::setAnimationDuration(0.5);
    v->setFrame(RectMake(0, 0, 1024, 125));
    View::commitAnimations();
    EXPECT_EQ(v->frame(), RectMake(0, 0, 1024, 125));
    const double t0 = clock->now();
    EXPECT_EQ(v->presentation(t0).center.y, -62.5);
    const double halfway = v->presentation(t0 + 0.25).center.y;
    EXPECT_NEAR(halfway, 0, 1e-9);  // eased, symmetric about the middle
    EXPECT_EQ(v->presentation(t0 + 0.5).center.y, 62.5);

    // Moves to the very end of the first animation, so the second one has to start from the point
    // the first has reached, (512, 62.5).
    clock->set(t0 + 0.5);
    View::beginAnimations();
    View::setAnimationDuration(0.2);
    v->setCenter({100, 100});
    View::commitAnimations();
    EXPECT_EQ(v->center(), (platform::Point{100, 100}));
    EXPECT_EQ(v->presentation(clock->now()).center, (platform::Point{512, 62.5}));
    EXPECT_EQ(v->presentation(clock->now() + 0.2).center, (platform::Point{100, 100}));
}

TEST_F(ViewTest, NewAnimationStartsFromWhatIsDrawnNow) {
    auto v = View::make(RectMake(0, 0, 10, 10));
    View::beginAnimations();
    View::setAnimationDuration(1);
    v->setAlpha(0);
    View::commitAnimations();
    clock->set(clock->now() + 0.5);
    const double drawn = v->presentation(clock->now()).alpha;
    View::beginAnimations();
    View::setAnimationDuration(1);
    // The model alpha is already 0 while about half is still drawn. Starting from the model would
    // make the view jump; this setting starts from the drawn value instead.
    View::setAnimationBeginsFromCurrentState(true);
    v->setAlpha(1);
    View::commitAnimations();
    EXPECT_NEAR(v->presentation(clock->now()).alpha, drawn, 1e-9);
    EXPECT_EQ(v->presentation(clock->now() + 1).alpha, 1);
}
