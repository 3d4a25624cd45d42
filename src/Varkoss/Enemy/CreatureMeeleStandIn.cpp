/*
 * Deals damage by touch: the object's collision relay reports lasting contacts to OnContactStay,
 * which checks the clock, the team and the target's health before it strikes. Init sets the delay
 * and finds the relay, so enabling subscribes to nothing until Init has run. m_subscribed keeps
 * subscribing and unsubscribing paired.
 */
#include "Varkoss/Enemy/CreatureMeeleStandIn.h"

#include "Engine/Core/Random.h"
#include "Engine/Physics/Collision2D.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/World/GameWorld.h"

#include <cmath>
#include <limits>

namespace Varkoss {

CreatureMeeleStandIn::~CreatureMeeleStandIn() {
    // The relay's event holds a pointer to this module, so the subscription must end before the
    // module does.
    OnModuleDisable();
}

void CreatureMeeleStandIn::Init(const InitParams& param) {
    (void)param;
    const CreatureData* data = Dock()->CData();
    const float atkSpeed = data ? data->atkSpeed : 0.0f;
    // An atkSpeed of 2 gives 0.5 s between strikes; 0 or less gives infinity, so no strike follows
    // the first.
    m_atkDelay = atkSpeed > 0.0f ? 1.0f / atkSpeed : std::numeric_limits<float>::infinity();
    // The old relay must be left before m_handler is replaced; listening then resumes on the new
    // one if it was on.
    const bool listening = m_subscribed;
    OnModuleDisable();
    m_handler = GetSceneObject()->GetComponent<CollisionHandler2D>();
    if (listening) OnModuleEnable();
}

void CreatureMeeleStandIn::OnModuleEnable() {
    if (m_subscribed) return;
    if (CollisionHandler2D* handler = m_handler.Get()) {
        handler->CollisionStayEvent.Subscribe({this, &CreatureMeeleStandIn::OnContactStay});
        m_subscribed = true;
    }
}

void CreatureMeeleStandIn::OnModuleDisable() {
    if (!m_subscribed) return;
    if (CollisionHandler2D* handler = m_handler.Get())
        handler->CollisionStayEvent.Unsubscribe({this, &CreatureMeeleStandIn::OnContactStay});
    m_subscribed = false;
}

void CreatureMeeleStandIn::OnContactStay(const Engine::Collision2D& collision) {
    const float now = GameWorld::GameTime();
    // The later checks return without touching m_nextAtkTime, so a contact that cannot be struck
    // does not use up the delay.
    if (now < m_nextAtkTime) return;
    Engine::SceneObject* other = collision.GetSceneObject();
    ActorDock* target = other ? other->GetComponentInParent<ActorDock>() : nullptr;
    if (!target || target->TeamID == Dock()->TeamID) return;
    // A hidden creature cannot be struck.
    if (Engine::SceneObject* body = target->body.Get(); body && !body->ActiveInHierarchy()) return;
    auto* health = target->GetModule<CreatureHealthModule>();
    if (!health || health->Health() <= 0) return;
    const CreatureData* data = Dock()->CData();
    if (!data) return;

    Dock()->Call("Meele");
    const bool critical = data->criRate > Engine::Random::Range(0.0f, 1.0f);
    const float amount = critical ? data->atkRate * data->criCoe : data->atkRate;
    // Rounded up to a whole number: atkRate 10 with criCoe 1.25 is 12.5 and hurts for 13.
    health->TakeHurt(static_cast<int>(std::ceil(amount)), critical ? data->showCri : 1);
    m_nextAtkTime = now + m_atkDelay;
}

} // namespace Varkoss
