/*
 * Keeps a tree of views whose setters change the model values at once, while animations only
 * affect what presentation() reports for a given time. Inside an animation block a setter records
 * where the property appears now and where it goes; the outermost commitAnimations() then gives
 * these records a common start and duration. The block is one static state shared by all views, so
 * begin, setters and commit must run in that order on one thread. Flips run beside this from
 * pictures of the old and new look, and hit testing and point conversion use the model values
 * alone.
 */
#include "platform/View.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/RunLoop.h"
#include "platform/Window.h"

namespace platform {

namespace {

// Start time of an animation whose block is still open. NaN compares unequal even to itself, so it
// has to be tested with std::isnan.
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

struct BlockState {
    int depth = 0;
    double duration = 0.2;
    double delay = 0;
    bool fromCurrentState = false;
    AnimationTransition transition = AnimationTransition::None;
    std::weak_ptr<View> transitionView;
    bool transitionCached = false;
    ImagePtr transitionBefore;
    // The flip that was running on the view when the transition was set, and when.
    TransitionState runningFlip;
    double transitionSetAt = 0;
    std::vector<std::weak_ptr<View>> touched;
};

BlockState& block() {
    static BlockState state;
    return state;
}

// One counter for all views: a change anywhere raises it, and a reader compares it with the value
// it saw last. Relaxed order is enough for the count itself but publishes no other data between
// threads.
std::atomic<uint64_t> generation{1};
SnapshotFunction snapshotFn;

// A zero duration is handled apart to avoid dividing by it: the value jumps from 0 to 1 at the
// start time. Before a delayed start the clamp gives 0.
double progress(double now, double start, double duration) {
    if (std::isnan(start)) return 0;
    if (duration <= 0) return now >= start ? 1 : 0;
    return std::clamp((now - start) / duration, 0.0, 1.0);
}

Point mix(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
Size mix(Size a, Size b, double t) {
    return {a.width + (b.width - a.width) * t, a.height + (b.height - a.height) * t};
}
double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
AffineTransform mix(const AffineTransform& a, const AffineTransform& b, double t) {
    return interpolate(a, b, t);
}

// The value to show at a time. While the block is open or the delay runs, this is the old value,
// although the model already holds the new one. From the end on the model is returned rather than
// the animation's target, so a finished record may stay in place without effect.
template <class T>
T valueAt(const std::optional<PropertyAnimation<T>>& anim, const T& model, double now) {
    if (!anim) return model;
    if (std::isnan(anim->start)) return anim->from;
    const double p = progress(now, anim->start, anim->duration);
    if (p >= 1) return model;
    return mix(anim->from, anim->to, easeInOut(p));
}

// An animation with no start yet, or still in its delay, counts as running too, so that
// isAnimating() is true before the first visible movement.
template <class T>
bool running(const std::optional<PropertyAnimation<T>>& anim, double now) {
    return anim && (std::isnan(anim->start) || now < anim->start + anim->duration);
}

// Only animations without a start are stamped. A view changed several times in a block is listed
// several times in touched, and the later visits do nothing; an animation from an earlier block
// keeps its own timing.
template <class T>
void stamp(std::optional<PropertyAnimation<T>>& anim, double start, double duration) {
    if (anim && std::isnan(anim->start)) {
        anim->start = start;
        anim->duration = duration;
    }
}

}  // namespace

// Slow at both ends, where the slope is 0: a quarter of the time gives 0.0625 * 2.5 = 0.15625 of
// the way, half the time gives 0.5.
double easeInOut(double t) {
    return t * t * (3 - 2 * t);
}

// The turn runs from startTurn to pi. Up to a quarter turn the old look is shown, after it the new
// look, with pi taken off so that it ends flat and not mirrored. From the left with startTurn 0,
// the old look turns from 0 towards pi/2, then the new look goes on from -pi/2 to 0. From the
// right the signs are reversed.
FlipPose flipPose(const TransitionState& t, double now) {
    if (t.type == AnimationTransition::None || now >= t.start + t.duration) return {};
    const double p = t.duration > 0 ? std::clamp((now - t.start) / t.duration, 0.0, 1.0) : 1.0;
    const double turn = t.startTurn + easeInOut(p) * (std::numbers::pi - t.startTurn);
    const double direction = t.type == AnimationTransition::FlipFromLeft ? 1.0 : -1.0;
    if (turn < std::numbers::pi / 2) return {true, true, direction * turn};
    return {true, false, direction * (turn - std::numbers::pi)};
}

void setSnapshotFunction(SnapshotFunction fn) {
    snapshotFn = std::move(fn);
}

void View::setNeedsDisplay() {
    generation.fetch_add(1, std::memory_order_relaxed);
}
uint64_t View::displayGeneration() {
    return generation.load(std::memory_order_relaxed);
}

View::View(Rect frame) {
    setFrame(frame);
}
View::~View() = default;

// Outside a block this drops a running animation, so the value jumps to the model. Inside, it
// replaces the property's animation by one from the value shown now. Callers must work out
// presentationNow before they change the model, since a property at rest is read from there.
template <class T>
void View::animateProperty(std::optional<PropertyAnimation<T>>& anim, const T& presentationNow,
                           const T& target) {
    setNeedsDisplay();
    if (block().depth == 0) {
        anim.reset();
        return;
    }
    anim = PropertyAnimation<T>{presentationNow, target, kUnset, kUnset};
    auto self = std::static_pointer_cast<View>(shared_from_this());
    block().touched.push_back(self);
}

// With a transform, the frame is the upright box around the four transformed corners, taken about
// the centre: a 100 by 50 view turned by a quarter has a frame 50 wide and 100 high.
Rect View::frame() const {
    if (transform_.isIdentity()) {
        return {{center_.x - size_.width / 2, center_.y - size_.height / 2}, size_};
    }
    const double hw = size_.width / 2, hh = size_.height / 2;
    const Point corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Point& c : corners) {
        const Point p = transform_.apply(c);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {{center_.x + minX, center_.y + minY}, {maxX - minX, maxY - minY}};
}

// Also called by the constructor, when no shared_ptr owns the view yet and shared_from_this()
// would throw. The expired weak pointer shows this case: the values are then set without animation
// or layout. Both presented values are taken together before either animation is replaced.
void View::setFrame(Rect frame) {
    const double now = RunLoop::main().now();
    const Presentation p = weak_from_this().expired()
                               ? Presentation{center_, size_, boundsOrigin_, transform_, alpha_}
                               : presentation(now);
    const Point newCenter{frame.origin.x + frame.size.width / 2,
                          frame.origin.y + frame.size.height / 2};
    const bool constructed = !weak_from_this().expired();
    if (constructed) {
        animateProperty(centerAnim_, p.center, newCenter);
        animateProperty(sizeAnim_, p.size, frame.size);
    }
    const bool resized = frame.size != size_;
    center_ = newCenter;
    size_ = frame.size;
    if (constructed && resized) layoutSubviews();
}

// The centre stays, so a new size grows or shrinks the view evenly on both sides of it. A changed
// origin alone also calls for layout.
void View::setBounds(Rect bounds) {
    const bool constructed = !weak_from_this().expired();
    if (constructed) {
        const Presentation p = presentation(RunLoop::main().now());
        animateProperty(boundsOriginAnim_, p.boundsOrigin, bounds.origin);
        animateProperty(sizeAnim_, p.size, bounds.size);
    }
    const bool changed = bounds != this->bounds();
    boundsOrigin_ = bounds.origin;
    size_ = bounds.size;
    if (constructed && changed) layoutSubviews();
}

void View::setCenter(Point center) {
    if (!weak_from_this().expired())
        animateProperty(centerAnim_, presentation(RunLoop::main().now()).center, center);
    center_ = center;
}

void View::setTransform(const AffineTransform& t) {
    if (!weak_from_this().expired()) {
        animateProperty(transformAnim_, presentation(RunLoop::main().now()).transform, t);
    }
    transform_ = t;
}

void View::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (!weak_from_this().expired())
        animateProperty(alphaAnim_, presentation(RunLoop::main().now()).alpha, alpha);
    alpha_ = alpha;
}

void View::setHidden(bool hidden) {
    hidden_ = hidden;
    setNeedsDisplay();
}

void View::setBackgroundColor(std::optional<Color> color) {
    backgroundColor_ = color;
    setNeedsDisplay();
}

// Asks up the chain of superviews; a plain view at the top has no window and answers null.
Window* View::window() const {
    auto parent = superview();
    return parent ? parent->window() : nullptr;
}

void View::addSubview(const ViewPtr& view) {
    if (!view || view.get() == this) return;
    // Looked up before the view leaves its old superview, so that moving it within a window or
    // between two trees outside one sends no notice.
    const bool wasInWindow = view->window() != nullptr;
    if (auto old = view->superview()) {
        auto& s = old->subviews_;
        s.erase(std::remove(s.begin(), s.end(), view), s.end());
    }
    // The end of the list is the front. Adding a view again to the same superview therefore brings
    // it to the front instead of listing it twice.
    subviews_.push_back(view);
    view->superview_ = std::static_pointer_cast<View>(shared_from_this());
    if (wasInWindow != (view->window() != nullptr)) view->notifyMovedToWindow();
    setNeedsDisplay();
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent) return;
    const bool wasInWindow = window() != nullptr;
    // Keeps the view alive for the rest of the method, as the superview's list may hold the last
    // reference to it.
    auto self = std::static_pointer_cast<View>(shared_from_this());
    auto& s = parent->subviews_;
    s.erase(std::remove(s.begin(), s.end(), self), s.end());
    superview_.reset();
    if (wasInWindow) notifyMovedToWindow();
    setNeedsDisplay();
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    for (const auto& v : subviews_) v->notifyMovedToWindow();
}

void View::sendSubviewToBack(const ViewPtr& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // Moves one view and keeps the order of the others: sending C back in A, B, C gives C, A, B.
    std::rotate(subviews_.begin(), it, it + 1);
    setNeedsDisplay();
}

void View::bringSubviewToFront(const ViewPtr& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    std::rotate(it, it + 1, subviews_.end());
    setNeedsDisplay();
}

ViewPtr View::viewWithTag(int tag) {
    if (tag_ == tag) return std::static_pointer_cast<View>(shared_from_this());
    for (const auto& v : subviews_) {
        if (auto found = v->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void View::beginAnimations(const Text& /*name*/) {
    BlockState& b = block();
    // Only the outermost begin resets the settings. They are read at the outermost commit, so a
    // duration set in an inner block applies to the outer block's changes as well.
    if (b.depth == 0) {
        b.duration = 0.2;
        b.delay = 0;
        b.fromCurrentState = false;
        b.transition = AnimationTransition::None;
        b.transitionView.reset();
        b.transitionBefore.reset();
        b.runningFlip = {};
        b.touched.clear();
    }
    ++b.depth;
}

void View::setAnimationDuration(double seconds) {
    block().duration = seconds;
}
void View::setAnimationDelay(double seconds) {
    block().delay = seconds;
}
// Matters for flips only; property animations start from the shown value in any case.
void View::setAnimationBeginsFromCurrentState(bool fromCurrent) {
    block().fromCurrentState = fromCurrent;
}

// Must be called inside the block and before the view's content changes, since the old look is
// taken here. A block holds one transition: a later call replaces the earlier one.
void View::setAnimationTransition(AnimationTransition transition, const ViewPtr& view, bool cache) {
    BlockState& b = block();
    if (b.depth == 0 || !view) return;
    const double now = RunLoop::main().now();
    b.transition = transition;
    b.transitionView = view;
    b.transitionCached = cache;
    b.transitionSetAt = now;
    b.runningFlip = view->transition_;
    // The old look is needed in any case: the changes that follow replace it in the model.
    b.transitionBefore = snapshotFn ? snapshotFn(*view, now) : nullptr;
}

bool View::isInsideAnimationBlock() {
    return block().depth > 0;
}

void View::commitAnimations() {
    BlockState& b = block();
    // A commit without a begin is ignored, which keeps the depth from going below 0.
    if (b.depth == 0) return;
    if (--b.depth > 0) return;
    const double start = RunLoop::main().now() + b.delay;
    for (const auto& weak : b.touched) {
        auto v = weak.lock();
        if (!v) continue;
        stamp(v->centerAnim_, start, b.duration);
        stamp(v->sizeAnim_, start, b.duration);
        stamp(v->boundsOriginAnim_, start, b.duration);
        stamp(v->transformAnim_, start, b.duration);
        stamp(v->alphaAnim_, start, b.duration);
    }
    if (auto v = b.transitionView.lock(); v && b.transition != AnimationTransition::None) {
        // Reads the old picture and the running flip from the block, so it has to come before they
        // are cleared below.
        v->startTransition(b.transition, start, b.duration);
    }
    b.touched.clear();
    b.transitionView.reset();
    b.transitionBefore.reset();
    b.runningFlip = {};
    setNeedsDisplay();
}

void View::startTransition(AnimationTransition type, double start, double duration) {
    BlockState& b = block();
    TransitionState t{type, start, duration, b.transitionBefore, nullptr, 0};
    if (const FlipPose shown = flipPose(b.runningFlip, b.transitionSetAt);
        shown.running && b.fromCurrentState) {
        // Turn on from the face shown at the moment, without a jump.
        const ImagePtr& face = shown.showsOldLook ? b.runningFlip.before : b.runningFlip.after;
        if (face) t.before = face;
        // flipPose() multiplies by the direction again, so this keeps the visible angle whatever
        // the new direction. A flip from the left caught at 28 degrees and turned back from the
        // right gets startTurn -28, which shows as -1 * -28 = 28 degrees in its first frame.
        const double direction = type == AnimationTransition::FlipFromLeft ? 1.0 : -1.0;
        t.startTurn = direction * shown.angle;
    }
    transition_ = t;
    // The new look as it stands when the flip ends, once: the content is not drawn again
    // until then.
    if (b.transitionCached && snapshotFn) transition_.after = snapshotFn(*this, start + duration);
    // The two pictures are only needed while the card turns.
    std::weak_ptr<Object> weak = weak_from_this();
    // The weak pointer lets the view go away before the delay is over. If a newer flip has
    // replaced this one by then, the check for a running flip leaves its pictures alone.
    RunLoop::main().performAfterDelay(
        &transition_, start + duration - RunLoop::main().now(), [weak] {
            auto self = std::static_pointer_cast<View>(weak.lock());
            if (!self) return;
            if (flipPose(self->transition_, RunLoop::main().now()).running) return;
            self->transition_.before.reset();
            self->transition_.after.reset();
        });
}

Presentation View::presentation(double now) const {
    return {valueAt(centerAnim_, center_, now), valueAt(sizeAnim_, size_, now),
            valueAt(boundsOriginAnim_, boundsOrigin_, now),
            valueAt(transformAnim_, transform_, now), valueAt(alphaAnim_, alpha_, now)};
}

bool View::isAnimating(double now) const {
    return running(centerAnim_, now) || running(sizeAnim_, now) ||
           running(boundsOriginAnim_, now) || running(transformAnim_, now) ||
           running(alphaAnim_, now) || flipPose(transition_, now).running || hasOwnAnimations(now);
}

void View::draw(DrawContext& /*ctx*/) const {}

bool View::becomeFirstResponder() {
    Window* w = window();
    if (w == nullptr || !canBecomeFirstResponder()) return false;
    w->setFirstResponder(std::static_pointer_cast<View>(shared_from_this()));
    return true;
}

bool View::resignFirstResponder() {
    // Only the present first responder clears the window's entry, so a call on another view takes
    // nothing from it; the answer is true either way.
    if (isFirstResponder()) window()->setFirstResponder(nullptr);
    return true;
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w != nullptr && w->firstResponder().get() == this;
}

// The left and top edges belong to the view, the right and bottom ones do not, so a point on the
// border of two adjoining views hits only one.
bool View::pointInside(Point p) const {
    return p.x >= boundsOrigin_.x && p.y >= boundsOrigin_.y &&
           p.x < boundsOrigin_.x + size_.width && p.y < boundsOrigin_.y + size_.height;
}

// Goes from front to back and returns the deepest view hit. A child is asked only if the point is
// inside this view, so parts of it that stick out cannot be touched. As model values are used, a
// moving view is hit at its destination.
ViewPtr View::hitTest(Point p) {
    if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_) return nullptr;
    if (!pointInside(p)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const ViewPtr& child = *it;
        if (auto hit = child->hitTest(child->pointFromSuperview(p))) return hit;
    }
    return std::static_pointer_cast<View>(shared_from_this());
}

// Unless overridden, a touch passes to the superview, with its location converted into that view's
// coordinates at each step, and ends unused at the top. The other touch and scroll methods do the
// same.
void View::touchesBegan(const TouchEvent& e) {
    if (auto s = superview()) s->touchesBegan({convertPointToView(e.location, s.get()), e.time});
}
void View::touchesMoved(const TouchEvent& e) {
    if (auto s = superview()) s->touchesMoved({convertPointToView(e.location, s.get()), e.time});
}
void View::touchesEnded(const TouchEvent& e) {
    if (auto s = superview()) s->touchesEnded({convertPointToView(e.location, s.get()), e.time});
}
void View::touchesCancelled(const TouchEvent& e) {
    if (auto s = superview())
        s->touchesCancelled({convertPointToView(e.location, s.get()), e.time});
}
void View::scrollWheel(Point delta, const TouchEvent& e) {
    if (auto s = superview())
        s->scrollWheel(delta, {convertPointToView(e.location, s.get()), e.time});
}

namespace {
// Maps a point from a view's own coordinates into its superview's, with model values.
Point toSuper(const View& v, Point p) {
    const Rect b = v.bounds();
    const Point local{p.x - b.origin.x - b.size.width / 2, p.y - b.origin.y - b.size.height / 2};
    const Point t = v.transform().apply(local);
    return {t.x + v.center().x, t.y + v.center().y};
}
Point fromSuper(const View& v, Point p) {
    const AffineTransform& m = v.transform();
    const double det = m.a * m.d - m.b * m.c;
    const Point rel{p.x - v.center().x, p.y - v.center().y};
    Point local = rel;
    // Inverts the a, b, c, d part by its determinant: at double scale det is 4, and an offset of
    // 10 gives 2 * 10 / 4 = 5. A view scaled to nothing has no inverse, so the offset is used as
    // it is instead of dividing by almost 0.
    if (std::abs(det) > 1e-12) {
        local = {(m.d * rel.x - m.c * rel.y) / det, (-m.b * rel.x + m.a * rel.y) / det};
    }
    const Rect b = v.bounds();
    return {local.x + b.origin.x + b.size.width / 2, local.y + b.origin.y + b.size.height / 2};
}
}  // namespace

Point View::pointFromSuperview(Point p) const {
    return fromSuper(*this, p);
}
Point View::pointToSuperview(Point p) const {
    return toSuper(*this, p);
}

// A null `other` means the coordinates of the topmost view. If `other` is met on the way up, the
// climb stops there; otherwise the point is at the top and is taken down from there.
Point View::convertPointToView(Point p, const View* other) const {
    // Up to the top of the tree, then down into `other`.
    const View* v = this;
    while (v != nullptr && v != other) {
        auto parent = v->superview();
        if (!parent) break;
        p = toSuper(*v, p);
        v = parent.get();
    }
    if (other == nullptr || v == other) return p;
    return other->convertPointFromView(p, nullptr);
}

Point View::convertPointFromView(Point p, const View* other) const {
    if (other == this) return p;
    // Brings the point to top coordinates first. The two methods call each other, but always with
    // null here, so the calls end.
    if (other != nullptr) p = other->convertPointToView(p, nullptr);
    std::vector<const View*> chain;
    for (const View* v = this; v != nullptr; v = v->superview().get()) chain.push_back(v);
    // chain.back() is the root; its coordinates are the window's.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) p = fromSuper(**it, p);
    return p;
}

}  // namespace platform
