#include "Varkoss/Battle/GameController.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "GameBase/AudioManager.h"
#include "GameBase/EventManager.h"
#include "GameBase/Pool/PoolManager.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Battle/AnalyticsStandIn.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/DemoMode.h"
#include "Varkoss/Battle/GameEvent.h"
#include "Varkoss/Battle/GuideStandIn.h"
#include "Varkoss/Battle/LobbyStandIn.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"

#include <cstdio>

namespace Varkoss {

bool GameController::IsTheController() const {
    return HasInstance() && Instance() == this;
}

void GameController::Awake() {
    MonoSingleton::Awake();
    if (!IsTheController()) return; // a second controller stays inert
    m_root = GameBase::GameMain::Instance();
    // The clocks belong to the controller of this run.
    s_gameTime = 0.0f;
    s_deltaTime = 0.0f;
    s_fixedDeltaTime = 0.0f;
    timeScale = 1.0f;
}

void GameController::Start() {
    if (!IsTheController()) return;
    LobbyStandIn::Open();
    Init();
    AnalyticsStandIn::Event("GameLaunch");
}

void GameController::Init() {
    const Player& profile = PlayerDataManager::Instance()->PlayerInfo();
    GameBase::AudioManager* audio = GameBase::AudioManager::Instance();
    audio->SetAEVolume(profile.AEVolume);
    audio->SetBGMVolume(profile.BGMVolume);
    if (audio->BGMVolume() > 0.0f) PlayMainBGM(*audio);
    GuideStandIn::InitGuide();
    AnalyticsStandIn::EnsureSdkHost();
}

void GameController::PlayMainBGM(GameBase::AudioManager& audio) {
    auto setting = AudioSetting::Asset();
    if (!setting || setting->MainBGM.empty()) return;
    // Cached: the music switches of the pause and settings windows play it again.
    if (auto clip = GameBase::ResourceManager::Instance()->Load<Engine::AudioClip>(setting->MainBGM, true))
        audio.PlayBGM(clip);
}

void GameController::Update() {
    if (!IsTheController()) return;
    m_retiredModes.clear();
    const float frameTime = GetSceneObject()->GetRuntime().GetTime().deltaTime;
    s_deltaTime = frameTime * timeScale;
    if (m_state != GameState::Gaming) return;
    s_gameTime += s_deltaTime;
    // The mode gets the frame time unscaled by timeScale.
    if (m_gameMode) m_gameMode->GameUpdate(frameTime);
}

void GameController::FixedUpdate() {
    if (!IsTheController()) return;
    s_fixedDeltaTime = GetSceneObject()->GetRuntime().GetTime().fixedDeltaTime * timeScale;
}

GameBase::Pool* GameController::Pool() {
    if (m_gameMode && m_gameMode->Pool) return m_gameMode->Pool;
    return &GameBase::PoolManager::Instance()->DefaultPool();
}

// ---- modes -----------------------------------------------------------------------------------

void GameController::RetireMode() {
    if (m_gameMode) m_retiredModes.push_back(std::move(m_gameMode));
}

void GameController::RunMode(std::unique_ptr<GameModeBase> mode) {
    RetireMode();
    m_gameMode = std::move(mode);
    GameModeBase* running = m_gameMode.get();
    running->Init();
    // Init may already have ended or replaced the mode.
    if (m_gameMode.get() == running) running->Start();
}

void GameController::StartClassicMode() {
    auto setting = LevelSetting::Asset();
    if (!setting || setting->levelList.empty()) return;
    const LevelData level = setting->levelList.back();
    s_gameTime = 0.0f;
    RunMode(std::make_unique<ClassicMode>(&level));
}

bool GameController::StartClassicMode(int levelID) {
    auto setting = LevelSetting::Asset();
    const LevelData* found = setting ? setting->GetLevel(levelID) : nullptr;
    if (!found) return false;
    const LevelData level = *found;
    s_gameTime = 0.0f;
    RunMode(std::make_unique<ClassicMode>(&level));
    return true;
}

void GameController::StartEndlessMode() {
    const LevelData* level = PlayerDataManager::Instance()->GetNextLevel();
    if (!level) return;
    s_gameTime = 0.0f;
    auto mode = std::make_unique<ClassicMode>(level);
    mode->isEndless = true;
    RunMode(std::move(mode));
}

void GameController::StartDemoMode() {
    RunMode(std::make_unique<DemoMode>());
}

void GameController::EndGame() {
    m_state = GameState::None;
    RetireMode();
}

// ---- state -----------------------------------------------------------------------------------

void GameController::SetReady() {
    m_state = GameState::Ready;
}

void GameController::SetGaming() {
    const GameState previous = m_state;
    m_state = GameState::Gaming;
    if (previous == GameState::Pause) GameBase::EventManager::Instance()->Broadcast(GameEvent::OnGameResume);
}

void GameController::SetPause() {
    const GameState previous = m_state;
    m_state = GameState::Pause;
    if (previous == GameState::Gaming) GameBase::EventManager::Instance()->Broadcast(GameEvent::OnGamePause);
}

void GameController::SetGuiding() {
    if (m_state == GameState::Guiding) return;
    m_state = GameState::Guiding;
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnGuideStart);
}

// ---- application -----------------------------------------------------------------------------

void GameController::ReportOnlineDurationAndSave() {
    const float appTime = m_root ? m_root->GameTime() : 0.0f;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", appTime);
    AnalyticsStandIn::Event("OnlineDuration", std::string("Time = ") + seconds);
    PlayerDataManager::Instance()->SavePlayerData();
}

void GameController::OnApplicationPause(bool paused) {
    if (paused && IsTheController()) ReportOnlineDurationAndSave();
}

void GameController::OnDestroy() {
    if (!IsTheController()) return;
    ReportOnlineDurationAndSave();
    m_gameMode.reset();
    m_retiredModes.clear();
}

} // namespace Varkoss
