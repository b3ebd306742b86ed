// Points, sizes, rectangles and affine transforms in points, top-left origin: the values
// that frames, centres and view transforms are made of.
#pragma once

#include <cmath>

namespace platform {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    bool operator==(const Rect&) const = default;
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
};

inline Rect RectMake(double x, double y, double w, double h) {
    return Rect{{x, y}, {w, h}};
}

// x' = a*x + c*y + tx, y' = b*x + d*y + ty (the platform's affine transform layout).
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const AffineTransform&) const = default;
    bool isIdentity() const { return *this == AffineTransform{}; }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

inline AffineTransform AffineTransformIdentity() {
    return {};
}
inline AffineTransform AffineTransformMakeScale(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}
// A positive angle (radians) turns clockwise on the screen, whose y axis points down.
inline AffineTransform AffineTransformMakeRotation(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

// Component-wise interpolation, which animations of scale and of rotation by less than a
// half turn follow closely enough for drawing.
inline AffineTransform interpolate(const AffineTransform& from, const AffineTransform& to,
                                   double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(from.a, to.a), mix(from.b, to.b),   mix(from.c, to.c),
            mix(from.d, to.d), mix(from.tx, to.tx), mix(from.ty, to.ty)};
}

}  // namespace platform
