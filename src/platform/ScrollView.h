// A view whose bounds origin is a movable window onto a larger content area: dragged by
// touches, scrolled by the wheel, coasting and bouncing after a release, with indicators.
#pragma once

#include <vector>

#include "platform/DelegateLifetime.h"
#include "platform/View.h"

namespace platform {

class ScrollView;

// Hears about the scroll view's movement. Every method does nothing unless overridden. Not
// owned by the scroll view: a delegate destroyed first is no longer called.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }

  private:
    template <class D>
    friend class DelegateRef;
    DelegateLifetime lifetime_;
};

// How quickly a released scroll view slows down: the share of speed kept per millisecond.
enum class DecelerationRate { Normal, Fast };

class ScrollView : public View {
  public:
    static constexpr double kDecelerationNormal = 0.998;
    static constexpr double kDecelerationFast = 0.99;

    explicit ScrollView(Rect frame = {});
    ~ScrollView() override;
    static std::shared_ptr<ScrollView> make(Rect frame) {
        return std::make_shared<ScrollView>(frame);
    }

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);

    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool always) { alwaysBounceHorizontal_ = always; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(DecelerationRate rate);
    // Whether a drag that starts on a content view that takes touches (a button) may take
    // the touch away from it and scroll instead.
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool can) { canCancelContentTouches_ = can; }

    // Null when unset or when the delegate has been destroyed.
    ScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ScrollViewDelegate* delegate) {
        delegate_ = DelegateRef<ScrollViewDelegate>(delegate);
    }

    // Stored only: the scroll view does not zoom its content.
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale);
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale);

    // Whether a drag moves the content along each axis: it is larger than the bounds, or
    // the view bounces along the axis anyway.
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return coasting_; }

    void touchesBegan(const TouchEvent& e) override;
    void touchesMoved(const TouchEvent& e) override;
    void touchesEnded(const TouchEvent& e) override;
    void touchesCancelled(const TouchEvent& e) override;
    void scrollWheel(Point delta, const TouchEvent& e) override;
    void drawOverSubviews(DrawContext& ctx) const override;
    bool hasOwnAnimations(double now) const override;

  private:
    struct Sample {
        double time;
        Point point;
    };
    Point maxOffset() const;
    void moveTo(Point offset);
    void stopMotion();
    void startCoasting(Point velocity);
    void scheduleTick();
    void tick();
    Point releaseVelocity(double now) const;
    void finishDrag(double time, bool withVelocity);

    Size contentSize_;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    bool bounces_ = true;
    bool alwaysBounceHorizontal_ = false;
    bool alwaysBounceVertical_ = false;
    double decelerationRate_ = kDecelerationNormal;
    bool canCancelContentTouches_ = true;
    DelegateRef<ScrollViewDelegate> delegate_;
    double zoomScale_ = 1;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;

    bool tracking_ = false;
    bool dragging_ = false;
    bool coasting_ = false;
    Point dragStart_;     // finger, in the superview's coordinates
    Point dragStartRaw_;  // offset the drag started from, rubber band undone
    std::vector<Sample> samples_;
    Point velocity_;
    double lastTick_ = 0;
    double lastScroll_ = -1e9;  // when the user last moved the content
};

}  // namespace platform
