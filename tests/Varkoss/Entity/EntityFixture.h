#pragma once
#include "Engine/Resources/Template.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"
#include "Varkoss/Battle/BattleTypes.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Dock.h"
#include "Varkoss/Entity/EntityTypes.h"
#include "Varkoss/Entity/ModuleFactory.h"

#include <algorithm>
#include <string>
#include <vector>

namespace EntityTest {

/// Every hook call of the recording modules, in order: "P.Awake", "A.Update", …
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}
inline int JournalCount(const std::string& line) {
    return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
}
/// The journal entries that end in `hook` (".Update"), as their module tags in order.
inline std::vector<std::string> JournalOf(const std::string& hook) {
    std::vector<std::string> tags;
    for (auto& line : Journal())
        if (line.size() > hook.size() && line.compare(line.size() - hook.size(), hook.size(), hook) == 0)
            tags.push_back(line.substr(0, line.size() - hook.size()));
    return tags;
}

/// A module that writes each hook it receives to the journal, prefixed with its tag.
template <class D> class RecordingModule : public Varkoss::Module<D> {
public:
    RecordingModule(D& dock, const char* tag) : Varkoss::Module<D>(dock), m_tag(tag) {}
    const char* Tag() const { return m_tag; }
    /// The parameter list of the last Init.
    Varkoss::InitParams lastParam;

    void Init(const Varkoss::InitParams& param) override {
        lastParam = param;
        Note("Init");
    }
    void LateInit() override { Note("LateInit"); }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Destroy() override { Note("Destroy"); }
    void OnModuleEnable() override { Note("OnModuleEnable"); }
    void OnModuleDisable() override { Note("OnModuleDisable"); }

protected:
    void Note(const char* hook) { Journal().push_back(std::string(m_tag) + "." + hook); }

private:
    const char* m_tag;
};

// Stand-ins for real module classes, with the same requirement shapes.
struct MoveModule : RecordingModule<Varkoss::Dock> {
    explicit MoveModule(Varkoss::Dock& d) : RecordingModule(d, "Move") {}
};
struct SkillModule : RecordingModule<Varkoss::Dock> {
    explicit SkillModule(Varkoss::Dock& d) : RecordingModule(d, "Skill") {}
};
/// Requires Move and Skill, like PlayerControlModule.
struct ControlModule : RecordingModule<Varkoss::Dock> {
    static constexpr Varkoss::RequireModuleAttribute RequireModules[] = {
        Varkoss::RequireModule<MoveModule>(), Varkoss::RequireModule<SkillModule>()};
    explicit ControlModule(Varkoss::Dock& d) : RecordingModule(d, "Control") {}
};
struct HealthModule : RecordingModule<Varkoss::CreatureDock> {
    explicit HealthModule(Varkoss::CreatureDock& d) : RecordingModule(d, "Health") {}
};
struct ShootModule : RecordingModule<Varkoss::Dock> {
    explicit ShootModule(Varkoss::Dock& d) : RecordingModule(d, "Shoot") {}
};

/// A headless engine with the entity types registered and the stand-in modules in the factory:
/// PlayerControlModule → Control, CarMoveModule → Move, CreatureSkillModule → Skill,
/// CreatureHealthModule → Health, CreatureShootModule → Shoot.
class EntityFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Log::SetStderrLevel(Engine::LogType::Error);
        GameBase::RegisterGameBaseTypes();
        Varkoss::RegisterBattleTypes();
        Varkoss::RegisterEntityTypes();
        Varkoss::ModuleFactory::Clear();
        using Varkoss::ModuleType;
        Varkoss::ModuleFactory::Register<ControlModule>(ModuleType::PlayerControlModule);
        Varkoss::ModuleFactory::Register<MoveModule>(ModuleType::CarMoveModule);
        Varkoss::ModuleFactory::Register<SkillModule>(ModuleType::CreatureSkillModule);
        Varkoss::ModuleFactory::Register<HealthModule>(ModuleType::CreatureHealthModule);
        Varkoss::ModuleFactory::Register<ShootModule>(ModuleType::CreatureShootModule);
        Journal().clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Varkoss::ModuleFactory::Clear();
        Journal().clear();
    }

    /// A new object carrying a dock of class D.
    template <class D = Varkoss::Dock> D* MakeDock(const std::string& name = "Entity") {
        return RT().CreateObject(name)->AddComponent<D>();
    }
    /// Builds a template from JSON text and instantiates it at the scene root.
    Engine::SceneObject* Build(const std::string& json) {
        m_templates.push_back(Engine::Template::FromJson(Engine::Json::parse(json), "Test/Entity"));
        return Engine::Instantiate(*m_templates.back());
    }

    std::vector<std::shared_ptr<Engine::Template>> m_templates;
};

} // namespace EntityTest
