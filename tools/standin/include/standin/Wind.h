// Names for wind: the 16 compass points and the Beaufort scale, as forecast documents give them.
// Both take the value as it is printed, so the name always matches the number shown.
#pragma once

#include <string>

namespace standin {

struct CompassPoint {
    std::string code;  // e.g. "SW"
    std::string name;  // e.g. "Southwest"
};

// Degrees the wind comes from, any value; 0 is north.
CompassPoint compassPoint(double degrees);
// Metres per second; "Calm" up to 0.2, "Hurricane" above 32.6.
std::string beaufortName(double metresPerSecond);
// The force of the same bands, 0 (calm) to 12 (hurricane).
int beaufortForce(double metresPerSecond);
// One decimal, as printed.
double roundToTenth(double value);

}  // namespace standin
