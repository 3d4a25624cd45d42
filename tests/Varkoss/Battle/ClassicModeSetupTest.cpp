/*
 * Checks how ClassicMode sets up a battle, what it restores from the profile, and how turrets,
 * upgrades and tool boxes behave before it is torn down. Profile values are written before
 * StartBattle, which reads them; after that a test changes the mode directly and steps frames to
 * let battle time pass. Events are counted through listeners registered with the EventManager.
 * Tests that play several battles end each one and step a frame before starting the next.
 */
#include "BattleFixture.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Resources/Layers.h"
#include "GameBase/EventManager.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Data/LevelUpSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/World/GameEvent.h"

#include <algorithm>
#include <filesystem>

using namespace Varkoss;

namespace {

class ClassicModeSetupTest : public TestSupport::BattleTest {
protected:
    /// Counts broadcasts of a key while the test runs.
    int* Count(GameEvent key) {
        // The delegate and m_counters share ownership of the number. The raw pointer handed back
        // therefore stays valid for the whole test, and a late broadcast still has something to
        // write to.
        auto counter = std::make_shared<int>(0);
        m_counters.push_back(counter);
        GameBase::EventManager::Instance()->Register(
            key,
            GameBase::EventManager::EventDelegate([counter](const GameBase::EventParams&) { ++*counter; }));
        return counter.get();
    }
    // Counts the turrets attached to the car, which differs from the team's size: a turret spawned
    // on its own joins the team but not this list. Gives 0 when there is no car or no list.
    int CarriedTurrets() {
        CarDock* car = Mode()->PlayerCar.Get();
        return car && car->TurretList ? static_cast<int>(car->TurretList->size()) : 0;
    }
    // Adds the cost of each entry whose level is at or below `level`, in whatever order the table
    // lists them. This is the amount taken off the collected tool boxes when a checkpoint is
    // restored.
    static int LevelUpCostsUpTo(int level) {
        int sum = 0;
        for (const LevelUpData& entry : LevelUpSetting::Asset()->dataList)
            if (entry.level <= level) sum += entry.cost;
        return sum;
    }

    std::vector<std::shared_ptr<int>> m_counters;
};

TEST_F(ClassicModeSetupTest, EveryMapStartsTheCarClearOfBlocksAndItDrivesAway) {
    // The car starts at the map's centre heading up and never stops: with nothing pressed it
    // must leave its spawn point, whatever the map.
    auto levels = LevelSetting::Asset();
    ASSERT_TRUE(levels);
    ASSERT_FALSE(levels->levelList.empty());
    const uint32_t blocks = Engine::Layers::GetMask({"StaticObstacle"});
    std::vector<int> maps;
    for (const LevelData& level : levels->levelList) {
        SCOPED_TRACE("level " + std::to_string(level.id) + ", map " + std::to_string(level.mapID));
        ASSERT_TRUE(StartBattle(level.id));
        // Without enemies, only the map can stop the car from moving.
        Mode()->isSpawnEnemy = false;
        maps.push_back(level.mapID);
        CarDock* car = Mode()->PlayerCar.Get();
        ASSERT_NE(car, nullptr);
        const glm::vec2 spawn(car->GetTransform().Position());
        const float radius = car->GetModule<CarMoveModule>()->Radius();
        ASSERT_GT(radius, 0.0f);
        // A car's length of free ground all round, so the first turn never meets a block either.
        const auto near = Engine::Physics2D::OverlapCircleAll(spawn, radius * 2.0f, blocks);
        for (const Engine::Collider2D* c : near)
            ADD_FAILURE() << "block at the spawn point: " << c->GetSceneObject()->Name();
        // Two seconds at 60 frames a second; a car held by a block would still be within 2 units
        // of its start.
        Step(120);
        EXPECT_GT(glm::length(glm::vec2(car->GetTransform().Position()) - spawn), 2.0f) << "not pinned";
        // The battle must be over before the next level starts, or its objects would still be
        // around for the next overlap check.
        Controller().EndGame();
        Step(1);
    }
    // Every map template is some level's, so each one was checked above.
    std::sort(maps.begin(), maps.end());
    // unique drops only neighbouring duplicates, hence the sort first. Levels may share a map: ids
    // 2, 1, 2 become 1, 2 and count as two maps.
    maps.erase(std::unique(maps.begin(), maps.end()), maps.end());
    size_t templates = 0;
    // rfind with position 0 is a starts-with test, so only files whose names begin with "Map" are
    // counted. A template that no level uses makes the two counts differ.
    for (const auto& file : std::filesystem::directory_iterator(VARKOSS_SOURCE_DIR "/assets/Prefab/Level"))
        if (file.path().filename().string().rfind("Map", 0) == 0) ++templates;
    EXPECT_EQ(maps.size(), templates);
}

// Level 1 plays waves 11 … 16; wave 13 is its checkpoint.
TEST_F(ClassicModeSetupTest, ResumesAfterTheCheckpointWithRestoredToolBoxes) {
    struct Case {
        const char* name;
        int maxCompletedWave;
        int expectedIndex;
        int expectedLevel; // wave 14 raises the battle level as it begins
    };
    // Wave 13 is at index 2 of level 1, so play resumes at index 3, wave 14. Wave 23 is not in
    // this level, so play begins at index 0, wave 11. Both keep the recorded level 3, and only the
    // first goes up to 4 as its wave begins.
    for (const Case& c :
         {Case{"checkpoint of this level", 13, 3, 4}, Case{"checkpoint of another level", 23, 0, 3}}) {
        SCOPED_TRACE(c.name);
        Profile().maxCompletedWave = c.maxCompletedWave;
        Profile().totalCollectedToolBox = 200;
        Profile().recordedLevel = 3;
        ASSERT_TRUE(StartBattle(1));
        ClassicMode& mode = *Mode();
        EXPECT_EQ(mode.CurWaveIndex(), c.expectedIndex);
        // GameWave counts from one while the index counts from zero: index 3 shows as wave 4.
        EXPECT_EQ(mode.GameWave.Value(), c.expectedIndex + 1);
        ASSERT_NE(mode.CurWave, nullptr);
        EXPECT_EQ(mode.CurWave->id, 11 + c.expectedIndex);
        EXPECT_EQ(mode.gameLevel, c.expectedLevel);
        if (c.expectedIndex > 0) {
            // Restored against the checkpoint's level, before the wave's own level-up.
            EXPECT_EQ(mode.totalCollectedToolBox, 200);
            EXPECT_EQ(mode.ToolBox.Value(), 200 - LevelUpCostsUpTo(3));
        } else {
            // Away from a checkpoint the 200 recorded boxes are ignored and the level's own
            // starting amount applies.
            EXPECT_EQ(mode.totalCollectedToolBox, mode.Level()->initialTool);
            EXPECT_EQ(mode.ToolBox.Value(), mode.Level()->initialTool);
        }
        mode.EndGame();
        Step(1);
    }
}

TEST_F(ClassicModeSetupTest, RestoredToolBoxesNeverGoBelowZero) {
    // The balance is the collected boxes less the upgrade costs up to the recorded level. With 10
    // collected against level 4 it stops at zero and does not turn into a debt.
    Profile().maxCompletedWave = 13;
    Profile().totalCollectedToolBox = 10;
    Profile().recordedLevel = 4;
    ASSERT_TRUE(StartBattle(1));
    EXPECT_EQ(Mode()->ToolBox.Value(), 0);
}

TEST_F(ClassicModeSetupTest, CarLevelIsCappedByItsKindWhileTheBattleLevelIsNot) {
    Profile().recordedLevel = 7; // car kind 1 and turret kind 1 have 5 levels
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    // The battle level keeps the recorded 7, while the car and the turret each take the highest
    // level their kind has, 5.
    EXPECT_EQ(mode.gameLevel, 7);
    ASSERT_NE(mode.PlayerCar.Get(), nullptr);
    ASSERT_NE(mode.PlayerCar->Data, nullptr);
    EXPECT_EQ(mode.PlayerCar->Data->level, 5);
    ASSERT_EQ(mode.equipedTurret.size(), 1u);
    EXPECT_EQ(mode.equipedTurret[0].type, 1);
    EXPECT_EQ(mode.equipedTurret[0].level, 5);
}

TEST_F(ClassicModeSetupTest, BuildsTheBattlefield) {
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    EXPECT_EQ(Controller().State(), GameState::Gaming);
    EXPECT_TRUE(mode.isSpawnEnemy);
    ASSERT_NE(mode.GameMap.Get(), nullptr);
    EXPECT_NE(mode.GameMap->Find("BG"), nullptr);
    EXPECT_FLOAT_EQ(mode.mapExtends.x, 11.0f);
    EXPECT_FLOAT_EQ(mode.mapExtends.y, 18.0f);
    // Team 1 is the player's side; at the start it holds the car and nothing else.
    ASSERT_EQ(mode.TeamDict[1].size(), 1u);
    EXPECT_EQ(mode.TeamDict[1][0].Get(), mode.PlayerCar.Get());
    EXPECT_EQ(mode.Player(), mode.PlayerCar.Get());
    EXPECT_EQ(mode.maxTurretCount, 3); // player level 1
    EXPECT_EQ(mode.ToolBox.Value(), 30);
    EXPECT_EQ(GameController::Instance()->SimulatedSunPos, glm::vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(ClassicModeSetupTest, SettingThePlayerToSomethingButACarStoresNone) {
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    Step(1);
    // A turret is a valid actor on the player's own team, so the type alone decides the outcome.
    // The earlier car is cleared as well, not kept.
    TurretDock* turret = mode.SpawnTurret(mode.equipedTurret[0]);
    ASSERT_NE(turret, nullptr);
    mode.SetPlayer(turret);
    EXPECT_EQ(mode.Player(), nullptr);
    EXPECT_EQ(mode.PlayerCar.Get(), nullptr);
}

TEST_F(ClassicModeSetupTest, TurretPurchaseSpendsOnlyWhenATurretIsPlaced) {
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    int* spawned = Count(GameEvent::OnSpawnTurret);
    const TurretData data = mode.equipedTurret[0];
    ASSERT_EQ(data.resourceCost, 10);

    // One box short of the price of 10: the purchase has to fail before anything is spent or
    // attached.
    mode.ToolBox.SetValue(9);
    EXPECT_EQ(mode.AddTurret(data), nullptr) << "too few tool boxes";
    EXPECT_EQ(mode.ToolBox.Value(), 9);
    EXPECT_EQ(CarriedTurrets(), 0);

    mode.ToolBox.SetValue(100);
    // The car takes three turrets at player level 1, so the balance runs 90, 80, 70. The fourth
    // purchase below is affordable and fails only for want of room, leaving 70.
    for (int i = 1; i <= 3; ++i) {
        TurretDock* turret = mode.AddTurret(data);
        ASSERT_NE(turret, nullptr);
        EXPECT_EQ(turret->TeamID, 1);
        EXPECT_EQ(mode.ToolBox.Value(), 100 - 10 * i);
        EXPECT_EQ(CarriedTurrets(), i);
        Step(1);
    }
    EXPECT_EQ(mode.AddTurret(data), nullptr) << "the car is full";
    EXPECT_EQ(mode.ToolBox.Value(), 70);
    EXPECT_EQ(*spawned, 3);
    // The car and its three turrets.
    EXPECT_EQ(mode.TeamDict[1].size(), 4u);
}

TEST_F(ClassicModeSetupTest, DespawnedTurretLeavesItsTeam) {
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    int* despawned = Count(GameEvent::OnDespawnTurret);
    // SpawnTurret places a turret without payment or attachment, so the team grows to two while
    // the car still carries none.
    TurretDock* turret = mode.SpawnTurret(mode.equipedTurret[0]);
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(mode.TeamDict[1].size(), 2u);
    EXPECT_EQ(CarriedTurrets(), 0) << "a free turret is not attached";
    mode.DespawnTurret(turret);
    EXPECT_EQ(mode.TeamDict[1].size(), 1u);
    // Despawning switches the object off and does not destroy it at once, so the pointer can still
    // be read here.
    EXPECT_FALSE(turret->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(*despawned, 1);
}

TEST_F(ClassicModeSetupTest, UpgradeAllCoolsDownInBattleTimeOnly) {
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    int* levelUps = Count(GameEvent::OnLevelUp);
    const float coolDown = GameSetting::Asset()->upgradeColdDown;
    ASSERT_GT(coolDown, 1.0f);
    mode.ToolBox.SetValue(1000);
    Step(1);

    // Read before upgrading, because the cost depends on the battle level, which the upgrade
    // raises.
    const int cost = mode.GetUpgradeCost();
    EXPECT_EQ(cost, LevelUpSetting::Asset()->GetLevelCost(1));
    ASSERT_TRUE(mode.UpgradeAll());
    EXPECT_EQ(mode.ToolBox.Value(), 1000 - cost);
    EXPECT_EQ(mode.gameLevel, 2);
    EXPECT_EQ(*levelUps, 1);
    // The equipped turret's data rises within the call itself; the car's level is looked at after
    // a frame has passed.
    EXPECT_EQ(mode.equipedTurret[0].level, 2);
    Step(1);
    EXPECT_EQ(mode.PlayerCar->Data->level, 2) << "the car follows the battle level";

    const int before = mode.ToolBox.Value();
    EXPECT_FALSE(mode.UpgradeAll()) << "still cooling down";
    mode.Pause();
    // A second longer than the whole cooldown, so if paused time counted, the next upgrade would
    // go through.
    Step(static_cast<int>(coolDown * 60) + 60);
    mode.Continue();
    EXPECT_FALSE(mode.UpgradeAll()) << "paused time does not count";
    EXPECT_EQ(mode.ToolBox.Value(), before);
    // Nearly the full cooldown is still due, since only one frame of play has passed since the
    // upgrade. The two extra frames cover the fraction lost in the cast to int.
    Step(static_cast<int>(coolDown * 60) + 2);
    EXPECT_TRUE(mode.UpgradeAll());
    EXPECT_EQ(mode.gameLevel, 3);
}

TEST_F(ClassicModeSetupTest, UpgradeAllNeedsTheToolBoxes) {
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    // A refused upgrade leaves the battle level and so the cost unchanged, which is why the same
    // expression can check the balance afterwards.
    mode.ToolBox.SetValue(mode.GetUpgradeCost() - 1);
    EXPECT_FALSE(mode.UpgradeAll());
    EXPECT_EQ(mode.gameLevel, 1);
    EXPECT_EQ(mode.ToolBox.Value(), mode.GetUpgradeCost() - 1);
}

TEST_F(ClassicModeSetupTest, EquippedTurretAtItsTopLevelIsLeftAlone) {
    // Level 5 is the top for this turret kind. The upgrade still succeeds and lifts the battle
    // level to 6, but no turret upgrade is announced.
    Profile().recordedLevel = 5;
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    int* upgrades = Count(GameEvent::OnTurretUpgrade);
    mode.ToolBox.SetValue(1000);
    ASSERT_TRUE(mode.UpgradeAll());
    EXPECT_EQ(mode.equipedTurret[0].level, 5);
    EXPECT_EQ(*upgrades, 0);
    EXPECT_EQ(mode.gameLevel, 6);
}

TEST_F(ClassicModeSetupTest, ToolBoxesSpendOnlyWhatIsHeld) {
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    mode.ToolBox.SetValue(5);
    // Asking for 6 with 5 held takes nothing at all, not the 5 available; asking for exactly what
    // is held leaves 0.
    EXPECT_FALSE(mode.ReduceToolBox(6));
    EXPECT_EQ(mode.ToolBox.Value(), 5);
    EXPECT_TRUE(mode.ReduceToolBox(5));
    EXPECT_EQ(mode.ToolBox.Value(), 0);
}

TEST_F(ClassicModeSetupTest, DroppedToolBoxWaitsOutAPause) {
    ASSERT_TRUE(StartBattle(1));
    ClassicMode& mode = *Mode();
    // A drop of zero boxes creates no object, so callers have to expect null.
    EXPECT_EQ(mode.SpawnToolBox(0, glm::vec3(0.0f)), nullptr);
    ToolBoxDock* box = mode.SpawnToolBox(3, glm::vec3(8.0f, 8.0f, 0.0f));
    ASSERT_NE(box, nullptr);
    const glm::vec3 at = box->GetTransform().Position();
    // The box may land up to half a unit from the requested point on each axis.
    EXPECT_NEAR(at.x, 8.0f, 0.5f);
    EXPECT_NEAR(at.y, 8.0f, 0.5f);
    mode.Pause();
    // Forty seconds, longer than the box's 30 seconds of life, so a timer that ran on through the
    // pause would have removed it.
    Step(60 * 40);
    EXPECT_TRUE(box->GetSceneObject()->ActiveSelf()) << "the pool's lifetimes stand still while paused";
    mode.Continue();
    // Watched frame by frame: once returned, the pool may hand the same object to a later drop.
    int played = 0;
    // The cap of 31 seconds ends the loop even if the box never goes, and the check after it then
    // fails instead of hanging.
    while (box->GetSceneObject()->ActiveSelf() && played < 60 * 31) {
        Step();
        ++played;
    }
    EXPECT_FALSE(box->GetSceneObject()->ActiveSelf()) << "gone after 30 s of play";
    // The time is counted from when play continued: about 1800 frames, give or take 6. The pause
    // added nothing to it.
    EXPECT_NEAR(played / 60.0f, 30.0f, 0.1f);
}

TEST_F(ClassicModeSetupTest, EndGameReleasesTheBattle) {
    ASSERT_TRUE(StartBattle(1));
    ClassicMode* mode = Mode();
    // A Ref reads as null once its object is destroyed, so it can show the release where a raw
    // pointer could not.
    Engine::Ref<CarDock> car(mode->PlayerCar.Get());
    int listened = 0;
    mode->ToolBox.Bind([&listened](const int&) { ++listened; });
    mode->EndGame();
    EXPECT_EQ(Controller().State(), GameState::None);
    EXPECT_EQ(Controller().GameMode(), nullptr);
    EXPECT_EQ(ClassicMode::Instance(), mode) << "the instance names the last mode until the next";
    // Ending the battle also drops the listener bound above, so a listener cannot be called for a
    // battle that is over.
    EXPECT_EQ(mode->ToolBox.ListenerCount(), 0u);
    // The objects are looked for only after two more frames, which gives their destruction time to
    // take effect.
    Step(2);
    EXPECT_EQ(car.Get(), nullptr) << "releasing the pool destroys the battle's objects";
}

} // namespace
