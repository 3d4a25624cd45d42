#pragma once
#include <glm/glm.hpp>
#include <string>

namespace Engine {
class SceneObject;
}

namespace Varkoss {

class ActorDock;
class CampaignBattle;
class EnemyDock;

/// The enemy library's calls into the running battle, kept in one place: the car, the classic
/// mode's tool boxes and despawning, effects and sounds. Every call is safe without a battle.
class EnemyBattleLink {
public:
    /// The campaign battle, or null.
    static CampaignBattle* Mode();
    /// The player's car in the running mode, or null.
    static ActorDock* Player();
    /// A tool box worth `num` at `position` through the classic mode (nothing for num ≤ 0).
    static void DropToolBox(int num, const glm::vec3& position);
    /// An enemy of the table record `id` through the classic mode (counted, initialised, on team
    /// 2), or null without a battle or a record. The caller places it.
    static EnemyDock* SpawnEnemyByID(int id);
    /// The battle map's half size, or (0, 0) without a battle.
    static glm::vec2 MapExtends();
    /// Hands the enemy back to the classic mode, which returns it to the pool and counts it.
    static void Despawn(EnemyDock& enemy);
    /// An instance of the effect template at `path` from the mode's pool, placed and scaled before
    /// its particles burst, returned by the pool after `lifeSec` real seconds; null when there is
    /// no mode or the template does not load. The pool owns it.
    static Engine::SceneObject* SpawnEffect(const std::string& path, const glm::vec3& position, float scale,
                                            float lifeSec);
    /// Plays the clip at `path` once as a sound effect; a clip that does not load is reported once.
    static void PlaySound(const std::string& path);
};

} // namespace Varkoss
