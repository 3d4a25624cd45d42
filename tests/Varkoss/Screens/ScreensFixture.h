#pragma once
// A headless campaign battle with its battle screen, for the screen tests: controls are pressed
// with injected touches at their screen points, as a player (or the autopilot) presses them.
// Waves do not spawn (isSpawnEnemy off) unless a test turns them on.
#include "BattleFixture.h"
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/UI/UISystem.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/RushBtn.h"
#include "Varkoss/Screens/SkillItem.h"
#include "Varkoss/Screens/TurretUIItem.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/PlayerControlModule.h"

#include <cmath>
#include <glm/glm.hpp>

namespace ScreensTest {

/// Degrees counter-clockwise from the world up to the object's up.
inline float Heading(const Engine::Transform& t) {
    return glm::degrees(std::atan2(-t.Up().x, t.Up().y));
}

class ScreensTest : public TestSupport::BattleTest {
protected:
    /// Starts the battle of level 1 with the waves held; false when it could not be set up.
    bool Begin(int level = 1) {
        if (!StartBattle(level) || !Mode()->PlayerCar.Get() || !Varkoss::GameUI::Current()) return false;
        Mode()->isSpawnEnemy = false;
        Step(1);
        return true;
    }
    Varkoss::GameUI& UI() { return *Varkoss::GameUI::Current(); }
    Varkoss::CarDock& Car() { return *Mode()->PlayerCar.Get(); }
    Varkoss::PlayerControlModule& Control() { return *Car().GetModule<Varkoss::PlayerControlModule>(); }
    bool Shown(const Engine::SceneObject* obj) { return obj && obj->ActiveInHierarchy(); }

    /// A tap on the centre of a control, through the UI's hit testing; lets it land.
    void Tap(const Engine::SceneObject* control) {
        ASSERT_TRUE(control);
        Input()->InjectClick(Varkoss::GameUI::ScreenPoint(*control));
        Step(3);
    }
    /// Heading of the car now, degrees.
    float CarHeading() { return Heading(Car().GetTransform()); }

    /// Swaps the headless runtime for one drawing offscreen at this size, booted as the fixture does.
    void BootOffscreen(int width, int height) {
        App::GameBoot::DestroyScene(RT());
        m_media.reset();
        m_runtime.reset();
        auto backend = Engine::CreateOffscreenBackend(width, height);
        ASSERT_TRUE(backend);
        m_runtime = std::make_unique<Engine::Runtime>(std::move(backend));
        m_media = App::GameBoot::InstallSystems(RT(), true);
        GameBase::GameMain::Instance();
        Varkoss::GameController::Instance();
        Step(1);
    }
};

} // namespace ScreensTest
