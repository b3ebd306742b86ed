// A font by family and size in points: the bold or plain system font of N points, or a
// named font such as "Arial" (drawn with a metric-compatible face where it is missing).
#pragma once

#include <string>

namespace platform {

struct Font {
    std::string name;  // empty for the system font
    double pointSize = 17;
    bool bold = false;
    bool operator==(const Font&) const = default;

    static Font systemFontOfSize(double size) { return {"", size, false}; }
    static Font boldSystemFontOfSize(double size) { return {"", size, true}; }
    static Font fontWithName(const std::string& name, double size) { return {name, size, false}; }
};

}  // namespace platform
