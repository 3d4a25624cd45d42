/*
 * Samples a keyed curve by clamping at the ends, walking to the pair of keys around the time and
 * blending them.
 */
#include "Varkoss/Data/AnimCurve.h"

#include <cstddef>

namespace Varkoss {

float AnimCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < time)
        ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value; // keys out of order or stacked: take the later one
    const float t = (time - a.time) / span;
    const float t2 = t * t, t3 = t2 * t;
    // The weights give exactly a.value at t = 0 and b.value at t = 1. Tangents are slopes over
    // time, so span scales them to the segment.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace Varkoss
