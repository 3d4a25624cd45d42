#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/WingmanData.h"

#include <vector>

namespace Varkoss {

/// Wingmen that turrets launch.
class WingmanSetting : public GameBase::LocalAsset<WingmanSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/WingmanSetting"};

    std::vector<WingmanData> wingmanList;

    /// The first record with that id, or null. Points into the table.
    const WingmanData* GetDataByID(int id) const;

    template <class V> void VisitFields(V& v) { v("wingmanList", wingmanList); }
};

} // namespace Varkoss
