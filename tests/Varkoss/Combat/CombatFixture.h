#pragma once
#include "App/GameBoot.h"
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Resources/Layers.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "GameBase/EventManager.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Data/BulletSetting.h"
#include "Varkoss/Data/CreatureData.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Entity/CreatureDock.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace CombatTest {

constexpr float kFrame = 1.0f / 60.0f;

/// A battle ground without a campaign: every type registered, the real assets, physics, and the
/// garage showcase mode running (a pool, Gaming, no waves). Creatures are made by hand so a
/// test sets exactly the record numbers it is about; bullets come from the real templates.
class CombatFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Log::SetStderrLevel(Engine::LogType::Error);
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        Engine::Layers::Reload();
        App::GameBoot::RegisterAllTypes();
        m_media = App::GameBoot::InstallSystems(RT(), true);
        m_controller = Varkoss::GameController::Instance();
        Step();
        m_controller->StartDemoMode();
        Mode().TeamDict = {{1, {}}, {2, {}}};
    }

    void TearDown() override {
        EngineTest::TearDown();
        m_media.reset();
    }

    Varkoss::GameModeBase& Mode() { return *m_controller->GameMode(); }
    GameBase::Pool& Pool() { return *m_controller->Pool(); }
    static int Layer(const char* name) { return Engine::Layers::NameToLayer(name); }
    static int Mask(const char* name) { return 1 << Layer(name); }

    /// A creature record with neutral numbers: no criticals, full damage, lots of health.
    static std::shared_ptr<Varkoss::CreatureData> Record(int maxHealth = 100) {
        auto r = std::make_shared<Varkoss::CreatureData>();
        r->maxHealth = maxHealth;
        r->atkRate = 1.0f;
        r->criRate = 0.0f;
        r->criCoe = 2.0f;
        r->showCri = 2;
        r->atkSpeed = 1.0f;
        return r;
    }

    /// A hand-made creature on a layer and team: a body, a dynamic circle collider, the given
    /// modules, initialised with `record`. Registered in the mode's team table.
    Varkoss::CreatureDock*
    MakeCreature(const char* layer, int team, glm::vec2 pos, std::shared_ptr<Varkoss::CreatureData> record,
                 std::vector<Varkoss::ModuleType> modules = {Varkoss::ModuleType::CreatureHealthModule},
                 float radius = 0.4f) {
        Engine::SceneObject* obj = RT().CreateObject("Creature");
        obj->SetLayer(Layer(layer));
        obj->GetTransform().SetPosition(glm::vec3(pos, 0.0f));
        Engine::SceneObject* body = RT().CreateObject("Body", obj);
        body->SetLayer(Layer(layer));
        obj->AddComponent<Engine::Rigidbody2D>();
        obj->AddComponent<Engine::CircleCollider2D>()->radius = radius;
        auto* dock = obj->AddComponent<Varkoss::CreatureDock>();
        dock->body = body;
        dock->TeamID = team;
        dock->DefaultModule = std::move(modules);
        dock->Init({std::move(record)});
        Mode().AddTeamActor(team, dock);
        return dock;
    }

    /// A muzzle child of the creature at a local offset and heading (degrees about z).
    static Engine::SceneObject* AddShootPos(Varkoss::CreatureDock& dock, glm::vec2 local,
                                            float heading = 0.0f, bool sub = false) {
        Engine::SceneObject* p =
            dock.GetSceneObject()->GetRuntime().CreateObject("ShootPos", dock.GetSceneObject());
        p->GetTransform().localPosition = glm::vec3(local, 0.0f);
        p->GetTransform().SetLocalEulerZ(heading);
        (sub ? dock.subShootPos : dock.shootPos).emplace_back(p);
        return p;
    }

    static Varkoss::CreatureHealthModule& Health(Varkoss::CreatureDock& dock) {
        return *dock.GetModule<Varkoss::CreatureHealthModule>();
    }

    /// Every live bullet dock in the scene (lasers and flames included).
    std::vector<Varkoss::BulletDock*> LiveBullets() {
        std::vector<Varkoss::BulletDock*> all;
        RT().FindObjectsOfType(all, false);
        return all;
    }

    /// Fires one bullet of `data` with `tmplType`'s template from the shooter's shoot module.
    Varkoss::BulletDock* Fire(Varkoss::CreatureDock& shooter, const Varkoss::BulletData& data, glm::vec2 pos,
                              float heading, int mask) {
        auto* shoot = shooter.GetModule<Varkoss::CreatureShootModule>(true);
        Varkoss::BulletDock* b =
            shoot->CreateBullet(data, Varkoss::BulletDock::GetObj(data), glm::vec3(pos, 0.0f),
                                glm::angleAxis(glm::radians(heading), glm::vec3(0, 0, 1)));
        if (b) b->targetMask = mask;
        return b;
    }

    std::unique_ptr<Engine::MediaSystems> m_media;
    Varkoss::GameController* m_controller = nullptr;
};

/// A bullet record for tests: straight, no acceleration.
inline Varkoss::BulletData Bullet(int type, float speed, float damage) {
    Varkoss::BulletData d;
    d.id = 9000 + type;
    d.type = type;
    d.speed = d.minSpeed = d.maxSpeed = speed;
    d.damage = damage;
    return d;
}

} // namespace CombatTest
