#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/LevelUpData.h"

#include <vector>

namespace Varkoss {

/// What each battle level's "upgrade all" costs, one entry per level from 1.
class LevelUpSetting : public GameBase::LocalAsset<LevelUpSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/LevelUpSetting"};

    std::vector<LevelUpData> dataList;

    /// The first entry of that battle level, or null.
    const LevelUpData* GetLevel(int level) const;
    /// Tool boxes to level up from `level`: the entry's cost within the table, the last entry's
    /// cost beyond it. A level with no entry (a gap, or below 1) is reported and also costs what
    /// the last entry costs, so an upgrade is never free by mistake; 0 for an empty table.
    int GetLevelCost(int level) const;

    template <class V> void VisitFields(V& v) { v("dataList", dataList); }
};

} // namespace Varkoss
