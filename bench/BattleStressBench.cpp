// The whole game step of a crowded campaign battle, headless: at scale k, 300·k enemies on the
// map, 1500·k bullets in flight and 8 turrets on the car. Goal: ≤ 4 ms per frame at 1×, and
// at most 4.5× that at 4×. Everyone is made unkillable so the load holds through the run; the
// bullets that end are topped up between frames (outside the timing), so 1500·k stay in flight.
// Only Runtime::Step is timed (manual time); counters: ms_per_frame, bullets_ended_per_frame
// (hits and flights run out, topped up after the frame), and growth_vs_1x (this
// scale's frame over the 1× frame, when the 1× case ran in the same process).
#include "App/GameBoot.h"
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Resources/Layers.h"
#include "GameBase/GameMain.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Combat/BulletFlight.h"
#include "Varkoss/Combat/DamageText.h"
#include "Varkoss/Data/BulletSetting.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Vehicle/CarDock.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <unistd.h>
#include <vector>

using namespace Varkoss;

namespace {

constexpr int ENEMIES_PER_SCALE = 300;
constexpr int BULLETS_PER_SCALE = 1500;
constexpr int TURRETS = 8;
constexpr int UNKILLABLE = 1000000000;
// Enemies' health is summed over a battle: 1 200 of them at a million each stays in range.
constexpr int UNKILLABLE_ENEMY = 1000000;
// Long enough for the crowd to close in on the car from the far edges of the 4× map, and for
// the bullets' flight times to spread out (see TopUpBullets).
constexpr int WARM_UP_FRAMES = 600;
constexpr float BULLET_LIFETIME = 5.0f;

class StressBattle {
public:
    explicit StressBattle(int scale) : m_scale(scale) {
        std::random_device rd;
        m_dataDir = std::filesystem::temp_directory_path() /
                    ("varkoss-bench-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_dataDir);
        Engine::DataFolder::Set(m_dataDir);
        Engine::Log::SetStderrLevel(Engine::LogType::Exception);
        Engine::Random::Seed(12345);
        App::GameBoot::RegisterAllTypes();
        m_runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>(60));
        m_media = App::GameBoot::InstallSystems(*m_runtime, true);
        GameBase::GameMain::Instance();
        GameController::Instance();
        m_runtime->Step();

        // Settings are read-only to the game: the unkillable ones are copies put in their place.
        auto cars = std::make_shared<CarSetting>(*CarSetting::Asset());
        for (CarData& car : cars->carList)
            car.maxHealth = UNKILLABLE;
        CarSetting::Install(cars);
        auto turrets = std::make_shared<TurretSetting>(*TurretSetting::Asset());
        for (TurretData& turret : turrets->turretList)
            turret.maxHealth = UNKILLABLE;
        TurretSetting::Install(turrets);
        PlayerDataManager::Instance()->PlayerInfo().level.SetValue(10); // room for 8 turrets
        GameController::Instance()->StartClassicMode(1);
        m_mode = ClassicMode::Instance();
        m_mode->isSpawnEnemy = false; // the crowd below is the whole load
        m_mode->ToolBox.SetValue(100000);
        for (int i = 0; i < TURRETS; ++i) {
            m_mode->AddTurret(m_mode->equipedTurret[0]);
            m_runtime->Step();
        }

        // k times the load on k times the area, so the density (and the contacts per body) stays
        // that of the 1× battle. The map's far bounds grow with it and swallow the bullets that
        // leave, as in any battle: bullets flying on far outside the field, where nothing is
        // to hit, would make the smaller battles the lighter per bullet.
        const float side = std::sqrt(static_cast<float>(m_scale));
        m_area = m_mode->mapExtends * side;
        if (Engine::SceneObject* bounds = m_mode->GameMap->Find("Bounds"))
            bounds->GetTransform().localScale = glm::vec3(side, side, 1.0f);
        m_enemy = *EnemySetting::Asset()->GetDataByID(101);
        m_enemy.maxHealth = UNKILLABLE_ENEMY;
        m_bullet = *BulletSetting::Asset()->GetBulletDataByID(1);
        m_bulletTemplate = BulletDock::GetObj(m_bullet);
        m_enemyMask = (1 << Engine::Layers::NameToLayer("Enemy")) |
                      (1 << Engine::Layers::NameToLayer("AirEnemy")) |
                      (1 << Engine::Layers::NameToLayer("StaticEnemy"));
        TopUpEnemies();
        TopUpBullets(true);
        // Warm up until the pools hold every effect the crowd keeps alive: making new instances
        // is not what a running battle pays per frame.
        for (int i = 0; i < WARM_UP_FRAMES; ++i) {
            TopUp();
            m_runtime->Step();
        }
    }

    ~StressBattle() {
        App::GameBoot::DestroyScene(*m_runtime);
        m_runtime.reset();
        m_media.reset();
        Engine::PreferenceStore::CloseShared();
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }

    void Step() { m_runtime->Step(); }

    /// 300·k enemies on the map (chasers that reach the car blow up) and 1500·k bullets in flight.
    int TopUp() {
        TopUpEnemies();
        return TopUpBullets();
    }

    void TopUpEnemies() {
        const glm::vec2 half = m_area;
        for (int live = CountEnemies(); live < ENEMIES_PER_SCALE * m_scale; ++live) {
            EnemyDock* dock = m_mode->SpawnEnemy(m_enemy);
            if (!dock) return;
            dock->Init({m_enemy.Clone()});
            dock->GetTransform().SetPosition(glm::vec3(Engine::Random::Range(-half.x, half.x),
                                                       Engine::Random::Range(-half.y, half.y), 0.0f));
        }
    }

    /// Fires bullets from random points of the map until 1500·k are in flight (the turrets' own
    /// among them). The count is the flight list's, so topping up reads no bullet: a walk over
    /// thousands of them between frames would leave the caches unlike any running battle's.
    ///
    /// The first fill's bullets are given flight times spread over a bullet's lifetime, as in a
    /// running battle: fired all at once, every one of them would run out in the same frame, and
    /// again five seconds later, and the frames measured would be those bursts.
    /// Returns how many were fired.
    int TopUpBullets(bool firstFill = false) {
        const int want = BULLETS_PER_SCALE * m_scale;
        int live = static_cast<int>(BulletFlight::Instance()->FlyingCount());
        const glm::vec2 half = m_area;
        CarDock* car = m_mode->PlayerCar.Get();
        int fired = 0;
        for (; live < want; ++live, ++fired) {
            const float lifetime =
                firstFill ? Engine::Random::Range(0.02f, BULLET_LIFETIME) : BULLET_LIFETIME;
            Engine::SceneObject* obj = m_mode->Spawn(m_bulletTemplate, lifetime);
            auto* bullet = obj ? obj->GetComponent<BulletDock>() : nullptr;
            if (!bullet) return fired;
            bullet->TeamID = 1;
            bullet->Shooter = car;
            obj->GetTransform().SetPosition(glm::vec3(Engine::Random::Range(-half.x, half.x),
                                                      Engine::Random::Range(-half.y, half.y), 0.0f));
            obj->GetTransform().SetEulerZ(Engine::Random::Range(0.0f, 360.0f));
            bullet->Init({&m_bullet});
            bullet->targetMask = m_enemyMask;
        }
        return fired;
    }

    int CountBullets() const {
        int n = 0;
        for (const auto& root : m_runtime->Roots())
            if (root->ActiveSelf() && root->GetComponent<BulletDock>()) ++n;
        return n;
    }
    int CountEnemies() const {
        int n = 0;
        for (const auto& ref : m_mode->TeamDict[2])
            if (ref.Get()) ++n;
        return n;
    }
    int CountDamageNumbers() const {
        std::vector<DamageText*> texts;
        m_runtime->FindObjectsOfType(texts);
        return static_cast<int>(texts.size());
    }
    int CountTurrets() const {
        CarDock* car = m_mode->PlayerCar.Get();
        return car && car->TurretList ? static_cast<int>(car->TurretList->size()) : 0;
    }
    bool Gaming() const { return GameController::Instance()->IsGaming(); }

private:
    int m_scale;
    std::filesystem::path m_dataDir;
    std::unique_ptr<Engine::Runtime> m_runtime;
    std::unique_ptr<Engine::MediaSystems> m_media;
    ClassicMode* m_mode = nullptr;
    glm::vec2 m_area{0.0f};
    EnemyData m_enemy;
    BulletData m_bullet;
    std::shared_ptr<Engine::Template> m_bulletTemplate;
    int m_enemyMask = 0;
};

/// ms per frame of each scale measured so far in this process.
std::map<int, double>& MsPerFrame() {
    static std::map<int, double> ms;
    return ms;
}

void BM_BattleStressFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int scale = static_cast<int>(state.range(0));
    StressBattle battle(scale);
    double seconds = 0.0;
    long bulletsEnded = 0;
    for (auto _ : state) {
        bulletsEnded += battle.TopUp();
        const auto start = Clock::now();
        battle.Step();
        const double frame = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(frame);
        seconds += frame;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double ms = 1000.0 * seconds / frames;
    MsPerFrame()[scale] = ms;
    state.counters["ms_per_frame"] = ms;
    // Hits and bullets that ran out, per frame: the load should grow with the scale, no faster.
    state.counters["bullets_ended_per_frame"] = static_cast<double>(bulletsEnded) / frames;
    if (scale != 1 && MsPerFrame().count(1)) state.counters["growth_vs_1x"] = ms / MsPerFrame()[1];
    state.counters["enemies"] = battle.CountEnemies();
    state.counters["bullets"] = battle.CountBullets();
    state.counters["turrets"] = battle.CountTurrets();
    state.counters["damage_numbers"] = battle.CountDamageNumbers();
    state.counters["gaming"] = battle.Gaming() ? 1 : 0;
}

} // namespace

// With --benchmark_repetitions, the least of the runs as well: on a shared machine the others'
// work only ever adds to a run's time.
BENCHMARK(BM_BattleStressFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseManualTime()
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
