/*
 * Checks how an ActorDock drives its modules and its add-ons: when they tick, in which order,
 * which frame phases the engine has to call, and what add-ons inherit. The turret built from
 * kTurret is initialised through its parent alone, and the parent then passes on its team and
 * record and ticks the add-ons itself. Module calls are recorded in the fixture's journal under
 * tags such as "Move.Update", so tests clear it just before the frames they want to count. Ticking
 * needs the controller to be in its gaming state.
 */
#include "EntityFixture.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/CarData.h"

using namespace Varkoss;
using namespace EntityTest;
using Tags = std::vector<std::string>;

namespace {

// A turret-like entity: the parent moves, its head casts skills, its barrel shoots.
constexpr const char* kTurret = R"({"name": "Turret",
  "components": [{"type": "ActorDock", "DefaultModule": [24], "addOns": ["Head", "Barrel"], "TeamID": 1}],
  "children": [
    {"name": "Head", "components": [{"type": "CreatureDock", "DefaultModule": [23]}]},
    {"name": "Barrel", "components": [{"type": "CreatureDock", "DefaultModule": [13]}]}]})";

class ActorDockTest : public EntityFixture {
protected:
    // Only the parent's Init is called here; anything the head and barrel hold afterwards has
    // reached them through it.
    ActorDock* SpawnTurret(const InitParams& param = {}) {
        Engine::SceneObject* obj = Build(kTurret);
        auto* dock = obj->GetComponent<ActorDock>();
        dock->Init(param);
        return dock;
    }
    GameController& Controller() { return *GameController::Instance(); }
};

TEST_F(ActorDockTest, ModulesTickOnlyWhileGaming) {
    ActorDock* turret = SpawnTurret();
    Step(); // the controller starts
    struct Case {
        const char* name;
        void (GameController::*enter)(); ///< null: stay in the starting state
    };
    // "None" has to come first: it has no function to enter it and relies on the controller still
    // being in its starting state, which the later cases leave.
    const Case held[] = {{"None", nullptr},
                         {"Ready", &GameController::SetReady},
                         {"Guiding", &GameController::SetGuiding},
                         {"Pause", &GameController::SetPause}};
    for (const Case& c : held) {
        if (c.enter) (Controller().*c.enter)();
        // Cleared after the state change, so that just the three frames spent in that state are
        // judged.
        Journal().clear();
        Step(3);
        EXPECT_EQ(JournalOf(".Update").size() + JournalOf(".LateUpdate").size() +
                      JournalOf(".FixedUpdate").size(),
                  0u)
            << "no module of the dock or its add-ons ticks in " << c.name;
    }

    Controller().SetGaming();
    Journal().clear();
    Step();
    EXPECT_EQ(JournalOf(".Update"), (Tags{"Move", "Skill", "Shoot"}))
        << "the parent first, then add-ons in order";
    EXPECT_EQ(JournalOf(".LateUpdate"), (Tags{"Move", "Skill", "Shoot"}));
    Journal().clear();
    // Four frames must give four updates per module. If the engine also walked the add-ons on
    // their own, next to the parent's call, Skill and Shoot would show eight.
    Step(4);
    for (const char* tag : {"Move", "Skill", "Shoot"})
        EXPECT_EQ(JournalCount(std::string(tag) + ".Update"), 4)
            << tag << ": once per frame, through the parent";
    // The number of physics steps in four frames depends on the time step, so the barrel is
    // compared with the parent instead of with a fixed number.
    EXPECT_EQ(JournalCount("Shoot.FixedUpdate"), JournalCount("Move.FixedUpdate"));
    EXPECT_GT(JournalCount("Move.FixedUpdate"), 0);
    EXPECT_TRUE(turret->GetModule<MoveModule>()->Enable());
}

// A bullet's kind of module: work in the physics step only.
struct FlightModule : Varkoss::Module<ActorDock> {
    using Varkoss::Module<ActorDock>::Module;
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
struct SteerModule : Varkoss::Module<ActorDock> {
    using Varkoss::Module<ActorDock>::Module;
    int updates = 0;
    void Update() override { ++updates; }
};
// A dock with code of its own in Update.
class WatchfulDock : public ActorDock {
public:
    int own = 0;
    void Update() override {
        ++own;
        ActorDock::Update();
    }
};

TEST_F(ActorDockTest, TheEngineWalksADockOnlyInThePhasesItsModulesOrItsOwnCodeUse) {
    Controller().SetGaming();
    // With the physics step as long as a frame, each Step holds one FixedUpdate, which lets the
    // test expect exactly 2 after two frames.
    RT().GetTime().fixedDeltaTime = 1.0f / 60.0f;
    auto* bullet = MakeDock<ActorDock>("Bullet");
    EXPECT_EQ(bullet->FrameHooks(), 0) << "no modules: nothing to walk";
    auto* flight = bullet->AddModule<FlightModule>();
    flight->SetEnable(true); // as Init does
    EXPECT_EQ(bullet->FrameHooks(), Engine::kFixedUpdateHook);
    Step(2);
    EXPECT_EQ(flight->steps, 2);

    auto* steer = bullet->AddModule<SteerModule>();
    steer->SetEnable(true); // as Init does
    // FrameHooks is the union of what the enabled modules override, so adding SteerModule sets the
    // update bit beside the fixed-update bit, and removing FlightModule below clears its bit
    // again.
    EXPECT_EQ(bullet->FrameHooks(), Engine::kFixedUpdateHook | Engine::kUpdateHook);
    Step();
    EXPECT_EQ(steer->updates, 1);
    EXPECT_TRUE(bullet->RemoveModule<FlightModule>());
    EXPECT_EQ(bullet->FrameHooks(), Engine::kUpdateHook);

    auto* watchful = MakeDock<WatchfulDock>("Watchful");
    EXPECT_EQ(watchful->FrameHooks(), Engine::kUpdateHook);
    Step();
    EXPECT_EQ(watchful->own, 1);

    // A parent ticks its add-ons, whatever they hold, so it is walked in every phase.
    EXPECT_EQ(SpawnTurret()->FrameHooks(), Engine::kAllFrameHooks);
}

TEST_F(ActorDockTest, AddOnsTakeTheParentsTeamAndRecord) {
    auto record = CarData().Clone();
    record->id = 7;
    ActorDock* turret = SpawnTurret({record});
    auto* head = turret->GetSceneObject()->Find("Head")->GetComponent<CreatureDock>();
    auto* barrel = turret->GetSceneObject()->Find("Barrel")->GetComponent<CreatureDock>();
    for (CreatureDock* addOn : {head, barrel}) {
        EXPECT_EQ(addOn->ParentDock.Get(), turret);
        EXPECT_EQ(addOn->TeamID, 1);
        // Compares addresses, not contents: a copy with equal values would fail, because later
        // changes to the parent's record would not reach the add-on.
        EXPECT_EQ(addOn->CData(), record.get()) << "the add-on shares the parent's record";
    }
    // The test never initialises the barrel itself, so an enabled module shows that the parent's
    // Init reached it.
    EXPECT_TRUE(barrel->GetModule<ShootModule>()->Enable());
    EXPECT_EQ(turret->ParentDock.Get(), nullptr);
}

TEST_F(ActorDockTest, GetModuleOfAddOnLooksAtAddOnsInOrder) {
    ActorDock* turret = SpawnTurret();
    auto* barrel = turret->GetSceneObject()->Find("Barrel")->GetComponent<CreatureDock>();
    // The head comes first in the list but has no ShootModule, so the search has to go on to the
    // barrel.
    EXPECT_EQ(turret->GetModuleOfAddOn<ShootModule>(), barrel->GetModule<ShootModule>());
    EXPECT_EQ(turret->GetModuleOfAddOn<MoveModule>(), nullptr) << "the dock's own is skipped";
    // Passing true lets the dock's own modules count as well; MoveModule sits on the parent alone
    // and is found only this way.
    EXPECT_EQ(turret->GetModuleOfAddOn<MoveModule>(true), turret->GetModule<MoveModule>());
    EXPECT_EQ(turret->GetModuleOfAddOn<ShootModule>(true), barrel->GetModule<ShootModule>());

    // A dock without add-ons gives null by default, and its own module when asked to include
    // itself.
    ActorDock* loner = MakeDock<ActorDock>();
    loner->AddModule<ShootModule>();
    EXPECT_EQ(loner->GetModuleOfAddOn<ShootModule>(), nullptr);
    EXPECT_EQ(loner->GetModuleOfAddOn<ShootModule>(true), loner->GetModule<ShootModule>());
}

TEST_F(ActorDockTest, ADockListingItselfAsAddOnIsSkipped) {
    Engine::SceneObject* obj = Build(R"({"name": "Odd",
        "components": [{"type": "ActorDock", "DefaultModule": [13], "addOns": [""]}]})");
    auto* dock = obj->GetComponent<ActorDock>();
    dock->Init({});
    Controller().SetGaming();
    Journal().clear();
    Step(2);
    // Two frames must give two updates. A dock that took itself for an add-on would tick its
    // module again through itself, and would also end up with itself as ParentDock.
    EXPECT_EQ(JournalCount("Shoot.Update"), 2);
    EXPECT_EQ(dock->ParentDock.Get(), nullptr);
}

} // namespace
