#pragma once
#include "Engine/Core/Object.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Module.h"

namespace Engine {
struct Collision2D;
}

namespace Varkoss {

class CollisionHandler2D;
class CreatureHealthModule;

/// Ramming and biting: while the creature's collider touches a creature of another team it
/// strikes it at the record's attack speed, with critical hits, a copy of its hit effect at the
/// contact point and "Meele" to its own dock (the melee animation).
class CreatureMeeleModule : public Module<CreatureDock> {
public:
    /// Seconds the hit effect's copy stays.
    static constexpr float HIT_VFX_LIFETIME = 0.5f;

    explicit CreatureMeeleModule(CreatureDock& dock) : Module<CreatureDock>(dock) {}
    ~CreatureMeeleModule() override;

    static float Time();
    /// Battle time of the next allowed strike.
    float NextAtkTime() const { return m_nextAtkTime; }
    /// Seconds between strikes: 1 / atkSpeed (infinite for 0).
    float AtkDelay() const { return m_atkDelay; }
    CollisionHandler2D* Handler() const { return m_handler.Get(); }

    /// Delay from the record; takes the object's contact relay.
    void Init(const InitParams& param) override;
    /// Listens to the relay's contact-stay reports while enabled.
    void OnModuleEnable() override;
    void OnModuleDisable() override;

    /// One contact report (every physics step while the contact lasts).
    void OnContactStay(const Engine::Collision2D& collision);
    /// One strike on the target; nothing (and no new delay) when it has no health left.
    void Attack(CreatureHealthModule* target, const Engine::Collision2D& collision);

private:
    Engine::Ref<CollisionHandler2D> m_handler;
    bool m_subscribed = false;
    float m_nextAtkTime = 0.0f;
    float m_atkDelay = 0.0f;
};

} // namespace Varkoss
