/*
 * Checks how ClassicMode runs its waves: which enemies are chosen, where and when they appear,
 * what holds them back, and how clearing a wave leads to the next one or to the result. A test
 * calls PlayWaves to replace level 1's waves, then Start, then steps frames and removes enemies
 * through the mode. Because the car is disarmed, kills happen only when a test makes them.
 * Expected times are counted in frames, 60 to the second.
 */
#include "BattleFixture.h"
#include "EditSetting.h"
#include "GameBase/EventManager.h"
#include "Varkoss/Battle/ScreenSpaceHelper.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Data/WaveSetting.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/World/GameEvent.h"

#include <cmath>
#include <map>

using namespace Varkoss;

namespace {

// `enemy` and `weight` are lists split by "|" and matched by position: "101|201" with "1|3" gives
// id 201 three times the weight of 101. The target equals the amount, so a wave asks for as many
// kills as it has enemies.
WaveData Wave(int id, const std::string& enemy, const std::string& weight, int amount, float delay) {
    WaveData w;
    w.id = id;
    w.enemy = enemy;
    w.weight = weight;
    w.enemyAmount = amount;
    w.target = amount;
    w.spawnDelay = delay;
    return w;
}

/// Battles of level 1 with waves authored by the test; the car does not fight back, so only the
/// test removes enemies.
class ClassicModeWaveTest : public TestSupport::BattleTest {
protected:
    /// Level 1 plays exactly these waves (added to the wave table under their ids).
    void PlayWaves(const std::vector<WaveData>& waves) {
        // Call this before Start, since the battle takes its waves from these tables. The ids keep
        // the order of `waves` even though each wave is inserted at the front of the table: 901
        // and 902 give "901|902".
        std::string ids;
        TestSupport::EditSetting<WaveSetting>([&](WaveSetting& table) {
            for (const WaveData& w : waves) {
                table.waveList.insert(table.waveList.begin(), w);
                ids += (ids.empty() ? "" : "|") + std::to_string(w.id);
            }
        });
        TestSupport::EditSetting<LevelSetting>([&](LevelSetting& table) {
            for (LevelData& level : table.levelList)
                if (level.id == 1) level.waves = ids;
        });
    }

    ClassicMode& Start() {
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method
        // has to return a reference.
        EXPECT_TRUE(StartBattle(1));
        DisarmCar();
        return *Mode();
    }

    void DisarmCar() {
        CarDock* car = Mode()->PlayerCar.Get();
        ASSERT_NE(car, nullptr);
        // Turns off every module of each add-on the car carries; empty slots are skipped. The car
        // itself keeps its modules and goes on driving.
        for (auto& addOn : car->addOns)
            if (ActorDock* dock = addOn.Get()) dock->ForEachModule([](Module<>& m) { m.SetEnable(false); });
    }

    // Collects the enemies of team 2 into a new list. Empty references and actors of other types
    // fail the cast and are left out. Working on a copy lets DespawnAll remove enemies while it
    // loops, although each removal changes the team's own list.
    std::vector<EnemyDock*> Alive() {
        std::vector<EnemyDock*> out;
        for (auto& ref : Mode()->TeamDict[2])
            if (auto* enemy = dynamic_cast<EnemyDock*>(ref.Get())) out.push_back(enemy);
        return out;
    }

    /// Despawns every enemy alive through the mode; returns how many of each id went.
    std::map<int, int> DespawnAll() {
        std::map<int, int> ids;
        for (EnemyDock* enemy : Alive()) {
            // The id is read before the enemy is handed back; one without data is counted under 0.
            ++ids[enemy->Data ? enemy->Data->id : 0];
            Mode()->DespawnEnemy(enemy);
        }
        return ids;
    }

    /// The digit the battle screen's countdown banner shows; 0 while the banner is hidden.
    static int CountDownDigit() {
        // The digit is found by comparing the banner's sprite with the number images, where index
        // 0 is the digit 1. A result of -1 means the banner is up but shows none of them.
        GameUI* ui = GameUI::Current();
        if (!ui || !ui->NextWaveTip->ActiveSelf()) return 0;
        for (size_t i = 0; i < ui->NumImages.size(); ++i)
            if (ui->NextWaveNum->sprite == ui->NumImages[i]) return static_cast<int>(i) + 1;
        return -1;
    }
    static bool BossWarningShown() {
        return GameUI::Current() && GameUI::Current()->BossWarning->ActiveSelf();
    }

    int* Count(GameEvent key) {
        // Shared between the listener and m_counters, so the returned pointer is good until the
        // test ends.
        auto counter = std::make_shared<int>(0);
        m_counters.push_back(counter);
        GameBase::EventManager::Instance()->Register(
            key,
            GameBase::EventManager::EventDelegate([counter](const GameBase::EventParams&) { ++*counter; }));
        return counter.get();
    }

    std::vector<std::shared_ptr<int>> m_counters;
};

TEST_F(ClassicModeWaveTest, ChoosesEnemiesByWeight) {
    struct Case {
        const char* weight;
        int spawns;
        double shareOfB; // of id 201
        double tolerance;
    };
    // Weights 1 and 3 give id 201 a share of 3/4. Over 400 random picks the standard deviation is
    // about 0.022, so a tolerance of 0.08 rarely fails by chance. A weight of 0 must never be
    // picked, so that case allows no deviation.
    for (const Case& c : {Case{"1|3", 400, 0.75, 0.08}, Case{"0|3", 60, 1.0, 0.0}}) {
        SCOPED_TRACE(c.weight);
        PlayWaves({Wave(901, "101|201", c.weight, c.spawns, 0.0f)});
        ClassicMode& mode = Start();
        std::map<int, int> seen;
        // The ten extra frames allow for a slow start, and the bound ends the loop should spawning
        // stall. Removing the enemies each frame keeps the field clear and counts every one once.
        for (int frame = 0; frame < c.spawns + 10 && mode.EnemyLeft() > 0; ++frame) {
            Step(1);
            for (auto [id, n] : DespawnAll())
                seen[id] += n;
        }
        const int total = seen[101] + seen[201];
        EXPECT_EQ(total, c.spawns);
        EXPECT_NEAR(static_cast<double>(seen[201]) / total, c.shareOfB, c.tolerance);
        // Health is added up per enemy: 60 for each 101 and 40 for each 201.
        EXPECT_EQ(mode.totalEnemyHealth, seen[101] * 60 + seen[201] * 40) << "unenhanced full health of each";
        mode.EndGame();
        Step(1);
        // Drops the edited tables so the next case edits freshly loaded ones and does not add a
        // second wave 901.
        WaveSetting::Unload();
        LevelSetting::Unload();
    }
}

TEST_F(ClassicModeWaveTest, LimitHoldsAnIdBackUntilOneGoes) {
    TestSupport::EditSetting<EnemySetting>([](EnemySetting& table) {
        for (EnemyData& e : table.enemyList)
            if (e.id == 301) e.limit = 2;
    });
    // Id 101 has weight 0, so 301 is the only possible pick. Once two are alive its weight drops
    // to 0 as well and spawning stops, with 8 of 10 still to come.
    PlayWaves({Wave(901, "301|101", "1|0", 10, 0.0f)});
    ClassicMode& mode = Start();
    Step(10);
    EXPECT_EQ(Alive().size(), 2u);
    EXPECT_EQ(mode.EnemyCount(301), 2);
    EXPECT_EQ(mode.CurWave->weightList[0], 0) << "the limit took its weight";
    EXPECT_EQ(mode.EnemyLeft(), 8);

    mode.DespawnEnemy(Alive().front());
    EXPECT_EQ(mode.CurWave->weightList[0], 1) << "the authored weight returns";
    // One replacement appears, which brings 301 back to its limit: two alive and 7 left, however
    // many frames follow.
    Step(3);
    EXPECT_EQ(Alive().size(), 2u);
    EXPECT_EQ(mode.EnemyLeft(), 7);
}

TEST_F(ClassicModeWaveTest, WaveLimitHoldsSpawnsThatFollowOnePerFrame) {
    // At one spawn per half second, three seconds would bring about six enemies, so the count of
    // three below is due to waveLimit and not to the delay.
    WaveData wave = Wave(901, "101", "1", 10, 0.5f);
    wave.waveLimit = 3;
    PlayWaves({wave});
    ClassicMode& mode = Start();
    Step(60 * 3);
    EXPECT_EQ(mode.CurWaveList().size(), 3u);
    EXPECT_EQ(mode.EnemyLeft(), 7) << "held at the wave's limit";

    auto alive = Alive();
    mode.DespawnEnemy(alive[0]);
    mode.DespawnEnemy(alive[1]);
    EXPECT_EQ(mode.CurWaveList().size(), 1u);
    // The held spawns are already overdue, so they do not wait another half second each: the count
    // goes from 1 to 2 to 3 on successive frames.
    Step(1);
    EXPECT_EQ(mode.CurWaveList().size(), 2u) << "the held spawns catch up one per frame";
    Step(1);
    EXPECT_EQ(mode.CurWaveList().size(), 3u);
    // EnemyLeft counts enemies still to spawn, not those alive: ten less the five spawned so far.
    EXPECT_EQ(mode.EnemyLeft(), 5);
    EXPECT_EQ(mode.waveKillCount.Value(), 2);
    EXPECT_EQ(mode.totalKillCount, 2);
}

TEST_F(ClassicModeWaveTest, ClearingAWaveEarlyStartsTheCountdownWhileItKeepsSpawning) {
    WaveData boss = Wave(902, "101", "1", 1, 1.0f);
    boss.isBossWave = true;
    boss.bossID = 401;
    boss.bossAmount = 2;
    PlayWaves({Wave(901, "101", "1", 5, 2.0f), boss});
    ClassicMode& mode = Start();
    int* nextWave = Count(GameEvent::OnNextWave);
    int* bossWave = Count(GameEvent::OnBossWave);
    Step(3);
    ASSERT_EQ(Alive().size(), 1u);
    // The only enemy alive is removed while four are still to spawn. An empty field is enough to
    // start the countdown; the wave's full target of 5 is not needed.
    DespawnAll();
    Step(1);
    EXPECT_EQ(*nextWave, 1);
    EXPECT_EQ(*bossWave, 1) << "the next wave is a boss wave";
    EXPECT_TRUE(mode.OnWaveCountDown());
    EXPECT_EQ(mode.EnemyLeft(), 4);
    ASSERT_NE(GameUI::Current(), nullptr);
    Step(2);
    EXPECT_EQ(CountDownDigit(), 5);

    // The wave's second enemy is due after 2 seconds, so one more has spawned by now. The
    // five-second countdown has just under 2 seconds left and shows 2.
    Step(60 * 3);
    EXPECT_EQ(mode.EnemyLeft(), 3) << "the cleared wave still spawns during the countdown";
    EXPECT_EQ(CountDownDigit(), 2);
    EXPECT_EQ(mode.GameWave.Value(), 1);
    EXPECT_EQ(*nextWave, 1) << "counted once";

    // Countdown 5 s, then the boss warning 3 s, then the next wave.
    Step(60 * 4);
    EXPECT_EQ(mode.GameWave.Value(), 1);
    EXPECT_TRUE(BossWarningShown());
    // Stops on the frame the wave changes, so the bosses are counted right as the wave begins.
    for (int frame = 0; frame < 60 * 3 && mode.GameWave.Value() == 1; ++frame)
        Step(1);
    EXPECT_EQ(mode.GameWave.Value(), 2);
    EXPECT_FALSE(mode.OnWaveCountDown());
    int bosses = 0;
    for (EnemyDock* enemy : Alive())
        bosses += enemy->Data && enemy->Data->id == 401;
    EXPECT_EQ(bosses, 2) << "a boss wave brings its bosses as it begins";
}

TEST_F(ClassicModeWaveTest, PausingHoldsTheCountdown) {
    PlayWaves({Wave(901, "101", "1", 1, 0.0f), Wave(902, "101", "1", 1, 0.0f)});
    ClassicMode& mode = Start();
    Step(2);
    DespawnAll();
    Step(1);
    ASSERT_TRUE(mode.OnWaveCountDown());
    mode.Pause();
    // Twice the length of the countdown; if it ran on during the pause, the second wave would have
    // begun.
    Step(60 * 10);
    EXPECT_EQ(mode.GameWave.Value(), 1) << "the countdown runs on battle time";
    mode.Continue();
    // The full five seconds and a few frames to spare. There is no boss warning to wait for here.
    Step(60 * 5 + 10);
    EXPECT_EQ(mode.GameWave.Value(), 2);
}

TEST_F(ClassicModeWaveTest, ClearingACheckpointSavesTheProgress) {
    WaveData checkpoint = Wave(901, "101", "1", 1, 0.0f);
    checkpoint.recordPoint = true;
    PlayWaves({checkpoint, Wave(902, "101", "1", 1, 0.0f)});
    ClassicMode& mode = Start();
    // Values set by hand, so that the stored profile can be told apart from its defaults.
    mode.totalCollectedToolBox = 77;
    mode.gameLevel = 2;
    Step(2);
    DespawnAll();
    // Longer than the countdown, so the next wave has begun and the checkpoint is behind.
    Step(60 * 6);
    ASSERT_EQ(mode.GameWave.Value(), 2);
    // Without this the checks would see the manager's copy in memory and would pass even if
    // nothing had been saved.
    PlayerDataManager::ResetInstance(); // read back what was stored
    EXPECT_EQ(Profile().maxCompletedWave, 901);
    EXPECT_EQ(Profile().totalCollectedToolBox, 77);
    EXPECT_EQ(Profile().recordedLevel, 2);
}

TEST_F(ClassicModeWaveTest, TheLastWaveClearedWinsAndPaysTheRewards) {
    PlayWaves({Wave(901, "101", "1", 1, 0.0f)});
    ClassicMode& mode = Start();
    const int goldBefore = Profile().gold.Value();
    Step(2);
    ASSERT_EQ(Alive().size(), 1u);
    // No wave follows, so clearing this one ends the battle with a win instead of starting a
    // countdown.
    DespawnAll();
    Step(1);
    EXPECT_TRUE(mode.IsGameOver());
    EXPECT_TRUE(mode.isWin);
    EXPECT_EQ(Controller().State(), GameState::Pause);
    EXPECT_TRUE(mode.IsSummarized()) << "the result window paid the summary";
    EXPECT_EQ(Profile().maxCompletedLevel, 1);
    EXPECT_EQ(Profile().maxKillOneTurn, 1);
    const int gold = mode.GetSummaryGold();
    EXPECT_GT(gold, 0);
    ASSERT_FALSE(mode.gainsList.empty());
    // Id 1 is gold, and the summary gold comes first in the list. The level's three rewards follow
    // as entries of their own, which makes four.
    EXPECT_EQ(mode.gainsList[0].id, 1);
    EXPECT_EQ(mode.gainsList[0].num, gold);
    // Level 1 rewards "1|2|2002" × "300|10|10" on top of the summary gold.
    EXPECT_EQ(mode.gainsList.size(), 4u);
    // Gold arrives twice over: the summary amount and the 300 from the level's first reward.
    EXPECT_EQ(Profile().gold.Value(), goldBefore + gold + 300);
    // The summary has already run, so a second call must leave the gold as it is.
    mode.Summary();
    EXPECT_EQ(Profile().gold.Value(), goldBefore + gold + 300) << "paid once";
}

TEST_F(ClassicModeWaveTest, DefeatPaysGoldOnly) {
    PlayWaves({Wave(901, "101", "1", 3, 0.0f)});
    ClassicMode& mode = Start();
    const int goldBefore = Profile().gold.Value();
    Step(3);
    mode.GameOver(false);
    // The opposite outcome is reported straight after the first and has to be ignored.
    mode.GameOver(true);
    EXPECT_FALSE(mode.isWin) << "the first outcome stands";
    // Summary gold is the single gain: a lost battle brings no level rewards and does not mark the
    // level as completed.
    EXPECT_EQ(mode.gainsList.size(), 1u);
    EXPECT_EQ(Profile().gold.Value(), goldBefore + mode.GetSummaryGold());
    EXPECT_EQ(Profile().maxCompletedLevel, 0);
}

TEST_F(ClassicModeWaveTest, SummaryGoldFollowsTheFormula) {
    // The value is health to the power of the first factor, times the second, cut to a whole
    // number: the square root of 1000 is 31.62, doubled is 63.25, giving 63. Zero health gives
    // zero.
    EXPECT_EQ(ClassicMode::SummaryValue(1000, 0.5f, 2.0f), 63);
    EXPECT_EQ(ClassicMode::SummaryValue(0, 0.5f, 2.0f), 0);
    ClassicMode& mode = Start();
    mode.totalEnemyHealth = 1000;
    const auto& setting = *GameSetting::Asset();
    EXPECT_EQ(mode.GetSummaryGold(),
              static_cast<int>(std::pow(1000.0f, setting.summaryGoldFactor1) * setting.summaryGoldFactor2));
}

TEST_F(ClassicModeWaveTest, SpawnPositionsFollowTheirRule) {
    ClassicMode& mode = Start();
    const glm::vec2 map = mode.mapExtends;
    const glm::vec2 screen = ScreenSpaceHelper::Extends();
    const glm::vec2 car(mode.PlayerCar->GetTransform().Position());
    // Between one and two units past the edge on either side: for an extent of 18, from 19 to 20.
    // The small slack absorbs float rounding.
    auto outside = [](float v, float a) {
        return std::fabs(v) >= a + 1.0f - 1e-4f && std::fabs(v) <= a + 2.0f + 1e-4f;
    };
    auto within = [](float v, float a) { return std::fabs(v) <= a + 1e-4f; };
    // Positions are random, so each rule is checked over many draws.
    for (int i = 0; i < 200; ++i) {
        // Rule 0 picks a side of the map: one axis lies just past the edge, the other within 80
        // percent of its extent so that corners are avoided. On an 11 by 18 map, a point above has
        // x within 8.8.
        const glm::vec2 p0 = mode.GetSpawnPos(0);
        EXPECT_TRUE((within(p0.x, 0.8f * map.x) && outside(p0.y, map.y)) ||
                    (within(p0.y, 0.8f * map.y) && outside(p0.x, map.x)));
        const glm::vec2 p1 = mode.GetSpawnPos(1);
        EXPECT_TRUE(within(p1.x, map.x) && within(p1.y, map.y));
        // Rule 2 is the same ring taken around the car, with the screen's extents in place of the
        // map's.
        const glm::vec2 d2 = mode.GetSpawnPos(2) - car;
        EXPECT_TRUE((within(d2.x, 0.8f * screen.x) && outside(d2.y, screen.y)) ||
                    (within(d2.y, 0.8f * screen.y) && outside(d2.x, screen.x)));
        const glm::vec2 p3 = mode.GetSpawnPos(3);
        EXPECT_TRUE(within(p3.x, map.x) && within(p3.y, map.y));
        // Rule 3 must satisfy both limits at once: inside the map and on the screen as seen from
        // the car.
        EXPECT_TRUE(within(p3.x - car.x, screen.x) && within(p3.y - car.y, screen.y));
        const glm::vec2 p4 = mode.GetSpawnPos(4);
        // Rule 4 mixes the two: past the map's edge on one axis, within 80 percent of the screen's
        // extent on the other, both measured from the map's centre and not from the car.
        EXPECT_TRUE((within(p4.x, 0.8f * screen.x) && outside(p4.y, map.y)) ||
                    (within(p4.y, 0.8f * screen.y) && outside(p4.x, map.x)));
    }
    // A rule number that is not known gives the map's centre.
    EXPECT_EQ(mode.GetSpawnPos(9), glm::vec2(0.0f));
}

} // namespace
