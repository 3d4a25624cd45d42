#pragma once
#include "GameBase/Tool/Tween/CurveType.h"
#include "GameBase/Tool/Tween/TweenCurve.h"

namespace GameBase::Tool::Tween {

/// One named curve of the curve asset.
struct TweenCurveInfo {
    CurveType type = CurveType::Default;
    TweenCurve curve;

    template <class V> void VisitFields(V& v) {
        v("type", type);
        v("curve", curve);
    }
};

} // namespace GameBase::Tool::Tween
