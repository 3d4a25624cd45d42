#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/EnemyData.h"
#include "Varkoss/Data/KindLevelIndex.h"

#include <vector>

namespace Varkoss {

/// Every enemy kind, one record per level.
class EnemySetting : public GameBase::LocalAsset<EnemySetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/EnemySetting"};

    std::vector<EnemyData> enemyList;
    /// kind → level → record; built by Init, not stored in the asset.
    KindLevelIndex<EnemyData> enemyDict;

    void Init() override { enemyDict.Build(enemyList, "EnemySetting"); }

    /// The first record with that id, or null. Points into the table.
    const EnemyData* GetDataByID(int id) const;
    /// The record of a kind at a level, or null when either is absent.
    const EnemyData* GetEnemyByTypeAndLevel(int type, int level) const { return enemyDict.Get(type, level); }

    template <class V> void VisitFields(V& v) { v("enemyList", enemyList); }
};

} // namespace Varkoss
