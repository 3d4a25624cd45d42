#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/TeamPosData.h"

#include <vector>

namespace Varkoss {

/// Enemy formations.
class TeamPosSetting : public GameBase::LocalAsset<TeamPosSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/TeamPosSetting"};

    std::vector<TeamPosData> teamPosList;

    /// The first record with that id, or null. Points into the table.
    const TeamPosData* GetDataByID(int id) const;

    template <class V> void VisitFields(V& v) { v("teamPosList", teamPosList); }
};

} // namespace Varkoss
