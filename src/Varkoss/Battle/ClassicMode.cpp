/*
 * Runs a campaign battle from set-up to payout. Init fills the pool, map, car, turret records and
 * waves in that order, then GameUpdate drives WaveUpdate and CheckGameOver each frame. A cleared
 * wave queues a task that calls NextWave, and the last one leads to GameOver and Summary.
 * TeamDict, holding team 1 for the player's side and team 2 for enemies, is the shared state that
 * decides whether a wave is over. Spawned objects come from one pool, so Init must run before
 * spawning and EndGame ends the use of both pool and queued tasks.
 */
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/World/CampaignScreens.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "GameBase/EventManager.h"
#include "GameBase/GameMain.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/Pool/PoolManager.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/TaskQueueManager.h"
#include "GameBase/UI/UIManager.h"
#include "GameBase/Util/RandomUtil.h"
#include "Lumet/Analysis/AnalysisManager.h"
#include "Varkoss/Battle/GameCamera.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Battle/ScreenSpaceHelper.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/LevelUpSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Data/WaveSetting.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Enemy/EnemyPathField.h"
#include "Varkoss/Obstacle/LevelObstacles.h"
#include "Varkoss/Obstacle/ObstacleDock.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/World/BattleScreen.h"
#include "Varkoss/World/GameEvent.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace Varkoss {

using Lumet::Analysis::AnalysisDefine;

namespace {

/// Uniform in [a + 1, a + 2] or, with equal chance, in [−a − 2, −a − 1]: just outside ±a.
float Outside(float a) {
    const float d = Engine::Random::Range(1.0f, 2.0f);
    return GameBase::Util::RandomUtil::RandomBool() ? a + d : -a - d;
}

float Uniform(float range) {
    return Engine::Random::Range(-range, range);
}

/// Either x within ±0.8·innerX and y just outside outerY, or y within ±0.8·innerY and x just
/// outside outerX.
glm::vec2 Ring(glm::vec2 inner, glm::vec2 outer) {
    // A coin toss decides which pair of edges is used. With inner and outer both (10, 20), one
    // half of the results has x within ±8 and y 21 to 22 away from the centre, the other has y
    // within ±16 and x 11 to 12 away. The 0.8 keeps points away from the corners.
    if (GameBase::Util::RandomUtil::RandomBool()) {
        const float x = Uniform(0.8f * inner.x);
        return {x, Outside(outer.y)};
    }
    const float y = Uniform(0.8f * inner.y);
    return {Outside(outer.x), y};
}

/// The main camera, made (tagged "MainCamera", at the origin) when the scene has none.
Engine::Camera* MainCamera() {
    if (Engine::Camera* cam = Engine::Camera::Main()) return cam;
    Engine::SceneObject* obj = Engine::Runtime::Current().CreateObject("Main Camera");
    obj->SetTag("MainCamera");
    obj->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, GameCamera::CAMERA_Z));
    auto* cam = obj->AddComponent<Engine::Camera>();
    cam->orthographicSize = ClassicMode::CAMERA_SIZE;
    return cam;
}

} // namespace

ClassicMode::ClassicMode(const LevelData* levelData) : m_alive(std::make_shared<bool>(true)) {
    if (levelData)
        m_levelData = *levelData;
    else
        Engine::Log::Error("找不到关卡信息！！！");
    // Registering here lets Instance() find this mode through GameWorld::Campaign() without asking
    // the controller for its running mode.
    GameWorld::Current().SetCampaign(this);
}

ClassicMode::~ClassicMode() {
    // A newer mode may have registered itself since, so the entry is cleared only if it still
    // names this one. The runtime is tested first because the mode can outlive it at shutdown.
    if (Engine::Runtime::TryCurrent() && GameWorld::Campaign() == this)
        GameWorld::Current().SetCampaign(nullptr);
}

ClassicMode* ClassicMode::Instance() {
    // The static_cast holds only while every registered CampaignBattle is a ClassicMode, so
    // another implementation must not register itself without changing this line. The controller's
    // mode may be of another kind, hence the dynamic_cast below.
    if (CampaignBattle* latest = GameWorld::Campaign()) return static_cast<ClassicMode*>(latest);
    if (!GameWorld::HasController()) return nullptr;
    return dynamic_cast<ClassicMode*>(GameWorld::Mode());
}

ActorDock* ClassicMode::Player() const {
    return PlayerCar.Get();
}

void ClassicMode::SetPlayer(Engine::Ref<ActorDock> player) {
    // The cast gives null for any other dock, and the base class receives the same result, so both
    // agree on whether there is a player.
    PlayerCar = Engine::Ref<CarDock>(dynamic_cast<CarDock*>(player.Get()));
    GameModeBase::SetPlayer(PlayerCar.Get());
}

void ClassicMode::SetPlayerCar(CarDock* car) {
    PlayerCar = car;
}

void ClassicMode::AddCollectedToolBox(int num) {
    // Spending lowers ToolBox alone, while the total keeps growing. The total is what a checkpoint
    // stores and what BuildWaves later works the balance out from.
    ToolBox.SetValue(ToolBox.Value() + num);
    totalCollectedToolBox += num;
}

// ---- set-up ----------------------------------------------------------------------------------

void ClassicMode::Init() {
    auto& profile = PlayerDataManager::Instance()->PlayerInfo();
    // Set before anything is built, because the build steps hand a failed spawn straight back
    // through this pointer without a null test.
    Pool = &GameBase::PoolManager::Instance()->operator[](POOL_NAME);
    TeamDict = {{1, {}}, {2, {}}};
    gainsList.clear();
    m_curWaveList.clear();
    equipedTurret.clear();
    m_enemyCount.clear();
    GameWave.SetValue(0);
    // This is the balance for a fresh start; BuildWaves replaces it when the profile resumes from
    // a checkpoint.
    ToolBox.SetValue(m_levelData ? m_levelData->initialTool : 0);
    waveKillCount.SetValue(0);
    isWin = false;
    maxTurretCount = PlayerDataManager::Instance()->GetMaxTurretCount();
    GameController::Instance()->SimulatedSunPos = {1.0f, 1.0f, 0.0f};
    gameLevel = profile.recordedLevel;

    // The battle screen; its touch board steers the car, whose control module listens to it.
    BattleScreen* screen = GameWorld::Screen();
    TouchBoard = screen ? screen->OpenBattleScreen() : Engine::Ref<GameBase::UI::TouchEventHelper>();

    // The visible area is measured here, and again by the battle camera on each size change.
    Engine::Camera* camera = MainCamera();
    if (!camera->GetSceneObject()->GetComponent<GameCamera>())
        camera->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, GameCamera::CAMERA_Z));
    ScreenSpaceHelper::CheckScreenSpace();

    // The order matters: BuildWaves ends by starting a wave, which may place bosses at once, and
    // GetSpawnPos then needs the screen size, mapExtends and the car's position. A level-up on
    // that wave also needs the car to exist.
    BuildMap();
    BuildCar();
    if (CarDock* car = PlayerCar.Get()) {
        GameCamera* follow = camera->GetSceneObject()->GetComponent<GameCamera>();
        if (!follow) follow = camera->GetSceneObject()->AddComponent<GameCamera>();
        follow->Follow(car->GetSceneObject());
        follow->RefreshExtends();
    }
    BuildEquipedTurrets();
    BuildWaves();
    m_wavesCleared = 0;
    // Taken after BuildWaves, which sets the total to the level's initial amount or to the saved
    // one. Result subtracts it, so a battle resumed at 120 that ends at 150 reports 30 boxes.
    m_toolBoxesAtStart = totalCollectedToolBox;
    GameController::Instance()->SetReady();
}

void ClassicMode::BuildMap() {
    const int mapID = m_levelData ? m_levelData->mapID : 0;
    auto tmpl =
        GameBase::ResourceManager::Instance()->Load<Engine::Template>(MAP_PATH + std::to_string(mapID), true);
    Engine::SceneObject* map = tmpl ? Spawn(tmpl) : nullptr;
    GameMap = map;
    // Zeroed first so that a missing map or BG sprite leaves a defined size; both failures return
    // before obstacles are placed.
    mapExtends = glm::vec2(0.0f);
    if (!map) {
        Engine::Log::Error(std::string("找不到地图: ") + MAP_PATH + std::to_string(mapID));
        return;
    }
    map->GetTransform().SetPosition(glm::vec3(0.0f));
    Engine::SceneObject* bg = map->Find("BG");
    auto* sprite = bg ? bg->GetComponent<Engine::SpriteRenderer>() : nullptr;
    if (!sprite) {
        Engine::Log::Error("地图缺少 BG 精灵: " + map->Name());
        return;
    }
    glm::vec2 lo, hi;
    sprite->GetBounds(lo, hi);
    // Half the size of the BG sprite: bounds from (-10, -20) to (10, 20) give (10, 20).
    // GetSpawnPos treats the map as centred on the origin, which is where it was just placed.
    mapExtends = (hi - lo) * 0.5f;
    // The enemies' path field keeps to the blocking ones while they stand.
    for (ObstacleDock* obstacle : LevelObstacles::PlaceAll(*map, *this))
        EnemyPathField::AddObstacle(*obstacle);
}

void ClassicMode::BuildCar() {
    auto& profile = PlayerDataManager::Instance()->PlayerInfo();
    auto cars = CarSetting::Asset();
    const int kind = profile.carType;
    // The car table may end below the battle level, so the level is capped: with a maximum of 5
    // and gameLevel 7, the level 5 record is used.
    const int level = cars ? std::min(gameLevel, cars->GetMaxLevel(kind)) : 0;
    const CarData* record = cars ? cars->GetCarByTypeAndLevel(kind, level) : nullptr;
    if (!record) {
        Engine::Log::Error("找不到战车数据: type " + std::to_string(kind) + " level " +
                           std::to_string(level));
        return;
    }
    auto tmpl = CarDock::GetObj(*record);
    Engine::SceneObject* obj = tmpl ? Spawn(tmpl) : nullptr;
    auto* car = obj ? obj->GetComponent<CarDock>() : nullptr;
    if (!car) {
        Engine::Log::Error("战车模板缺少 CarDock: type " + std::to_string(kind));
        if (obj) Pool->Despawn(obj);
        return;
    }
    obj->GetTransform().SetPosition(glm::vec3(0.0f));
    SetPlayer(car);
    car->TeamID = 1;
    AddTeamActor(1, car);
    // The car gets a clone, so changes to its record in battle stay out of the shared table.
    // Skills are added after Init, and entries of 0 or less are skipped.
    car->Init({record->Clone()});
    for (int skill : profile.skillsType)
        if (skill > 0) car->AddSkill(skill);
}

void ClassicMode::BuildEquipedTurrets() {
    auto& profile = PlayerDataManager::Instance()->PlayerInfo();
    auto turrets = TurretSetting::Asset();
    if (!turrets) return;
    for (int kind : profile.turretsType) {
        // Each kind is capped by its own table maximum, so a checkpoint at level 7 still offers a
        // level 5 record for a kind that ends there. Kinds with no record are left out of the
        // offer.
        const int level = std::min(turrets->GetMaxLevel(kind), profile.recordedLevel);
        if (const TurretData* data = turrets->GetTurretByTypeAndLevel(kind, level))
            equipedTurret.push_back(*data);
    }
}

void ClassicMode::BuildWaves() {
    // CurWave points into WaveList, so it is cleared along with the list, and all waves are added
    // before NextWave takes a pointer. Adding to the list later could move its entries and leave
    // CurWave dangling.
    WaveList.clear();
    CurWave = nullptr;
    auto waves = WaveSetting::Asset();
    if (m_levelData && waves)
        for (int id : m_levelData->WaveIDs())
            if (const WaveData* wave = waves->GetWave(id)) {
                WaveList.push_back(*wave);
                WaveList.back().Init();
            }
    // NextWave steps the index forward first, so -1 makes it start with entry 0.
    m_curWaveIndex = -1;
    totalCollectedToolBox = m_levelData ? m_levelData->initialTool : 0;
    if (WaveList.empty()) {
        Engine::Log::Error("关卡没有可用的波次: level " + std::to_string(m_levelData ? m_levelData->id : 0));
        return;
    }

    const auto& profile = PlayerDataManager::Instance()->PlayerInfo();
    for (size_t p = 0; p < WaveList.size(); ++p) {
        if (WaveList[p].id != profile.maxCompletedWave) continue;
        // A checkpoint on the last wave leaves nothing to play: start the level afresh.
        if (p + 1 >= WaveList.size()) break;
        // The index is put on the completed wave and NextWave moves past it. If the second of five
        // waves was the checkpoint, p is 1, play resumes at index 2 and GameWave shows 3.
        m_curWaveIndex = static_cast<int>(p);
        totalCollectedToolBox = profile.totalCollectedToolBox;
        // The held balance is not saved, so it is rebuilt from the saved total less the cost of
        // each level entry up to gameLevel. With 300 collected and three such entries of 50, 150
        // remain; turret spending is not deducted, and the result never drops below 0.
        int boxes = profile.totalCollectedToolBox;
        if (auto costs = LevelUpSetting::Asset())
            for (const LevelUpData& entry : costs->dataList)
                if (entry.level <= gameLevel) boxes -= entry.cost;
        ToolBox.SetValue(std::max(boxes, 0));
        break;
    }
    NextWave();
}

void ClassicMode::CloseScreen() {
    if (BattleScreen* screen = GameWorld::Screen()) screen->CloseBattleScreen();
}

// ---- states ----------------------------------------------------------------------------------

void ClassicMode::Start() {
    GameController::Instance()->SetGaming();
    // The first wave has been current since Init, but WaveUpdate returns at once until this flag
    // is set.
    isSpawnEnemy = true;
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnGameStart);
}

void ClassicMode::Pause() {
    GameController::Instance()->SetPause();
    // Pool is null before Init and after EndGame, hence the test. Continue switches the pool back
    // on, so each pause needs its counterpart.
    if (Pool) Pool->SetActivated(false);
}

void ClassicMode::SetGuiding() {
    GameController::Instance()->SetGuiding();
    if (Pool) Pool->SetActivated(false);
}

void ClassicMode::Continue() {
    GameController::Instance()->SetGaming();
    if (Pool) Pool->SetActivated(true);
}

void ClassicMode::EndGame() {
    // Queued wave tasks point at this mode, which goes with the next frame: drop them.
    GameBase::TaskQueueManager::Instance()->RemoveQueue(WAVE_COUNT_DOWN_QUEUE);
    *m_alive = false;
    GameBase::PoolManager::Instance()->ReleasePool(POOL_NAME);
    // Cleared after the release so that late calls to DespawnTurret, DespawnEnemy or
    // DespawnToolBox skip the pool instead of using it.
    Pool = nullptr;
    GameWave.UnBindAll();
    ToolBox.UnBindAll();
    waveKillCount.UnBindAll();
    CloseScreen();
    if (CampaignScreens* screens = CampaignScreens::Installed()) screens->OpenLobby();
    GameController::Instance()->EndGame();
}

// ---- turrets and tool boxes ------------------------------------------------------------------

bool ClassicMode::ReduceToolBox(int num) {
    if (ToolBox.Value() < num) return false;
    ToolBox.SetValue(ToolBox.Value() - num);
    return true;
}

TurretDock* ClassicMode::AddTurret(const TurretData& data) {
    CarDock* car = PlayerCar.Get();
    if (!car) return nullptr;
    const size_t carried = car->TurretList ? car->TurretList->size() : 0;
    if (static_cast<int>(carried) >= maxTurretCount) return nullptr;
    // Paying is the last test, so a full car costs nothing. The refund below writes to ToolBox
    // directly instead of calling AddCollectedToolBox, which would count returned boxes as newly
    // collected.
    if (!ReduceToolBox(data.resourceCost)) return nullptr;
    TurretDock* turret = SpawnTurretDock(data);
    if (!turret) {
        // Nothing was placed, so nothing is paid.
        ToolBox.SetValue(ToolBox.Value() + data.resourceCost);
        return nullptr;
    }
    car->AddTurret(turret);
    AddTeamActor(1, turret);
    Lumet::Analysis::AnalysisManager::Instance()->Event(
        AnalysisDefine::EVENT_POWER_USE, {AnalysisDefine::PARAM_TYPE, "Turret", AnalysisDefine::PARAM_NAME,
                                          data.type, AnalysisDefine::PARAM_LEVEL, data.level});
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnSpawnTurret, {turret});
    return turret;
}

TurretDock* ClassicMode::SpawnTurretByID(int id) {
    auto turrets = TurretSetting::Asset();
    const TurretData* data = turrets ? turrets->GetDataByID(id) : nullptr;
    return data ? AddTurret(*data) : nullptr;
}

TurretDock* ClassicMode::SpawnTurret(const TurretData& data) {
    TurretDock* turret = SpawnTurretDock(data);
    if (!turret) return nullptr;
    AddTeamActor(1, turret);
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnSpawnTurret, {turret});
    return turret;
}

TurretDock* ClassicMode::SpawnTurretDock(const TurretData& data) {
    auto tmpl = TurretDock::GetObj(data);
    Engine::SceneObject* obj = tmpl ? Spawn(tmpl) : nullptr;
    auto* turret = obj ? obj->GetComponent<TurretDock>() : nullptr;
    // A template can yield an object without the needed component. That object goes back to the
    // pool, otherwise it would stay in the scene with nobody holding it.
    if (!turret) {
        Engine::Log::Error("炮台模板缺少 TurretDock: type " + std::to_string(data.type));
        if (obj) Pool->Despawn(obj);
        return nullptr;
    }
    turret->TeamID = 1;
    turret->Init({data.Clone()});
    return turret;
}

void ClassicMode::DespawnTurret(TurretDock* turret) {
    if (!turret) return;
    // The turret is still read after this call, by RemoveFromTeam and by listeners of the event,
    // so the pool has to keep despawned objects in memory.
    if (Pool) Pool->Despawn(turret->GetSceneObject());
    RemoveFromTeam(turret);
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnDespawnTurret, {turret});
}

int ClassicMode::GetUpgradeCost() const {
    CarDock* car = PlayerCar.Get();
    auto costs = LevelUpSetting::Asset();
    if (!costs) return 0;
    // The car's own record decides the price; gameLevel stands in only while there is no car or it
    // has no record.
    const int level = car && car->Data ? car->Data->level : gameLevel;
    return costs->GetLevelCost(level);
}

bool ClassicMode::UpgradeAll() {
    const float now = GameController::GameTime();
    if (now < nextUpgradeTime) return false;
    const int cost = GetUpgradeCost();
    if (ToolBox.Value() < cost) return false;
    ToolBox.SetValue(ToolBox.Value() - cost);
    ++gameLevel;
    auto setting = GameSetting::Asset();
    // Measured on the battle clock: an upgrade at 40 s with a cooldown of 5 is refused until 45 s
    // and accepted from then on.
    nextUpgradeTime = now + (setting ? setting->upgradeColdDown : 0.0f);
    RaiseCarAndTurrets();
    Lumet::Analysis::AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_LEVELUP,
                                                        {AnalysisDefine::PARAM_LEVEL, gameLevel});
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnLevelUp);
    if (auto turrets = TurretSetting::Asset())
        for (TurretData& data : equipedTurret) {
            // Each offered record climbs one step from its own level, and those at their maximum
            // stay as they are without an event. Replacing the entry in place means that a later
            // purchase from this list places the raised turret.
            if (data.level >= turrets->GetMaxLevel(data.type)) continue;
            const TurretData* next = turrets->GetTurretByTypeAndLevel(data.type, data.level + 1);
            if (!next) continue;
            data = *next;
            GameBase::EventManager::Instance()->Broadcast(GameEvent::OnTurretUpgrade, {data});
        }
    return true;
}

void ClassicMode::LevelUp() {
    ++gameLevel;
    RaiseCarAndTurrets();
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnLevelUp);
}

void ClassicMode::RaiseCarAndTurrets() {
    CarDock* car = PlayerCar.Get();
    if (!car) return;
    car->Upgrade(gameLevel);
    // The upgrade may have put a new car in the old one's place.
    if (CarDock* now = PlayerCar.Get()) now->UpgradeTurret(gameLevel);
}

ToolBoxDock* ClassicMode::SpawnToolBox(int num, const glm::vec3& position) {
    if (num <= 0) return nullptr;
    auto tmpl = GameBase::ResourceManager::Instance()->Load<Engine::Template>(TOOL_BOX_PATH, true);
    Engine::SceneObject* obj = tmpl ? Spawn(tmpl, TOOL_BOX_LIFETIME) : nullptr;
    auto* box = obj ? obj->GetComponent<ToolBoxDock>() : nullptr;
    if (!box) {
        if (obj) Pool->Despawn(obj);
        return nullptr;
    }
    // A random shift of up to half a unit on each axis keeps boxes dropped at one position from
    // lying exactly on top of each other. Depth is fixed at 0 whatever the caller passes.
    const float dx = Engine::Random::Range(-0.5f, 0.5f);
    const float dy = Engine::Random::Range(-0.5f, 0.5f);
    obj->GetTransform().SetPosition(glm::vec3(position.x + dx, position.y + dy, 0.0f));
    box->Init({});
    box->SetNum(num);
    return box;
}

void ClassicMode::DespawnToolBox(Engine::SceneObject* box) {
    if (Pool && box) Pool->Despawn(box);
}

// ---- waves -----------------------------------------------------------------------------------

void ClassicMode::NextWave() {
    auto* manager = PlayerDataManager::Instance();
    // CurWave still names the wave just finished, and is null on the call from BuildWaves, where
    // nothing has been cleared yet.
    if (WaveData* cleared = CurWave) {
        if (cleared->recordPoint) {
            Varkoss::Player& profile = manager->PlayerInfo();
            profile.totalCollectedToolBox = totalCollectedToolBox;
            // Saved before the next wave's ifLevelUp is applied. If level 3 is stored here and the
            // next wave raises it to 4, a resumed battle starts at 3 and NextWave raises it again,
            // so the bonus counts once.
            profile.recordedLevel = gameLevel;
            manager->UpdateMaxCompletedWave(cleared->id);
            manager->SavePlayerData();
        }
        GameBase::GameMain* root = GameBase::GameMain::Instance();
        Lumet::Analysis::AnalysisManager::Instance()->Event(
            AnalysisDefine::EVENT_GUIDE, {AnalysisDefine::PARAM_ID, cleared->id, AnalysisDefine::PARAM_TIME,
                                          root ? root->GameTime() : 0.0f});
    }
    if (m_curWaveIndex + 1 >= static_cast<int>(WaveList.size())) {
        Engine::Log::Warning("没有下一波了");
        return;
    }
    ++m_curWaveIndex;
    waveKillCount.SetValue(0);
    m_curWaveList.clear();
    // Counts restart with each wave, so an enemy type's limit applies per wave.
    m_enemyCount.clear();
    CurWave = &WaveList[static_cast<size_t>(m_curWaveIndex)];
    GameWave.SetValue(m_curWaveIndex + 1);
    // Covers the weighted random spawns only; the bosses below come on top and do not lower it.
    m_enemyLeft = CurWave->enemyAmount;
    m_nextSpawnTime = GameController::GameTime();
    m_nextWaveTime = m_nextSpawnTime;
    if (CurWave->ifLevelUp > 0) LevelUp();
    if (CurWave->isBossWave) {
        auto enemies = EnemySetting::Asset();
        if (const EnemyData* boss = enemies ? enemies->GetDataByID(CurWave->bossID) : nullptr)
            for (int i = 0; i < CurWave->bossAmount; ++i) {
                EnemyDock* dock = SpawnEnemy(*boss);
                // The remaining bosses use the same record, so one failed spawn ends the loop.
                if (!dock) break;
                dock->Init({boss->Clone()});
                const glm::vec2 pos = GetSpawnPos(boss->spawnPos);
                dock->GetTransform().SetPosition(glm::vec3(pos, 0.0f));
            }
    }
}

void ClassicMode::GameUpdate(float deltaTime) {
    GameModeBase::GameUpdate(deltaTime);
    // Runs before CheckGameOver, so an enemy spawned in this frame already counts as alive when
    // the end of the battle is judged.
    WaveUpdate();
    CheckGameOver();
    if (m_gameOver) return;
    if (Engine::Input::GetKeyDown("P")) LevelUp();
}

void ClassicMode::WaveUpdate() {
    if (!isSpawnEnemy || !CurWave) return;
    if (m_enemyLeft > 0 && GameController::GameTime() > m_nextSpawnTime) {
        // Only enemies in m_curWaveList fill this limit, so bosses and summoned enemies do not
        // take a place. A waveLimit of 0 means no cap.
        if (CurWave->waveLimit > 0 && static_cast<int>(m_curWaveList.size()) >= CurWave->waveLimit) return;
        if (EnemyDock* enemy = SpawnRandomEnemy()) {
            enemy->wave = CurWave->id;
            m_curWaveList.emplace_back(enemy);
            --m_enemyLeft;
            // Advances from the planned time, not from now, so held-up spawns are made up one per
            // frame. With a delay of 2 and a spawn due at 4 but blocked until just after 10, the
            // due time moves through 6, 8 and 10 to 12 in four frames, if the limit allows. A
            // failed spawn leaves the time alone and is tried again next frame.
            m_nextSpawnTime += CurWave->spawnDelay;
        }
    }
    // The flag stays set until the queued task has started the next wave; without it every frame
    // in between would queue another task.
    if (HasEnemyAlive() || m_onWaveCountDown) return;
    // The last wave has no successor and is left to CheckGameOver. This also keeps the index + 1
    // lookup below within WaveList.
    if (m_curWaveIndex >= static_cast<int>(WaveList.size()) - 1) return;

    m_lastWaveCompleteTime = GameController::GameTime();
    ++m_wavesCleared;
    auto* bus = GameBase::EventManager::Instance();
    // CurWave and GameWave still describe the cleared wave, so the event carries its number and
    // ifReset is its setting. Broadcasting before the task is queued lets listeners put their
    // countdown or warning ahead of it.
    bus->Broadcast(GameEvent::OnNextWave, {GameWave.Value()});
    if (CurWave->ifReset > 0)
        if (CarDock* car = PlayerCar.Get()) car->RecycleTurret();
    if (WaveList[static_cast<size_t>(m_curWaveIndex) + 1].isBossWave) bus->Broadcast(GameEvent::OnBossWave);
    if (!GameBase::TaskQueueManager::Instance()->Enqueue(WAVE_COUNT_DOWN_QUEUE, NextWaveTask()))
        Engine::Log::Error("WaveCountDown 队列已满, 下一波无法开始");
    m_onWaveCountDown = true;
}

Engine::Routine ClassicMode::NextWaveTask() {
    return RunNextWave(this, m_alive);
}

Engine::Routine ClassicMode::RunNextWave(ClassicMode* mode, std::weak_ptr<bool> alive) {
    {
        // The mode pointer may dangle by the time the task runs, so it is touched only after the
        // token is found to exist and to be true. This is why the routine is static. The inner
        // block drops the shared pointer before the yield, so a suspended task does not keep the
        // token alive.
        auto token = alive.lock();
        if (token && *token) {
            mode->NextWave();
            mode->m_onWaveCountDown = false;
        }
    }
    co_yield nullptr;
}

EnemyDock* ClassicMode::SpawnRandomEnemy() {
    const std::vector<int>& weights = CurWave->weightList;
    long long sum = 0;
    for (int w : weights)
        sum += w;
    // Weights {3, 0, 2} add up to 5. A roll of 2 picks index 0 because 3 > 2, a roll of 3 picks
    // index 2 because 5 > 3, and index 1 adds nothing so it cannot win. With all weights at 0 no
    // index is found and the method returns null. The sum is 64-bit and capped to fit the int
    // range of the roll.
    const long long r =
        sum > 0 ? Engine::Random::Range(0, static_cast<int>(std::min<long long>(sum, INT32_MAX))) : 0;
    long long total = 0;
    int position = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        if (total > r) {
            position = static_cast<int>(i);
            break;
        }
    }
    if (position < 0) return nullptr;
    auto enemies = EnemySetting::Asset();
    const EnemyData* record =
        enemies ? enemies->GetDataByID(CurWave->enemyIDList[static_cast<size_t>(position)]) : nullptr;
    if (!record) return nullptr;
    EnemyDock* dock = SpawnEnemy(*record);
    if (!dock) return nullptr;
    auto clone = record->Clone();
    // Only the clone is strengthened; the table record and the health already added by SpawnEnemy
    // keep their plain values.
    if (CurWave->ifEnhance > 0) clone->PowerUp(CurWave->enhanceCoe);
    const int spawnPos = clone->spawnPos;
    dock->Init({clone});
    const glm::vec2 pos = GetSpawnPos(spawnPos);
    dock->GetTransform().SetPosition(glm::vec3(pos, 0.0f));
    // Marks a regular enemy of the wave; DespawnEnemy adds to waveKillCount only when this is
    // false.
    dock->isSpawn = false;
    return dock;
}

EnemyDock* ClassicMode::SpawnEnemy(const EnemyData& data) {
    auto tmpl = EnemyDock::GetObj(data);
    Engine::SceneObject* obj = tmpl ? Spawn(tmpl) : nullptr;
    auto* dock = obj ? obj->GetComponent<EnemyDock>() : nullptr;
    if (!dock) {
        Engine::Log::Error("敌人模板缺少 EnemyDock: id " + std::to_string(data.id));
        if (obj) Pool->Despawn(obj);
        return nullptr;
    }
    dock->TeamID = 2;
    dock->wave = CurWave ? CurWave->id : 0;
    AddTeamActor(2, dock);
    const int n = m_enemyCount[data.id];
    m_enemyCount[data.id] = n + 1;
    if (CurWave) {
        auto& ids = CurWave->enemyIDList;
        auto it = std::find(ids.begin(), ids.end(), data.id);
        // Setting the weight to 0 stops further random picks once the limit is reached: with a
        // limit of 2, the second spawn has n = 1 and closes the type. DespawnEnemy reopens it when
        // one goes. A limit of 0 or less never closes it. weightList and enemyIDList share their
        // indexes.
        if (it != ids.end() && data.limit > 0 && n + 1 >= data.limit)
            CurWave->weightList[static_cast<size_t>(it - ids.begin())] = 0;
    }
    totalEnemyHealth += data.maxHealth;
    return dock;
}

EnemyDock* ClassicMode::SpawnEnemyByID(int id) {
    auto enemies = EnemySetting::Asset();
    const EnemyData* record = enemies ? enemies->GetDataByID(id) : nullptr;
    if (!record) return nullptr;
    EnemyDock* dock = SpawnEnemy(*record);
    if (dock) dock->Init({record->Clone()});
    return dock;
}

void ClassicMode::DespawnEnemy(EnemyDock* enemy) {
    if (!enemy) return;
    // An enemy already returned (two causes in one frame) is counted once.
    if (Pool && !enemy->GetSceneObject()->ActiveSelf()) {
        auto& team = TeamDict[enemy->TeamID];
        const bool listed =
            std::any_of(team.begin(), team.end(), [enemy](auto& r) { return r.Get() == enemy; });
        if (!listed) return;
    }
    if (Pool) Pool->Despawn(enemy->GetSceneObject());
    RemoveFromTeam(enemy);
    const int id = enemy->Data ? enemy->Data->id : 0;
    // An enemy that outlived its wave is missing from the cleared map, so the entry starts at 0
    // and drops to -1.
    m_enemyCount[id] -= 1;
    if (CurWave) {
        auto& ids = CurWave->enemyIDList;
        auto it = std::find(ids.begin(), ids.end(), id);
        const auto i = static_cast<size_t>(it - ids.begin());
        // Undoes the cap set by SpawnEnemy. For an id the wave does not list, i equals the list
        // size, so the iterator test must come first.
        if (it != ids.end() && CurWave->weightList[i] == 0) CurWave->ResetWeight(static_cast<int>(i));
        if (!enemy->isSpawn && enemy->wave == CurWave->id) waveKillCount.SetValue(waveKillCount.Value() + 1);
    }
    ++totalKillCount;
    if (CurWave && enemy->wave == CurWave->id) {
        auto it = std::find_if(m_curWaveList.begin(), m_curWaveList.end(),
                               [enemy](auto& r) { return r.Get() == enemy; });
        if (it != m_curWaveList.end()) {
            *it = m_curWaveList.back();
            m_curWaveList.pop_back();
        }
    }
}

void ClassicMode::RemoveFromTeam(ActorDock* actor) {
    auto it = TeamDict.find(actor->TeamID);
    if (it == TeamDict.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [actor](const Engine::Ref<ActorDock>& r) { return r.Get() == actor; }),
               list.end());
}

bool ClassicMode::HasEnemyAlive() const {
    auto it = TeamDict.find(2);
    if (it == TeamDict.end()) return false;
    for (const auto& ref : it->second)
        if (ActorDock* enemy = ref.Get(); enemy && enemy->GetSceneObject()->ActiveSelf()) return true;
    return false;
}

int ClassicMode::EnemyCount(int enemyID) const {
    auto it = m_enemyCount.find(enemyID);
    return it == m_enemyCount.end() ? 0 : it->second;
}

glm::vec2 ClassicMode::GetSpawnPos(int spawnPosType) const {
    const glm::vec2 screen = ScreenSpaceHelper::Extends();
    const CarDock* car = PlayerCar.Get();
    const glm::vec2 carPos = car ? glm::vec2(car->GetTransform().Position()) : glm::vec2(0.0f);
    // Types 0 and 1 are laid out around the map's centre, 2 and 3 around the car, or the origin
    // when there is none. Type 4 measures the distance from the map's edges but the spread along
    // them from the screen size, centred on the origin.
    switch (spawnPosType) {
    case 0:
        return Ring(mapExtends, mapExtends);
    case 1: {
        const float x = Uniform(mapExtends.x);
        const float y = Uniform(mapExtends.y);
        return {x, y};
    }
    case 2:
        return carPos + Ring(screen, screen);
    case 3: {
        const float x = Uniform(screen.x);
        const float y = Uniform(screen.y);
        const glm::vec2 p = carPos + glm::vec2(x, y);
        // Near the border the screen reaches beyond the map, so the point is pulled back: car at x
        // = 9, offset 4 and a half width of 10 give 10, not 13.
        return glm::clamp(p, -mapExtends, mapExtends);
    }
    case 4:
        return Ring(screen, mapExtends);
    default:
        return {0.0f, 0.0f};
    }
}

// ---- end of battle ---------------------------------------------------------------------------

void ClassicMode::CheckGameOver() {
    if (m_gameOver || !CurWave || WaveList.empty()) return;
    if (m_curWaveIndex != static_cast<int>(WaveList.size()) - 1) return;
    // Both tests are needed: between two spawns there may be no enemy alive although the last wave
    // still has some to send.
    if (m_enemyLeft == 0 && !HasEnemyAlive()) GameOver(true);
}

void ClassicMode::GameOver(bool win) {
    // The car may die in the frame the last wave is cleared: the first outcome stands.
    if (m_gameOver) return;
    m_gameOver = true;
    isWin = win;
    Pause();
    CloseScreen();
    if (win && m_levelData) PlayerDataManager::Instance()->UpdateMaxCompletedLevel(m_levelData->id);
    // The result window pays the summary; with no windows the battle pays it here.
    if (CampaignScreens* screens = CampaignScreens::Installed())
        screens->OpenSummary(win);
    else
        Summary();
}

void ClassicMode::Summary() {
    if (m_summarized) return;
    // Set before paying, so a second call adds neither gold nor rewards.
    m_summarized = true;
    auto* manager = PlayerDataManager::Instance();
    const int gold = GetSummaryGold();
    manager->AddGold(gold);
    manager->UpdateMaxKillOneTurn(totalKillCount);
    // Id 1 marks gold in gainsList; Result adds up the entries with that id.
    gainsList.push_back(SavedItemData{1, gold});
    if (isWin && m_levelData)
        for (const auto& paid : ItemManager::Instance()->AddItem(m_levelData->reward, m_levelData->rewardNum))
            if (paid) gainsList.push_back(*paid);
}

BattleResult ClassicMode::Result() const {
    BattleResult result;
    result.level = m_levelData ? m_levelData->id : 0;
    result.isWin = isWin;
    // WaveUpdate does not count the final wave, so a win adds it here: three waves won are 2 + 1.
    result.waves = m_wavesCleared + (isWin ? 1 : 0);
    result.kills = totalKillCount;
    result.toolBoxes = totalCollectedToolBox - m_toolBoxesAtStart;
    for (const auto& item : gainsList)
        if (item.id == 1) result.gold += item.num;
    result.battleSeconds = GameController::GameTime();
    return result;
}

int ClassicMode::SummaryValue(int totalHealth, float factor1, float factor2) {
    const float power = std::pow(static_cast<float>(totalHealth), factor1);
    const float value = power * factor2;
    // An infinite power becomes the largest int, while NaN fails the comparison and becomes 0. For
    // ordinary input, health 10000 with factors 0.5 and 2 gives 100 × 2 = 200.
    if (!std::isfinite(value)) return value > 0 ? INT32_MAX : 0;
    // Converting a float beyond the int range is undefined, so it is caught before the cast.
    // INT32_MAX rounds up to 2147483648 as a float, which is why >= is used.
    if (value >= static_cast<float>(INT32_MAX)) return INT32_MAX;
    return static_cast<int>(value); // toward zero
}

int ClassicMode::GetSummaryGold() const {
    auto setting = GameSetting::Asset();
    return setting ? SummaryValue(totalEnemyHealth, setting->summaryGoldFactor1, setting->summaryGoldFactor2)
                   : 0;
}

int ClassicMode::GetSummaryExp() const {
    auto setting = GameSetting::Asset();
    return setting ? SummaryValue(totalEnemyHealth, setting->summaryExpFactor1, setting->summaryExpFactor2)
                   : 0;
}

} // namespace Varkoss
