#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/GameMain.h"
#include "GameBase/MonoSingleton.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameState.h"
#include "Varkoss/World/GameWorld.h"

#include <glm/glm.hpp>
#include <memory>

namespace GameBase {
class AudioManager;
class Pool;
} // namespace GameBase

namespace Varkoss {

/// The one battle controller: opens the lobby at start-up, owns the game state, the battle clocks
/// and the running game mode, and starts the campaign (ClassicMode) or the garage showcase
/// (DemoMode). State changes are broadcast on the event bus under GameEvent keys.
///
/// The clocks, the state and the running mode live in the run's GameWorld, which the controller
/// keeps; actors read them there. The controller runs before ordinary components in every phase
/// (order -1000) so the clocks are fresh for the frame that reads them.
class GameController : public GameBase::MonoSingleton<GameController> {
public:
    /// Parent of every object a mode spawns (null: the scene root).
    Engine::Ref<Engine::SceneObject> GameTrans;
    /// Environment parent; not read.
    Engine::Ref<Engine::SceneObject> EnvTrans;
    /// Reference point of the scrolling scenery.
    glm::vec2 ViewPos{0.0f};
    /// Not read.
    glm::vec2 Speed{0.0f};
    /// Light direction for drop shadows; the campaign sets (1, 1, 0).
    glm::vec3 SimulatedSunPos{0.0f};

    /// Battle speed factor; 1 in a new run.
    static float TimeScale() { return GameWorld::TimeScale(); }
    static void SetTimeScale(float scale) { GameWorld::SetTimeScale(scale); }

    GameState State() const { return GameWorld::State(); }
    bool IsGaming() const { return GameWorld::IsGaming(); }
    /// The running mode, or null. Owned by the controller until EndGame.
    GameModeBase* GameMode() const { return m_gameMode.get(); }

    /// Battle clock, seconds: reset when a campaign battle starts, advanced only in Gaming.
    static float GameTime() { return GameWorld::GameTime(); }
    /// This frame's engine frame time × the time scale, seconds.
    static float DeltaTime() { return GameWorld::DeltaTime(); }
    /// The engine's physics step × the time scale, seconds.
    static float FixedDeltaTime() { return GameWorld::FixedDeltaTime(); }

    /// The running mode's pool, or the pool manager's default pool when no mode runs (or the
    /// mode has none). Owned by the pool manager.
    GameBase::Pool* Pool() { return GameWorld::Pool(); }

    /// The profile's next level (the last one once all are cleared) as a campaign battle; nothing
    /// without levels.
    void StartClassicMode();
    /// The level of that id as a campaign battle (the autopilot, the tests); false and nothing
    /// started when the level settings have no such level.
    bool StartClassicMode(int levelID);
    /// The profile's next level as an endless campaign battle; nothing without one.
    void StartEndlessMode();
    /// The garage showcase; the battle clock is not reset.
    void StartDemoMode();
    /// State None, no mode. Called by the modes at the end of their own EndGame: the mode
    /// object lives on until the next frame, so its EndGame may finish safely.
    void EndGame();

    void SetReady();
    /// Broadcasts OnGameResume when the previous state was Pause.
    void SetGaming();
    /// Broadcasts OnGamePause when the previous state was Gaming.
    void SetPause();
    /// Broadcasts OnGuideStart unless already guiding.
    void SetGuiding();

    int ExecutionOrder() const override { return -1000; }
    void Awake() override;
    /// Application start: lobby, volumes, guide, analytics host, "GameLaunch".
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    /// Going to the background: "OnlineDuration" and the profile is saved.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        v("GameTrans", GameTrans);
        v("EnvTrans", EnvTrans);
        v("ViewPos", ViewPos);
        v("Speed", Speed);
        v("SimulatedSunPos", SimulatedSunPos);
    }

private:
    bool IsTheController() const;
    void Init();
    /// The AudioSetting's MainBGM as the music; nothing when the setting or the clip is missing.
    void PlayMainBGM(GameBase::AudioManager& audio);
    void RunMode(std::unique_ptr<GameModeBase> mode);
    void RetireMode();
    /// Tells the world which mode runs and where spawns go.
    void Publish();
    void ReportOnlineDurationAndSave();

    std::unique_ptr<GameModeBase> m_gameMode;
    /// A mode that ended (or was replaced) during this frame; freed at the next frame.
    std::vector<std::unique_ptr<GameModeBase>> m_retiredModes;
    /// Cached so the destruction hook can read the application clock while the root goes too.
    Engine::Ref<GameBase::GameMain> m_root;
};

} // namespace Varkoss
