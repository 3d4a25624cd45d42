#pragma once
#include "Varkoss/Enemy/CreatureBehaviour.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// Shoot phase: the enemy's plain shoot module fires for the record's "ShootTime" seconds of
/// battle time while aiming holds still; "StopShoot" (an animation frame event relayed to the
/// dock) lets aiming turn again. Preparing the node switches the shoot module off.
/// The event-driven variant (shooting on animation "Shoot" events) comes with the enemies'
/// event-shoot module; until then every shoot phase is timed.
class EnemyShootBehaviour : public CreatureBehaviour {
public:
    ~EnemyShootBehaviour() override;

    float ShootTime() const { return m_shootTime; }
    bool IsStop() const { return m_isStop; }

    /// Takes the shoot and aim modules, reads "ShootTime", registers "StopShoot".
    void Init(CreatureDock* dock) override;
    void Prepare() override;
    GameBase::Tool::BehaviourTree::NodeStatus Begin() override;
    GameBase::Tool::BehaviourTree::NodeStatus Process() override;

    /// "StopShoot": the phase's animation is over; aiming may turn again.
    void OnStopShoot();

private:
    void SetShooting(bool shooting) const;
    void SetAiming(bool aiming) const;

    // The dock's CreatureShootModule and ActorAimEnemyModule, found by module kind; owned by the
    // dock, which outlives the tree.
    Module<>* m_shootModule = nullptr;
    Module<>* m_aimModule = nullptr;
    float m_shootTime = 0.0f;
    float m_stopTime = 0.0f;
    bool m_isStop = false;
};

} // namespace Varkoss
