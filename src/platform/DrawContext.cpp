/*
 * Passes drawing calls in platform types on to a QPainter that it refers to but does not own.
 * Transform, opacity and clip changes accumulate on that painter, so a caller puts them inside a
 * Saved guard to have them undone at the end of the scope. The fill, line and image calls leave
 * the painter's state as they found it.
 */
#include "platform/DrawContext.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "platform/qt/ImageData.h"
#include "platform/qt/QtConversions.h"

namespace platform {

// The painter keeps its saved states on a stack, so guards must end in the reverse order of their
// creation, as nested scopes do.
DrawContext::Saved::Saved(DrawContext& ctx) : ctx_(ctx) {
    ctx_.painter_.save();
}
DrawContext::Saved::~Saved() {
    ctx_.painter_.restore();
}

void DrawContext::translate(double dx, double dy) {
    painter_.translate(dx, dy);
}
void DrawContext::concat(const AffineTransform& t) {
    // The true flag combines t with the current transform instead of replacing it, so t acts
    // within the coordinates already set up.
    painter_.setTransform(toQt(t), true);
}
void DrawContext::multiplyOpacity(double alpha) {
    // Nested opacities multiply: 0.5 inside 0.5 draws at 0.25.
    painter_.setOpacity(painter_.opacity() * alpha);
}
void DrawContext::clipToRect(Rect r) {
    // Intersecting means a nested clip can only shrink the visible area, never widen it.
    painter_.setClipRect(toQt(r), Qt::IntersectClip);
}

void DrawContext::fillRect(Rect r, const Color& color) {
    if (color.a <= 0) return;
    painter_.fillRect(toQt(r), toQt(color));
}

void DrawContext::fillRoundedRect(Rect r, double radius, const Color& color) {
    if (color.a <= 0) return;
    QPainterPath path;
    path.addRoundedRect(toQt(r), radius, radius);
    painter_.fillPath(path, toQt(color));
}

void DrawContext::fillVerticalGradient(Rect r, const Color& top, const Color& bottom,
                                       double radius) {
    if (r.size.width <= 0 || r.size.height <= 0) return;
    // Both ends share one x, so the colour changes only with height.
    QLinearGradient gradient(r.origin.x, r.minY(), r.origin.x, r.maxY());
    gradient.setColorAt(0, toQt(top));
    gradient.setColorAt(1, toQt(bottom));
    QPainterPath path;
    if (radius > 0) {
        path.addRoundedRect(toQt(r), radius, radius);
    } else {
        path.addRect(toQt(r));
    }
    painter_.fillPath(path, gradient);
}

void DrawContext::strokeLine(Point from, Point to, double width, const Color& color) {
    if (color.a <= 0 || width <= 0) return;
    // Saved because the pen set next would otherwise stay on the painter for later calls.
    painter_.save();
    painter_.setPen(QPen(toQt(color), width, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    painter_.restore();
}

void DrawContext::drawImage(const Image& image, Rect r, double darken) {
    const QImage& pixels = image.data().pixels;
    if (pixels.isNull() || r.size.width <= 0 || r.size.height <= 0) return;
    if (darken <= 0) {
        painter_.drawImage(toQt(r), pixels);
        return;
    }
    // Shade only where the image has paint, so transparent parts stay transparent.
    QImage shaded = pixels.copy();
    {
        // Paints on a copy, so the shared image keeps its pixels. The inner block ends this
        // painter before the copy is drawn.
        QPainter p(&shaded);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        // Black at alpha 0.35 over opaque white leaves 0.65 of each channel.
        p.fillRect(shaded.rect(), QColor::fromRgbF(0, 0, 0, std::clamp(darken, 0.0, 1.0)));
    }
    painter_.drawImage(toQt(r), shaded);
}

}  // namespace platform
