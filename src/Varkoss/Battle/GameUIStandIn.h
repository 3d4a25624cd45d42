#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/EventManager.h"

namespace Varkoss {

/// Stand-in for the battle screen (GameUI) until the screens are built. It keeps what the battle
/// itself needs of the screen: the wave countdown (five one-second steps of battle time) and the
/// boss warning (three seconds) on the task queue "WaveCountDown", ahead of the mode's next-wave
/// task. The car steers from the touch board, read from the engine's touches. No drawing.
class GameUIStandIn : public Engine::Component {
public:
    static constexpr int COUNT_DOWN_STEPS = 5;
    static constexpr float BOSS_WARNING_SEC = 3.0f;

    /// Opens the screen (a new scene object at the root); the one open screen, or null.
    static GameUIStandIn* Open();
    /// Closes (destroys) the open screen, if any.
    static void Close();
    static GameUIStandIn* Current() { return s_current.Get(); }

    /// The countdown digit shown now (5 … 1), 0 when no countdown runs.
    int CountDownDigit() const { return m_digit; }
    bool BossWarningShown() const { return m_bossWarning; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnNextWave(const GameBase::EventParams& param);
    void OnBossWave(const GameBase::EventParams& param);
    static Engine::Routine CountDownStep(Engine::Ref<GameUIStandIn> ui, float until, int digit);
    static Engine::Routine BossWarningStep(Engine::Ref<GameUIStandIn> ui);

    int m_digit = 0;
    bool m_bossWarning = false;
    Engine::Ref<GameBase::EventManager> m_eventBus;
    static inline Engine::Ref<GameUIStandIn> s_current;
};

} // namespace Varkoss
