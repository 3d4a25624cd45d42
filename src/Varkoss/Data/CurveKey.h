#pragma once

namespace Varkoss {

/// One key of a designer-drawn curve: the value at a time and the slopes either side of it.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;  ///< slope arriving at the key, value per second
    float outTangent = 0; ///< slope leaving the key

    template <class V> void VisitFields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

} // namespace Varkoss
