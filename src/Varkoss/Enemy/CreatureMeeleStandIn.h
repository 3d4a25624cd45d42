#pragma once
#include "Engine/Core/Object.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Module.h"

namespace Engine {
struct Collision2D;
}

namespace Varkoss {

class CollisionHandler2D;

/// Stand-in for the melee module (module kind CreatureMeeleModule) until combat builds it: while
/// the creature's collider touches a creature of another team it strikes it at the record's
/// attack speed, with critical hits, and sends "Meele" to its own dock. Registered for the kind
/// only while no other library fills it.
class CreatureMeeleStandIn : public Module<CreatureDock> {
public:
    explicit CreatureMeeleStandIn(CreatureDock& dock) : Module<CreatureDock>(dock) {}
    ~CreatureMeeleStandIn() override;

    /// Battle time of the next allowed strike.
    float NextAtkTime() const { return m_nextAtkTime; }
    /// Seconds between strikes: 1 / atkSpeed (infinite for 0).
    float AtkDelay() const { return m_atkDelay; }

    /// Delay from the record; takes the object's contact relay.
    void Init(const InitParams& param) override;
    /// Listens to the relay's contact-stay reports while enabled.
    void OnModuleEnable() override;
    void OnModuleDisable() override;

    /// One contact report (every physics step while the contact lasts).
    void OnContactStay(const Engine::Collision2D& collision);

private:
    Engine::Ref<CollisionHandler2D> m_handler;
    bool m_subscribed = false;
    float m_nextAtkTime = 0.0f;
    float m_atkDelay = 0.0f;
};

} // namespace Varkoss
