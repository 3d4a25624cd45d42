#include "GameBase/Tool/Tween/CurveAsset.h"

#include "GameBase/Util/CollectionExt.h"

namespace GameBase::Tool::Tween {

void CurveAsset::Init() {
    for (auto& info : curveList)
        info.curve.SortKeys();
    curveDict = CollectionExt::ToDict<std::map<CurveType, TweenCurveInfo>>(
        curveList, [](const TweenCurveInfo& info) { return info.type; });
}

std::shared_ptr<const TweenCurve> CurveAsset::GetCurve(CurveType type) {
    std::shared_ptr<const CurveAsset> asset = Asset();
    if (!asset) return nullptr;
    auto it = asset->curveDict.find(type);
    if (it == asset->curveDict.end()) return nullptr;
    // Shares ownership with the asset: no copy of the keys, and no dangling if it is unloaded.
    return std::shared_ptr<const TweenCurve>(asset, &it->second.curve);
}

} // namespace GameBase::Tool::Tween
