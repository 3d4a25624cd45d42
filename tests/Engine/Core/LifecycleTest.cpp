/*
 * Checks when the runtime calls a component's hooks, and what happens to objects as they are
 * switched off, destroyed, moved or searched for. Recorders append each hook to one shared
 * journal, so the order across several components can be compared as a single list. A test
 * typically builds objects, takes the journal to drop the setup calls, steps a frame and compares
 * what was added. The last two tests look at searching and reparenting and do not use the journal.
 */
#include "Engine/Core/SceneObject.h"
#include "EngineFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> g_calls;
// Read at each call, so a test can switch it on before its first step; SetUp switches it off
// again.
bool g_logFixed = false; // physics steps fall on some frames only; most tests leave them out

// Records every hook it receives as "name.Hook".
class Recorder : public Component {
public:
    explicit Recorder(std::string name = "r", int order = 0) : m_name(std::move(name)), m_order(order) {}
    // Lower numbers run earlier. The value is fixed at construction, so a recorder's place does
    // not shift during a test.
    int ExecutionOrder() const override { return m_order; }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override {
        if (g_logFixed) Log("FixedUpdate");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { g_calls.push_back(m_name + "." + hook); }
    std::string m_name;
    int m_order;
};

class LifecycleTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal outlives each test, so calls left by an earlier one would otherwise show up
        // in the first Take.
        g_calls.clear();
        g_logFixed = false;
    }
    // Empties the journal as it reads it: each check sees only the calls made since the previous
    // one.
    std::vector<std::string> Take() {
        auto calls = g_calls;
        g_calls.clear();
        return calls;
    }
};

TEST_F(LifecycleTest, HooksRunInLifeOrder) {
    RT().GetTime().fixedDeltaTime = 1.0f / 60.0f; // one physics step per frame
    g_logFixed = true;
    SceneObject* obj = RT().CreateObject("A");
    obj->AddComponent<Recorder>("a");
    // Both hooks run inside AddComponent, before any step; Start waits for the next frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    RT().Destroy(obj);
    EXPECT_TRUE(Take().empty()) << "destroy is deferred to the end of the frame";
    Step();
    // The object still gets its whole last frame, and is disabled before it is destroyed.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                                                "a.OnDestroy"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ExecutionOrderAcrossTypesThenCreationOrder) {
    SceneObject* obj = RT().CreateObject("A");
    // Added in the order 1000, -9999, 0, 0; the equal pair has to keep the order it was added in.
    obj->AddComponent<Recorder>("late", 1000);
    obj->AddComponent<Recorder>("first", -9999);
    obj->AddComponent<Recorder>("mid1", 0);
    obj->AddComponent<Recorder>("mid2", 0);
    Step();
    // Drops the first frame, which also holds the Awake, OnEnable and Start calls.
    Take();
    Step();
    std::vector<std::string> updates;
    // The dot in ".Update" matters: it keeps "late.LateUpdate" out of the list.
    for (auto& c : Take())
        if (c.ends_with(".Update")) updates.push_back(c);
    EXPECT_EQ(updates,
              (std::vector<std::string>{"first.Update", "mid1.Update", "mid2.Update", "late.Update"}));
}

TEST_F(LifecycleTest, InactiveParentDeactivatesSubtree) {
    SceneObject* parent = RT().CreateObject("P");
    SceneObject* child = RT().CreateObject("C", parent);
    // Switched off before the recorder is added, so that even Awake is held back.
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(Take().empty()) << "no hooks on an inactive subtree";
    EXPECT_FALSE(child->ActiveInHierarchy());
    Step();
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    // The delayed hooks run within SetActive itself, without waiting for a step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Step();
    EXPECT_EQ(Take().front(), "c.Start");

    child->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    parent->SetActive(false);
    // The child's own flag is on again here, but it counts as active only once its parent is too.
    child->SetActive(true);
    EXPECT_TRUE(Take().empty()) << "still inactive under an inactive parent";
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"})) << "Awake and Start run only once";
    Step();
    // Update comes first because Start has already run and physics steps are not being logged.
    EXPECT_EQ(Take().front(), "c.Update");
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeverStarts) {
    SceneObject* obj = RT().CreateObject("A");
    // On an active object AddComponent would call OnEnable at once; switching the object off
    // leaves time to disable the component first.
    obj->SetActive(false);
    auto* r = obj->AddComponent<Recorder>("d");
    r->SetEnabled(false);
    obj->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"d.Awake"}));
    Step(3);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    Step();
    // Start was only put off by the disabled state: it runs in the first frame after enabling,
    // ahead of Update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"d.OnEnable", "d.Start", "d.Update", "d.LateUpdate"}));
}

// Destroys a sibling and adds a new object during its own Update.
class Meddler : public Component {
public:
    // Used once: Update clears it, so only one newcomer is made and the pointer is not used after
    // the object is gone.
    SceneObject* victim = nullptr;
    void Update() override {
        if (!victim) return;
        GetSceneObject()->GetRuntime().Destroy(victim);
        victim = nullptr;
        GetSceneObject()->GetRuntime().CreateObject("Newcomer")->AddComponent<Recorder>("new");
    }
};

TEST_F(LifecycleTest, DestroyAndCreateDuringAFrame) {
    SceneObject* victim = RT().CreateObject("Victim");
    // Order 10 puts the victim's Update behind the Meddler's, so it is already marked for
    // destruction when its own turn comes.
    victim->AddComponent<Recorder>("v", 10);
    Ref<SceneObject> ref(victim);
    RT().CreateObject("M")->AddComponent<Meddler>()->victim = victim;
    Take();
    Step();
    // Starts come before updates, so "v.Start" leads. The newcomer wakes in the middle of the
    // update walk, yet gets neither Update nor LateUpdate in this frame.
    auto calls = Take();
    // The victim still finishes the frame, then goes; the newcomer starts next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"v.Start", "new.Awake", "new.OnEnable", "v.Update",
                                               "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(ref) << "a reference reads null once its target is destroyed";
    Step();
    auto next = Take();
    EXPECT_EQ(next.front(), "new.Start");
}

TEST_F(LifecycleTest, DestroyingAParentTearsDownChildrenAndKeepAliveSurvivesSceneChange) {
    SceneObject* keep = RT().CreateObject("Keep");
    keep->AddComponent<Recorder>("keep");
    keep->SetKeepAlive(true);
    SceneObject* parent = RT().CreateObject("P");
    SceneObject* child = RT().CreateObject("C", parent);
    child->AddComponent<Recorder>("child");
    Ref<SceneObject> childRef(child);
    Take();
    // Tears the old scene down before it returns, so no step is needed. The child goes with its
    // parent, while the kept object does not even get OnDisable.
    RT().LoadScene();
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_FALSE(childRef);
    ASSERT_EQ(RT().Roots().size(), 1u);
    EXPECT_EQ(RT().Roots()[0]->Name(), "Keep");
}

TEST_F(LifecycleTest, FindsByPathTagAndType) {
    SceneObject* root = RT().CreateObject("Car");
    SceneObject* body = RT().CreateObject("Body", root);
    SceneObject* pos = RT().CreateObject("ShootPos0", body);
    pos->SetTag("Muzzle");
    pos->AddComponent<Recorder>("m");
    // Find takes a path below the object it is called on, whereas FindByPath begins with the
    // root's own name, "Car".
    EXPECT_EQ(root->Find("Body/ShootPos0"), pos);
    EXPECT_EQ(root->Find("Body/Missing"), nullptr);
    EXPECT_EQ(pos->PathFrom(root), "Body/ShootPos0");
    EXPECT_EQ(RT().FindByPath("Car/Body/ShootPos0"), pos);
    EXPECT_EQ(RT().FindWithTag("Muzzle"), pos);
    EXPECT_EQ(RT().FindObjectOfType<Recorder>(), pos->GetComponent<Recorder>());
    // Only the parent is switched off, but that makes the recorder's object inactive too; a search
    // passes it over unless told to include inactive ones.
    body->SetActive(false);
    EXPECT_EQ(RT().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(RT().FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlaceAndRefusesCycles) {
    SceneObject* a = RT().CreateObject("A");
    a->GetTransform().localPosition = {10, 0, 0};
    a->GetTransform().SetLocalEulerZ(90);
    SceneObject* b = RT().CreateObject("B");
    b->GetTransform().localPosition = {10, 5, 0};
    b->SetParent(a);
    // In world space B lies (0, 5) from A. Turned back by A's 90 degrees, that offset becomes (5,
    // 0), the local position expected below.
    glm::vec3 p = b->GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_NEAR(b->GetTransform().localPosition.x, 5, 1e-4)
        << "parent's rotation applied to the local offset";
    TestSupport::LogCapture log;
    // B is already A's child, so this would close a loop. The call leaves A a root and logs the
    // reason.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(log.Contains("descendant"));
}

} // namespace
