// The wind-speed bands of the Beaufort scale that pick one of thirteen wind arrow images,
// and the turn that makes an arrow point where the wind blows.
#pragma once

#include "platform/Geometry.h"
#include "platform/ImageView.h"
#include "platform/Text.h"

namespace WindArrowTable {

// "pil1.png" (calm) to "pil13.png" (hurricane) for a speed in m/s; absent for a negative
// speed. The speed and the band limits are compared in single precision, so a one-decimal
// speed equal to a limit falls in the band that the limit closes.
platform::Text imageNameForSpeed(float metresPerSecond);

// The arrow's turn for a wind direction d (degrees): d + 135 degrees clockwise, formed in
// single precision as the arrows' own orientation (north-east) requires.
platform::AffineTransform rotationForDirection(float degrees);

// Gives an arrow the image for the speed text and turns it by the direction text (their
// leading numbers). A speed without an image (a negative one) leaves the image the arrow has.
void showWind(platform::ImageView& arrow, const platform::Text& speed,
              const platform::Text& direction);

}  // namespace WindArrowTable
