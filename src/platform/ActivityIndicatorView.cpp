/*
 * Draws a spinner whose picture depends only on its state and the drawing context's clock.
 * Starting and stopping just set flags and visibility; draw turns the current time into the number
 * of the brightest spoke and fades the others behind it. No frame counter is kept, so skipped or
 * repeated frames don't change the speed.
 */
#include "platform/ActivityIndicatorView.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/DrawContext.h"
#include "platform/qt/QtConversions.h"

namespace platform {

namespace {
constexpr int kSpokes = 12;
constexpr double kTurnsPerSecond = 1.0;
// The opacity factor of the faintest spoke, so that the whole ring stays visible.
constexpr double kDimmest = 0.25;
}  // namespace

// The style fixes the initial size, 37 by 37 or 20 by 20. The view starts hidden, so nothing shows
// before startAnimating.
ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(style == ActivityIndicatorStyle::WhiteLarge ? RectMake(0, 0, 37, 37)
                                                       : RectMake(0, 0, 20, 20)),
      style_(style) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
    // Needed when the view stays visible after stopping: the last turned picture has to give way
    // to the resting one.
    setNeedsDisplay();
}

void ActivityIndicatorView::draw(DrawContext& ctx) const {
    const Rect b = ctx.bounds();
    const double radius = std::min(b.size.width, b.size.height) / 2;
    // An empty view has no room for a ring.
    if (radius <= 0) return;
    const Color base =
        style_ == ActivityIndicatorStyle::Gray ? Color::grayColor() : Color::whiteColor();
    // The bright spoke moves one step each twelfth of a turn, clockwise; a stopped spinner
    // keeps its first position.
    const auto step =
        animating_
            ? static_cast<long long>(std::floor(ctx.now() * kTurnsPerSecond * kSpokes + 1e-6))
            : 0;
    // The added 1e-6 above keeps a time that rounding left just under a step from falling back
    // one: 0.25 s gives step 3, even if the product comes out as 2.9999999. The double remainder
    // keeps the result in 0 to 11 for a negative step too: -1 gives 11.
    const int bright = static_cast<int>(((step % kSpokes) + kSpokes) % kSpokes);

    QPainter& painter = ctx.painter();
    painter.save();
    painter.translate(b.midX(), b.midY());
    const double width = radius * 0.22;
    for (int i = 0; i < kSpokes; ++i) {
        // Counts steps back from the bright spoke, wrapping round: with bright 2, spoke 1 is 1
        // behind and spoke 5 is 9 behind.
        const int behind = ((bright - i) % kSpokes + kSpokes) % kSpokes;
        Color c = base;
        // Fades evenly from full opacity at 0 behind to kDimmest at 11 behind; 9 behind gives 1 -
        // 0.75 * 9 / 11, about 0.39.
        c.a *= 1.0 - (1.0 - kDimmest) * behind / (kSpokes - 1);
        QPen pen(toQt(c), width, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // Spoke 0 points up; each next one a twelfth of a turn clockwise.
        const double angle = 2 * std::numbers::pi * i / kSpokes;
        // The minus sign turns the cosine upwards, since y grows downwards on the painter.
        const double sx = std::sin(angle), sy = -std::cos(angle);
        // The round cap reaches half a width past the line's end, so the line stops that much
        // short of the edge: radius 10 gives width 2.2 and a line from 5 to 8.9, with the cap
        // ending at 10.
        const double inner = radius * 0.5, outer = radius - width / 2;
        painter.drawLine(QPointF(sx * inner, sy * inner), QPointF(sx * outer, sy * outer));
    }
    painter.restore();
}

}  // namespace platform
