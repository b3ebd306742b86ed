// Platform-private: the platform's geometry and colour values as Qt values, for the
// drawing code.
#pragma once

#include <QColor>
#include <QRectF>
#include <QTransform>

#include "platform/Color.h"
#include "platform/Geometry.h"

namespace platform {

inline QRectF toQt(Rect r) {
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}
inline QPointF toQt(Point p) {
    return {p.x, p.y};
}
inline QColor toQt(const Color& c) {
    return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}
// Both lay out x' = a*x + c*y + tx, y' = b*x + d*y + ty.
inline QTransform toQt(const AffineTransform& t) {
    return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}

}  // namespace platform
