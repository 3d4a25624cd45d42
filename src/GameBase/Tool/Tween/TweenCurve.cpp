/*
 * Turns tween progress into an eased value by blending the two keys around it, which needs the
 * keys in time order: code that fills them directly must call SortKeys before Evaluate.
 */
#include "GameBase/Tool/Tween/TweenCurve.h"

#include <algorithm>

namespace GameBase::Tool::Tween {

TweenCurve::TweenCurve(std::vector<TweenKeyframe> keys) : keys(std::move(keys)) {
    SortKeys();
}

TweenCurve TweenCurve::Linear() {
    return TweenCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
}

void TweenCurve::SortKeys() {
    // Stable, so keys that share a time keep their given order and form a step: with values 0 then
    // 1 both at 0.5 in mid-curve, Evaluate(0.5) gives 1.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TweenKeyframe& a, const TweenKeyframe& b) { return a.time < b.time; });
}

float TweenCurve::Evaluate(float time) const {
    if (keys.empty()) return time;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after `time`; the segment starts at the one before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TweenKeyframe& k) { return t < k.time; });
    // The two end checks leave a time strictly between the first and last keys, so next is neither
    // begin nor end.
    const TweenKeyframe& k1 = *next;
    const TweenKeyframe& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    if (span <= 0.0f) return k1.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time, hence the scaling by span. For Linear at 0.5 the weights are
    // 0.5, 0.125, 0.5 and -0.125, giving 0 + 0.125 + 0.5 - 0.125 = 0.5.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

} // namespace GameBase::Tool::Tween
