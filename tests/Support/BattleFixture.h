#pragma once
// A headless battle for tests: every type registered, the real assets, GameMain and the
// GameController booted on a runtime with input, drawing, UI, sound, physics and steering, a
// temporary data folder (so a fresh default profile) and seed 12345.
//
// Header-only on purpose: it needs the whole game, which test_support does not link; a test
// target that includes it links the program's library (varkoss_app_lib), whose boot it uses.
// Per-run state (profile, settings, clocks) lives with the runtime, so each test starts clean.
//
//   class MyTest : public TestSupport::BattleTest {};
//   TEST_F(MyTest, X) { Profile().recordedLevel = 3; ASSERT_TRUE(StartBattle(1)); Step(60); ... }
#include "EngineFixture.h"

#include "App/GameBoot.h"
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Log.h"
#include "Engine/Resources/Resources.h"
#include "GameBase/GameMain.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/LobbyUI.h"

#include <memory>

namespace TestSupport {

class BattleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Log::SetStderrLevel(Engine::LogType::Error);
        App::GameBoot::RegisterAllTypes();
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        m_media = App::GameBoot::InstallSystems(RT(), true);
        GameBase::GameMain::Instance();
        Varkoss::GameController::Instance();
        Step(1); // the controller's start: lobby, volumes, guide
    }

    void TearDown() override {
        if (m_runtime) App::GameBoot::DestroyScene(RT());
        EngineTest::TearDown();
        m_media.reset();
    }

    /// The profile the next battle reads (a new default one unless a test changed it).
    Varkoss::Player& Profile() { return Varkoss::PlayerDataManager::Instance()->PlayerInfo(); }
    Varkoss::GameController& Controller() { return *Varkoss::GameController::Instance(); }

    /// Builds and starts the campaign battle of that level (Init then Start); false without it.
    bool StartBattle(int levelID = 1) {
        // Straight into the battle, as sim does: the lobby the start opened goes.
        Varkoss::LobbyUI::CloseWithPanels();
        if (!Controller().StartClassicMode(levelID)) return false;
        return Mode() != nullptr;
    }
    /// The running campaign mode, or null.
    Varkoss::ClassicMode* Mode() {
        auto* mode = dynamic_cast<Varkoss::ClassicMode*>(Controller().GameMode());
        return mode;
    }
    Engine::InputSystem* Input() { return m_media ? m_media->input.get() : nullptr; }

    std::unique_ptr<Engine::MediaSystems> m_media;
};

} // namespace TestSupport
