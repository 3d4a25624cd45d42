#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/KindLevelIndex.h"
#include "Varkoss/Data/TurretData.h"

#include <vector>

namespace Varkoss {

/// Every turret kind, one record per level.
class TurretSetting : public GameBase::LocalAsset<TurretSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/TurretSetting"};

    std::vector<TurretData> turretList;
    /// kind → level → record; built by Init, not stored in the asset.
    KindLevelIndex<TurretData> turretDict;

    void Init() override { turretDict.Build(turretList, "TurretSetting"); }

    /// The first record with that id, or null. Points into the table.
    const TurretData* GetDataByID(int id) const;
    /// The record of a kind at a level, or null when either is absent.
    const TurretData* GetTurretByTypeAndLevel(int type, int level) const {
        return turretDict.Get(type, level);
    }
    /// Number of levels recorded for the kind (levels run 1, 2, … without gaps); 0 for an unknown kind.
    int GetMaxLevel(int type) const { return turretDict.MaxLevel(type); }
    /// The kind's level map, or null for an unknown kind.
    const KindLevelIndex<TurretData>::LevelMap* GetTurretsByType(int type) const {
        return turretDict.Levels(type);
    }

    template <class V> void VisitFields(V& v) { v("turretList", turretList); }
};

} // namespace Varkoss
