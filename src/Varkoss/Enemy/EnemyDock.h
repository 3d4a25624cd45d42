#pragma once
#include "Engine/Resources/Template.h"
#include "Varkoss/Data/EnemyData.h"
#include "Varkoss/Entity/CreatureDock.h"

#include <memory>

namespace Varkoss {

/// Every enemy on the battlefield: a creature dock with its own copy of an enemy record. The
/// classic mode spawns it from its pool, initialises it with the record and despawns it; its
/// template's DefaultModule list decides what it does (control, movement, health, shooting…).
class EnemyDock : public CreatureDock {
public:
    /// The enemy's own record (a clone, possibly strengthened for its wave); also the CData.
    std::shared_ptr<EnemyData> Data;
    /// Made by another enemy (child, split piece, team member) rather than the wave spawner:
    /// such enemies do not count toward the wave's kills. Set by the creators, cleared by the spawner.
    bool isSpawn = false;
    /// Id of the wave the enemy appeared in (set by its creator).
    int wave = 0;
    /// Game time (seconds) at which the health bar hides again. Declared for the record: the
    /// health module keeps and reads its own.
    float m_hideHPBarTime = 0.0f;

    /// The record, or null before Init.
    CreatureData* CData() const override { return Data.get(); }
    /// Takes an enemy record as Data; any other record is ignored (enemies keep their typed one).
    void SetCData(std::shared_ptr<CreatureData> data) override;

    /// param[0] is the EnemyData clone (otherwise Data becomes null): not dead, default modules
    /// added and initialised with param, then the add-ons.
    void Init(const InitParams& param) override;

    /// The enemy's template: "Prefab/Actor/Enemy/Enemy{prefabID, or type when prefabID is 0}",
    /// loaded (and cached) through the resource manager. Null when it does not load (logged).
    static std::shared_ptr<Engine::Template> GetObj(const EnemyData& data);
    /// The resource path GetObj loads.
    static std::string ObjPath(const EnemyData& data);

    template <class V> void VisitFields(V& v) { CreatureDock::VisitFields(v); }
};

} // namespace Varkoss
