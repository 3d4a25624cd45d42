#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/ShootData.h"

#include <vector>

namespace Varkoss {

/// Every shot pattern.
class ShootSetting : public GameBase::LocalAsset<ShootSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/ShootSetting"};

    std::vector<ShootData> shootList;

    /// The first record with that id, or null. Points into the table.
    const ShootData* GetDataByID(int id) const;

    template <class V> void VisitFields(V& v) { v("shootList", shootList); }
};

} // namespace Varkoss
