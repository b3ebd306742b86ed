// The spinner: a ring of spokes that turns while animating and is hidden when stopped.
#pragma once

#include "platform/View.h"

namespace platform {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
  public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style);
    static std::shared_ptr<ActivityIndicatorView> make(ActivityIndicatorStyle style) {
        return std::make_shared<ActivityIndicatorView>(style);
    }

    ActivityIndicatorStyle style() const { return style_; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    // Only stores the choice, which stopAnimating reads; a view that is already stopped keeps its
    // present visibility.
    void setHidesWhenStopped(bool hides) { hidesWhenStopped_ = hides; }

    void draw(DrawContext& ctx) const override;
    // The picture changes with time alone, without setNeedsDisplay calls, so the view reports here
    // that it is moving. A hidden spinner reports false even while animating.
    bool hasOwnAnimations(double /*now*/) const override { return animating_ && !isHidden(); }

  private:
    ActivityIndicatorStyle style_;
    // Read by draw as well: while false, the ring rests with its top spoke brightest.
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace platform
