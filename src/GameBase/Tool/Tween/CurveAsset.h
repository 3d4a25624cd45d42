#pragma once
#include "GameBase/LocalAsset.h"
#include "GameBase/Tool/Tween/CurveType.h"
#include "GameBase/Tool/Tween/TweenCurveInfo.h"

#include <map>
#include <memory>
#include <vector>

namespace GameBase::Tool::Tween {

/// The authored easing curves, by type ("Asset/Tween/TweenCurve").
class CurveAsset : public LocalAsset<CurveAsset> {
public:
    static constexpr ResourceAttribute Resource{"Asset/Tween/TweenCurve"};

    std::vector<TweenCurveInfo> curveList;
    /// Built from curveList by Init; a second curve of the same type is refused (logged).
    std::map<CurveType, TweenCurveInfo> curveDict;

    void Init() override;

    /// The curve of `type` in the loaded asset; it keeps the asset alive while held.
    /// Null when the asset is missing or defines no such curve.
    static std::shared_ptr<const TweenCurve> GetCurve(CurveType type);

    template <class V> void VisitFields(V& v) { v("curveList", curveList); }
};

} // namespace GameBase::Tool::Tween
