#include "EngineFixture.h"

#include "Engine/Core/SceneObject.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class Quiet : public Component {}; // no per-frame hook

class LateOnly : public Component {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};

// Overrides through a base that does, and adds none of its own.
class LateChild : public LateOnly {};

class Secretive : public Component {
    void Update() override { ++updates; } // private: cannot be looked at, so counted in

public:
    int updates = 0;
};

class All : public Component {
public:
    int fixed = 0, update = 0, late = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++update; }
    void LateUpdate() override { ++late; }
};

// Leaves its walks while it has nothing to do, and knows its own type when made.
class Narrowing : public All {
public:
    void Narrow(uint8_t hooks) { SetFrameHooks(hooks); }
    template <class T> static void OnMadeAs(T& made) { made.madeAs = sizeof(T); }
    size_t madeAs = 0;
};

class LateNarrowing : public LateOnly {
public:
    void Narrow(uint8_t hooks) { SetFrameHooks(hooks); }
};

// Writes its tag to a shared journal in Update; can make another one idle from there.
class Ordered : public Component {
public:
    std::vector<char>* journal = nullptr;
    char tag = '?';
    Ordered* idles = nullptr; ///< made idle in Update by this one
    int late = 0;
    void Update() override {
        journal->push_back(tag);
        if (idles) idles->Idle(kUpdateHook);
    }
    void LateUpdate() override { ++late; }
    void Idle(uint8_t hooks) { SetIdleHooks(hooks); }
};

static_assert(FrameHooksOf<Quiet>() == 0);
static_assert(FrameHooksOf<LateOnly>() == kLateUpdateHook);
static_assert(FrameHooksOf<LateChild>() == kLateUpdateHook);
static_assert(FrameHooksOf<Secretive>() == kUpdateHook);
static_assert(FrameHooksOf<All>() == kAllFrameHooks);

class FrameHookTest : public TestSupport::EngineTest {};

TEST_F(FrameHookTest, ComponentsAreWalkedOnlyInThePhasesTheyOverride) {
    RT().GetTime().fixedDeltaTime = 1.0f / 60.0f; // one physics step per frame
    SceneObject* obj = RT().CreateObject("Obj");
    obj->AddComponent<Quiet>();
    auto* late = obj->AddComponent<LateChild>();
    auto* secretive = obj->AddComponent<Secretive>();
    auto* all = obj->AddComponent<All>();
    auto* byHand = new All(); // made without its type known: walked in every phase
    obj->AddComponent(std::unique_ptr<Component>(byHand));
    Step(3);
    EXPECT_EQ(late->late, 3);
    EXPECT_EQ(secretive->updates, 3);
    for (All* a : {all, byHand}) {
        EXPECT_EQ(a->fixed, 3);
        EXPECT_EQ(a->update, 3);
        EXPECT_EQ(a->late, 3);
    }
    EXPECT_EQ(RT().DispatchCount(), 4u) << "the quiet one is in no walk";

    // Off and on again (as pooled objects go), each is back in its own walks only.
    obj->SetActive(false);
    EXPECT_EQ(RT().DispatchCount(), 0u);
    Step();
    obj->SetActive(true);
    Step(2);
    EXPECT_EQ(late->late, 5);
    EXPECT_EQ(all->fixed, 5);
    EXPECT_EQ(byHand->update, 5);
    EXPECT_EQ(RT().DispatchCount(), 4u);
}

TEST_F(FrameHookTest, AComponentNarrowsItsWalksAndWidensThemWithinItsType) {
    RT().GetTime().fixedDeltaTime = 1.0f / 60.0f;
    SceneObject* obj = RT().CreateObject("Obj");
    auto* n = obj->AddComponent<Narrowing>();
    auto* late = obj->AddComponent<LateOnly>();
    EXPECT_EQ(n->madeAs, sizeof(Narrowing));
    Step();
    n->Narrow(kFixedUpdateHook);
    Step(2);
    EXPECT_EQ(n->fixed, 3);
    EXPECT_EQ(n->update, 1);
    EXPECT_EQ(n->late, 1);

    n->Narrow(0); // out of every walk
    EXPECT_EQ(RT().DispatchCount(), 1u);
    Step();
    EXPECT_EQ(n->fixed, 3);

    // Narrowed while inactive, it comes back in the walks it asked for.
    obj->SetActive(false);
    n->Narrow(kUpdateHook | kLateUpdateHook);
    obj->SetActive(true);
    Step();
    EXPECT_EQ(n->fixed, 3);
    EXPECT_EQ(n->update, 2);
    EXPECT_EQ(n->late, 2);
    EXPECT_EQ(RT().DispatchCount(), 2u);

    // A type never gains a walk it has no hook for.
    auto* lateNarrowing = obj->AddComponent<LateNarrowing>();
    lateNarrowing->Narrow(kAllFrameHooks);
    EXPECT_EQ(lateNarrowing->FrameHooks(), kLateUpdateHook);
    Step();
    EXPECT_EQ(late->late, 6);
    EXPECT_EQ(lateNarrowing->late, 1);
}

TEST_F(FrameHookTest, AnIdleComponentIsPassedOverAndWakesInItsOwnPlace) {
    std::vector<char> journal;
    std::vector<Ordered*> all;
    for (char tag : std::string("abc")) {
        auto* c = RT().CreateObject(std::string(1, tag))->AddComponent<Ordered>();
        c->journal = &journal;
        c->tag = tag;
        all.push_back(c);
    }
    auto order = [&] { return std::string(journal.begin(), journal.end()); };
    Step();
    all[1]->Idle(kUpdateHook);
    journal.clear();
    Step();
    EXPECT_EQ(order(), "ac");
    EXPECT_EQ(all[1]->late, 2) << "idle in Update only";
    EXPECT_EQ(RT().DispatchCount(), 3u) << "an idle component keeps its places";

    // Woken, it runs where it was, not behind the others as a newcomer would.
    all[1]->Idle(0);
    journal.clear();
    Step();
    EXPECT_EQ(order(), "abc");

    // Made idle during the walk, before its turn: passed over in that very walk.
    all[0]->idles = all[2];
    journal.clear();
    Step();
    EXPECT_EQ(order(), "ab");
    all[0]->idles = nullptr;

    // Idle while inactive, it comes back idle; woken, it is in its place again.
    all[2]->Idle(0);
    all[1]->GetSceneObject()->SetActive(false);
    all[1]->Idle(kUpdateHook);
    all[1]->GetSceneObject()->SetActive(true);
    journal.clear();
    Step();
    EXPECT_EQ(order(), "ac");
    all[1]->Idle(0);
    journal.clear();
    Step();
    EXPECT_EQ(order(), "acb") << "reactivated: behind the others, as any component that comes back";
}

} // namespace
