#include "EngineFixture.h"

#include "Engine/Core/SceneObject.h"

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

} // namespace
