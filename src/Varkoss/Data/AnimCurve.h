#pragma once
#include "Varkoss/Data/CurveKey.h"

#include <vector>

namespace Varkoss {

/// A designer-drawn function of time: cubic Hermite segments between keys sorted by time,
/// held at the end values outside them. Stored as {"keys": [{time, value, inTangent, outTangent}…]}.
struct AnimCurve {
    std::vector<CurveKey> keys;

    /// The curve's value at `time`; 0 for a curve without keys. Allocates nothing.
    float Evaluate(float time) const;
    /// Time of the last key, 0 without keys.
    float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }

    template <class V> void VisitFields(V& v) { v("keys", keys); }
};

} // namespace Varkoss
