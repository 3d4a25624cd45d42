#pragma once

namespace Varkoss {

/// The module kinds an entity template lists. Stored in templates as numbers, so the numbers
/// are fixed; the class each value makes is looked up in ModuleFactory.
enum class ModuleType : int {
    BulletCollideModule = 0,
    PlayerControlModule = 1,
    EnemyControlModule = 2,
    EnemyCoreModule = 3,
    TurretControlModule = 4,
    TurretHealModule = 5,
    WingmanControlModule = 6,
    WingmanMoveModule = 7,
    ActorAimEnemyModule = 8,
    ActorDragModule = 9,
    ActorMoveModule = 10,
    ActorSearchEnemyModule = 11,
    CreatureHealthModule = 12,
    CreatureShootModule = 13,
    CreatureMeeleModule = 14,
    ObstacleCollideModule = 15,
    CreatureBuffModule = 16,
    ObstacleControlModule = 17,
    EnemyPathModule = 18,
    EnemyTeamMoveModule = 19,
    CreatureWingmanModule = 20,
    CreatureShootLaserModule = 21, ///< has no module class: a template listing it gets nothing
    BulletBloomModule = 22,
    CreatureSkillModule = 23,
    CarMoveModule = 24,
    EnemyHideAndSeekModule = 25,
    BulletTrackModule = 26,
    BulletMoveModule = 27,
    TurretEnergyModule = 28,
    EnemySpawnEnemyModule = 29,
    EnemySplitModule = 30,
    BulletScaleModule = 31,
    EnemySuicideAttackModule = 32,
    EnemyMoveModule = 33,
    EnemyMineModule = 34,
    EnemyMapLaserModule = 35,
    BulletTargetAttackModule = 36,
    EnemyEventShootModule = 37,
    BulletFlameModule = 38,
};

/// Number of ModuleType values (0 .. MODULE_TYPE_COUNT - 1).
inline constexpr int MODULE_TYPE_COUNT = 39;

/// The value's name ("CarMoveModule"), or null for a number outside the enumeration.
const char* ModuleTypeName(ModuleType type);

} // namespace Varkoss
