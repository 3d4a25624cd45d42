#pragma once
#include "Engine/Core/Routine.h"
#include "GameBase/EventValue.h"
#include "Varkoss/Battle/BattleResult.h"
#include "Varkoss/Data/EnemyData.h"
#include "Varkoss/Data/LevelData.h"
#include "Varkoss/Data/TurretData.h"
#include "Varkoss/Data/WaveData.h"
#include "Varkoss/Progress/SavedItemData.h"
#include "Varkoss/World/CampaignBattle.h"
#include "Varkoss/World/GameModeBase.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Varkoss {

class CarDock;
class EnemyDock;
class ToolBoxDock;
class TurretDock;

/// One campaign battle: builds the battlefield from a level record (map, car, the turret kinds on
/// offer), keeps the battle's tool-box currency, places bought turrets, raises the battle level
/// ("upgrade all"), runs the waves and ends the battle with its summary.
///
/// Two levels: `gameLevel` is the battle level (starts at the profile's checkpoint level, rises in
/// the battle; car and turrets follow it); the profile's player level only caps `maxTurretCount`.
/// The mode owns its pool "ClassicModePool" and everything spawned from it until EndGame.
class ClassicMode : public GameModeBase, public CampaignBattle {
public:
    static constexpr const char* POOL_NAME = "ClassicModePool";
    /// The task queue the countdown, the boss warning and the next-wave task share.
    static constexpr const char* WAVE_COUNT_DOWN_QUEUE = "WaveCountDown";
    /// Real seconds an uncollected tool box stays (active pool time).
    static constexpr float TOOL_BOX_LIFETIME = 30.0f;
    static constexpr const char* TOOL_BOX_PATH = "Prefab/Actor/ToolBox/ToolBox";
    static constexpr const char* MAP_PATH = "Prefab/Level/Map";
    /// Half height of the view, world units, of the camera a battle makes when the scene has none.
    static constexpr float CAMERA_SIZE = 9.0f;

    /// Stores a copy of the level; without one, logs "找不到关卡信息！！！" and stores nothing.
    explicit ClassicMode(const LevelData* levelData);
    ~ClassicMode() override;

    /// The most recently made campaign mode while it exists, else the controller's running mode
    /// if that is a campaign mode; may be null.
    static ClassicMode* Instance();

    // ---- battle data (set by Init) ----
    /// The player's car; also what Player() answers.
    Engine::Ref<CarDock> PlayerCar;
    /// The level played, or null.
    const LevelData* Level() const { return m_levelData ? &*m_levelData : nullptr; }
    /// The level's waves in play order: the mode's own copies (their weights change in play).
    std::vector<WaveData> WaveList;
    /// The running wave (an entry of WaveList), or null before the first.
    WaveData* CurWave = nullptr;
    /// Displayed wave number, 1-based; 0 before the first wave.
    GameBase::EventValue<int> GameWave;
    /// Tool boxes the player holds.
    GameBase::EventValue<int> ToolBox;
    /// What the battle paid, filled by Summary.
    std::vector<SavedItemData> gainsList;
    /// The turret records the player may place, one per equipped kind; raised by UpgradeAll.
    std::vector<TurretData> equipedTurret;
    /// Kills of the running wave's own enemies.
    GameBase::EventValue<int> waveKillCount;
    /// Every enemy that went, whatever removed it.
    int totalKillCount = 0;
    /// Tool boxes gained in this level so far, the starting ones included.
    int totalCollectedToolBox = 0;
    /// Sum of the unenhanced full health of every enemy spawned.
    int totalEnemyHealth = 0;
    /// Half width and half height of the map, world units.
    glm::vec2 mapExtends{0.0f};
    int maxTurretCount = 0;
    bool isWin = false;
    bool isEndless = false;
    /// Waves spawn only while true.
    bool isSpawnEnemy = false;
    /// Battle level.
    int gameLevel = 1;
    /// Battle-clock second before which UpgradeAll is refused.
    float nextUpgradeTime = 0.0f;

    // ---- the mode ----
    ActorDock* Player() const override;
    /// Anything but a car dock stores none.
    void SetPlayer(Engine::Ref<ActorDock> player) override;
    GameModeBase& AsMode() override { return *this; }
    void SetPlayerCar(CarDock* car) override;
    void Init() override;
    /// Gaming, spawning on, broadcasts OnGameStart.
    void Start() override;
    void Pause() override;
    void SetGuiding();
    void Continue() override;
    void GameUpdate(float deltaTime) override;
    void Summary() override;
    void EndGame() override;

    // ---- turrets, tool boxes, levels (battle screen operations) ----
    /// Buys and places a turret of the record: null (nothing spent) when the car is full or the
    /// tool boxes do not suffice. The pool owns the turret.
    TurretDock* AddTurret(const TurretData& data);
    /// AddTurret with the turret table's record of that id; null without one.
    TurretDock* SpawnTurretByID(int id);
    /// A turret of the record on team 1, free and not attached to the car.
    TurretDock* SpawnTurret(const TurretData& data) override;
    /// Back to the pool, off its team, OnDespawnTurret.
    void DespawnTurret(TurretDock* turret) override;
    /// False and no change when fewer than num are held.
    bool ReduceToolBox(int num);
    /// Raises the battle level for tool boxes; false when cooling down or too poor.
    bool UpgradeAll();
    /// Tool boxes UpgradeAll costs now.
    int GetUpgradeCost() const;
    /// A box worth num near position (30 s lifetime); null for num ≤ 0. The pool owns it.
    ToolBoxDock* SpawnToolBox(int num, const glm::vec3& position) override;
    void DespawnToolBox(Engine::SceneObject* box) override;
    /// ToolBox and totalCollectedToolBox both grow by num.
    void AddCollectedToolBox(int num) override;
    /// Battle level + 1 for free (car and carried turrets follow; equipped records unchanged).
    void LevelUp();

    // ---- waves and enemies ----
    /// An enemy of the table record `id` on team 2, initialised with a clone; the caller places
    /// it. Null without a record.
    EnemyDock* SpawnEnemyByID(int id) override;
    glm::vec2 MapExtends() const override { return mapExtends; }
    /// The shared spawning step: team 2, counted, weight capped by `limit`; not initialised.
    EnemyDock* SpawnEnemy(const EnemyData& data);
    /// An enemy went (died, left, team member gone): pool, team, counters, weights.
    void DespawnEnemy(EnemyDock* enemy) override;
    /// A spawn position by the record's spawnPos rule (0 … 4; others give the origin).
    glm::vec2 GetSpawnPos(int spawnPosType) const;
    void CheckGameOver();
    /// Pauses, records the outcome and opens the result window (which calls Summary once).
    void GameOver(bool isWin) override;
    /// ⌊ totalEnemyHealth ^ summaryGoldFactor1 × summaryGoldFactor2 ⌋ in single precision.
    int GetSummaryGold() const;
    int GetSummaryExp() const;
    /// ⌊ health ^ factor1 × factor2 ⌋ in single precision, cut toward zero.
    static int SummaryValue(int totalHealth, float factor1, float factor2);
    /// Begins the next wave after the countdown (queued on "WaveCountDown").
    Engine::Routine NextWaveTask();

    // ---- wave state, read-only for screens and tests ----
    int CurWaveIndex() const { return m_curWaveIndex; }
    int EnemyLeft() const { return m_enemyLeft; }
    bool OnWaveCountDown() const { return m_onWaveCountDown; }
    /// The running wave's own spawned enemies still alive.
    const std::vector<Engine::Ref<EnemyDock>>& CurWaveList() const { return m_curWaveList; }
    /// Alive enemies of an id spawned in the running wave (may go below 0, see DespawnEnemy).
    int EnemyCount(int enemyID) const;
    /// Whether any enemy of team 2 is alive.
    bool HasEnemyAlive() const;
    /// Set by Summary: whether it already paid (the result window calls it once per battle).
    bool IsSummarized() const { return m_summarized; }
    /// Whether GameOver ran (the first outcome stands).
    bool IsGameOver() const { return m_gameOver; }
    /// The battle's outcome so far (final once GameOver ran and Summary paid).
    BattleResult Result() const;

private:
    void BuildMap();
    void BuildCar();
    void BuildEquipedTurrets();
    void BuildWaves();
    /// Closes the battle screen.
    static void CloseScreen();
    void NextWave();
    void WaveUpdate();
    /// Spawns a random enemy of the running wave by weight; null when every weight is 0.
    EnemyDock* SpawnRandomEnemy();
    void RemoveFromTeam(ActorDock* actor);
    /// Spawns and initialises a turret of the record on team 1 (not on a team list yet).
    TurretDock* SpawnTurretDock(const TurretData& data);
    /// The car follows gameLevel, then the turrets it carries.
    void RaiseCarAndTurrets();
    /// The next-wave task; does nothing once the mode has ended.
    static Engine::Routine RunNextWave(ClassicMode* mode, std::weak_ptr<bool> alive);

    std::optional<LevelData> m_levelData;

    int m_curWaveIndex = -1;
    int m_wavesCleared = 0;
    int m_toolBoxesAtStart = 0;
    int m_enemyLeft = 0;
    float m_nextSpawnTime = 0.0f;
    float m_nextWaveTime = 0.0f;
    float m_lastWaveCompleteTime = 0.0f;
    bool m_onWaveCountDown = false;
    bool m_summarized = false;
    bool m_gameOver = false;
    /// False once the mode ended; queued tasks hold it weakly.
    std::shared_ptr<bool> m_alive;
    std::vector<Engine::Ref<EnemyDock>> m_curWaveList;
    std::map<int, int> m_enemyCount;
};

} // namespace Varkoss
