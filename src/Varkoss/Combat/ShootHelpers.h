#pragma once
#include "Engine/Core/SceneObject.h"
#include "Varkoss/Entity/CreatureDock.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Varkoss {

/// Small pieces the shot patterns share.
struct ShootHelpers {
    /// Seconds a muzzle flash lasts.
    static constexpr float FLASH_SECONDS = 0.2f;

    /// The first main shoot point when it exists, else null.
    static Engine::SceneObject* FirstShootPos(const CreatureDock& dock) {
        return dock.shootPos.empty() ? nullptr : dock.shootPos.front().Get();
    }
    /// A rotation of `degrees` about the screen normal.
    static glm::quat RotZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }
    /// `base` turned by `degrees` about the screen normal.
    static glm::quat Turned(const glm::quat& base, float degrees) { return RotZ(degrees) * base; }
    /// A muzzle flash parented at every active main shoot point.
    static void FlashAtShootPoints(const CreatureDock& dock);
    /// Spawns a pooled bullet-kind dock (laser or flame) for the pattern's whole life, hidden;
    /// null when its template does not load or carries no dock of type T.
    template <class T> static T* SpawnHeld(const struct BulletData& data, const CreatureDock& owner);
    /// Returns a held laser or flame to the pool, when it is still alive.
    static void ReleaseHeld(Engine::SceneObject* obj);
    /// Shows or hides an object, touching it only when the state changes.
    static void SetShown(Engine::SceneObject* obj, bool shown) {
        if (obj && obj->ActiveSelf() != shown) obj->SetActive(shown);
    }
    /// The creature's fractional hurt of `amount` when it has a health module.
    static bool BurnCreature(Engine::SceneObject* obj, int team, float amount);
};

} // namespace Varkoss
