/*
 * Tests the dock's table of named actions, where Register and UnRegister edit the list under a
 * name and Call runs that list in order. Target and method together identify an action, which
 * decides both what counts as a duplicate and what UnRegister takes out. Later tests change the
 * table from inside a running Call, which walks the live list by position and not a copy of it.
 */
#include "EntityFixture.h"

using namespace Varkoss;
using namespace EntityTest;
using Tags = std::vector<std::string>;

namespace {

class MessageTableTest : public EntityFixture {};

struct Listener {
    int dead = 0;
    int hit = 0;
    void OnDead() { ++dead; }
    void OnHit() { ++hit; }
};

TEST_F(MessageTableTest, SameActionIsRegisteredOnce) {
    Dock* dock = MakeDock();
    Listener a, b;
    dock->Register("Dead", Dock::Action(&a, &Listener::OnDead));
    dock->Register("Dead", Dock::Action(&a, &Listener::OnDead));
    dock->Register("Dead", Dock::Action(&b, &Listener::OnDead));
    dock->Register("Dead", Dock::Action(&a, &Listener::OnHit)); // same target, other method: a new action
    // Four Register calls leave three actions, because the second call equals the first.
    EXPECT_EQ(dock->ActionCount("Dead"), 3u);
    dock->Call("Dead");
    EXPECT_EQ(a.dead, 1);
    EXPECT_EQ(b.dead, 1);
    EXPECT_EQ(a.hit, 1);
    dock->Call("Meele"); // nobody listens: nothing happens

    dock->UnRegister("Dead", Dock::Action(&a, &Listener::OnDead));
    dock->UnRegister("Hit", Dock::Action(&a, &Listener::OnDead)); // not there: nothing happens
    dock->Call("Dead");
    EXPECT_EQ(a.dead, 1);
    EXPECT_EQ(b.dead, 2);
}

// Actions that change the list they are called from. (Built from methods: each action has its
// own target and method.)
struct Script {
    Dock* dock;
    Tags ran;
    // An Action built anew equals the registered one when target and method match, which is how
    // SelfRemoving finds its own entry.
    Dock::Action Act(void (Script::*method)()) { return Dock::Action(this, method); }
    void First() {
        ran.push_back("first");
        dock->Register("Hit", Act(&Script::Late)); // appended during the call: runs in it
    }
    void SelfRemoving() {
        ran.push_back("selfRemoving");
        dock->UnRegister("Hit", Act(&Script::SelfRemoving)); // the walk then skips the entry after it
    }
    void Second() { ran.push_back("second"); }
    void Late() { ran.push_back("late"); }
    void Clear() {
        ran.push_back("clear");
        dock->UnRegisterAll();
    }
};

TEST_F(MessageTableTest, CallWalksByPositionWhileActionsChangeTheList) {
    Script script{MakeDock(), {}};
    script.dock->Register("Hit", script.Act(&Script::First));
    script.dock->Register("Hit", script.Act(&Script::SelfRemoving));
    script.dock->Register("Hit", script.Act(&Script::Second));
    script.dock->Call("Hit");
    // First appends Late at position 3. SelfRemoving at position 1 then leaves, Second slides from
    // 2 to 1, and the walk goes on at 2, where Late now stands.
    EXPECT_EQ(script.ran, (Tags{"first", "selfRemoving", "late"}));
    script.ran.clear();
    script.dock->Call("Hit");
    EXPECT_EQ(script.ran, (Tags{"first", "second", "late"})) << "the late action was added once";
}

TEST_F(MessageTableTest, EmptyingTheTableDuringACallStopsIt) {
    Script script{MakeDock(), {}};
    script.dock->Register("Dead", script.Act(&Script::Clear));
    script.dock->Register("Dead", script.Act(&Script::Second));
    script.dock->Call("Dead");
    // Clear leaves the list empty, so the walk finds nothing at position 1 and Second never runs.
    EXPECT_EQ(script.ran, Tags{"clear"});
    EXPECT_EQ(script.dock->ActionCount("Dead"), 0u);
    script.dock->Call("Dead");
    EXPECT_EQ(script.ran, Tags{"clear"});
}

// A module that registers on the dock at Awake, as the enemy control module does.
struct DeadListenerModule : RecordingModule<Varkoss::Dock> {
    explicit DeadListenerModule(Varkoss::Dock& d) : RecordingModule(d, "Listener") {}
    void Awake() override {
        Dock()->Register("Dead", Varkoss::Dock::Action(this, &DeadListenerModule::OnDead));
    }
    // Awake comes before the first Init, so the table already holds the equal action at both Init
    // calls and the count stays at one.
    void Init(const InitParams&) override {
        Dock()->Register("Dead",
                         Varkoss::Dock::Action(this, &DeadListenerModule::OnDead)); // reused dock: refused
    }
    void OnDead() { Note("OnDead"); }
};

TEST_F(MessageTableTest, ReinitialisedDockKeepsOneHandlerAndDestructionEmptiesTheTable) {
    Dock* dock = MakeDock();
    dock->AddModule<DeadListenerModule>();
    dock->Init({});
    dock->Init({});
    dock->Call("Dead");
    EXPECT_EQ(JournalCount("Listener.OnDead"), 1);
    // The hook is called directly, so the dock object stays alive and its emptied tables can still
    // be inspected.
    dock->OnDestroy();
    EXPECT_EQ(dock->ActionCount("Dead"), 0u);
    EXPECT_EQ(dock->ModuleCount(), 0u);
    dock->Call("Dead");
    EXPECT_EQ(JournalCount("Listener.OnDead"), 1);
}

} // namespace
