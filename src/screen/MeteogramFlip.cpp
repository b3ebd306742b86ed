// Flipping from the meteogram view back to the grid.
#include "screen/tovoAppDelegate.h"

void tovoAppDelegate::gotoGridView() {
    platform::View::beginAnimations();
    platform::View::setAnimationDuration(0.5);
    platform::View::setAnimationBeginsFromCurrentState(true);
    platform::View::setAnimationTransition(platform::AnimationTransition::FlipFromLeft, gridView,
                                           true);
    if (meteoView) meteoView->removeFromSuperview();
    platform::View::commitAnimations();
}
