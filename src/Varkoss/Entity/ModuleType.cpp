/*
 * Gives a ModuleType number its name by indexing a table kept parallel to the enumeration.
 */
#include "Varkoss/Entity/ModuleType.h"

namespace Varkoss {

namespace {
// The position is the enum number, so index 24 must stay "CarMoveModule". A name too many fails to
// compile, but a missing one compiles: the later names shift down and the last slot is null.
constexpr const char* kNames[MODULE_TYPE_COUNT] = {
    "BulletCollideModule",
    "PlayerControlModule",
    "EnemyControlModule",
    "EnemyCoreModule",
    "TurretControlModule",
    "TurretHealModule",
    "WingmanControlModule",
    "WingmanMoveModule",
    "ActorAimEnemyModule",
    "ActorDragModule",
    "ActorMoveModule",
    "ActorSearchEnemyModule",
    "CreatureHealthModule",
    "CreatureShootModule",
    "CreatureMeeleModule",
    "ObstacleCollideModule",
    "CreatureBuffModule",
    "ObstacleControlModule",
    "EnemyPathModule",
    "EnemyTeamMoveModule",
    "CreatureWingmanModule",
    "CreatureShootLaserModule",
    "BulletBloomModule",
    "CreatureSkillModule",
    "CarMoveModule",
    "EnemyHideAndSeekModule",
    "BulletTrackModule",
    "BulletMoveModule",
    "TurretEnergyModule",
    "EnemySpawnEnemyModule",
    "EnemySplitModule",
    "BulletScaleModule",
    "EnemySuicideAttackModule",
    "EnemyMoveModule",
    "EnemyMineModule",
    "EnemyMapLaserModule",
    "BulletTargetAttackModule",
    "EnemyEventShootModule",
    "BulletFlameModule",
};
} // namespace

// A cast number such as -1 or 39 gives null, so callers that build a string from the result check
// the range first.
const char* ModuleTypeName(ModuleType type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < MODULE_TYPE_COUNT ? kNames[v] : nullptr;
}

} // namespace Varkoss
