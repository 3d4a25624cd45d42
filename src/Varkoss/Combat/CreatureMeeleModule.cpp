/*
 * Turns lasting contact into timed strikes. While the module is enabled, the relay's stay event
 * calls OnContactStay, which drops contacts that come too early or touch no creature it may
 * strike; Attack then deals the damage and sets the time of the next strike. Init has to find the
 * relay first, since enabling without one subscribes to nothing.
 */
#include "Varkoss/Combat/CreatureMeeleModule.h"

#include "Engine/Core/Random.h"
#include "Engine/Physics/Collision2D.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/World/GameWorld.h"

#include <cmath>
#include <limits>

namespace Varkoss {

CreatureMeeleModule::~CreatureMeeleModule() {
    OnModuleDisable();
}

float CreatureMeeleModule::Time() {
    return GameWorld::GameTime();
}

void CreatureMeeleModule::Init(const InitParams& param) {
    (void)param;
    const CreatureData* data = Dock()->CData();
    const float atkSpeed = data ? data->atkSpeed : 0.0f;
    // An atkSpeed of 2 gives 0.5 s between strikes; 0 gives infinity, so after one strike no other
    // follows until the next Init.
    m_atkDelay = atkSpeed > 0.0f ? 1.0f / atkSpeed : std::numeric_limits<float>::infinity();
    m_nextAtkTime = 0.0f;
    // The listener must leave the old relay before m_handler is replaced; the flag is saved first
    // because OnModuleDisable clears it.
    const bool listening = m_subscribed;
    OnModuleDisable();
    m_handler = GetSceneObject()->GetComponent<CollisionHandler2D>();
    if (listening) OnModuleEnable();
}

void CreatureMeeleModule::OnModuleEnable() {
    if (m_subscribed) return;
    if (CollisionHandler2D* handler = m_handler.Get()) {
        handler->CollisionStayEvent.Subscribe({this, &CreatureMeeleModule::OnContactStay});
        m_subscribed = true;
    }
}

void CreatureMeeleModule::OnModuleDisable() {
    if (!m_subscribed) return;
    if (CollisionHandler2D* handler = m_handler.Get())
        handler->CollisionStayEvent.Unsubscribe({this, &CreatureMeeleModule::OnContactStay});
    m_subscribed = false;
}

void CreatureMeeleModule::OnContactStay(const Engine::Collision2D& collision) {
    if (Time() < m_nextAtkTime) return;
    Engine::SceneObject* other = collision.GetSceneObject();
    ActorDock* target = other ? other->GetComponentInParent<ActorDock>() : nullptr;
    // Returning here costs no delay, because m_nextAtkTime is moved forward only at the end of
    // Attack.
    if (!target || target->TeamID == Dock()->TeamID) return;
    // A hidden creature cannot be struck.
    if (Engine::SceneObject* body = target->body.Get(); body && !body->ActiveInHierarchy()) return;
    Attack(target->GetModule<CreatureHealthModule>(), collision);
}

void CreatureMeeleModule::Attack(CreatureHealthModule* target, const Engine::Collision2D& collision) {
    if (!target || target->Health() <= 0) return;
    const CreatureData* data = Dock()->CData();
    if (!data) return;

    Dock()->Call("Meele");
    const bool critical = data->criRate > Engine::Random::Range(0.0f, 1.0f);
    const float amount = critical ? data->atkRate * data->criCoe : data->atkRate;
    // Rounded up, so 12.5 becomes 13; the int also selects the whole-damage TakeHurt, not the
    // accumulating float one.
    target->TakeHurt(static_cast<int>(std::ceil(amount)), critical ? data->showCri : 1);

    if (Engine::SceneObject* vfx = Dock()->VFX.Get()) {
        // The effect keeps the attacker's z, and its whole position when the contact reports no
        // points.
        glm::vec3 point = GetTransform().Position();
        if (collision.contactCount > 0) point = glm::vec3(collision.GetContact(0).point, point.z);
        if (Engine::SceneObject* copy =
                GameWorld::Pool()->Spawn(*vfx, GameWorld::SpawnParent(), nullptr, HIT_VFX_LIFETIME)) {
            copy->SetActive(true);
            copy->GetTransform().SetPosition(point);
            CombatFx::Replay(*copy);
        }
    }
    m_nextAtkTime = Time() + m_atkDelay;
}

} // namespace Varkoss
