#pragma once
#include <glm/glm.hpp>

namespace Engine {
class SceneObject;
}

namespace Varkoss {

class CarDock;
class EnemyDock;
class GameModeBase;
class ToolBoxDock;
class TurretData;
class TurretDock;

/// What actors ask of a campaign battle, which sits floors above them: the campaign mode
/// implements it and registers itself with the game world while it exists.
class CampaignBattle {
public:
    virtual ~CampaignBattle() = default;

    /// The most recently made campaign battle while it exists, or null.
    static CampaignBattle* Latest();
    /// That battle when it is also the running mode, else null.
    static CampaignBattle* Running();

    /// The battle as a game mode.
    virtual GameModeBase& AsMode() = 0;
    /// A turret of the record on team 1, free and not attached to the car. The pool owns it.
    virtual TurretDock* SpawnTurret(const TurretData& data) = 0;
    /// Back to the pool, off its team, OnDespawnTurret broadcast.
    virtual void DespawnTurret(TurretDock* turret) = 0;
    /// A box worth num near position; null for num ≤ 0. The pool owns it.
    virtual ToolBoxDock* SpawnToolBox(int num, const glm::vec3& position) = 0;
    virtual void DespawnToolBox(Engine::SceneObject* box) = 0;
    /// A collected box's worth: the held tool boxes and the battle's total both grow by num.
    virtual void AddCollectedToolBox(int num) = 0;
    /// The car the battle plays with from now on.
    virtual void SetPlayerCar(CarDock* car) = 0;
    /// Ends the battle with this outcome (the first one stands).
    virtual void GameOver(bool isWin) = 0;
    /// An enemy went (died, left, was swallowed): pool, team, counters.
    virtual void DespawnEnemy(EnemyDock* enemy) = 0;
    /// An enemy of the table record `id` on team 2, counted and initialised; the caller places
    /// it. Null without a record.
    virtual EnemyDock* SpawnEnemyByID(int id) = 0;
    /// Half width and half height of the map, world units.
    virtual glm::vec2 MapExtends() const = 0;
};

} // namespace Varkoss
