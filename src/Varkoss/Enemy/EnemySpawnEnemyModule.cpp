#include "Varkoss/Enemy/EnemySpawnEnemyModule.h"

#include "Varkoss/Enemy/EnemyBattleLink.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void EnemySpawnEnemyModule::Init(const InitParams& param) {
    (void)param;
    const EnemyData* data = Dock()->Data.get();
    m_spawnEnemyDelay = data ? data->GetFloat("SpawnDelay") : 0.0f;
    m_spawnEnemyID = data ? data->GetInt("SpawnEnemyID") : 0;
    m_total = data ? data->GetInt("Amount") : 0;
    m_cout = 0;
    // A time on the game clock, not a delay from now: a spawner arriving later releases its
    // first child on its first frame.
    m_nextSpawnTime = m_spawnEnemyDelay;
}

void EnemySpawnEnemyModule::Update() {
    if (m_cout >= m_total || GameWorld::GameTime() <= m_nextSpawnTime) return;
    // Counted even when the table lacks the child: a data error must not retry every frame.
    ++m_cout;
    m_nextSpawnTime = GameWorld::GameTime() + m_spawnEnemyDelay;
    if (EnemyDock* child = EnemyBattleLink::SpawnEnemyByID(m_spawnEnemyID)) {
        child->isSpawn = true;
        child->GetTransform().SetPosition(GetTransform().Position());
    }
}

} // namespace Varkoss
