/*
 * Drives the battle controller through its states, clocks, mode starts and ends, and its start-up
 * links to the lobby, guide, analytics and audio. The fixture fetches the controller singleton and
 * records four of its events in m_broadcasts; a test then calls the controller, advances frames
 * with Step and reads back clocks, state, pool or that record. The controller does its start-up
 * work in the first Step, so anything it should find there has to be in place before. Classic
 * levels come from a JSON table that a test writes into a temporary resource root.
 */
#include "Varkoss/Battle/GameController.h"
#include "AnalyticsLines.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "GameBase/AudioManager.h"
#include "GameBase/EventManager.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/Pool/PoolManager.h"
#include "Lumet/SDK/AnalyticsAppHost.h"
#include "Lumet/SDK/SDKTypes.h"
#include "Varkoss/Battle/BattleTypes.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/DemoMode.h"
#include "Varkoss/Data/DataTypes.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/World/CampaignScreens.h"
#include "Varkoss/World/GameEvent.h"
#include "Varkoss/World/GuideHook.h"

#include <fstream>

using namespace Varkoss;

namespace {

// Length of one Step at 60 frames per second, so Step(60) stands for one second and Step(30) for
// half a second in the sums below.
constexpr float kFrame = 1.0f / 60.0f;

class GameControllerTest : public TestSupport::EngineTest {
protected:
    // Types are registered and the resource root is moved before the controller is fetched, so
    // whatever it loads later comes from the temporary folder.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Log::SetStderrLevel(Engine::LogType::Error);
        GameBase::RegisterGameBaseTypes();
        RegisterBattleTypes();
        RegisterDataTypes();
        Lumet::SDK::RegisterSDKTypes();
        m_assets = std::make_unique<TestSupport::TempDir>();
        Engine::Resources::SetRoot(m_assets->Path());
        // Drops a level table that an earlier test may have loaded; otherwise the levels written
        // by this test would not be read.
        LevelSetting::Unload();
        m_controller = GameController::Instance();
        // Records these four events in the order they arrive. The lambda copies e, because the
        // loop variable is gone by the time an event is sent.
        for (GameEvent e : {GameEvent::OnGamePause, GameEvent::OnGameResume, GameEvent::OnGuideStart,
                            GameEvent::OnGameStart})
            GameBase::EventManager::Instance()->Register(
                e, GameBase::EventManager::EventDelegate(
                       [this, e](const GameBase::EventParams&) { m_broadcasts.push_back(e); }));
    }
    // The runtime is taken down first, while its resource root still exists. The root then returns
    // to the real assets before the temporary folder is deleted along with the fixture's members.
    void TearDown() override {
        EngineTest::TearDown();
        LevelSetting::Unload();
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    }
    // Puts levelList, a JSON array as raw text, into an otherwise fixed table. The stream is a
    // temporary, so the file is flushed and closed when the statement ends and can be read at
    // once. Call it before the mode that needs the levels is started.
    void WriteLevels(const std::string& levelList) {
        auto file = m_assets->Path() / "Setting/LevelSetting.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"({"type": "LevelSetting", "levelList": )" << levelList << "}";
    }

    GameController& Controller() { return *m_controller; }

    // Not owned, and fetched once per test. The test that restarts the runtime asks Instance()
    // again instead of using this pointer.
    GameController* m_controller = nullptr;
    // Tests clear this after their preparation, so that what they compare holds just the events of
    // the step under test.
    std::vector<GameEvent> m_broadcasts;
    std::unique_ptr<TestSupport::TempDir> m_assets;
};

TEST_F(GameControllerTest, TimeScaleSlowsTheBattleClockButNotTheModesFrameTime) {
    Step();
    m_controller->StartDemoMode();
    ASSERT_TRUE(m_controller->IsGaming());
    // Over 60 frames of 1/60 s the battle clock gains 60 × 0.5 / 60 = 0.5 s, while the mode, which
    // is handed the plain frame time, counts a full second.
    GameController::SetTimeScale(0.5f);
    Step(60);
    EXPECT_NEAR(GameController::GameTime(), 0.5f, 1e-4);
    EXPECT_NEAR(GameController::DeltaTime(), 0.5f * kFrame, 1e-6);
    EXPECT_NEAR(m_controller->GameMode()->GameTime, 1.0f, 1e-4) << "GameUpdate gets the unscaled frame time";
    // The fixed step is scaled too: 0.02 s becomes 0.01 s.
    EXPECT_NEAR(GameController::FixedDeltaTime(), 0.5f * 0.02f, 1e-6);
}

TEST_F(GameControllerTest, BattleClockStandsStillOutsideGamingWhileDeltaTimeRefreshes) {
    Step();
    m_controller->StartDemoMode();
    Step(30);
    // Half a second of battle at scale 1. The three held states below must leave exactly this
    // value in place.
    const float running = GameController::GameTime();
    EXPECT_NEAR(running, 0.5f, 1e-4);
    struct Case {
        const char* name;
        void (GameController::*enter)();
    };
    const Case held[] = {{"Pause", &GameController::SetPause},
                         {"Guiding", &GameController::SetGuiding},
                         {"Ready", &GameController::SetReady}};
    // The states follow one another without a return to Gaming, so the clock has no chance to move
    // between cases.
    for (const Case& c : held) {
        (Controller().*c.enter)();
        // A scale other than 1 shows that DeltaTime is worked out again during the hold: it
        // becomes 2/60 s, although none of it reaches the battle clock.
        GameController::SetTimeScale(2.0f);
        Step(30);
        EXPECT_FLOAT_EQ(GameController::GameTime(), running) << c.name;
        EXPECT_NEAR(GameController::DeltaTime(), 2.0f * kFrame, 1e-6) << c.name;
        EXPECT_NEAR(m_controller->GameMode()->GameTime, 0.5f, 1e-4) << c.name << ": no GameUpdate";
        // The scale goes back to 1 and one more frame passes while the battle is still held, so
        // this frame does not add to the clock either.
        GameController::SetTimeScale(1.0f);
        Step();
    }
    // The last case left the controller Ready. Gaming picks the clock up where it stopped, so 30
    // frames take it from 0.5 to 1.0.
    m_controller->SetGaming();
    Step(30);
    EXPECT_NEAR(GameController::GameTime(), running + 0.5f, 1e-4);
}

TEST_F(GameControllerTest, StateOperationsBroadcastOnlyFromTheNamedStates) {
    using Op = void (GameController::*)();
    const Op ready = &GameController::SetReady, gaming = &GameController::SetGaming,
             pause = &GameController::SetPause, guiding = &GameController::SetGuiding;
    struct Case {
        const char* name;
        // Operations run in this order, starting from None, to reach the state that op is then
        // called in.
        std::vector<Op> before;
        Op op;
        std::vector<GameEvent> expected;
    };
    const Case cases[] = {
        {"pause from gaming", {gaming}, pause, {GameEvent::OnGamePause}},
        {"pause from guiding", {gaming, guiding}, pause, {}},
        {"pause from ready", {ready}, pause, {}},
        {"pause twice", {gaming, pause}, pause, {}},
        {"gaming from pause", {gaming, pause}, gaming, {GameEvent::OnGameResume}},
        {"gaming from guiding", {gaming, guiding}, gaming, {}},
        {"gaming from ready", {ready}, gaming, {}},
        {"guiding from gaming", {gaming}, guiding, {GameEvent::OnGuideStart}},
        {"guiding twice", {guiding}, guiding, {}},
        {"guiding from pause", {gaming, pause}, guiding, {GameEvent::OnGuideStart}},
        {"ready from gaming", {gaming}, ready, {}},
    };
    for (const Case& c : cases) {
        // Ending the game between cases keeps them independent; without it a case would begin in
        // the state the last one left.
        m_controller->EndGame(); // back to None
        for (Op op : c.before)
            (Controller().*op)();
        // The preparation may broadcast as well: reaching Guiding through Gaming sends
        // OnGuideStart, which must not count as a result of op.
        m_broadcasts.clear();
        (Controller().*c.op)();
        EXPECT_EQ(m_broadcasts, c.expected) << c.name;
    }
    // A change that sends no event still takes effect: the last case ended in Ready, and SetGaming
    // moves on to Gaming although that pair is silent in the table.
    m_controller->SetGaming();
    EXPECT_EQ(m_controller->State(), GameState::Gaming);
    m_controller->SetGuiding();
    EXPECT_EQ(m_controller->State(), GameState::Guiding);
}

TEST_F(GameControllerTest, ClassicModePlaysTheLevelTheLobbyNamesAndResetsTheClock) {
    WriteLevels(R"([{"id": 1, "name": "A"}, {"id": 2, "name": "B"}, {"id": 3, "name": "C"}])");
    Step();
    // The next level, not the last of the table; the last once every level is cleared.
    for (auto [cleared, expected] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 3}}) {
        // The level started is the one after the highest completed, held at the end of the table:
        // 0 gives 1, 2 gives 3, and 3 gives 3 again because there is no level 4.
        PlayerDataManager::Instance()->PlayerInfo().maxCompletedLevel = cleared;
        m_controller->StartClassicMode();
        auto* started = dynamic_cast<ClassicMode*>(m_controller->GameMode());
        ASSERT_TRUE(started && started->Level());
        EXPECT_EQ(started->Level()->id, expected) << cleared << " cleared";
        // The mode ends itself and the following Step lets it be freed, so the next round starts
        // with no earlier mode around.
        started->EndGame();
        Step();
    }
    PlayerDataManager::Instance()->PlayerInfo().maxCompletedLevel = 3;
    m_broadcasts.clear();
    m_controller->StartDemoMode();
    // Runs the clock up to about 0.5 s first; with a clock still at zero, the reset check below
    // would prove nothing.
    Step(30);
    ASSERT_GT(GameController::GameTime(), 0.0f);
    // Started over the running demo without an EndGame in between, so this also covers one mode
    // taking the place of another.
    m_controller->StartClassicMode();
    EXPECT_EQ(GameController::GameTime(), 0.0f);
    auto* mode = dynamic_cast<ClassicMode*>(m_controller->GameMode());
    ASSERT_TRUE(mode);
    ASSERT_TRUE(mode->Level());
    EXPECT_EQ(mode->Level()->id, 3);
    EXPECT_EQ(ClassicMode::Instance(), mode);
    EXPECT_EQ(m_controller->State(), GameState::Gaming) << "Init makes it Ready, Start Gaming";
    // The record was cleared before the demo began, so this single event has to account for both
    // starts and the half second between them.
    EXPECT_EQ(m_broadcasts, std::vector<GameEvent>{GameEvent::OnGameStart});
    EXPECT_EQ(m_controller->Pool(), GameBase::PoolManager::Instance()->FindPool(ClassicMode::POOL_NAME));
}

TEST_F(GameControllerTest, StartingWithoutALevelChangesNothing) {
    WriteLevels("[]");
    Step();
    // Pause is neither the state a fresh controller has nor one that a start would leave, so a
    // failed start that touched the state would show.
    m_controller->SetPause();
    m_controller->StartClassicMode();
    m_controller->StartEndlessMode(); // a new profile has no next level known
    EXPECT_EQ(m_controller->GameMode(), nullptr);
    EXPECT_EQ(m_controller->State(), GameState::Pause);
}

TEST_F(GameControllerTest, EndGameFromTheModeDropsItSafely) {
    WriteLevels(R"([{"id": 1}])");
    Step();
    m_controller->StartClassicMode();
    GameModeBase* mode = m_controller->GameMode();
    mode->Pause();
    EXPECT_FALSE(mode->Pool->IsActivated()) << "a paused battle's lifetimes stand still";
    mode->Continue();
    EXPECT_TRUE(mode->Pool->IsActivated());
    // The mode object is still executing when the controller lets go of it, so its deletion has to
    // wait for a later frame. From the next Step on, the local pointer mode must not be used.
    mode->EndGame(); // calls the controller's EndGame last, from inside itself
    EXPECT_EQ(m_controller->State(), GameState::None);
    EXPECT_EQ(m_controller->GameMode(), nullptr);
    // The mode's pool is gone at once, before the mode itself is freed, and the controller falls
    // back to the default pool so that Pool() still gives something usable.
    EXPECT_EQ(GameBase::PoolManager::Instance()->FindPool(ClassicMode::POOL_NAME), nullptr);
    EXPECT_EQ(m_controller->Pool(), &GameBase::PoolManager::Instance()->DefaultPool());
    Step(2); // the ended mode is freed here
    EXPECT_EQ(ClassicMode::Instance(), nullptr);
}

TEST_F(GameControllerTest, ModeSpawnsUnderGameTransFromItsPool) {
    Engine::SceneObject* battle = RT().CreateObject("Battle");
    // Set before the mode spawns anything, since spawned objects are expected to hang under this
    // object.
    m_controller->GameTrans = battle;
    m_controller->StartDemoMode();
    auto tmpl = Engine::Template::FromJson(Engine::Json::parse(R"({"name": "Spark"})"), "Test/Spark");
    GameModeBase* mode = m_controller->GameMode();
    Engine::SceneObject* lasting = mode->Spawn(tmpl);
    Engine::SceneObject* brief = mode->Spawn(tmpl, 0.5f);
    ASSERT_TRUE(lasting && brief);
    EXPECT_EQ(lasting->Parent(), battle);
    EXPECT_EQ(mode->Pool->Name(), DemoMode::POOL_NAME);
    // 45 frames are 0.75 s: past the 0.5 s given to brief, while lasting was spawned without a
    // lifetime and stays.
    Step(45);
    EXPECT_FALSE(brief->ActiveSelf()) << "returned by the pool after its time";
    EXPECT_TRUE(lasting->ActiveSelf());

    auto* enemy = RT().CreateObject("Enemy")->AddComponent<ActorDock>();
    mode->AddTeamActor(2, enemy);
    ASSERT_EQ(mode->TeamDict[2].size(), 1u) << "the team's list is made on first use";
    EXPECT_EQ(mode->TeamDict[2][0].Get(), enemy);
    // The end and one frame together clear what the mode spawned; the Battle object itself belongs
    // to the test and remains.
    mode->EndGame();
    Step();
    EXPECT_EQ(battle->ChildCount(), 0u) << "ending the showcase releases its pool";
}

TEST_F(GameControllerTest, StartUpAndBackgroundReachTheLobbyTheGuideAndTheAnalytics) {
    // The lobby sits above the battle floors: the controller reaches it through the installed
    // screens, at start and when a battle ends.
    struct Screens : CampaignScreens {
        int lobbies = 0, summaries = 0;
        void OpenLobby() override { ++lobbies; }
        void OpenSummary(bool) override { ++summaries; }
    } screens;
    // Both hooks are installed before the first Step, because that is when the controller opens
    // the lobby and starts the guide.
    CampaignScreens::Install(&screens);
    // The guide too sits above: the controller starts it through the installed hook, once.
    int guideStarts = 0;
    GuideHook::Install([&] { ++guideStarts; });
    TestSupport::LogCapture log;
    Step();
    EXPECT_EQ(screens.lobbies, 1);
    EXPECT_EQ(guideStarts, 1);
    EXPECT_EQ(TestSupport::AnalyticsEvents("GameLaunch").size(), 1u);
    auto* host = Lumet::SDK::AnalyticsAppHost::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetSceneObject()->Parent(), GameBase::GameMain::Instance()->GetSceneObject());
    log.Clear();
    auto& prefs = Engine::PreferenceStore::Shared();
    // Removes a profile that may already be stored, so that finding the key later proves that the
    // pause call wrote it.
    prefs.DeleteKey("Player");
    RT().SendApplicationPause(false);
    EXPECT_FALSE(prefs.HasKey("Player")) << "coming back saves nothing";
    RT().SendApplicationPause(true);
    const auto online = TestSupport::AnalyticsEvents("OnlineDuration");
    ASSERT_EQ(online.size(), 1u);
    EXPECT_NEAR(online[0]["parameters"]["Time"].get<double>(), GameBase::GameMain::Instance()->GameTime(),
                1e-4)
        << "seconds since the start, as a number";
    EXPECT_TRUE(prefs.HasKey("Player")) << "saved even when no battle runs";
    WriteLevels(R"([{"id": 1}])");
    m_controller->StartClassicMode();
    auto* mode = dynamic_cast<ClassicMode*>(m_controller->GameMode());
    ASSERT_TRUE(mode);
    // A lost battle opens the summary but does not pay out yet, so IsSummarized stays false until
    // the result window acts.
    mode->GameOver(false);
    EXPECT_EQ(screens.summaries, 1);
    EXPECT_FALSE(mode->IsSummarized()) << "the result window pays";
    mode->EndGame();
    // One lobby from the start-up and one from the end of the battle, while the guide count has
    // not moved.
    EXPECT_EQ(screens.lobbies, 2);
    EXPECT_EQ(guideStarts, 1);
    // screens and guideStarts are locals of this test. Both hooks are cleared before they go out
    // of scope, as the runtime is torn down only afterwards.
    CampaignScreens::Install(nullptr);
    GuideHook::Install({});
}

TEST_F(GameControllerTest, StartUpTakesTheVolumesFromTheProfileAndPlaysTheMusicOnlyWhenItIsOn) {
    struct Case {
        const char* name;
        float aeVolume, bgmVolume;
        bool music;
    };
    const Case cases[] = {
        {"both on", 1.0f, 1.0f, true},
        {"music off", 0.5f, 0.0f, false},
        {"effects off", 0.0f, 0.25f, true},
    };
    Engine::RegisterAudioTypes();
    for (const Case& c : cases) {
        RestartRuntime(); // a controller starts once
        // This test plays a real clip, so it leaves the fixture's temporary root for the project's
        // assets.
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        // Built on the current runtime and destroyed at the end of the round, before the next
        // RestartRuntime replaces that runtime.
        Engine::AudioSystem audio(RT()); // no device: what would sound is still known
        Player& profile = PlayerDataManager::Instance()->PlayerInfo();
        profile.AEVolume = c.aeVolume;
        profile.BGMVolume = c.bgmVolume;
        // Called for its side effect: it brings up the controller of the new runtime. The volumes
        // are already in the profile, ready for the start-up in the first Step.
        GameController::Instance();
        TestSupport::LogCapture log;
        Step(30);

        auto* manager = GameBase::AudioManager::Instance();
        EXPECT_FLOAT_EQ(manager->AEVolume(), c.aeVolume) << c.name;
        EXPECT_FLOAT_EQ(manager->BGMVolume(), c.bgmVolume) << c.name;
        EXPECT_EQ(manager->IsBGMPlaying(), c.music) << c.name;
        std::vector<Engine::AudioSystem::VoiceInfo> voices;
        audio.Voices(voices);
        if (c.music) {
            ASSERT_EQ(voices.size(), 1u) << c.name;
            ASSERT_NE(voices[0].clip, nullptr);
            EXPECT_EQ(voices[0].clip->ResourcePath(), "Audio/MainBGM") << c.name;
            EXPECT_FALSE(voices[0].clip->IsSilent()) << c.name;
            EXPECT_TRUE(voices[0].params.loop) << c.name;
            // 30 frames put the music at 0.5 s. The tolerance is half a frame, so music that began
            // one frame late, at 29/60 s, would fail.
            EXPECT_NEAR(voices[0].time, 30.0 / 60.0, 0.5 / 60.0)
                << c.name << ": the music runs from the start";
        } else {
            EXPECT_TRUE(voices.empty()) << c.name << ": nothing starts while the music is off";
        }
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << c.name;
    }
}

TEST_F(GameControllerTest, ASecondControllerStaysInert) {
    Engine::SceneObject* extra = RT().CreateObject("Extra");
    // Added as a component directly, past Instance(), which is how a scene could end up holding
    // two controllers.
    auto* second = extra->AddComponent<GameController>();
    ASSERT_NE(second, m_controller);
    EXPECT_EQ(GameController::Instance(), m_controller);
    Step();
    m_controller->StartDemoMode();
    Step(60);
    // If both controllers advanced the shared clock, 60 frames would give 2.0 instead of 1.0.
    EXPECT_NEAR(GameController::GameTime(), 1.0f, 1e-4) << "the clock advances once per frame";
}

} // namespace
