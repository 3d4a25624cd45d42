#include "Varkoss/Combat/CombatFx.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Render/ParticleEmitter.h"
#include "GameBase/AudioManager.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/World/GameWorld.h"

#include <array>
#include <set>
#include <vector>

namespace Varkoss {

namespace {
/// What the effects remember within one run.
struct FxState {
    /// Paths that did not load: asked once, so a missing effect or sound costs nothing per shot.
    std::set<std::string, std::less<>> missing;
    /// A ring of the sparks alive: when the oldest slot still holds a live one, the budget is full.
    std::array<GameBase::PoolRef<Engine::SceneObject>, CombatFx::MAX_HIT_VFX> hitRing;
    size_t nextHit = 0;
    /// The sound played last and its clip: a hit plays the same one thousands of times a second.
    /// Null for a path that did not load (asked once, as with any path).
    std::string lastSoundPath;
    std::shared_ptr<Engine::AudioClip> lastSound;
    bool soundAsked = false;
};

FxState& State() {
    return Engine::RuntimeLocal<FxState>::Get();
}

std::set<std::string, std::less<>>& MissingPaths() {
    return State().missing;
}

template <class T> std::shared_ptr<T> LoadCached(const std::string& path) {
    if (path.empty() || MissingPaths().count(path)) return nullptr;
    auto res = GameBase::ResourceManager::Instance()->Load<T>(path, true);
    if (!res) MissingPaths().insert(path);
    return res;
}
} // namespace

Engine::SceneObject* CombatFx::SpawnVFX(const std::string& path, const glm::vec3& position, float lifeTime) {
    auto tmpl = LoadCached<Engine::Template>(path);
    if (!tmpl) return nullptr;

    Engine::SceneObject* obj = GameWorld::Pool()->Spawn(tmpl, GameWorld::SpawnParent(), nullptr, lifeTime);
    if (!obj) return nullptr;
    // A reused flash may still hang under the muzzle it was last parented to.
    if (obj->Parent() != GameWorld::SpawnParent()) obj->SetParent(GameWorld::SpawnParent(), false);
    obj->GetTransform().SetPosition(position);
    Replay(*obj);
    return obj;
}

Engine::SceneObject* CombatFx::SpawnHitVFX(const glm::vec3& position) {
    FxState& state = State();
    auto& ring = state.hitRing;
    size_t& next = state.nextHit;
    if (ring[next]) return nullptr;
    Engine::SceneObject* obj = SpawnVFX(VFXSetting::Get(&VFXSetting::Hit), position, HIT_VFX_LIFETIME);
    if (!obj) return nullptr;
    ring[next] = GameWorld::Pool()->MakeRef(obj);
    next = (next + 1) % ring.size();
    return obj;
}

Engine::SceneObject* CombatFx::SpawnVFXAt(const std::string& path, Engine::SceneObject& parent,
                                          float lifeTime) {
    Engine::SceneObject* obj = SpawnVFX(path, parent.GetTransform().Position(), lifeTime);
    if (!obj) return nullptr;
    obj->SetParent(&parent, false);
    obj->GetTransform().localPosition = glm::vec3(0.0f);
    obj->GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    Replay(*obj);
    return obj;
}

void CombatFx::Replay(Engine::SceneObject& effect) {
    // Reused between calls: spawning an effect allocates nothing once warm.
    static std::vector<Engine::ParticleEmitter*> emitters;
    emitters.clear();
    effect.GetComponentsInChildren(emitters);
    for (Engine::ParticleEmitter* e : emitters) {
        if (!e->playOnAwake) continue;
        e->Stop(true);
        e->Play();
    }
    emitters.clear();
}

void CombatFx::PlaySound(const std::string& path) {
    FxState& state = State();
    if (!state.soundAsked || path != state.lastSoundPath) {
        state.lastSound = LoadCached<Engine::AudioClip>(path);
        state.lastSoundPath = path;
        state.soundAsked = true;
    }
    if (!state.lastSound) return;
    GameBase::AudioManager::Instance()->PlayAE(state.lastSound);
}

} // namespace Varkoss
