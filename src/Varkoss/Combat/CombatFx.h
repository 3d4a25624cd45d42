#pragma once
#include "Engine/Core/SceneObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Varkoss {

/// Effects and sounds of combat, by the resource paths of VFXSetting and AudioSetting. A path
/// that does not load is reported once and then skipped, so a missing asset costs nothing per shot.
class CombatFx {
public:
    /// Seconds an effect lives when spawned with the default lifetime.
    static constexpr float DEFAULT_VFX_LIFETIME = 1.0f;
    /// A bullet's hit spark: short, so a hail of hits keeps few of them alive.
    static constexpr float HIT_VFX_LIFETIME = 0.3f;

    /// The effect template from the battle pool at a world point, returned by the pool after
    /// `lifeTime` seconds; null when the path is empty or does not load.
    static Engine::SceneObject* SpawnVFX(const std::string& path, const glm::vec3& position,
                                         float lifeTime = DEFAULT_VFX_LIFETIME);
    /// The hit spark of a bullet at a world point, within a budget of MAX_HIT_VFX alive at once:
    /// a hail of hits shows as many sparks as the eye can take and costs no more. Null when over
    /// the budget or when the effect does not load.
    static Engine::SceneObject* SpawnHitVFX(const glm::vec3& position);
    static constexpr int MAX_HIT_VFX = 48;
    /// The same, parented at `parent` with no offset (muzzle flashes).
    static Engine::SceneObject* SpawnVFXAt(const std::string& path, Engine::SceneObject& parent,
                                           float lifeTime = DEFAULT_VFX_LIFETIME);
    /// Restarts every particle emitter under the object from where it now stands. A pooled
    /// effect starts emitting as it is activated, before its spawner moves it into place;
    /// without this its first burst would appear where it last was.
    static void Replay(Engine::SceneObject& effect);
    /// Plays the clip once on the sound-effect channel, when there is an audio manager.
    static void PlaySound(const std::string& path);
};

} // namespace Varkoss
