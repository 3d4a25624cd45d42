#include "Varkoss/Enemy/EnemyShootBehaviour.h"
#include "Varkoss/Enemy/EnemyEventShootModule.h"

#include "Engine/Animation/FrameAnimator.h"
#include "Varkoss/Enemy/ModuleOfKind.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

using GameBase::Tool::BehaviourTree::NodeStatus;

EnemyShootBehaviour::~EnemyShootBehaviour() {
    // The dock outlives its trees: a tree rebuilt on reuse must not leave this node's handler behind.
    if (CreatureDock* dock = Dock())
        dock->UnRegister("StopShoot", Varkoss::Dock::Action(this, &EnemyShootBehaviour::OnStopShoot));
}

void EnemyShootBehaviour::Init(CreatureDock* dock) {
    CreatureBehaviour::Init(dock);
    if (!dock) return;
    m_eventShootModule = ModuleOfKind(*dock, ModuleType::EnemyEventShootModule);
    m_shootModule = ModuleOfKind(*dock, ModuleType::CreatureShootModule);
    m_aimModule = ModuleOfKind(*dock, ModuleType::ActorAimEnemyModule);
    m_shootTime = dock->CData() ? dock->CData()->GetFloat("ShootTime") : 0.0f;
    dock->Register("StopShoot", Varkoss::Dock::Action(this, &EnemyShootBehaviour::OnStopShoot));
}

void EnemyShootBehaviour::SetShooting(bool shooting) const {
    if (m_shootModule && Dock()) m_shootModule->SetEnable(shooting);
}

void EnemyShootBehaviour::SetAiming(bool aiming) const {
    if (m_aimModule && Dock()) m_aimModule->SetEnable(aiming);
}

void EnemyShootBehaviour::Prepare() {
    if (!m_eventShootModule) SetShooting(false);
    CreatureBehaviour::Prepare();
}

NodeStatus EnemyShootBehaviour::Begin() {
    bool clipStarted = false;
    if (m_eventShootModule) {
        // The clip's "Shoot" frames fire, its "StopShoot" frame ends the phase.
        auto* events = dynamic_cast<EnemyEventShootModule*>(m_eventShootModule);
        clipStarted = events && events->StartShoot();
        m_isStop = false;
        m_stopTime = GameWorld::GameTime() + EVENT_SHOOT_LIMIT;
    } else {
        SetShooting(true);
        m_stopTime = GameWorld::GameTime() + m_shootTime;
    }
    // The enemy holds its facing while it fires.
    SetAiming(false);
    // Without a clip to play nothing would ever end the phase: it is over at once.
    if (m_eventShootModule && !clipStarted) OnStopShoot();
    return NodeStatus::Processing;
}

NodeStatus EnemyShootBehaviour::Process() {
    if (m_eventShootModule) {
        // A clip that never says "StopShoot" must not hold the enemy, and so its wave, for good.
        if (!m_isStop && GameWorld::GameTime() > m_stopTime) OnStopShoot();
        return m_isStop ? NodeStatus::Complete : NodeStatus::Processing;
    }
    if (GameWorld::GameTime() > m_stopTime) {
        SetShooting(false);
        return NodeStatus::Complete;
    }
    return NodeStatus::Processing;
}

void EnemyShootBehaviour::OnStopShoot() {
    m_isStop = true;
    SetAiming(true);
}

} // namespace Varkoss
