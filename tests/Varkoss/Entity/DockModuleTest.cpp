/*
 * Tests how a Dock builds, orders, initialises, ticks and removes its modules. The fixture's
 * recording modules write the hooks they receive to a journal, and the tests compare that journal
 * or the dock's table order with an expected sequence. Modules enter the table through AddModule
 * or through the DefaultModule list that Init reads, and from then on the dock forwards frame,
 * activation and destruction hooks to them. The journal is shared by all docks of a test, so it is
 * cleared just before a step whose exact calls matter.
 */
#include "EntityFixture.h"
#include "GameBase/Pool/PoolManager.h"

using namespace Varkoss;
using namespace EntityTest;
using Tags = std::vector<std::string>;

namespace {

class DockModuleTest : public EntityFixture {};

/// Tags of the dock's modules in table order.
Tags ModuleOrder(Dock& dock) {
    Tags tags;
    // The reference form of dynamic_cast throws std::bad_cast on a mismatch, so use this only
    // where all modules derive from RecordingModule<Dock>. A HealthModule, which records for
    // CreatureDock, would throw.
    dock.ForEachModule([&](Module<>& m) { tags.push_back(dynamic_cast<RecordingModule<Dock>&>(m).Tag()); });
    return tags;
}

TEST_F(DockModuleTest, RequiredModulesAreMadeWithTheirUserAndAwakeFirst) {
    Dock* dock = MakeDock();
    auto* control = dock->AddModule<ControlModule>();
    ASSERT_TRUE(control);
    EXPECT_EQ(ModuleOrder(*dock), (Tags{"Control", "Move", "Skill"}))
        << "the module precedes its requirements";
    // With this order Control's Awake can count on Move and Skill having had theirs, although
    // Control holds the earlier slot in the table.
    EXPECT_EQ(JournalOf(".Awake"), (Tags{"Move", "Skill", "Control"})) << "requirements awake first";
    EXPECT_EQ(dock->GetModule<MoveModule>(), dock->FindModule(typeid(MoveModule)));

    // Adding again, directly or as a requirement, reuses what is there.
    EXPECT_EQ(dock->AddModule<ControlModule>(), control);
    // The fixture maps CarMoveModule to MoveModule, so the enum route arrives at the instance that
    // was made as a requirement.
    EXPECT_EQ(dock->AddModule(ModuleType::CarMoveModule), dock->GetModule<MoveModule>());
    EXPECT_EQ(dock->ModuleCount(), 3u);
    EXPECT_EQ(JournalOf(".Awake").size(), 3u);

    Dock* bare = MakeDock();
    bare->AddModule<ControlModule>(false);
    EXPECT_EQ(ModuleOrder(*bare), (Tags{"Control"})) << "without createDependence no requirement is made";
}

TEST_F(DockModuleTest, GetModuleFindsExactlyTheClass) {
    // Neither local class has an entry in ModuleFactory; adding a module by class works without
    // one.
    struct Base : RecordingModule<Dock> {
        explicit Base(Varkoss::Dock& d, const char* tag = "Base") : RecordingModule(d, tag) {}
    };
    struct Derived : Base {
        explicit Derived(Varkoss::Dock& d) : Base(d, "Derived") {}
    };
    Dock* dock = MakeDock();
    EXPECT_EQ(dock->GetModule<SkillModule>(), nullptr);
    auto* derived = dock->AddModule<Derived>();
    EXPECT_EQ(dock->GetModule<Base>(), nullptr) << "never found under a base class";
    EXPECT_EQ(dock->GetModule<Derived>(), derived);
    // Passing true makes the missing module, where the plain call at the top returned null.
    auto* made = dock->GetModule<SkillModule>(true);
    ASSERT_TRUE(made);
    EXPECT_EQ(dock->GetModule<SkillModule>(), made);
}

TEST_F(DockModuleTest, DefaultModulesSkipRepeatsAndValuesWithoutClass) {
    TestSupport::LogCapture log;
    Dock* dock = MakeDock();
    // Five entries give one module: Shoot is made once, its repeat is skipped, and the other three
    // values have no class to make.
    dock->DefaultModule = {ModuleType::CreatureShootModule, ModuleType::CreatureShootLaserModule,
                           ModuleType::CreatureShootModule, ModuleType::EnemyMineModule,
                           static_cast<ModuleType>(99)};
    dock->Init({});
    EXPECT_EQ(ModuleOrder(*dock), (Tags{"Shoot"}));
    EXPECT_FALSE(log.Contains("CreatureShootLaserModule")) << "value 21 adds nothing by design, silently";
    EXPECT_TRUE(log.Contains("EnemyMineModule") && log.Contains("no module class yet"));
    EXPECT_TRUE(log.Contains("ModuleType 99"));

    // A second entity with the same list: the missing classes are not reported again.
    log.Clear();
    Dock* second = MakeDock();
    second->DefaultModule = dock->DefaultModule;
    second->Init({});
    // No warning after the log was cleared means a missing class is reported once per value, not
    // once per dock.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
}

TEST_F(DockModuleTest, ModuleForAnotherDockClassIsRefused) {
    TestSupport::LogCapture log;
    Dock* dock = MakeDock();
    // HealthModule is constructed from a CreatureDock&, which a plain Dock cannot supply. Init
    // drops that entry with a log line and still goes on to make Shoot.
    dock->DefaultModule = {ModuleType::CreatureHealthModule, ModuleType::CreatureShootModule};
    dock->Init({});
    EXPECT_EQ(dock->GetModule<HealthModule>(), nullptr);
    EXPECT_EQ(ModuleOrder(*dock), (Tags{"Shoot"}));
    EXPECT_TRUE(log.Contains("HealthModule works on a CreatureDock"));
    EXPECT_TRUE(MakeDock<CreatureDock>()->AddModule<HealthModule>()) << "a creature dock takes it";
}

TEST_F(DockModuleTest, InitRunsThreePassesInTableOrderAndEnables) {
    Dock* dock = MakeDock();
    dock->DefaultModule = {ModuleType::PlayerControlModule, ModuleType::CreatureShootModule};
    Journal().clear();
    dock->Init({std::string("record")});
    // Awake is skipped here: only the initialisation passes.
    Tags passes;
    for (auto& line : Journal())
        if (line.find(".Awake") == std::string::npos) passes.push_back(line);
    // Two list entries yield four modules, because Control brings Move and Skill. Init runs over
    // all four first, then Start and OnModuleEnable run as a pair per module, then LateInit runs
    // over all four. So Control's Start comes before Move is started or enabled, while in LateInit
    // a module can rely on all the others being both.
    EXPECT_EQ(passes, (Tags{"Control.Init", "Move.Init", "Skill.Init", "Shoot.Init", "Control.Start",
                            "Control.OnModuleEnable", "Move.Start", "Move.OnModuleEnable", "Skill.Start",
                            "Skill.OnModuleEnable", "Shoot.Start", "Shoot.OnModuleEnable", "Control.LateInit",
                            "Move.LateInit", "Skill.LateInit", "Shoot.LateInit"}));
    auto* shoot = dock->GetModule<ShootModule>();
    EXPECT_TRUE(shoot->Enable());
    ASSERT_EQ(shoot->lastParam.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(shoot->lastParam[0]), "record");
}

TEST_F(DockModuleTest, EnableChangesRunHooksOnlyOnChange) {
    Dock* dock = MakeDock();
    auto* skill = dock->AddModule<SkillModule>();
    EXPECT_FALSE(skill->Enable()) << "disabled from creation";
    // Of these four calls only the first and the third change the state, hence one enable hook and
    // one disable hook.
    skill->SetEnable(true);
    skill->SetEnable(true);
    skill->SetEnable(false);
    skill->SetEnable(false);
    EXPECT_EQ(JournalCount("Skill.OnModuleEnable"), 1);
    EXPECT_EQ(JournalCount("Skill.OnModuleDisable"), 1);
}

TEST_F(DockModuleTest, OnlyEnabledModulesTick) {
    Dock* dock = MakeDock();
    dock->DefaultModule = {ModuleType::CarMoveModule, ModuleType::CreatureSkillModule};
    dock->Init({});
    // Init has just enabled both modules, so Skill has to be switched off after it, not before.
    dock->GetModule<SkillModule>()->SetEnable(false);
    Journal().clear();
    Step(3);
    EXPECT_EQ(JournalCount("Move.Update"), 3);
    EXPECT_EQ(JournalCount("Move.LateUpdate"), 3);
    // Fixed steps need not match frames one to one, so only their presence is checked, not a count
    // of 3.
    EXPECT_GT(JournalCount("Move.FixedUpdate"), 0);
    EXPECT_EQ(JournalCount("Skill.Update") + JournalCount("Skill.LateUpdate") +
                  JournalCount("Skill.FixedUpdate"),
              0);
}

TEST_F(DockModuleTest, ActivationAndDestructionReachEveryModuleInOrder) {
    Dock* dock = MakeDock();
    dock->AddModule<ControlModule>();
    dock->Init({});
    Journal().clear();
    dock->GetSceneObject()->SetActive(false);
    // The walk finishes one module before it turns to the next: OnModuleDisable, then OnDisable,
    // then the following module in the table.
    EXPECT_EQ(Journal(), (Tags{"Control.OnModuleDisable", "Control.OnDisable", "Move.OnModuleDisable",
                               "Move.OnDisable", "Skill.OnModuleDisable", "Skill.OnDisable"}));
    Journal().clear();
    dock->GetSceneObject()->SetActive(true);
    EXPECT_EQ(JournalOf(".OnEnable"), (Tags{"Control", "Move", "Skill"}));
    EXPECT_TRUE(dock->GetModule<MoveModule>()->Enable());
    Journal().clear();
    RT().Destroy(dock->GetSceneObject());
    // The journal is read a frame after Destroy, so the test does not depend on the destruction
    // being immediate.
    Step();
    EXPECT_EQ(JournalOf(".Destroy"), (Tags{"Control", "Move", "Skill"}));
}

TEST_F(DockModuleTest, StaticDockBuildsItselfAtCreation) {
    Engine::SceneObject* obj = Build(R"({"name": "Placed", "components": [
        {"type": "Dock", "IsStatic": true, "DefaultModule": [1, 13]}]})");
    ASSERT_TRUE(obj);
    auto* dock = obj->GetComponent<Dock>();
    // Entry 1 gives Control with its two requirements and entry 13 gives Shoot. The test never
    // calls Init: IsStatic alone makes the dock go through all passes during Build, as the single
    // LateInit below confirms.
    EXPECT_EQ(ModuleOrder(*dock), (Tags{"Control", "Move", "Skill", "Shoot"}));
    EXPECT_TRUE(dock->GetModule<ShootModule>()->Enable());
    EXPECT_EQ(JournalCount("Shoot.LateInit"), 1);

    Engine::SceneObject* spawned = Build(R"({"name": "Spawned", "components": [
        {"type": "Dock", "DefaultModule": [1, 13]}]})");
    EXPECT_EQ(spawned->GetComponent<Dock>()->ModuleCount(), 0u) << "a spawned dock waits for its Init";
}

TEST_F(DockModuleTest, PooledDockIsReinitialisedOnTheSameModules) {
    auto tmpl = Engine::Template::FromJson(
        Engine::Json::parse(R"({"name": "Bullet", "components": [{"type": "Dock", "DefaultModule": [13]}]})"),
        "Test/Bullet");
    GameBase::Pool& pool = (*GameBase::PoolManager::Instance())["EntityTest"];
    Engine::SceneObject* first = pool.Spawn(tmpl, nullptr);
    auto* dock = first->GetComponent<Dock>();
    // The parameter is 1 here and 2 after the reuse, so lastParam tells which Init the module saw
    // last.
    dock->Init({1});
    auto* shoot = dock->GetModule<ShootModule>();

    pool.Despawn(first);
    EXPECT_FALSE(shoot->Enable()) << "returning to the pool disables the modules";
    // Cleared after the despawn, so that the list compared below covers the second spawn and the
    // second Init alone.
    Journal().clear();
    Engine::SceneObject* again = pool.Spawn(tmpl, nullptr);
    ASSERT_EQ(again, first);
    EXPECT_TRUE(shoot->Enable()) << "the enable hook enables them again";
    dock->Init({2});
    EXPECT_EQ(dock->GetModule<ShootModule>(), shoot);
    EXPECT_EQ(dock->ModuleCount(), 1u);
    // OnModuleEnable appears once and before Init, because the spawn already enabled the module.
    // The enable inside Init then changes nothing and runs no hook, unlike on a new dock, where it
    // follows Start.
    EXPECT_EQ(Journal(),
              (Tags{"Shoot.OnModuleEnable", "Shoot.OnEnable", "Shoot.Init", "Shoot.Start", "Shoot.LateInit"}))
        << "no new Awake, every initialisation pass again";
    EXPECT_EQ(std::any_cast<int>(shoot->lastParam[0]), 2);
}

// Modules that change the module set while the dock walks them: not allowed by the rules, but
// the walk must stay sound.
struct SelfRemovingModule : RecordingModule<Dock> {
    explicit SelfRemovingModule(Varkoss::Dock& d) : RecordingModule(d, "SelfRemoving") {}
    void Update() override {
        Note("Update");
        // The table entry goes while this module's own Update is still on the stack. The object
        // has to outlive the walk, because the Note that follows reads its tag.
        Dock()->RemoveModule(this);
        Note("AfterRemove"); // still alive until the walk is over
    }
};
struct AddingModule : RecordingModule<Dock> {
    explicit AddingModule(Varkoss::Dock& d) : RecordingModule(d, "Adding") {}
    void Update() override {
        Note("Update");
        // A new module starts disabled, so it is enabled at once to take part in the current walk.
        // On later frames AddModule returns the Skill that is already there, and the table does
        // not grow.
        Dock()->AddModule<SkillModule>()->SetEnable(true);
    }
};

TEST_F(DockModuleTest, ChangesDuringAWalkKeepItSound) {
    Dock* dock = MakeDock();
    dock->AddModule<SelfRemovingModule>();
    dock->AddModule<AddingModule>();
    dock->AddModule<MoveModule>();
    // No Init runs in this test, and AddModule leaves modules disabled, so they are enabled by
    // hand.
    dock->ForEachModule([](Module<>& m) { m.SetEnable(true); });
    Journal().clear();
    Step();
    EXPECT_EQ(JournalOf(".Update"), (Tags{"SelfRemoving", "Adding", "Move", "Skill"}))
        << "a module added during the walk joins it; nothing is skipped";
    EXPECT_EQ(JournalCount("SelfRemoving.AfterRemove"), 1);
    // Destroy arrives exactly once, even though the removal was asked for from inside the module's
    // own hook.
    EXPECT_EQ(JournalCount("SelfRemoving.Destroy"), 1);
    EXPECT_EQ(dock->GetModule<SelfRemovingModule>(), nullptr);
    EXPECT_EQ(ModuleOrder(*dock), (Tags{"Adding", "Move", "Skill"}));
    Journal().clear();
    Step();
    EXPECT_EQ(JournalOf(".Update"), (Tags{"Adding", "Move", "Skill"}));
}

TEST_F(DockModuleTest, RemoveModuleByClassSkipsDestroy) {
    Dock* dock = MakeDock();
    auto* move = dock->AddModule<MoveModule>();
    dock->AddModule<SkillModule>();
    // Removal by class reports whether a module was there and does not call Destroy; removal by
    // pointer, further down, does. A module that cleans up in Destroy therefore gets that call
    // only through the pointer form.
    EXPECT_TRUE(dock->RemoveModule<SkillModule>());
    EXPECT_FALSE(dock->RemoveModule<SkillModule>());
    EXPECT_EQ(JournalCount("Skill.Destroy"), 0);
    EXPECT_EQ(dock->GetModule<SkillModule>(), nullptr);
    EXPECT_EQ(dock->GetModule<MoveModule>(), move);
    EXPECT_TRUE(dock->RemoveModule(move));
    EXPECT_EQ(JournalCount("Move.Destroy"), 1);
    EXPECT_EQ(dock->ModuleCount(), 0u);
    auto* again = dock->AddModule<SkillModule>(); // its class slot is free again
    EXPECT_EQ(dock->GetModule<SkillModule>(), again);
    EXPECT_EQ(dock->ModuleCount(), 1u);
}

struct RestingModule : RecordingModule<Dock> {
    explicit RestingModule(Varkoss::Dock& d) : RecordingModule(d, "Resting") {}
    // The argument replaces the whole idle set instead of adding to it: Rest(0) makes the module
    // live again in all phases.
    void Rest(uint8_t hooks) { SetIdleHooks(hooks); }
};

TEST_F(DockModuleTest, IdleModulesAreNotCalledAndADockWithNothingLiveIsPassedOverInPlace) {
    Dock* dock = MakeDock();
    auto* resting = dock->AddModule<RestingModule>();
    auto* move = dock->AddModule<MoveModule>();
    dock->ForEachModule([](Module<>& m) { m.SetEnable(true); });
    // Created after the first dock, this one shows the order between docks: Shoot has to stay
    // behind the first dock's modules, also after that dock was idle for a while.
    Dock* other = MakeDock("Other");
    other->AddModule<ShootModule>()->SetEnable(true);
    Step();

    resting->Rest(Engine::kUpdateHook);
    Journal().clear();
    Step();
    EXPECT_EQ(JournalOf(".Update"), (Tags{"Move", "Shoot"}));
    EXPECT_EQ(JournalOf(".LateUpdate"), (Tags{"Resting", "Move", "Shoot"})) << "idle in Update only";
    EXPECT_EQ(dock->IdleHooks(), 0) << "the move module still runs";

    // Idle is the module's own say: a disable and enable do not wake it.
    resting->SetEnable(false);
    resting->SetEnable(true);
    move->SetEnable(false);
    // A disabled module has no say in the dock's idle hooks. With Move off, Resting alone decides,
    // so the dock is idle in Update and still live in the other phases.
    EXPECT_EQ(dock->IdleHooks(), Engine::kUpdateHook);
    Journal().clear();
    Step();
    EXPECT_EQ(JournalOf(".Update"), (Tags{"Shoot"}));

    // Woken, the dock runs before the other dock again, as it always did.
    resting->Rest(0);
    EXPECT_EQ(dock->IdleHooks(), 0);
    Journal().clear();
    Step();
    EXPECT_EQ(JournalOf(".Update"), (Tags{"Resting", "Shoot"}));

    // Removing the last live module of a phase leaves the dock idle in it.
    EXPECT_TRUE(dock->RemoveModule(resting));
    // Move is still in the table but disabled, so no module is live in any phase and the dock is
    // idle in all of them.
    EXPECT_EQ(dock->IdleHooks(), Engine::kAllFrameHooks);
    // Enabling a module is enough to wake the dock, and it comes back at its old place ahead of
    // the other one.
    move->SetEnable(true);
    Journal().clear();
    Step();
    EXPECT_EQ(JournalOf(".Update"), (Tags{"Move", "Shoot"}));
}

} // namespace
