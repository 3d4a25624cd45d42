/*
 * Enters the obstacle classes in two registries: the dock and the obstacle list under string names
 * in the engine's TypeRegistry, and the two modules under their ModuleType values in
 * ModuleFactory.
 */
#include "Varkoss/Obstacle/ObstacleTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Entity/ModuleFactory.h"
#include "Varkoss/Obstacle/LevelObstacles.h"
#include "Varkoss/Obstacle/ObstacleCollideModule.h"
#include "Varkoss/Obstacle/ObstacleControlModule.h"
#include "Varkoss/Obstacle/ObstacleDock.h"

namespace Varkoss {

void RegisterObstacleTypes() {
    Engine::TypeRegistry::Register<ObstacleDock>("ObstacleDock");
    Engine::TypeRegistry::Register<LevelObstacles>("LevelObstacles");
    ModuleFactory::Register<ObstacleCollideModule>(ModuleType::ObstacleCollideModule);
    ModuleFactory::Register<ObstacleControlModule>(ModuleType::ObstacleControlModule);
}

} // namespace Varkoss
