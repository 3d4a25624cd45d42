/*
 * Checks a path field first on its own and then inside a running simulation. The direct tests
 * build a field, give it a goal and ask it for distances, directions and push-outs; distances are
 * worked out when asked for, so the order of SetGoal and DistanceAt calls decides the recompute
 * counts. In the last test the simulation and the test share one field: agents work out
 * displacements, a small component applies them, and the test asks that field whether a follower
 * stands in the wall.
 */
#include "Engine/Steering/PathField.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Steering/NavAgent.h"
#include "Engine/Steering/SteeringSimulation.h"
#include "Engine/Steering/SteeringTypes.h"
#include "EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Engine;
using namespace Engine::Steering;

namespace {

using Box = PathField::Box;

// A 20 × 20 area with a long wall across the middle (x from -8 to 10, y -0.5 to 0.5): the only
// way from below to above is round its left end.
PathField WalledArea() {
    PathField f;
    // A box is centre, half extents and turn in degrees, so centre 1 with half width 9 gives x
    // from -8 to 10. The wall touches the area's right edge; a shorter one would open a second way
    // round and upset the distances expected below.
    f.Build({-10, -10}, {10, 10}, 0.5f, {Box{{1.0f, 0.0f}, {9.0f, 0.5f}, 0.0f}}, 0.5f);
    return f;
}

TEST(PathFieldTest, PushOutKeepsCirclesOutOfBlocksAndInsideTheArea) {
    PathField f;
    f.Build({-10, -10}, {10, 10}, 0.5f, {Box{{0, 0}, {2, 1}, 0}, Box{{6, 6}, {1, 1}, 45.0f}}, 0.5f);
    struct Case {
        glm::vec2 at;
        float radius;
        glm::vec2 expected;
        const char* what;
    };
    const float diag = 1.41421356f; // the turned square's corner reach
    for (const Case& c : {
             // The first three cases leave the block spanning x -2 to 2 and y -1 to 1. From (1.5,
             // 0.2) the right side is 0.5 away and the top 0.8, so the circle goes right and its
             // centre ends at 2 + 0.5.
             Case{{0.0f, 1.2f}, 0.5f, {0.0f, 1.5f}, "overlapping the top side: out by the radius"},
             Case{{1.5f, 0.2f}, 0.5f, {2.5f, 0.2f}, "centre inside, nearest the right side"},
             Case{{-0.3f, -0.8f}, 0.25f, {-0.3f, -1.25f}, "centre inside, nearest the bottom"},
             Case{{3.0f, 3.0f}, 0.5f, {3.0f, 3.0f}, "clear of everything: unchanged"},
             Case{{6.0f, 6.0f + diag + 0.2f}, 0.5f, {6.0f, 6.0f + diag + 0.5f}, "a turned block's corner"},
             Case{{9.8f, -9.9f}, 0.5f, {9.5f, -9.5f}, "kept inside the area"},
             Case{{12.0f, 0.0f}, 0.5f, {12.0f, 0.0f}, "outside the area: left to come in"},
         }) {
        const glm::vec2 got = f.PushOut(c.at, c.radius);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.what;
        if (f.Contains(c.at)) {
            EXPECT_FALSE(f.Overlaps(got, c.radius, 1e-4f)) << c.what;
        }
    }
}

TEST(PathFieldTest, AWalkerFollowsTheFieldRoundAWallToItsGoal) {
    PathField f = WalledArea();
    const glm::vec2 goal(5.0f, 5.0f);
    f.SetGoal(goal);
    glm::vec2 p(5.0f, -5.0f);
    // By the left end it is about 13.8 units to the wall's lower corner, 1 past its end and 13.8
    // back to the goal: between 28 and 29 in all.
    EXPECT_GT(f.DistanceAt(p), 20.0f) << "the way round is far longer than the 10 units straight";
    // In sight of the goal: straight at it.
    const glm::vec2 seen(-9.0f, 2.0f);
    EXPECT_NEAR(glm::dot(f.Direction(seen, goal), glm::normalize(goal - seen)), 1.0f, 1e-5f);

    const float radius = 0.4f, step = 0.05f;
    float walked = 0.0f;
    int steps = 0;
    for (; steps < 2000 && glm::distance(p, goal) > 0.1f; ++steps) {
        const glm::vec2 d = f.Direction(p, goal);
        ASSERT_GT(glm::length(d), 0.5f) << "no dead end at " << p.x << ", " << p.y;
        // The step is cut to the distance left so that the walker cannot jump past the goal, and
        // it is pushed out before it is added to the length walked.
        const glm::vec2 next = f.PushOut(p + d * std::min(step, glm::distance(p, goal)), radius);
        walked += glm::distance(p, next);
        p = next;
        ASSERT_FALSE(f.Overlaps(p, radius, 1e-4f)) << "in the wall at " << p.x << ", " << p.y;
    }
    EXPECT_LT(glm::distance(p, goal), 0.1f) << "it got round";
    EXPECT_LT(walked, 1.3f * f.DistanceAt({5.0f, -5.0f})) << "by a reasonable way, no wandering";
}

TEST(PathFieldTest, DistancesFollowTheGoalOnceItHasMovedOnAndOnlyWhenAsked) {
    PathField f = WalledArea();
    f.SetGoal({5.1f, 5.1f});
    EXPECT_EQ(f.Recomputes(), 0u) << "nothing asked yet";
    EXPECT_NEAR(f.DistanceAt({5.1f, 5.1f}), 0.0f, 1e-5f);
    f.SetGoal({5.2f, 5.3f}); // the same 0.5-wide cell
    f.SetGoal({5.6f, 5.3f}); // the next one: within the slack
    // Still zero at the old goal: the distances were not redone for a goal one cell away.
    EXPECT_NEAR(f.DistanceAt({5.1f, 5.1f}), 0.0f, 1e-5f);
    EXPECT_EQ(f.Recomputes(), 1u);
    f.SetGoal({6.3f, 5.3f}); // two cells on
    EXPECT_NEAR(f.DistanceAt({6.3f, 5.3f}), 0.0f, 1e-5f);
    EXPECT_EQ(f.Recomputes(), 2u);
    f.SetGoal({-5.0f, -5.0f});
    f.SetGoal({-5.0f, -5.0f});
    EXPECT_GT(f.DistanceAt({5.0f, 5.0f}), 10.0f) << "the distances follow the new goal";
    EXPECT_EQ(f.Recomputes(), 3u);
    EXPECT_LT(f.DistanceAt({-5.0f, -4.0f}), 1.5f);
    // A negative distance marks a shut cell, so check the sign before using the value as a length.
    EXPECT_LT(f.DistanceAt({1.0f, 0.0f}), 0.0f) << "cells in the wall are shut";

    // A goal hugging the wall still draws the open cells beside it.
    f.SetGoal({3.0f, 0.75f});
    EXPECT_GE(f.DistanceAt({3.0f, 2.0f}), 0.0f);
    EXPECT_LT(f.DistanceAt({3.0f, 2.0f}), 2.0f);
}

// Agents of a simulation that has the field walk round the wall and are never in it.
class Follower : public Component {
public:
    glm::vec2 target{0.0f};
    // The agent only works out a displacement for this frame's delta time; the move itself happens
    // here. A NavAgent must sit on the same object.
    void Update() override {
        auto* agent = GetComponent<NavAgent>();
        agent->SetTarget(target, 3.0f, 3.0f);
        GetTransform().Translate(
            glm::vec3(agent->Displacement(GetSceneObject()->GetRuntime().GetTime().deltaTime), 0.0f));
    }
};

class PathFieldAgentTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSteeringTypes();
    }
};

TEST_F(PathFieldAgentTest, FollowingAgentsWalkRoundTheWallOthersIgnoreIt) {
    auto field = std::make_shared<PathField>(WalledArea());
    const glm::vec2 goal(5.0f, 5.0f);
    // The field's goal and the agents' targets are set separately, so keep them at the same point.
    field->SetGoal(goal);
    SteeringSimulation::Install(RT()).SetPathField(field);
    std::vector<SceneObject*> followers;
    for (int i = 0; i < 6; ++i) {
        SceneObject* obj = RT().CreateObject("Agent");
        obj->GetTransform().localPosition = glm::vec3(2.0f + 1.2f * float(i), -5.0f, 0.0f);
        auto* agent = obj->AddComponent<NavAgent>();
        agent->radius = 0.4f;
        agent->followPathField = true;
        obj->AddComponent<Follower>()->target = goal;
        followers.push_back(obj);
    }
    SceneObject* ghost = RT().CreateObject("Ghost");
    ghost->GetTransform().localPosition = glm::vec3(5.0f, -2.0f, 0.0f);
    ghost->AddComponent<NavAgent>()->radius = 0.4f; // does not follow the field
    ghost->AddComponent<Follower>()->target = goal;

    bool ghostCrossed = false;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Step();
        for (SceneObject* obj : followers)
            ASSERT_FALSE(field->Overlaps(glm::vec2(obj->GetTransform().Position()), 0.4f, 0.02f))
                << "frame " << frame;
        if (ghost->GetTransform().Position().y > 1.0f && ghost->GetTransform().Position().x > -8.0f)
            ghostCrossed = true;
    }
    // Six circles cannot all stand on one point, so arriving means ending within 2 units of the
    // goal.
    for (SceneObject* obj : followers)
        EXPECT_LT(glm::distance(glm::vec2(obj->GetTransform().Position()), goal), 2.0f) << "all arrived";
    EXPECT_TRUE(ghostCrossed) << "an agent without followPathField walks straight through";
}

} // namespace
