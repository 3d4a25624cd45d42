#pragma once
#include "Engine/Core/Transform.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/PhysicsWorld2D.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Resources/Layers.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/Tool/Tween/TweenTypes.h"
#include "Varkoss/Battle/BattleTypes.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Combat/CombatTypes.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/DataTypes.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Entity/EntityTypes.h"
#include "Varkoss/Vehicle/ActorDragModule.h"
#include "Varkoss/Vehicle/BattleLink.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/Vehicle/VehicleTypes.h"

#include <glm/glm.hpp>
#include <string>

namespace VehicleTest {

constexpr float kFrame = 1.0f / 60.0f;

inline glm::vec3 Tail(const Engine::Ref<Engine::SceneObject>& marker) {
    return marker->GetTransform().Position();
}
/// Degrees counter-clockwise from the world up to the object's up.
inline float Heading(const Engine::Transform& t) {
    return glm::degrees(std::atan2(-t.Up().x, t.Up().y));
}

/// A headless battle ground: every type the vehicle templates name, the real assets, physics,
/// and a running game mode with a pool and the two teams (the garage showcase mode, which builds
/// nothing itself). Cars and turrets come from the real templates.
class VehicleFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Log::SetStderrLevel(Engine::LogType::Error);
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        Engine::Layers::Reload();
        GameBase::RegisterGameBaseTypes();
        GameBase::Tool::Tween::RegisterTweenTypes();
        Engine::RegisterPhysicsTypes();
        Engine::RegisterRenderTypes();
        Varkoss::RegisterBattleTypes();
        Varkoss::RegisterEntityTypes();
        Varkoss::RegisterDataTypes();
        Varkoss::RegisterCombatTypes();
        Varkoss::RegisterVehicleTypes();
        Engine::PhysicsWorld2D::Install(RT());
        m_input = std::make_unique<Engine::InputSystem>(RT());

        m_controller = Varkoss::GameController::Instance();
        m_controller->StartDemoMode();
        Mode().TeamDict = {{1, {}}, {2, {}}};
    }

    Varkoss::GameController& Controller() { return *m_controller; }
    Varkoss::GameModeBase& Mode() { return *m_controller->GameMode(); }

    /// The kind-1 car at a level, on team 1, as the campaign mode spawns it; the mode's player.
    Varkoss::CarDock* SpawnCar(int level = 1, glm::vec2 pos = {0, 0}) {
        const Varkoss::CarData* record = Varkoss::CarSetting::Asset()->GetCarByTypeAndLevel(1, level);
        Varkoss::CarDock* car = Varkoss::BattleLink::SpawnCar(*record);
        if (!car) return nullptr;
        car->TeamID = 1;
        car->GetTransform().SetPosition(glm::vec3(pos, 0.0f));
        car->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        Mode().AddTeamActor(1, car);
        car->Init({record->Clone()});
        Mode().SetPlayer(car);
        return car;
    }
    /// A turret of a kind and level on team 1, not attached.
    Varkoss::TurretDock* SpawnTurret(int type = 1, int level = 1) {
        const Varkoss::TurretData* record =
            Varkoss::TurretSetting::Asset()->GetTurretByTypeAndLevel(type, level);
        return record ? Varkoss::BattleLink::SpawnTurret(*record) : nullptr;
    }
    /// A bare target: an actor dock with a body on the named layer, in a team.
    Varkoss::ActorDock* MakeActor(const std::string& layer, glm::vec2 pos, int team = 2) {
        Engine::SceneObject* obj = RT().CreateObject("Target");
        obj->SetLayer(Engine::Layers::NameToLayer(layer));
        auto* dock = obj->AddComponent<Varkoss::ActorDock>();
        dock->body = RT().CreateObject("Body", obj);
        dock->TeamID = team;
        obj->GetTransform().SetPosition(glm::vec3(pos, 0.0f));
        Mode().AddTeamActor(team, dock);
        return dock;
    }

    Engine::InputSystem& Input() { return *m_input; }

    Varkoss::GameController* m_controller = nullptr;
    std::unique_ptr<Engine::InputSystem> m_input;
};

} // namespace VehicleTest
