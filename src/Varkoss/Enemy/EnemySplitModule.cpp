/*
 * Turns one dying enemy into several. Awake hooks the split to the dock's "Dead" call, Init
 * rereads the child id and count and clears the once-only flag, and the split spawns the children
 * around the death point.
 */
#include "Varkoss/Enemy/EnemySplitModule.h"

#include "Engine/Core/Random.h"
#include "Varkoss/Enemy/EnemyBattleLink.h"

namespace Varkoss {

void EnemySplitModule::Awake() {
    Dock()->Register("Dead", Varkoss::Dock::Action(this, &EnemySplitModule::Split));
}

void EnemySplitModule::Init(const InitParams& param) {
    (void)param;
    const EnemyData* data = Dock()->Data.get();
    m_spawnEnemyID = data ? data->GetInt("SpawnEnemyID") : 0;
    m_spawnEnemyNum = data ? data->GetInt("SpawnEnemyNum") : 0;
    m_split = false;
}

void EnemySplitModule::Split() {
    if (m_split) return;
    m_split = true;
    const glm::vec3 centre = GetTransform().Position();
    const int wave = Dock()->wave;
    for (int i = 0; i < m_spawnEnemyNum; ++i) {
        EnemyDock* child = EnemyBattleLink::SpawnEnemyByID(m_spawnEnemyID);
        if (!child) continue;
        // The axes are drawn separately, so children land in a 2 by 2 square whose corners lie
        // about 1.41 units out.
        const float x = Engine::Random::Range(-1.0f, 1.0f);
        const float y = Engine::Random::Range(-1.0f, 1.0f);
        child->GetTransform().SetPosition(centre + glm::vec3(x, y, 0.0f));
        child->isSpawn = true;
        child->wave = wave;
    }
}

} // namespace Varkoss
