/*
 * Scrolls by moving the origin of the view's bounds, which is the content offset; moveTo makes
 * that change and tells the delegate. A touch starts a drag, moves turn finger travel into an
 * offset and collect samples, and the release turns those samples into a velocity. Coasting then
 * runs as a chain of delayed ticks on the main run loop until both axes settle. A new touch, a
 * wheel step or a set offset first calls stopMotion, so that an old tick can't overwrite the new
 * position.
 */
#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/DrawContext.h"
#include "platform/RunLoop.h"
#include "platform/ScrollPhysics.h"

namespace platform {

namespace {
constexpr double kTickSeconds = 1.0 / 60;
constexpr double kAnimatedScrollSeconds = 0.3;
constexpr double kVelocityWindow = 0.1;  // seconds of finger movement that set the release speed
constexpr double kMinCoastSpeed = 20;    // points per second

// The indicators: thin dark bars along the right and bottom edges whose length shows how
// much of the content is in view and whose place shows where.
constexpr double kThickness = 5;
constexpr double kInset = 2;
constexpr double kMinLength = 20;
constexpr double kShownFor = 0.25;  // seconds at full strength after the last movement
constexpr double kFadeFor = 0.25;

struct Bar {
    double start, length;
};

// The bar along one edge of `visible` points of `content`, scrolled to `offset`; past an
// edge it shortens like the rubber band it shows.
Bar bar(double visible, double content, double offset) {
    // For 480 visible points of 960, scrolled to 240, the track is 471, the bar 235.5 long, and
    // the fraction 0.5 puts its start at 119.75.
    const double track = visible - 2 * kInset - kThickness;
    const double max = std::max(0.0, content - visible);
    double length = std::clamp(track * visible / std::max(content, 1.0), kMinLength, track);
    if (offset < 0) length -= -offset;
    if (offset > max) length -= offset - max;
    // Far past an edge the bar shrinks no further than a square as long as it is thick.
    length = std::max(length, kThickness);
    const double fraction = max > 0 ? std::clamp(offset / max, 0.0, 1.0) : 0.0;
    return {kInset + (track - length) * fraction, length};
}

}  // namespace

ScrollView::ScrollView(Rect frame) : View(frame) {
    setClipsToBounds(true);
}

ScrollView::~ScrollView() {
    RunLoop::main().cancelPreviousPerformRequestsWithTarget(this);
}

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
    setNeedsDisplay();
}

void ScrollView::setDecelerationRate(DecelerationRate rate) {
    decelerationRate_ = rate == DecelerationRate::Fast ? kDecelerationFast : kDecelerationNormal;
}

void ScrollView::setZoomScale(double scale) {
    // The upper bound is raised to the minimum when the two limits cross, because std::clamp needs
    // ordered bounds: with a minimum of 2 and a maximum of 1 the scale becomes 2.
    zoomScale_ =
        std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
}
void ScrollView::setMinimumZoomScale(double scale) {
    minimumZoomScale_ = scale;
    setZoomScale(zoomScale_);
}
void ScrollView::setMaximumZoomScale(double scale) {
    maximumZoomScale_ = scale;
    setZoomScale(zoomScale_);
}

Point ScrollView::maxOffset() const {
    const Size b = bounds().size;
    // Content of 600 points in a view of 480 can scroll by 120; content that fits gives 0, not a
    // negative limit.
    return {std::max(0.0, contentSize_.width - b.width),
            std::max(0.0, contentSize_.height - b.height)};
}

bool ScrollView::scrollsHorizontally() const {
    return contentSize_.width > bounds().size.width || alwaysBounceHorizontal_;
}
bool ScrollView::scrollsVertically() const {
    return contentSize_.height > bounds().size.height || alwaysBounceVertical_;
}

void ScrollView::moveTo(Point offset) {
    // An unchanged offset returns early, so the delegate hears about real moves only.
    if (offset == contentOffset()) return;
    setBounds({offset, bounds().size});
    if (ScrollViewDelegate* d = delegate_.get()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    stopMotion();
    if (!animated) {
        moveTo(offset);
        return;
    }
    // Inside an enclosing animation block the block's timing wins.
    const bool enclosed = isInsideAnimationBlock();
    beginAnimations();
    if (!enclosed) setAnimationDuration(kAnimatedScrollSeconds);
    // The offset takes its final value at once; the animation affects just what is drawn on the
    // way there.
    moveTo(offset);
    commitAnimations();
}

void ScrollView::stopMotion() {
    coasting_ = false;
    velocity_ = {};
    // This withdraws every delayed call that has this view as its target, not the tick alone.
    RunLoop::main().cancelPreviousPerformRequestsWithTarget(this);
}

void ScrollView::touchesBegan(const TouchEvent& e) {
    stopMotion();
    // Catch the content where it is drawn now, even halfway through an animated scroll.
    const Point shown = presentation(e.time).boundsOrigin;
    if (shown != contentOffset()) moveTo(shown);
    const Point max = maxOffset();
    tracking_ = true;
    dragging_ = false;
    // Finger positions are kept in the superview's coordinates, because the view's own coordinates
    // shift as the content scrolls under the finger.
    dragStart_ = pointToSuperview(e.location);
    // Undoing the rubber band avoids a jump when a bouncing view is caught: content shown at -20
    // has the raw position -40, which the next move maps back to -20 if the finger hasn't
    // travelled.
    dragStartRaw_ = {unRubberBand(shown.x, 0, max.x), unRubberBand(shown.y, 0, max.y)};
    samples_.assign(1, {e.time, dragStart_});
}

// Each move is computed from the start of the drag instead of the previous event, so errors don't
// add up. With a raw start of 100, a finger that goes from 200 up to 170 gives the offset 130.
void ScrollView::touchesMoved(const TouchEvent& e) {
    if (!tracking_) return;
    const Point finger = pointToSuperview(e.location);
    const Point max = maxOffset();
    Point offset = contentOffset();
    auto follow = [this](double raw, double limit) {
        return bounces_ ? rubberBand(raw, 0, limit) : std::clamp(raw, 0.0, limit);
    };
    if (scrollsHorizontally())
        offset.x = follow(dragStartRaw_.x - (finger.x - dragStart_.x), max.x);
    if (scrollsVertically()) offset.y = follow(dragStartRaw_.y - (finger.y - dragStart_.y), max.y);
    dragging_ = true;
    lastScroll_ = e.time;
    samples_.push_back({e.time, finger});
    // Only the recent samples count for the release speed. The one just added carries the event's
    // own time and so stays.
    std::erase_if(samples_, [&e](const Sample& s) { return s.time < e.time - kVelocityWindow; });
    moveTo(offset);
}

// Averages the speed between the oldest and newest samples: a finger going from y 300 to 250
// within 0.1 seconds gives 500 points per second towards larger offsets. Fewer than two samples,
// or two at practically the same time, give zero.
Point ScrollView::releaseVelocity(double now) const {
    if (samples_.size() < 2) return {};
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    // A finger that rested before lifting throws nothing.
    if (now - last.time > kVelocityWindow) return {};
    const double dt = last.time - first.time;
    if (dt <= 1e-6) return {};
    // The content moves against the finger.
    return {-(last.point.x - first.point.x) / dt, -(last.point.y - first.point.y) / dt};
}

void ScrollView::finishDrag(double time, bool withVelocity) {
    if (!tracking_) return;
    tracking_ = false;
    // The velocity has to be worked out before dragging_ and samples_ are reset below; a touch
    // that never moved gets none.
    Point v = withVelocity && dragging_ ? releaseVelocity(time) : Point{};
    dragging_ = false;
    samples_.clear();
    if (!scrollsHorizontally()) v.x = 0;
    if (!scrollsVertically()) v.y = 0;
    // The limit applies to the combined speed, after axes that can't scroll were zeroed: 12 on
    // both axes makes about 17, which is dropped.
    if (std::hypot(v.x, v.y) < kMinCoastSpeed) v = {};
    startCoasting(v);
}

void ScrollView::touchesEnded(const TouchEvent& e) {
    if (tracking_) {
        const Point finger = pointToSuperview(e.location);
        // A lift at the last known point adds no sample, as its newer time would hide that the
        // finger had been resting.
        if (!samples_.empty() && finger != samples_.back().point)
            samples_.push_back({e.time, finger});
    }
    finishDrag(e.time, true);
}

void ScrollView::touchesCancelled(const TouchEvent& e) {
    finishDrag(e.time, false);
}

void ScrollView::startCoasting(Point velocity) {
    const Point offset = contentOffset();
    const Point max = maxOffset();
    const bool outside = offset.x < 0 || offset.y < 0 || offset.x > max.x || offset.y > max.y;
    // Even without speed, content outside its range has to go through the ticks to be brought back
    // to the edge.
    if (velocity == Point{} && !outside) return;
    velocity_ = velocity;
    coasting_ = true;
    lastTick_ = RunLoop::main().now();
    lastScroll_ = lastTick_;
    scheduleTick();
}

void ScrollView::scheduleTick() {
    // A weak pointer keeps a scheduled tick from prolonging the view's life. It is empty for a
    // view that no shared pointer owns, and such a view would not coast.
    std::weak_ptr<Object> weak = weak_from_this();
    RunLoop::main().performAfterDelay(this, kTickSeconds, [weak] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->tick();
    });
}

void ScrollView::tick() {
    // A delegate may stop the motion from within moveTo, after which the running tick still
    // schedules another; that one ends here.
    if (!coasting_) return;
    const double now = RunLoop::main().now();
    // The step covers the time that really passed, so a late tick moves the content further
    // instead of slowing it down. A clock that went back counts as no time.
    const double dt = std::max(0.0, now - lastTick_);
    lastTick_ = now;
    const Point max = maxOffset();
    const Point offset = contentOffset();
    const AxisMotion x = coast({offset.x, velocity_.x}, 0, max.x, dt, decelerationRate_, bounces_);
    const AxisMotion y = coast({offset.y, velocity_.y}, 0, max.y, dt, decelerationRate_, bounces_);
    velocity_ = {x.velocity, y.velocity};
    lastScroll_ = now;
    moveTo({x.offset, y.offset});
    if (isSettled(x, 0, max.x) && isSettled(y, 0, max.y)) {
        coasting_ = false;
        velocity_ = {};
        return;
    }
    scheduleTick();
}

// Wheel steps are clamped to the range, with no rubber band or coasting. Only an axis whose
// content exceeds the view takes part, whatever the bounce settings say; if neither does, the base
// class gets the event.
void ScrollView::scrollWheel(Point delta, const TouchEvent& e) {
    const bool horizontal = delta.x != 0 && contentSize_.width > bounds().size.width;
    const bool vertical = delta.y != 0 && contentSize_.height > bounds().size.height;
    if (!horizontal && !vertical) {
        View::scrollWheel(delta, e);
        return;
    }
    stopMotion();
    const Point max = maxOffset();
    // Starting from the position drawn now lets a wheel step take over an animated scroll without
    // a jump.
    Point offset = presentation(e.time).boundsOrigin;
    if (horizontal) offset.x = std::clamp(offset.x + delta.x, 0.0, max.x);
    if (vertical) offset.y = std::clamp(offset.y + delta.y, 0.0, max.y);
    lastScroll_ = e.time;
    moveTo(offset);
}

bool ScrollView::hasOwnAnimations(double now) const {
    // Indicators stay up a moment after the content stops, then fade.
    constexpr double kIndicatorLinger = 0.5;
    // The linger equals the indicators' full-strength time plus their fade, 0.25 + 0.25 seconds,
    // so it must change along with those constants.
    return coasting_ || dragging_ || now < lastScroll_ + kIndicatorLinger;
}

void ScrollView::drawOverSubviews(DrawContext& ctx) const {
    const double since = ctx.now() - lastScroll_;
    const bool moving = tracking_ || coasting_;
    if (!moving && since > kShownFor + kFadeFor) return;
    // At 0.375 seconds after the last movement half the fade is over: the strength is 0.5 and the
    // bar's opacity 0.25.
    const double strength =
        moving || since <= kShownFor ? 1.0 : 1.0 - (since - kShownFor) / kFadeFor;
    const Color color{0, 0, 0, 0.5 * std::clamp(strength, 0.0, 1.0)};
    const Rect b = ctx.bounds();
    const double radius = kThickness / 2;
    if (showsVertical_ && contentSize_.height > b.size.height) {
        // The bounds origin is added to the bar's place so that it stays at the visible edge while
        // the content scrolls.
        const Bar v = bar(b.size.height, contentSize_.height, b.origin.y);
        ctx.fillRoundedRect(
            {{b.maxX() - kInset - kThickness, b.origin.y + v.start}, {kThickness, v.length}},
            radius, color);
    }
    if (showsHorizontal_ && contentSize_.width > b.size.width) {
        const Bar h = bar(b.size.width, contentSize_.width, b.origin.x);
        ctx.fillRoundedRect(
            {{b.origin.x + h.start, b.maxY() - kInset - kThickness}, {h.length, kThickness}},
            radius, color);
    }
}

}  // namespace platform
