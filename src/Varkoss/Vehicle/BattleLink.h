#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace Engine {
class SceneObject;
class Template;
} // namespace Engine

namespace Varkoss {

class CarData;
class CarDock;
class CreatureDock;
class GameModeBase;
class TurretData;
class TurretDock;
class ToolBoxDock;

/// The vehicle's calls into the running battle (the campaign mode, its pool, its teams, the
/// camera) and into the creatures' health modules, gathered in one place. Outside a campaign
/// battle (the garage showcase, tests) they act on the running mode's pool and teams; with no
/// mode at all they do nothing (or return null).
class BattleLink {
public:
    /// Seconds a level-up, recycle or explosion effect stays before the pool takes it back.
    static constexpr float EFFECT_LIFETIME = 1.5f;

    /// The running game mode, or null.
    static GameModeBase* Mode();
    /// A template through the resource manager's cache; null (logged) when it does not load.
    static std::shared_ptr<Engine::Template> LoadTemplate(const std::string& path);

    /// ClassicMode.SpawnTurret: a turret of the record on team 1, not attached to the car.
    static TurretDock* SpawnTurret(const TurretData& data);
    /// ClassicMode.DespawnTurret: back to the pool, off its team, OnDespawnTurret broadcast.
    static void DespawnTurret(TurretDock* turret);
    /// ClassicMode.SpawnToolBox.
    static ToolBoxDock* SpawnToolBox(int num, const glm::vec3& position);
    /// ClassicMode.DespawnToolBox.
    static void DespawnToolBox(Engine::SceneObject* box);
    /// A collected box's worth: ClassicMode.ToolBox and totalCollectedToolBox both grow by num.
    static void AddCollectedToolBox(int num);
    /// The mode's player car, or null.
    static CarDock* PlayerCar();
    /// A car of the record from the mode's pool (not initialised).
    static CarDock* SpawnCar(const CarData& data);
    /// Makes `newCar` the mode's player in `oldCar`'s place (team list, camera) and despawns the old one.
    static void ReplacePlayer(CarDock* oldCar, CarDock* newCar);
    /// ClassicMode.GameOver(isWin), when the campaign mode is the one running.
    static void GameOver(bool isWin);
    /// An effect template (a VFXSetting path) at a world point; it returns to the pool by itself.
    static void SpawnVFX(const std::string& path, const glm::vec3& position);
    /// GameMain.Vibrate.
    static void Vibrate();

    /// The creature's health module: enabled flag, health and its maximum (0 without one).
    static void SetHealthEnabled(CreatureDock& creature, bool enabled);
    static int Health(CreatureDock& creature);
    static int MaxHealth(CreatureDock& creature);
    static void SetHealth(CreatureDock& creature, int health);
    /// Health + amount, capped at the maximum.
    static void Heal(CreatureDock& creature, int amount);
    /// An ordinary hit of whole points through the creature's health module.
    static void Hurt(CreatureDock& creature, int amount);
};

} // namespace Varkoss
