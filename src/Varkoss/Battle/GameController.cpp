/*
 * Drives one game mode at a time through the current GameWorld: Update advances the clocks there
 * and, while Gaming, passes the frame on to the mode. Every mode start goes through RunMode, which
 * retires the old mode, publishes the new one and then calls its Init and Start. Retired modes
 * wait in a list until the next Update, so a mode can end itself from its own code. The state
 * setters write the state first and broadcast afterwards.
 */
#include "Varkoss/Battle/GameController.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "GameBase/AudioManager.h"
#include "GameBase/EventManager.h"
#include "GameBase/ResourceManager.h"
#include "Lumet/Analysis/AnalysisManager.h"
#include "Lumet/SDK/AnalyticsAppHost.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/DemoMode.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/World/CampaignScreens.h"
#include "Varkoss/World/GameEvent.h"
#include "Varkoss/World/GuideHook.h"

namespace Varkoss {

bool GameController::IsTheController() const {
    // HasInstance is asked first, so Instance is called only when there is one.
    return HasInstance() && Instance() == this;
}

void GameController::Awake() {
    MonoSingleton::Awake();
    if (!IsTheController()) return; // a second controller stays inert
    m_root = GameBase::GameMain::Instance();
    // The clocks belong to the controller of this run.
    GameWorld& world = GameWorld::Current();
    world.ResetClocks();
    world.SetState(GameState::None);
    world.SetController(this);
    Publish();
}

void GameController::Publish() {
    GameWorld& world = GameWorld::Current();
    world.SetMode(m_gameMode.get());
    // GameTrans is read at this moment; a later change reaches the world with the next Publish.
    world.SetSpawnParent(GameTrans.Get());
}

void GameController::Start() {
    if (!IsTheController()) return;
    // Without installed screens only the lobby is skipped; the rest of the start-up still runs.
    if (CampaignScreens* screens = CampaignScreens::Installed()) screens->OpenLobby();
    Init();
    Lumet::Analysis::AnalysisManager::Instance()->Event(Lumet::Analysis::AnalysisDefine::EVENT_GAME_LAUNCH);
}

void GameController::Init() {
    const Player& profile = PlayerDataManager::Instance()->PlayerInfo();
    GameBase::AudioManager* audio = GameBase::AudioManager::Instance();
    audio->SetAEVolume(profile.AEVolume);
    audio->SetBGMVolume(profile.BGMVolume);
    // The volume is read back after being set above; at zero the music clip is not even loaded.
    if (audio->BGMVolume() > 0.0f) PlayMainBGM(*audio);
    GuideHook::InitGuide();
    Lumet::SDK::AnalyticsAppHost::EnsureUnder(*GameBase::GameMain::Instance()->GetSceneObject());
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
    // Freed before GameUpdate runs, so a mode that ends itself in there survives until the
    // following frame.
    m_retiredModes.clear();
    const float frameTime = GetSceneObject()->GetRuntime().GetTime().deltaTime;
    // Read once, so the clocks and the mode act on the same answer even if the state changes
    // during this frame.
    const bool gaming = IsGaming();
    GameWorld::Current().AdvanceFrame(frameTime, gaming);
    if (!gaming) return;
    // The mode gets the frame time unscaled by the time scale.
    if (m_gameMode) m_gameMode->GameUpdate(frameTime);
}

void GameController::FixedUpdate() {
    if (!IsTheController()) return;
    GameWorld::Current().AdvanceFixedStep(GetSceneObject()->GetRuntime().GetTime().fixedDeltaTime);
}

// ---- modes -----------------------------------------------------------------------------------

void GameController::RetireMode() {
    // The move leaves m_gameMode null, so Publish then tells the world that no mode runs.
    if (m_gameMode) m_retiredModes.push_back(std::move(m_gameMode));
    Publish();
}

void GameController::RunMode(std::unique_ptr<GameModeBase> mode) {
    RetireMode();
    m_gameMode = std::move(mode);
    Publish();
    // The pointer stays valid if Init ends the mode, because the retired list still owns it. Its
    // address cannot be reused by a replacement either, which makes the comparison below reliable.
    GameModeBase* running = m_gameMode.get();
    running->Init();
    // Init may already have ended or replaced the mode.
    if (m_gameMode.get() == running) running->Start();
}

void GameController::StartClassicMode() {
    auto setting = LevelSetting::Asset();
    // The check for an empty list also makes back() below valid.
    if (!setting || setting->levelList.empty()) return;
    // The level the lobby names: the next one, or the last once every level is cleared.
    const LevelData* next = PlayerDataManager::Instance()->GetNextLevel();
    const LevelData level = next ? *next : setting->levelList.back();
    GameWorld::Current().ResetGameTime();
    RunMode(std::make_unique<ClassicMode>(&level));
}

bool GameController::StartClassicMode(int levelID) {
    auto setting = LevelSetting::Asset();
    const LevelData* found = setting ? setting->GetLevel(levelID) : nullptr;
    // Leaves before the clock or the running mode is touched, so a failed start changes nothing.
    if (!found) return false;
    const LevelData level = *found;
    GameWorld::Current().ResetGameTime();
    RunMode(std::make_unique<ClassicMode>(&level));
    return true;
}

void GameController::StartEndlessMode() {
    const LevelData* level = PlayerDataManager::Instance()->GetNextLevel();
    // There is no fallback to the last level here, unlike in StartClassicMode.
    if (!level) return;
    GameWorld::Current().ResetGameTime();
    auto mode = std::make_unique<ClassicMode>(level);
    // Set before RunMode, because Init and Start run inside that call.
    mode->isEndless = true;
    RunMode(std::move(mode));
}

void GameController::StartDemoMode() {
    RunMode(std::make_unique<DemoMode>());
}

void GameController::EndGame() {
    GameWorld::Current().SetState(GameState::None);
    // With no mode running this retires nothing and just publishes null again.
    RetireMode();
}

// ---- state -----------------------------------------------------------------------------------

void GameController::SetReady() {
    GameWorld::Current().SetState(GameState::Ready);
}

void GameController::SetGaming() {
    // Kept because SetState overwrites it. Pause to Gaming broadcasts OnGameResume, while Ready or
    // Guiding to Gaming broadcasts nothing.
    const GameState previous = State();
    GameWorld::Current().SetState(GameState::Gaming);
    if (previous == GameState::Pause) GameBase::EventManager::Instance()->Broadcast(GameEvent::OnGameResume);
}

void GameController::SetPause() {
    const GameState previous = State();
    GameWorld::Current().SetState(GameState::Pause);
    // A second SetPause in a row finds Pause as the previous state and stays silent.
    if (previous == GameState::Gaming) GameBase::EventManager::Instance()->Broadcast(GameEvent::OnGamePause);
}

void GameController::SetGuiding() {
    // Repeated calls are dropped so that listeners hear of one guide start only once.
    if (State() == GameState::Guiding) return;
    GameWorld::Current().SetState(GameState::Guiding);
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnGuideStart);
}

// ---- application -----------------------------------------------------------------------------

void GameController::ReportOnlineDurationAndSave() {
    // Falls back to 0 when the root is already gone; the event and the save still go ahead.
    const float appTime = m_root ? m_root->GameTime() : 0.0f;
    using Lumet::Analysis::AnalysisDefine;
    Lumet::Analysis::AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_ONLINE_DURATION,
                                                        {AnalysisDefine::PARAM_TIME, appTime});
    PlayerDataManager::Instance()->SavePlayerData();
}

void GameController::OnApplicationPause(bool paused) {
    // Coming back to the foreground reports and saves nothing.
    if (paused && IsTheController()) ReportOnlineDurationAndSave();
}

void GameController::OnDestroy() {
    // A duplicate must not clear the world the real controller still serves. The real one reports
    // first, then frees its modes and nulls the world's pointers so they do not outlast the
    // objects.
    if (!IsTheController()) return;
    ReportOnlineDurationAndSave();
    m_gameMode.reset();
    m_retiredModes.clear();
    GameWorld& world = GameWorld::Current();
    world.SetMode(nullptr);
    world.SetController(nullptr);
}

} // namespace Varkoss
