#pragma once
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// Breaks into "SpawnEnemyNum" enemies "SpawnEnemyID" when it dies, each within one unit of
/// the death point and part of the dying enemy's wave.
class EnemySplitModule : public Module<EnemyDock> {
public:
    explicit EnemySplitModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    void Init(const InitParams& param) override;
    /// Registers "Dead" → the split.
    void Awake() override;

private:
    void Split();

    int m_spawnEnemyID = 0;
    int m_spawnEnemyNum = 0;
    /// Once per life: a second "Dead" in the same life (two killing blows) splits nothing more.
    bool m_split = false;
};

} // namespace Varkoss
