#pragma once
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/RequireModuleAttribute.h"

namespace Varkoss {

class ActorSearchEnemyModule;

/// A bomb: on its first frame it lands on the car, on the next it arms (its own movement and
/// aiming off, its effect object on) and 2 s later it blows up over "Radius" and dies.
class EnemySuicideAttackModule : public Module<EnemyDock> {
public:
    static constexpr float ARM_SECONDS = 2.0f;
    /// Real seconds the explosion effect stays.
    static constexpr float EXPLOSION_SECONDS = 1.0f;
    static const RequireModuleAttribute RequireModules[1];

    explicit EnemySuicideAttackModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    bool IsReady() const { return m_isReady; }
    bool IsAim() const { return m_isAim; }
    /// Game time after which the bomb goes off (once armed).
    float BlastTime() const { return m_time; }
    float Radius() const { return m_radius; }

    void Init(const InitParams& param) override;
    void Update() override;

private:
    ActorSearchEnemyModule* m_searchModule = nullptr;
    bool m_isReady = false;
    bool m_isAim = false;
    float m_time = 0.0f;
    int m_playerMask = 0;
    float m_radius = 0.0f;
};

} // namespace Varkoss
