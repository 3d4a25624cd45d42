#pragma once
#include "GameBase/Tool/Tween/TweenKeyframe.h"

#include <vector>

namespace GameBase::Tool::Tween {

/// An authored easing curve: cubic Hermite segments between keys sorted by time. Progress 0
/// maps to the start of a tween and 1 to its end; values outside [0, 1] overshoot.
class TweenCurve {
public:
    TweenCurve() = default;
    /// Keys in any order; they are sorted by time.
    explicit TweenCurve(std::vector<TweenKeyframe> keys);

    /// The straight line from (0, 0) to (1, 1).
    static TweenCurve Linear();

    /// The curve's value at `time`. Before the first key and after the last the end values hold;
    /// a curve without keys is the identity, so a missing curve never freezes a tween.
    float Evaluate(float time) const;

    const std::vector<TweenKeyframe>& Keys() const { return keys; }
    /// Puts the keys in time order (after reading them from data).
    void SortKeys();

    std::vector<TweenKeyframe> keys;

    template <class V> void VisitFields(V& v) { v("keys", keys); }
};

} // namespace GameBase::Tool::Tween
