/*
 * Turns the texts of a wind speed and direction into an arrow's image and rotation; showWind reads
 * the numbers and applies the results of the other two functions.
 */
#include "screen/WindArrowTable.h"

#include <array>
#include <cmath>
#include <numbers>

namespace WindArrowTable {

platform::Text imageNameForSpeed(float v) {
    static constexpr std::array<float, 12> kUpperLimits = {
        0.2f, 1.5f, 3.3f, 5.4f, 7.9f, 10.7f, 13.8f, 17.1f, 20.7f, 24.4f, 28.4f, 32.6f};
    // NaN fails every comparison below and would otherwise end up as the hurricane image.
    if (v < 0.0f || std::isnan(v)) return std::nullopt;
    // The first limit not below v decides: 3.3 gives pil3.png, 3.4 gives pil4.png.
    for (size_t i = 0; i < kUpperLimits.size(); ++i) {
        if (v <= kUpperLimits[i]) return "pil" + std::to_string(i + 1) + ".png";
    }
    return "pil13.png";
}

platform::AffineTransform rotationForDirection(float degrees) {
    // For 225 degrees the sum is 360, a full turn, which leaves the arrow pointing north-east as
    // drawn.
    const float sum = degrees + (-45.0f) + 180.0f;
    const double radians = static_cast<double>(sum) * std::numbers::pi / 180.0;
    return platform::AffineTransformMakeRotation(static_cast<float>(radians));
}

void showWind(platform::ImageView& arrow, const platform::Text& speed,
              const platform::Text& direction) {
    if (auto name = imageNameForSpeed(platform::floatValue(speed))) {
        arrow.setImage(platform::Image::imageNamed(*name));
    }
    arrow.setTransform(rotationForDirection(platform::floatValue(direction)));
}

}  // namespace WindArrowTable
