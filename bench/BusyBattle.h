// A campaign battle kept at a fixed load for the benchmarks: a car with 8 turrets, a crowd of
// unkillable enemies topped up to a count, and bullets topped up to a count. Headless, offscreen
// (the software renderer) or in a window. Shared by BattleStressBench and FrameBench.
#pragma once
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
#include "Varkoss/Screens/LobbyUI.h"
#include "Varkoss/Vehicle/CarDock.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace Bench {

enum class Screen { Headless, Offscreen, Window };

struct BusyBattleSetup {
    int level = 1;
    /// Enemy kinds, picked in turn: the crowd's mix.
    std::vector<int> enemyIds{101};
    int enemies = 300;
    /// Bullets kept in flight, fired from random points (0: only the turrets' own).
    int bullets = 1500;
    /// The map's area grows by this factor (its sides by the root), so a bigger crowd keeps the
    /// density of the smaller one.
    float areaScale = 1.0f;
    /// Enemies appear within this many world units of the car (0: anywhere on the map).
    float spawnRadius = 0.0f;
    Screen screen = Screen::Headless;
    int width = 1280, height = 720;
    int warmUpFrames = 600;
};

class BusyBattle {
public:
    static constexpr int TURRETS = 8;
    static constexpr int UNKILLABLE = 1000000000;
    // Enemies' health is summed over a battle: thousands of them at a million each stays in range.
    static constexpr int UNKILLABLE_ENEMY = 1000000;
    static constexpr float BULLET_LIFETIME = 5.0f;

    explicit BusyBattle(const BusyBattleSetup& setup) : m_setup(setup) {
        std::random_device rd;
        m_dataDir = std::filesystem::temp_directory_path() /
                    ("varkoss-bench-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_dataDir);
        Engine::DataFolder::Set(m_dataDir);
        Engine::Log::SetStderrLevel(Engine::LogType::Exception);
        Engine::Random::Seed(12345);
        App::GameBoot::RegisterAllTypes();
        std::unique_ptr<Engine::Backend> backend;
        if (setup.screen == Screen::Offscreen)
            backend = Engine::CreateOffscreenBackend(setup.width, setup.height);
        else if (setup.screen == Screen::Window) {
            // No waiting for the display's refresh: the frame's own cost is what is measured.
            setenv("SDL_RENDER_VSYNC", "0", 1);
            backend = Engine::CreateWindowBackend("varkoss bench", setup.width, setup.height);
        }
        if (!backend) backend = std::make_unique<Engine::HeadlessBackend>(60);
        m_drawn = setup.screen != Screen::Headless && std::string(backend->Name()) != "headless";
        m_runtime = std::make_unique<Engine::Runtime>(std::move(backend));
        m_media = App::GameBoot::InstallSystems(*m_runtime, setup.screen == Screen::Headless);
        if (setup.screen != Screen::Headless) m_media->render->SetScreenSize(setup.width, setup.height);
        GameBase::GameMain::Instance();
        Varkoss::GameController::Instance();
        m_runtime->Step();
        // Frames as fast as they come: the window's pacing wait is not the frame's cost. Only the
        // window paces: headless and offscreen frames are a fixed 1/60 s of battle, as in any
        // sim, and a higher rate would shrink that step and freeze the battle (no bullet would
        // land or run out, no physics step would run).
        if (setup.screen == Screen::Window) m_runtime->SetTargetFrameRate(100000);

        // Settings are read-only to the game: the unkillable ones are copies put in their place.
        auto cars = std::make_shared<Varkoss::CarSetting>(*Varkoss::CarSetting::Asset());
        for (Varkoss::CarData& car : cars->carList)
            car.maxHealth = UNKILLABLE;
        Varkoss::CarSetting::Install(cars);
        auto turrets = std::make_shared<Varkoss::TurretSetting>(*Varkoss::TurretSetting::Asset());
        for (Varkoss::TurretData& turret : turrets->turretList)
            turret.maxHealth = UNKILLABLE;
        Varkoss::TurretSetting::Install(turrets);
        Varkoss::PlayerDataManager::Instance()->PlayerInfo().level.SetValue(10); // room for 8 turrets
        Varkoss::LobbyUI::CloseWithPanels();
        Varkoss::GameController::Instance()->StartClassicMode(setup.level);
        m_mode = Varkoss::ClassicMode::Instance();
        m_mode->isSpawnEnemy = false; // the crowd below is the whole load
        m_mode->ToolBox.SetValue(100000);
        for (int i = 0; i < TURRETS; ++i) {
            m_mode->AddTurret(m_mode->equipedTurret[0]);
            m_runtime->Step();
        }

        // The map's far bounds grow with the area and swallow the bullets that leave, as in any
        // battle: bullets flying on far outside the field, where nothing is to hit, would make
        // the smaller battles the lighter per bullet.
        const float side = std::sqrt(setup.areaScale);
        m_area = m_mode->mapExtends * side;
        if (Engine::SceneObject* bounds = m_mode->GameMap->Find("Bounds"))
            bounds->GetTransform().localScale = glm::vec3(side, side, 1.0f);
        for (int id : setup.enemyIds) {
            m_enemies.push_back(*Varkoss::EnemySetting::Asset()->GetDataByID(id));
            m_enemies.back().maxHealth = UNKILLABLE_ENEMY;
        }
        m_bullet = *Varkoss::BulletSetting::Asset()->GetBulletDataByID(1);
        m_bulletTemplate = Varkoss::BulletDock::GetObj(m_bullet);
        m_enemyMask = (1 << Engine::Layers::NameToLayer("Enemy")) |
                      (1 << Engine::Layers::NameToLayer("AirEnemy")) |
                      (1 << Engine::Layers::NameToLayer("StaticEnemy"));
        TopUpEnemies();
        TopUpBullets(true);
        // Warm up until the pools hold every effect the crowd keeps alive: making new instances
        // is not what a running battle pays per frame.
        for (int i = 0; i < setup.warmUpFrames; ++i) {
            TopUp();
            m_runtime->Step();
        }
    }

    ~BusyBattle() {
        App::GameBoot::DestroyScene(*m_runtime);
        m_runtime.reset();
        m_media.reset();
        Engine::PreferenceStore::CloseShared();
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }

    void Step() { m_runtime->Step(); }
    Engine::Runtime& Runtime() { return *m_runtime; }
    Engine::RenderSystem& Render() { return *m_media->render; }
    /// Whether frames are drawn (false: headless, or no window could be opened).
    bool Drawn() const { return m_drawn; }

    /// Tops the crowd and the bullets up; returns how many bullets were fired.
    int TopUp() {
        TopUpEnemies();
        return TopUpBullets();
    }

    void TopUpEnemies() {
        const glm::vec2 half = m_area;
        Varkoss::CarDock* car = m_mode->PlayerCar.Get();
        const glm::vec2 centre =
            car && m_setup.spawnRadius > 0 ? glm::vec2(car->GetTransform().Position()) : glm::vec2(0.0f);
        const glm::vec2 reach = m_setup.spawnRadius > 0 ? glm::vec2(m_setup.spawnRadius) : half;
        for (int live = CountEnemies(); live < m_setup.enemies; ++live) {
            const Varkoss::EnemyData& kind = m_enemies[m_nextKind++ % m_enemies.size()];
            Varkoss::EnemyDock* dock = m_mode->SpawnEnemy(kind);
            if (!dock) return;
            dock->Init({kind.Clone()});
            const glm::vec2 p = glm::clamp(centre + glm::vec2(Engine::Random::Range(-reach.x, reach.x),
                                                              Engine::Random::Range(-reach.y, reach.y)),
                                           -half, half);
            dock->GetTransform().SetPosition(glm::vec3(p, 0.0f));
        }
    }

    /// Fires bullets from random points of the map until the count is in flight (the turrets'
    /// own among them). The count is the flight list's, so topping up reads no bullet: a walk
    /// over thousands of them between frames would leave the caches unlike any running battle's.
    ///
    /// The first fill's bullets are given flight times spread over a bullet's lifetime, as in a
    /// running battle: fired all at once, every one of them would run out in the same frame, and
    /// again five seconds later, and the frames measured would be those bursts.
    int TopUpBullets(bool firstFill = false) {
        const int want = m_setup.bullets;
        int live = static_cast<int>(Varkoss::BulletFlight::Instance()->FlyingCount());
        const glm::vec2 half = m_area;
        Varkoss::CarDock* car = m_mode->PlayerCar.Get();
        int fired = 0;
        for (; live < want; ++live, ++fired) {
            const float lifetime =
                firstFill ? Engine::Random::Range(0.02f, BULLET_LIFETIME) : BULLET_LIFETIME;
            Engine::SceneObject* obj = m_mode->Spawn(m_bulletTemplate, lifetime);
            auto* bullet = obj ? obj->GetComponent<Varkoss::BulletDock>() : nullptr;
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
            if (root->ActiveSelf() && root->GetComponent<Varkoss::BulletDock>()) ++n;
        return n;
    }
    int CountEnemies() const {
        int n = 0;
        for (const auto& ref : m_mode->TeamDict[2])
            if (ref.Get()) ++n;
        return n;
    }
    int CountDamageNumbers() const {
        std::vector<Varkoss::DamageText*> texts;
        m_runtime->FindObjectsOfType(texts);
        return static_cast<int>(texts.size());
    }
    int CountTurrets() const {
        Varkoss::CarDock* car = m_mode->PlayerCar.Get();
        return car && car->TurretList ? static_cast<int>(car->TurretList->size()) : 0;
    }
    bool Gaming() const { return Varkoss::GameController::Instance()->IsGaming(); }

private:
    BusyBattleSetup m_setup;
    std::filesystem::path m_dataDir;
    std::unique_ptr<Engine::Runtime> m_runtime;
    std::unique_ptr<Engine::MediaSystems> m_media;
    bool m_drawn = false;
    Varkoss::ClassicMode* m_mode = nullptr;
    glm::vec2 m_area{0.0f};
    std::vector<Varkoss::EnemyData> m_enemies;
    size_t m_nextKind = 0;
    Varkoss::BulletData m_bullet;
    std::shared_ptr<Engine::Template> m_bulletTemplate;
    int m_enemyMask = 0;
};

} // namespace Bench
