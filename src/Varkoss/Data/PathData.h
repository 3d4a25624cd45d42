#pragma once
#include "Varkoss/Data/AnimCurve.h"

namespace Varkoss {

/// A curved bullet flight: the sideways offset over time is curve(t) × factor.
struct PathData {
    int id = 0;
    AnimCurve curve;
    float factor = 0; ///< scale of the curve's value
    float time = 0;   ///< seconds the curve spans

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("curve", curve);
        v("factor", factor);
        v("time", time);
    }
};

} // namespace Varkoss
