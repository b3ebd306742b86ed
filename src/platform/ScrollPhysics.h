// The motion of one scroll axis: the rubber band past an edge while dragging, and the
// coasting after a release (friction inside the range, a spring back outside it).
#pragma once

namespace platform {

struct AxisMotion {
    double offset = 0;
    double velocity = 0;  // points per second
};

// Where a drag that would put the offset at `raw` shows it: past an edge it moves at half
// the finger's speed.
double rubberBand(double raw, double min, double max);
// The drag position that rubberBand shows at `shown` (for catching a bouncing view).
double unRubberBand(double shown, double min, double max);

// The motion `dt` seconds later. Inside [min, max] the speed falls by `ratePerMs` each
// millisecond; outside, a critically damped spring pulls back to the edge, or, without
// bouncing, the offset stops at the edge.
AxisMotion coast(AxisMotion m, double min, double max, double dt, double ratePerMs, bool bounces);

// Whether the motion has come to rest; `coast` then snaps it onto the range.
bool isSettled(const AxisMotion& m, double min, double max);

}  // namespace platform
