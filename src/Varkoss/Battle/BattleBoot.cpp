/*
 * Brings up and tears down what a battle runs on. RegisterAllTypes makes the engine, framework and
 * game types known, InstallSystems attaches media, physics and steering to a runtime, and
 * DestroyScene empties that runtime before it goes. The game libraries whose headers may be absent
 * are detected by the preprocessor, and the same macro guards both the include and the
 * registration call.
 */
#include "Varkoss/Battle/BattleBoot.h"

#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Steering/SteeringSimulation.h"
#include "Engine/Steering/SteeringTypes.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/Tool/BehaviourTree/BehaviourTreeTypes.h"
#include "GameBase/Tool/Tween/TweenTypes.h"
#include "GameBase/UI/UIFrameworkTypes.h"
#include "Varkoss/Battle/BattleTypes.h"
#include "Varkoss/Data/DataTypes.h"
#include "Varkoss/Entity/EntityTypes.h"

// The game libraries land one at a time; register those that are in.
#if __has_include("Varkoss/Vehicle/VehicleTypes.h")
#include "Varkoss/Vehicle/VehicleTypes.h"
#define VARKOSS_HAS_VEHICLE 1
#endif
#if __has_include("Varkoss/Combat/CombatTypes.h")
#include "Varkoss/Combat/CombatTypes.h"
#define VARKOSS_HAS_COMBAT 1
#endif
#if __has_include("Varkoss/Enemy/EnemyTypes.h")
#include "Varkoss/Enemy/EnemyTypes.h"
#define VARKOSS_HAS_ENEMY 1
#endif
#if __has_include("Varkoss/Screens/ScreensTypes.h")
#include "Varkoss/Screens/ScreensTypes.h"
#define VARKOSS_HAS_SCREENS 1
#endif

namespace Varkoss {

void BattleBoot::RegisterAllTypes() {
    Engine::RegisterPhysicsTypes();
    Engine::Steering::RegisterSteeringTypes();
    Engine::RegisterMediaTypes();
    GameBase::RegisterGameBaseTypes();
    GameBase::Tool::Tween::RegisterTweenTypes();
    GameBase::Tool::BehaviourTree::RegisterBehaviourTreeTypes();
    GameBase::UI::RegisterUIFrameworkTypes();
    RegisterDataTypes();
    RegisterBattleTypes();
    RegisterEntityTypes();
#ifdef VARKOSS_HAS_VEHICLE
    RegisterVehicleTypes();
#endif
#ifdef VARKOSS_HAS_COMBAT
    RegisterCombatTypes();
#endif
#ifdef VARKOSS_HAS_ENEMY
    RegisterEnemyTypes();
#endif
#ifdef VARKOSS_HAS_SCREENS
    RegisterScreensTypes();
#endif
}

// The caller owns the returned media systems; physics and steering are installed on the runtime
// and hand nothing back.
std::unique_ptr<Engine::MediaSystems> BattleBoot::InstallSystems(Engine::Runtime& runtime, bool headless) {
    auto media = Engine::InstallMedia(runtime, headless);
    Engine::Physics2D::Install(runtime);
    Engine::Steering::SteeringSimulation::Install(runtime);
    return media;
}

void BattleBoot::DestroyScene(Engine::Runtime& runtime) {
    // Roots() is read afresh on each pass because destroying a root changes the list, and objects
    // that add roots while being destroyed are caught too. Roots A, B, C go as C, B, A.
    while (!runtime.Roots().empty())
        runtime.DestroyImmediate(runtime.Roots().back().get());
}

} // namespace Varkoss
