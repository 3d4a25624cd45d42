#pragma once
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// Releases "Amount" children of the enemy "SpawnEnemyID" where it stands, one per
/// "SpawnDelay" seconds at most, and lives on afterwards.
class EnemySpawnEnemyModule : public Module<EnemyDock> {
public:
    explicit EnemySpawnEnemyModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    int Released() const { return m_cout; }
    int Total() const { return m_total; }
    float NextSpawnTime() const { return m_nextSpawnTime; }

    void Init(const InitParams& param) override;
    void Update() override;

private:
    int m_spawnEnemyID = 0;
    float m_spawnEnemyDelay = 0.0f;
    float m_nextSpawnTime = 0.0f;
    int m_cout = 0;
    int m_total = 0;
};

} // namespace Varkoss
