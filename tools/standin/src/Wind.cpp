/*
 * Puts names to wind directions and speeds, and rounds values to tenths. The Beaufort name is
 * looked up by the force computed here, so number and name come from the same limits.
 */
#include "standin/Wind.h"

#include <array>
#include <cmath>
#include <utility>

namespace standin {

CompassPoint compassPoint(double degrees) {
    static const std::array<std::pair<const char*, const char*>, 16> kPoints = {{
        {"N", "North"},
        {"NNE", "North-northeast"},
        {"NE", "Northeast"},
        {"ENE", "East-northeast"},
        {"E", "East"},
        {"ESE", "East-southeast"},
        {"SE", "Southeast"},
        {"SSE", "South-southeast"},
        {"S", "South"},
        {"SSW", "South-southwest"},
        {"SW", "Southwest"},
        {"WSW", "West-southwest"},
        {"W", "West"},
        {"WNW", "West-northwest"},
        {"NW", "Northwest"},
        {"NNW", "North-northwest"},
    }};
    // Negative angles are brought into range as well: -10 becomes 350.
    double normalised = std::fmod(degrees, 360.0);
    if (normalised < 0.0) normalised += 360.0;
    // Each point owns 22.5 degrees centred on it, hence the added half. For 350 the sum is 16.06,
    // and the remainder by 16 turns index 16 back into 0, north.
    const auto index = static_cast<std::size_t>(std::floor(normalised / 22.5 + 0.5)) % 16;
    return {kPoints.at(index).first, kPoints.at(index).second};
}

namespace {

// The upper limits of Beaufort forces 0 to 11 (above the last: 12) with their names.
const std::array<std::pair<double, const char*>, 12> kBands = {{
    {0.2, "Calm"},
    {1.5, "Light air"},
    {3.3, "Light breeze"},
    {5.4, "Gentle breeze"},
    {7.9, "Moderate breeze"},
    {10.7, "Fresh breeze"},
    {13.8, "Strong breeze"},
    {17.1, "Near gale"},
    {20.7, "Gale"},
    {24.4, "Strong gale"},
    {28.4, "Storm"},
    {32.6, "Violent storm"},
}};

}  // namespace

int beaufortForce(double metresPerSecond) {
    // Compare in tenths so that a printed 0.2 is calm however it was rounded.
    const long tenths = std::lround(metresPerSecond * 10.0);
    // Limits belong to the lower force: 1.5 is force 1 and 1.6 is force 2.
    for (std::size_t force = 0; force < kBands.size(); ++force) {
        if (tenths <= std::lround(kBands.at(force).first * 10.0)) return static_cast<int>(force);
    }
    // Force 12 has no entry in the table, so beaufortName() must check the index before using it.
    return static_cast<int>(kBands.size());
}

std::string beaufortName(double metresPerSecond) {
    const auto force = static_cast<std::size_t>(beaufortForce(metresPerSecond));
    return force < kBands.size() ? kBands.at(force).second : "Hurricane";
}

// Halves go away from zero: 0.25 becomes 0.3 and -0.25 becomes -0.3.
double roundToTenth(double value) {
    return std::round(value * 10.0) / 10.0;
}

}  // namespace standin
