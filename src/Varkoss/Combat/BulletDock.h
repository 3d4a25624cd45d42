#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Resources/Template.h"
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Data/BulletData.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Entity/CreatureDock.h"

#include <memory>
#include <string>

namespace Varkoss {

/// A bullet, laser or flame: a light actor dock spawned from the battle pool. What it does is the
/// bullet modules its template lists (move, collide, track, bloom, scale, flame, target attack).
/// The creator sets team, Shooter, position and rotation, calls Init, then sets targetMask.
class BulletDock : public ActorDock {
public:
    /// Template path prefix: + the record's type in decimal.
    static constexpr const char* PATH_PREFIX = "Prefab/Actor/Bullet/Bullet";

    /// The bullet's record (a copy; a bullet outlives no table but may outlive its shooter).
    BulletData BData;
    /// The creature that fired it: damage multipliers and criticals come from its record.
    Engine::Ref<CreatureDock> Shooter;
    /// Bit mask of the physics layers it may hurt.
    int targetMask = 0;

    /// params[0] is the BulletData (as `const BulletData*`, `BulletData` or a shared pointer):
    /// copies it, adds the default modules and initialises them all with the same params.
    void Init(const InitParams& param) override;
    /// Returns the bullet to the battle pool (destroys it when no pool holds it).
    void Despawn();

    /// "Prefab/Actor/Bullet/Bullet{type}" through the resource manager's cache; null when missing.
    static std::shared_ptr<Engine::Template> GetObj(const BulletData& data);
    /// The same for a path suffix ("_Target" for a shell's target marker).
    static std::shared_ptr<Engine::Template> GetObj(int type, const char* suffix);

    template <class V> void VisitFields(V& v) {
        ActorDock::VisitFields(v);
        v("targetMask", targetMask);
    }

private:
    /// This life in the battle pool, taken at Init (right after the spawn): a hit returns the
    /// bullet without the pool looking it up.
    GameBase::PoolRef<Engine::SceneObject> m_self;
};

} // namespace Varkoss
