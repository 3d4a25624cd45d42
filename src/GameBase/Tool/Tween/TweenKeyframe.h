#pragma once

namespace GameBase::Tool::Tween {

/// One key of an easing curve: a value at a time, with the slopes on either side.
struct TweenKeyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  ///< slope arriving at the key
    float outTangent = 0.0f; ///< slope leaving the key

    template <class V> void VisitFields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

} // namespace GameBase::Tool::Tween
