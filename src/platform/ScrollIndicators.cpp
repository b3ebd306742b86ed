// The scroll view's indicators: thin dark bars along the right and bottom edges whose
// length shows how much of the content is in view and whose place shows where.
#include <algorithm>

#include "platform/DrawContext.h"
#include "platform/ScrollView.h"

namespace platform {

namespace {

constexpr double kThickness = 5;
constexpr double kInset = 2;
constexpr double kMinLength = 20;
constexpr double kShownFor = 0.25;  // seconds at full strength after the last movement
constexpr double kFadeFor = 0.25;

struct Bar {
    double start, length;
};

// The bar along one edge of `visible` points of `content`, scrolled to `offset`; past an
// edge it shortens like the rubber band it shows.
Bar bar(double visible, double content, double offset) {
    const double track = visible - 2 * kInset - kThickness;
    const double max = std::max(0.0, content - visible);
    double length = std::clamp(track * visible / std::max(content, 1.0), kMinLength, track);
    if (offset < 0) length -= -offset;
    if (offset > max) length -= offset - max;
    length = std::max(length, kThickness);
    const double fraction = max > 0 ? std::clamp(offset / max, 0.0, 1.0) : 0.0;
    return {kInset + (track - length) * fraction, length};
}

}  // namespace

void ScrollView::drawOverSubviews(DrawContext& ctx) const {
    const double since = ctx.now() - lastScroll_;
    const bool moving = tracking_ || coasting_;
    if (!moving && since > kShownFor + kFadeFor) return;
    const double strength =
        moving || since <= kShownFor ? 1.0 : 1.0 - (since - kShownFor) / kFadeFor;
    const Color color{0, 0, 0, 0.5 * std::clamp(strength, 0.0, 1.0)};
    const Rect b = ctx.bounds();
    const double radius = kThickness / 2;
    if (showsVertical_ && contentSize_.height > b.size.height) {
        const Bar v = bar(b.size.height, contentSize_.height, b.origin.y);
        ctx.fillRoundedRect(
            {{b.maxX() - kInset - kThickness, b.origin.y + v.start}, {kThickness, v.length}},
            radius, color);
    }
    if (showsHorizontal_ && contentSize_.width > b.size.width) {
        const Bar h = bar(b.size.width, contentSize_.width, b.origin.x);
        ctx.fillRoundedRect(
            {{b.origin.x + h.start, b.maxY() - kInset - kThickness}, {h.length, kThickness}},
            radius, color);
    }
}

}  // namespace platform
