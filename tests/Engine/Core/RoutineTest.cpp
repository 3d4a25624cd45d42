/*
 * Checks coroutine routines at two levels: by hand, where a test calls MoveNext and reads a shared
 * trace or the current yield, and through a component, where stepping the runtime resumes them. In
 * the second group StartRoutine runs the body to its first yield at once, so counters end one
 * ahead of the frames stepped. Further cases end a routine by disabling its component, by id and
 * by destroying its object.
 */
#include "Engine/Core/Routine.h"
#include "EngineFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Both Inner and Outer append here, so a test that drives them must clear it first.
std::vector<std::string> g_trace;

Routine Inner() {
    g_trace.push_back("inner1");
    co_yield nullptr;
    g_trace.push_back("inner2");
}

Routine Outer() {
    g_trace.push_back("outer1");
    co_yield Inner();
    g_trace.push_back("outer2");
}

TEST(RoutineTest, MoveNextStepsThroughNestedRoutines) {
    g_trace.clear();
    Routine r = Outer();
    // One call goes through Outer's yield into Inner and stops at Inner's own yield, so the
    // nesting itself costs no extra step.
    EXPECT_TRUE(r.MoveNext());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"outer1", "inner1"}));
    EXPECT_FALSE(r.MoveNext()) << "inner finishes, outer runs on to its end";
    EXPECT_EQ(g_trace, (std::vector<std::string>{"outer1", "inner1", "inner2", "outer2"}));
    EXPECT_FALSE(r.MoveNext());
}

Routine WaitsInsideNested() {
    co_yield 0.5f;
}
Routine OuterWithWait() {
    co_yield WaitsInsideNested();
}

TEST(RoutineTest, CurrentYieldIsTheInnermost) {
    Routine r = OuterWithWait();
    ASSERT_TRUE(r.MoveNext());
    EXPECT_EQ(r.CurrentKind(), YieldKind::Seconds);
    EXPECT_FLOAT_EQ(r.CurrentSeconds(), 0.5f);
}

class Runner : public Component {
public:
    std::vector<std::string> log;
    Routine Frames() {
        log.push_back("f" + std::to_string(GetSceneObject()->GetRuntime().GetTime().frameCount));
        co_yield nullptr;
        log.push_back("f" + std::to_string(GetSceneObject()->GetRuntime().GetTime().frameCount));
        co_yield 0.1f; // six frames of 1/60 s
        log.push_back("f" + std::to_string(GetSceneObject()->GetRuntime().GetTime().frameCount));
        co_yield EndOfFrame{};
        log.push_back("eof" + std::to_string(GetSceneObject()->GetRuntime().GetTime().frameCount));
    }
    void LateUpdate() override {
        log.push_back("late" + std::to_string(GetSceneObject()->GetRuntime().GetTime().frameCount));
    }
};

class RoutineSchedulerTest : public TestSupport::EngineTest {};

TEST_F(RoutineSchedulerTest, NextFrameSecondsAndEndOfFrame) {
    auto* runner = RT().CreateObject("R")->AddComponent<Runner>();
    runner->StartRoutine(runner->Frames());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"f0"})) << "runs to its first yield at once";
    Step(); // frame 1
    EXPECT_EQ(runner->log.back(), "late1");
    EXPECT_EQ(runner->log[1], "f1");
    runner->log.clear();
    Step(5); // frames 2..6: 0.1 s after frame 1 is frame 7
    // rfind limited to position 0 can match only at the start, so this is a prefix test: no f or
    // eof entry may appear during the wait.
    for (auto& l : runner->log)
        EXPECT_EQ(l.rfind("late", 0), 0u) << l;
    runner->log.clear();
    Step();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"f7", "late7", "eof7"}))
        << "resumes before LateUpdate; the end-of-frame step runs after it in the same frame";
    EXPECT_EQ(RT().RoutineCount(), 0u);
}

// The coroutine keeps the reference, not a copy of the number, so the counter must be alive
// whenever the routine is resumed.
Routine Forever(int& counter) {
    for (;;) {
        ++counter;
        co_yield nullptr;
    }
}

class Host : public Component {};

TEST_F(RoutineSchedulerTest, StoppedOnDisableAndDestroyAndById) {
    int counter = 0;
    SceneObject* obj = RT().CreateObject("H");
    auto* host = obj->AddComponent<Host>();
    host->StartRoutine(Forever(counter));
    Step(2);
    // One count from the start itself and one for each of the two frames: 1 + 2 = 3.
    EXPECT_EQ(counter, 3);
    host->SetEnabled(false);
    Step(2);
    EXPECT_EQ(counter, 3) << "disabling stops the component's routines";
    host->SetEnabled(true);
    Step(2);
    EXPECT_EQ(counter, 3) << "re-enabling does not restart them";

    RoutineId id = host->StartRoutine(Forever(counter));
    Step();
    EXPECT_EQ(counter, 5);
    host->StopRoutine(id);
    Step();
    EXPECT_EQ(counter, 5);

    host->StartRoutine(Forever(counter));
    // The start has already brought the counter to 6. The first of the two frames below still
    // resumes the routine, giving 7, and the second adds nothing.
    RT().Destroy(obj);
    Step(2);
    EXPECT_EQ(counter, 7) << "runs in the frame of the destroy, not after";
    EXPECT_EQ(RT().RoutineCount(), 0u);
}

TEST_F(RoutineSchedulerTest, NotStartedOnInactiveComponent) {
    int counter = 0;
    SceneObject* obj = RT().CreateObject("H");
    auto* host = obj->AddComponent<Host>();
    obj->SetActive(false);
    TestSupport::LogCapture log;
    EXPECT_EQ(host->StartRoutine(Forever(counter)), 0u);
    // The refused start returned id 0, and a counter still at 0 shows that creating the Routine
    // does not enter its body.
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

TEST_F(RoutineSchedulerTest, NextFrameStillAdvancesWhenTimeIsFrozen) {
    int counter = 0;
    RT().GetTime().timeScale = 0.0f;
    auto* host = RT().CreateObject("H")->AddComponent<Host>();
    host->StartRoutine(Forever(counter));
    Step(3);
    EXPECT_EQ(counter, 4);
}

} // namespace
