#include "platform/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kResistance = 0.5;
constexpr double kSpring = 12.0;        // natural frequency, 1/s: back in about a third of a second
constexpr double kRestSpeed = 10.0;     // points per second
constexpr double kRestDistance = 0.5;   // points
constexpr double kMaxStep = 1.0 / 240;  // seconds per integration step
}  // namespace

double rubberBand(double raw, double min, double max) {
    if (raw < min) return min - (min - raw) * kResistance;
    if (raw > max) return max + (raw - max) * kResistance;
    return raw;
}

double unRubberBand(double shown, double min, double max) {
    if (shown < min) return min - (min - shown) / kResistance;
    if (shown > max) return max + (shown - max) / kResistance;
    return shown;
}

bool isSettled(const AxisMotion& m, double min, double max) {
    if (m.offset < min) return min - m.offset < kRestDistance && std::abs(m.velocity) < kRestSpeed;
    if (m.offset > max) return m.offset - max < kRestDistance && std::abs(m.velocity) < kRestSpeed;
    return std::abs(m.velocity) < kRestSpeed;
}

AxisMotion coast(AxisMotion m, double min, double max, double dt, double ratePerMs, bool bounces) {
    const double logRate = std::log(std::clamp(ratePerMs, 1e-6, 0.999999)) * 1000;  // per second
    while (dt > 0 && !isSettled(m, min, max)) {
        const double h = std::min(dt, kMaxStep);
        dt -= h;
        const bool outside = m.offset < min || m.offset > max;
        if (outside && bounces) {
            const double edge = m.offset < min ? min : max;
            const double accel = -kSpring * kSpring * (m.offset - edge) - 2 * kSpring * m.velocity;
            m.velocity += accel * h;
            const double next = m.offset + m.velocity * h;
            // A spring that is critically damped never crosses its edge; stop on it.
            m.offset = (m.offset - edge) * (next - edge) < 0 ? edge : next;
            if (m.offset == edge) m.velocity = 0;
            continue;
        }
        // Exact travel under exponential decay: v(t) = v0 * e^(logRate t).
        const double decay = std::exp(logRate * h);
        m.offset += m.velocity * (decay - 1) / logRate;
        m.velocity *= decay;
        if (!bounces && (m.offset < min || m.offset > max)) {
            m.offset = std::clamp(m.offset, min, max);
            m.velocity = 0;
        }
    }
    if (isSettled(m, min, max)) {
        m.offset = std::clamp(m.offset, min, max);
        m.velocity = 0;
    }
    return m;
}

}  // namespace platform
