#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/BulletData.h"

#include <vector>

namespace Varkoss {

/// Every bullet kind.
class BulletSetting : public GameBase::LocalAsset<BulletSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/BulletSetting"};

    std::vector<BulletData> bulletList;

    /// The first record with that id, or null. Points into the table.
    const BulletData* GetBulletDataByID(int id) const;

    template <class V> void VisitFields(V& v) { v("bulletList", bulletList); }
};

} // namespace Varkoss
