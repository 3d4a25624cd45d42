#include "Varkoss/Enemy/EnemyBattleLink.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"
#include "GameBase/AudioManager.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Enemy/EnemyDock.h"

#include <set>

namespace Varkoss {

ClassicMode* EnemyBattleLink::Mode() {
    return ClassicMode::Instance();
}

ActorDock* EnemyBattleLink::Player() {
    if (ClassicMode* mode = Mode()) return mode->Player();
    if (!GameController::HasInstance()) return nullptr;
    GameModeBase* mode = GameController::Instance()->GameMode();
    return mode ? mode->Player() : nullptr;
}

void EnemyBattleLink::DropToolBox(int num, const glm::vec3& position) {
    if (num <= 0) return;
    if (ClassicMode* mode = Mode()) mode->SpawnToolBox(num, position);
}

void EnemyBattleLink::Despawn(EnemyDock& enemy) {
    if (ClassicMode* mode = Mode())
        mode->DespawnEnemy(&enemy);
    else
        Engine::Log::Warning("EnemyDock: no campaign battle to despawn the enemy through");
}

Engine::SceneObject* EnemyBattleLink::SpawnEffect(const std::string& path, float lifeSec) {
    if (path.empty() || !GameController::HasInstance()) return nullptr;
    GameModeBase* mode = GameController::Instance()->GameMode();
    if (!mode) return nullptr;
    auto tmpl = GameBase::ResourceManager::Instance()->Load<Engine::Template>(path, true);
    return tmpl ? mode->Spawn(tmpl, lifeSec) : nullptr;
}

void EnemyBattleLink::PlaySound(const std::string& path) {
    if (path.empty()) return;
    // A clip missing from the assets is reported once, not at every death.
    static std::set<std::string, std::less<>> missing;
    if (missing.count(path)) return;
    auto clip = GameBase::ResourceManager::Instance()->Load<Engine::AudioClip>(path, true);
    if (!clip) {
        missing.insert(path);
        return;
    }
    GameBase::AudioManager::Instance()->PlayAE(clip);
}

} // namespace Varkoss
