#pragma once
#include "Varkoss/Enemy/CreatureBehaviour.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// Shoot phase, while aiming holds still. An enemy with an event shoot module plays its shoot
/// clip (animator trigger "Shoot"), which fires on its frames; the phase ends when the clip
/// sends "StopShoot", at once when there is no clip to play, and after EVENT_SHOOT_LIMIT seconds
/// of battle time when the clip never sends it. Any other enemy's plain shoot module fires for the record's
/// "ShootTime" seconds of battle time; preparing the node switches it off. "StopShoot" (an animation frame
/// event relayed to the dock) lets aiming turn again.
class EnemyShootBehaviour : public CreatureBehaviour {
public:
    /// Longest event-driven shoot phase, seconds of battle time: far beyond any shoot clip.
    static constexpr float EVENT_SHOOT_LIMIT = 6.0f;

    ~EnemyShootBehaviour() override;

    float ShootTime() const { return m_shootTime; }
    bool IsStop() const { return m_isStop; }

    /// Takes the event shoot, shoot and aim modules, reads "ShootTime", registers "StopShoot".
    void Init(CreatureDock* dock) override;
    void Prepare() override;
    GameBase::Tool::BehaviourTree::NodeStatus Begin() override;
    GameBase::Tool::BehaviourTree::NodeStatus Process() override;

    /// "StopShoot": the phase's animation is over; aiming may turn again.
    void OnStopShoot();

private:
    void SetShooting(bool shooting) const;
    void SetAiming(bool aiming) const;

    // The dock's EnemyEventShootModule, CreatureShootModule and ActorAimEnemyModule, found by
    // module kind; owned by the dock, which outlives the tree.
    Module<>* m_eventShootModule = nullptr;
    Module<>* m_shootModule = nullptr;
    Module<>* m_aimModule = nullptr;
    float m_shootTime = 0.0f;
    float m_stopTime = 0.0f;
    bool m_isStop = false;
};

} // namespace Varkoss
