/*
 * Drives steering agents through whole runtime frames and judges where they end up. A small test
 * component hands its agent a target in Update, takes back the displacement for the frame and
 * moves its object by it; the simulation behind the agents makes them avoid each other. The tests
 * cover straight walks, a dense crossing, disabled and broken neighbours, and the lifetime of
 * agents against that of the simulation. The last one demands identical positions whatever the
 * number of worker threads.
 */
#include "Engine/Steering/NavAgent.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/WorkerPool.h"
#include "Engine/Resources/Template.h"
#include "Engine/Steering/SteeringSimulation.h"
#include "Engine/Steering/SteeringTypes.h"
#include "EngineFixture.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using namespace Engine::Steering;

namespace {

// Moves its object as its agent says, the way enemy movement does.
class Walker : public Component {
public:
    glm::vec2 target{0.0f};
    float speed = 2.0f;
    // When false no target is passed on, but the displacement is still asked for and applied, so a
    // standing agent would show any push it received.
    bool driving = true;
    // The move made in the latest frame. Tests read speed and heading from it without having to
    // compare positions.
    glm::vec2 last{0.0f};
    // The target goes in before the displacement comes out, and the agent doesn't move the object
    // itself: without the Translate it would stay put. The agent isn't checked for null, so one
    // must be on the same object.
    void Update() override {
        auto* agent = GetComponent<NavAgent>();
        if (driving) agent->SetTarget(target, speed, speed);
        last = agent->Displacement(GetSceneObject()->GetRuntime().GetTime().deltaTime);
        GetTransform().Translate(glm::vec3(last, 0.0f));
    }
};

class NavAgentTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSteeringTypes();
    }
    // Puts the agent on the object before the walker, whose Update relies on it. The position is
    // set first, so the agent begins at its real place and not at the origin.
    Walker* Spawn(glm::vec2 at, glm::vec2 target, float radius = 0.5f, float speed = 2.0f) {
        SceneObject* obj = RT().CreateObject("Agent");
        obj->GetTransform().localPosition = glm::vec3(at, 0.0f);
        obj->AddComponent<NavAgent>()->radius = radius;
        auto* w = obj->AddComponent<Walker>();
        w->target = target;
        w->speed = speed;
        return w;
    }
    static glm::vec2 Pos(const Walker* w) { return glm::vec2(w->GetTransform().Position()); }
};

TEST_F(NavAgentTest, ALoneAgentGoesStraightToItsTargetAtItsSpeed) {
    const glm::vec2 start(1, -2), target(11, 3);
    Walker* w = Spawn(start, target, 0.5f, 2.0f);
    const glm::vec2 heading = glm::normalize(target - start);
    const float dt = 1.0f / 60.0f;
    // The distance is about 11.18 and a frame covers 2 / 60, so 335 full steps fit and a remainder
    // of about 0.4 of a step is left. The loop checks full steps only; the shorter last one would
    // fail its speed check.
    const int frames = int(std::floor(glm::distance(start, target) / (2.0f * dt)));
    for (int f = 0; f < frames; ++f) {
        Step();
        ASSERT_NEAR(glm::length(w->last), 2.0f * dt, 1e-5f) << "frame " << f;
        ASSERT_NEAR(glm::dot(glm::normalize(w->last), heading), 1.0f, 1e-6f) << "frame " << f;
    }
    Step(); // the last, shorter move lands on the target
    EXPECT_NEAR(glm::distance(Pos(w), target), 0.0f, 1e-4f);
    // Further frames show that arrival is stable: no overshoot, no trembling about the target.
    Step(10);
    EXPECT_EQ(w->last, glm::vec2(0.0f)) << "it stays there";
    EXPECT_NEAR(glm::distance(Pos(w), target), 0.0f, 1e-4f);
}

TEST_F(NavAgentTest, TwoHundredAgentsCrossingAllArriveWithoutLongOverlaps) {
    // Every agent walks to the far side of a circle: they all meet in the middle.
    const int n = 200;
    const float ringRadius = 40.0f, radius = 0.5f;
    std::vector<Walker*> walkers;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n);
        const glm::vec2 at = ringRadius * glm::vec2(std::cos(a), std::sin(a));
        walkers.push_back(Spawn(at, -at, radius, 2.0f));
    }
    // Per pair, the frames in a row it has overlapped by more than a tenth of the two radii.
    std::vector<int> overlapRun(size_t(n) * n, 0), nextRun(size_t(n) * n, 0);
    int longestRun = 0;
    float deepest = 0.0f;
    auto allArrived = [&] {
        for (Walker* w : walkers)
            if (glm::distance(Pos(w), w->target) > 0.01f) return false;
        return true;
    };
    std::vector<int> byX(static_cast<size_t>(n));
    int frame = 0;
    // Gives up after 90 s of frames. That is later than the 75 s demanded below, so a slow crowd
    // and one that never arrives fail differently.
    for (; frame < 90 * 60 && !allArrived(); ++frame) {
        Step();
        // Sweep along x: only pairs closer than a diameter in x can overlap.
        for (int i = 0; i < n; ++i)
            byX[size_t(i)] = i;
        std::sort(byX.begin(), byX.end(),
                  [&](int a, int b) { return Pos(walkers[size_t(a)]).x < Pos(walkers[size_t(b)]).x; });
        // Pairs that aren't overlapping this frame are not visited below, so clearing is what sets
        // their run back to 0.
        std::fill(nextRun.begin(), nextRun.end(), 0);
        for (size_t s = 0; s < byX.size(); ++s)
            for (size_t t = s + 1; t < byX.size(); ++t) {
                const glm::vec2 a = Pos(walkers[size_t(byX[s])]), b = Pos(walkers[size_t(byX[t])]);
                // Walkers are sorted by x, so all later ones are at least as far away. The loop
                // can stop here without comparing every pair.
                if (b.x - a.x >= 2.0f * radius) break;
                const float depth = 2.0f * radius - glm::distance(a, b);
                deepest = std::max(deepest, depth);
                // The radii add up to 1, so up to 0.1 of overlap is tolerated and ends the run;
                // only centres nearer than 0.9 are counted.
                if (depth <= 0.1f * 2.0f * radius) continue;
                // The smaller number comes first, so a pair keeps its slot even when the two swap
                // places in the sorted order.
                const size_t pair = size_t(std::min(byX[s], byX[t])) * n + size_t(std::max(byX[s], byX[t]));
                nextRun[pair] = overlapRun[pair] + 1;
                longestRun = std::max(longestRun, nextRun[pair]);
            }
        overlapRun.swap(nextRun);
    }
    EXPECT_TRUE(allArrived()) << "after " << frame << " frames";
    EXPECT_LT(frame, 75 * 60) << "a straight walk takes 40 s; the crowd swirls past in the middle";
    // At 60 frames a second, 15 frames are a quarter of a second.
    EXPECT_LE(longestRun, 15) << "no pair overlaps deeply for more than a quarter second";
    EXPECT_LT(deepest, 0.5f * radius);
}

TEST_F(NavAgentTest, AgentsStepAroundOthersButNotAroundDisabledOnes) {
    for (bool obstacleEnabled : {true, false}) {
        SCOPED_TRACE(obstacleEnabled ? "enabled obstacle" : "disabled obstacle");
        // The obstacle stands a hair off the straight line, so the approach isn't perfectly
        // symmetrical and one side is the shorter way round.
        Walker* stander = Spawn({5, 0.01f}, {5, 0.01f});
        stander->driving = false; // never given a target: stands, still an obstacle
        stander->GetComponent<NavAgent>()->SetEnabled(obstacleEnabled);
        Walker* w = Spawn({0, 0}, {10, 0});
        float widest = 0.0f, closest = 1e9f, fastest = 0.0f;
        // A straight walk of 10 units at speed 2 takes 5 s; the 7 s leave time for the detour.
        for (int f = 0; f < 60 * 7; ++f) {
            Step();
            widest = std::max(widest, std::fabs(Pos(w).y));
            closest = std::min(closest, glm::distance(Pos(w), Pos(stander)));
            fastest = std::max(fastest, glm::length(w->last) * 60.0f);
        }
        EXPECT_NEAR(glm::distance(Pos(w), glm::vec2(10, 0)), 0.0f, 1e-3f);
        EXPECT_LE(fastest, 2.0f + 1e-4f) << "never faster than its maximum speed";
        if (obstacleEnabled) {
            // Touching agents are 1 apart, the sum of their radii, so 0.95 allows a slight graze
            // and no more.
            EXPECT_GT(closest, 0.95f) << "passes around the standing agent";
            EXPECT_GT(widest, 0.5f);
        } else {
            // Compared exactly: start and target both lie on y = 0, so any avoidance at all would
            // show.
            EXPECT_EQ(widest, 0.0f) << "a disabled agent is no obstacle";
        }
        EXPECT_EQ(Pos(stander), glm::vec2(5, 0.01f));
        // Both must go before the next round, or the enabled obstacle would still be standing
        // there when the disabled one is tried.
        RT().DestroyImmediate(stander->GetSceneObject());
        RT().DestroyImmediate(w->GetSceneObject());
    }
}

// NaN spreads through any sum it enters. The healthy agent must still arrive, which takes 2.5 of
// the 3 s given, so the broken one can't have taken part in its steering.
TEST_F(NavAgentTest, AnAgentAtABrokenPositionSpoilsNoOther) {
    Walker* broken = Spawn({NAN, 0}, {5, 0});
    Walker* w = Spawn({0, 0}, {5, 0});
    Step(60 * 3);
    EXPECT_NEAR(glm::distance(Pos(w), glm::vec2(5, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(broken->last, glm::vec2(0.0f)) << "it stands still";
}

TEST_F(NavAgentTest, AgentsComeFromTemplatesAndLeaveWithTheirObjects) {
    Json json = Json::parse(
        R"({"name": "Enemy", "components": [{"type": "NavAgent", "radius": 0.75, "timeHorizon": 2}]})");
    auto tmpl = Template::FromJson(json, "Test/Enemy");
    ASSERT_TRUE(tmpl);
    SceneObject* obj = Instantiate(*tmpl);
    ASSERT_NE(obj, nullptr);
    auto* agent = obj->GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->radius, 0.75f);
    EXPECT_EQ(agent->timeHorizon, 2.0f);
    // The agent is already counted, so this hands back the simulation in use by the runtime and
    // not a fresh one.
    auto& sim = SteeringSimulation::Install(RT());
    EXPECT_EQ(sim.AgentCount(), 1u);
    // Deactivating takes the agent out of the simulation at once, with no frame between, and it
    // then asks for no movement.
    obj->SetActive(false);
    EXPECT_EQ(sim.AgentCount(), 0u);
    EXPECT_EQ(agent->Displacement(0.1f), glm::vec2(0.0f));
    obj->SetActive(true);
    // The count is read only after a step, when the destruction has been carried out. The object
    // and agent pointers must not be used from here on.
    RT().Destroy(obj);
    Step();
    EXPECT_EQ(sim.AgentCount(), 0u);
}

} // namespace

namespace {
// A pooled (disabled) agent outlives the simulation when the runtime shuts down; it must not
// reach back into it as it goes.
TEST(NavAgentLifetimeTest, DisabledAgentOutlivesTheSimulationSafely) {
    auto runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
    Engine::SceneObject* obj = runtime->CreateObject("Pooled");
    auto* agent = obj->AddComponent<Engine::Steering::NavAgent>();
    agent->SetTarget({5, 0}, 1.0f, 2.0f);
    runtime->Step();
    obj->SetActive(false);
    runtime.reset(); // ASan reports the use-after-free if the agent kept its simulation
    SUCCEED();
}
} // namespace

TEST_F(NavAgentTest, ABigCrowdStepsTheSameOnOneThreadAsOnMany) {
    // Big enough to be shared out among the worker threads, dense enough that every agent
    // avoids others.
    auto run = [&](int threads) {
        // The pool is shared by the whole process, so the setting outlasts this function. The test
        // notes the old number of threads and restores it at the end.
        WorkerPool::Shared().SetThreads(threads);
        std::vector<Walker*> walkers;
        for (int i = 0; i < 3000; ++i) {
            // A grid of 60 columns and 50 rows, spaced 1.1 apart. With radii of 0.5 that leaves
            // gaps of 0.1. The integer division i / 60 gives the row.
            const glm::vec2 at(float(i % 60) * 1.1f, float(i / 60) * 1.1f);
            // Each target lies across the centre (33, 27) at half the distance, so the crowd is
            // pressed together as it crosses: the agent at (0, 0) heads for (49.5, 40.5).
            walkers.push_back(Spawn(at, glm::vec2(33.0f, 27.0f) - 0.5f * (at - glm::vec2(33.0f, 27.0f))));
        }
        Step(20);
        std::vector<glm::vec2> places;
        for (Walker* w : walkers)
            places.push_back(Pos(w));
        return places;
    };
    const int before = WorkerPool::Shared().Threads();
    const std::vector<glm::vec2> alone = run(1);
    // Ends the first crowd, so the second starts from the same empty world. The walkers are gone
    // after this, which is why run returns positions and not pointers.
    RestartRuntime();
    const std::vector<glm::vec2> shared = run(6);
    WorkerPool::Shared().SetThreads(before);
    ASSERT_EQ(alone.size(), shared.size());
    // No tolerance: floating-point sums depend on their order, so equality holds only if each
    // agent's result is independent of how the work was shared out.
    for (size_t i = 0; i < alone.size(); ++i)
        ASSERT_EQ(alone[i], shared[i]) << "agent " << i;
    // Agent 0 starts at the origin. Two crowds that never moved would also be equal, and this
    // rules that out.
    EXPECT_NE(alone[0], glm::vec2(0.0f)) << "the crowd moved";
}
