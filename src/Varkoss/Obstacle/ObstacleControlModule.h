#pragma once
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Obstacle/ObstacleDock.h"

namespace Engine {
class SceneObject;
}

namespace Varkoss {

/// An obstacle's end: on "Dead" it leaves its item (itemType, 1-based in the game-item table)
/// where it stood and goes back to the battle pool.
class ObstacleControlModule : public Module<ObstacleDock> {
public:
    explicit ObstacleControlModule(ObstacleDock& dock) : Module<ObstacleDock>(dock) {}

    /// Registers "Dead".
    void Init(const InitParams& param) override;
    void OnDead();

    /// The item `itemType` names spawned at `position` from the battle pool, or null (0, out
    /// of the table, no template, no battle).
    static Engine::SceneObject* SpawnDrop(int itemType, const glm::vec3& position);
};

} // namespace Varkoss
