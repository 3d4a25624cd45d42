/*
 * Bursts a bullet into a ring of smaller copies of itself when its dock receives "Hit". Init looks
 * up the bullet's own template ahead of time, and OnHit spawns the splinters from the battle pool.
 * Each splinter runs its own BulletDock::Init on the parent's record, so it gets the same modules,
 * and its bloom is then turned off to stop an endless chain.
 */
#include "Varkoss/Combat/BulletBloomModule.h"

#include "GameBase/Pool/Pool.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void BulletBloomModule::Awake() {
    Dock()->Register("Hit", Varkoss::Dock::Action(this, &BulletBloomModule::OnHit));
}

void BulletBloomModule::Init(const InitParams&) {
    m_bulletTmpl = BulletDock::GetObj(Dock()->BData);
    GetTransform().localScale = glm::vec3(1.0f);
}

void BulletBloomModule::OnHit() {
    // The message table calls every listener; a splinter's own bloom is switched off.
    if (!Enable() || !m_bulletTmpl) return;
    BulletDock* parent = Dock();

    GameBase::Pool* pool = GameWorld::Pool();
    Engine::Transform& pt = parent->GetTransform();
    const glm::vec3 origin = pt.Position() + pt.Forward() * 0.1f;
    const glm::vec3 scale = pt.localScale * 0.7f;
    m_params.resize(1);
    // Points at the parent's own record; each splinter copies it during Init, so the pointer is
    // needed only within this call.
    m_params[0] = static_cast<const BulletData*>(&parent->BData);
    for (int i = 0; i < SPLINTER_COUNT; ++i) {
        Engine::SceneObject* obj =
            pool->Spawn(m_bulletTmpl, GameWorld::SpawnParent(), nullptr, SPLINTER_LIFETIME);
        if (!obj) return;
        auto* splinter = obj->GetComponent<BulletDock>();
        if (!splinter) {
            pool->Despawn(obj);
            return;
        }
        splinter->TeamID = parent->TeamID;
        splinter->Shooter = parent->Shooter;
        Engine::Transform& t = obj->GetTransform();
        t.SetPosition(origin);
        // Whole-degree steps: 360 / 20 is 18, so the splinters face 0, 18, 36 and so on up to 342.
        t.SetEulerZ(static_cast<float>(i * (360 / SPLINTER_COUNT)));
        splinter->Init(m_params);
        splinter->targetMask = parent->targetMask;
        if (auto* bloom = splinter->GetModule<BulletBloomModule>()) bloom->SetEnable(false);
        // Must follow Init, because this module's Init sets the splinter's scale back to 1. A
        // parent at scale 1 gives splinters of 0.7.
        t.localScale = scale;
    }
}

} // namespace Varkoss
