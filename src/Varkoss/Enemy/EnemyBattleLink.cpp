/*
 * Connects enemy code to the running battle without keeping a pointer to it between calls. Tool
 * boxes, enemy spawns, map size and despawning go through the campaign battle; effects need only a
 * controller and a game mode, and sounds need neither. Where the battle is absent, callers get
 * null, zero or no action, and Despawn logs a warning.
 */
#include "Varkoss/Enemy/EnemyBattleLink.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/RuntimeLocal.h"
#include "GameBase/AudioManager.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/World/CampaignBattle.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"

#include <set>

namespace Varkoss {

namespace {
/// Clips missing from the assets, reported once a run rather than at every death.
struct MissingClips {
    std::set<std::string, std::less<>> paths;
};
} // namespace

CampaignBattle* EnemyBattleLink::Mode() {
    return CampaignBattle::Latest();
}

// Asks the campaign battle first and falls back to the mode held by GameWorld, which is read only
// after a controller is known to exist.
ActorDock* EnemyBattleLink::Player() {
    if (CampaignBattle* mode = Mode()) return mode->AsMode().Player();
    if (!GameWorld::HasController()) return nullptr;
    GameModeBase* mode = GameWorld::Mode();
    return mode ? mode->Player() : nullptr;
}

void EnemyBattleLink::DropToolBox(int num, const glm::vec3& position) {
    if (num <= 0) return;
    if (CampaignBattle* mode = Mode()) mode->SpawnToolBox(num, position);
}

EnemyDock* EnemyBattleLink::SpawnEnemyByID(int id) {
    CampaignBattle* mode = Mode();
    return mode ? mode->SpawnEnemyByID(id) : nullptr;
}

glm::vec2 EnemyBattleLink::MapExtends() {
    CampaignBattle* mode = Mode();
    return mode ? mode->MapExtends() : glm::vec2(0.0f);
}

void EnemyBattleLink::Despawn(EnemyDock& enemy) {
    if (CampaignBattle* mode = Mode())
        mode->DespawnEnemy(&enemy);
    else
        Engine::Log::Warning("EnemyDock: no campaign battle to despawn the enemy through");
}

Engine::SceneObject* EnemyBattleLink::SpawnEffect(const std::string& path, const glm::vec3& position,
                                                  float scale, float lifeSec) {
    // HasController is tested before Mode, as in Player, so the mode is not asked for without a
    // controller.
    if (path.empty() || !GameWorld::HasController() || !GameWorld::Mode()) return nullptr;
    Engine::SceneObject* effect = CombatFx::SpawnVFX(path, position, lifeSec);
    if (!effect) return nullptr;
    // The burst fired where the pool left the effect: replay it at its place and size.
    effect->GetTransform().localScale = glm::vec3(scale);
    // Must follow the scale change, or the visible burst would keep the size the effect had when
    // it was spawned.
    CombatFx::Replay(*effect);
    return effect;
}

void EnemyBattleLink::PlaySound(const std::string& path) {
    if (path.empty()) return;
    auto& missing = Engine::RuntimeLocal<MissingClips>::Get().paths;
    // Tested before the load, so a path that failed once is neither loaded nor reported again
    // while this set lives.
    if (missing.count(path)) return;
    auto clip = GameBase::ResourceManager::Instance()->Load<Engine::AudioClip>(path, true);
    if (!clip) {
        missing.insert(path);
        return;
    }
    GameBase::AudioManager::Instance()->PlayAE(clip);
}

} // namespace Varkoss
