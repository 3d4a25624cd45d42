#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Core/SceneObject.h"
#include "Varkoss/World/GameState.h"

namespace Engine {
class Component;
}
namespace GameBase {
class Pool;
}

namespace Varkoss {

class BattleScreen;
class CampaignBattle;
class GameModeBase;

/// What every floor of the battle shares within one run: the battle clocks, the game state, the
/// running mode and its pool, the campaign battle and the screen it talks to. The game controller
/// writes it; docks, modules and screens read it. One per runtime, so a new runtime starts clean.
///
/// Clocks: battle code measures cooldowns, spawn times and lifetimes with GameTime (advanced only
/// in Gaming), moves things by DeltaTime in frame code and by FixedDeltaTime in physics-step code,
/// so pausing and the time scale act on the whole battle at once.
class GameWorld {
public:
    /// The current runtime's world, made on first use.
    static GameWorld& Current() { return Engine::RuntimeLocal<GameWorld>::Get(); }

    // ---- clocks (seconds) ----
    /// Battle clock: reset when a campaign battle starts, advanced only in Gaming.
    static float GameTime() { return Current().m_gameTime; }
    /// This frame's engine frame time × the time scale.
    static float DeltaTime() { return Current().m_deltaTime; }
    /// The engine's physics step × the time scale.
    static float FixedDeltaTime() { return Current().m_fixedDeltaTime; }
    /// Battle speed factor; 1 in a new run.
    static float TimeScale() { return Current().m_timeScale; }
    static void SetTimeScale(float scale) { Current().m_timeScale = scale; }

    /// Called by the controller: the frame's and the physics step's clocks.
    void AdvanceFrame(float frameTime, bool gaming);
    void AdvanceFixedStep(float fixedFrameTime) { m_fixedDeltaTime = fixedFrameTime * m_timeScale; }
    void ResetGameTime() { m_gameTime = 0.0f; }
    /// A new run's clocks: all zero, time scale 1.
    void ResetClocks();

    // ---- state and mode ----
    static GameState State() { return Current().m_state; }
    static bool IsGaming() { return Current().m_state == GameState::Gaming; }
    void SetState(GameState state) { m_state = state; }

    /// Whether the game controller of this run exists: without it there is no battle to reach.
    static bool HasController() { return static_cast<bool>(Current().m_controller); }
    /// The controller, as the component routines of the battle may run on; null without one.
    static Engine::Component* Controller() { return Current().m_controller.Get(); }
    void SetController(Engine::Component* controller) { m_controller = controller; }

    /// The running mode, or null. Owned by the controller.
    static GameModeBase* Mode() { return Current().m_mode; }
    void SetMode(GameModeBase* mode) { m_mode = mode; }
    /// The running mode's pool, or the pool manager's default pool when no mode runs (or the mode
    /// has none). Owned by the pool manager.
    static GameBase::Pool* Pool();

    /// Parent of every object a mode spawns (null: the scene root).
    static Engine::SceneObject* SpawnParent() { return Current().m_spawnParent.Get(); }
    void SetSpawnParent(Engine::SceneObject* parent) { m_spawnParent = parent; }

    /// The most recently made campaign battle while it exists, or null.
    static CampaignBattle* Campaign() { return Current().m_campaign; }
    void SetCampaign(CampaignBattle* campaign) { m_campaign = campaign; }

    /// The battle screen the program installed, or null (then battles run without one).
    static BattleScreen* Screen() { return Current().m_screen; }
    void SetScreen(BattleScreen* screen) { m_screen = screen; }

private:
    float m_gameTime = 0.0f;
    float m_deltaTime = 0.0f;
    float m_fixedDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    GameState m_state = GameState::None;
    Engine::Ref<Engine::Component> m_controller;
    GameModeBase* m_mode = nullptr;
    Engine::Ref<Engine::SceneObject> m_spawnParent;
    CampaignBattle* m_campaign = nullptr;
    BattleScreen* m_screen = nullptr;
};

} // namespace Varkoss
