#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/GuideData.h"

#include <vector>

namespace Varkoss {

/// The steps of the guided first battle, in order.
class GuideSetting : public GameBase::LocalAsset<GuideSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/GuideSetting"};

    std::vector<GuideData> guideList;

    /// The record at a 0-based position, or null outside the list.
    const GuideData* GetData(int index) const;

    template <class V> void VisitFields(V& v) { v("guideList", guideList); }
};

} // namespace Varkoss
