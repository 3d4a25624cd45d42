/*
 * Checks how enemies move: steering in a crowd, the speed drawn at spawn, the turn limit, the
 * refresh of the steering target, and the straight-flying path module. Most cases spawn chasers
 * through the fixture, advance whole frames with Step and read back positions, angles or agent
 * targets. The car stands at the origin unless a test moves it, so the direction to the car is
 * simply the negated position.
 */
#include "EnemyFixture.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"
#include "Varkoss/Enemy/EnemyPathModule.h"

#include <glm/gtc/quaternion.hpp>

using namespace Varkoss;

namespace EnemyTest {
namespace {

constexpr int CHASER = 101;

class EnemyMoveTest : public EnemyBattleTest {};

TEST_F(EnemyMoveTest, ChasersSteerAroundEachOtherAndReachTheCar) {
    std::vector<EnemyDock*> chasers;
    // Eight chasers start 45° apart on a circle of radius 10, about 7.65 from their neighbours, so
    // any close pair measured later comes from the crowding at the car.
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.0f * static_cast<float>(i));
        chasers.push_back(SpawnEnemy(Record(CHASER), 10.0f * glm::vec2(std::cos(a), std::sin(a))));
        ASSERT_NE(chasers.back(), nullptr);
    }
    float closestPair = 1e9f;
    // The smallest distance is gathered over all 480 frames, not just at the end, because two
    // chasers could pass through each other on the way and still finish apart.
    for (int frame = 1; frame <= 8 * 60; ++frame) {
        Step();
        for (size_t i = 0; i < chasers.size(); ++i)
            for (size_t j = i + 1; j < chasers.size(); ++j)
                closestPair = std::min(closestPair, glm::distance(chasers[i]->GetTransform().Position(),
                                                                  chasers[j]->GetTransform().Position()));
        if (frame == 2 * 60)
            for (EnemyDock* chaser : chasers) {
                // On the way in: the body has turned toward its motion, at the car.
                const glm::vec2 toCar = -glm::normalize(glm::vec2(chaser->GetTransform().Position()));
                // A dot product of 0.95 allows the body to be about 18° off the line to the car,
                // which leaves room for steering round a neighbour.
                EXPECT_GT(glm::dot(glm::vec2(chaser->GetTransform().Up()), toCar), 0.95f);
            }
    }
    // They gather round the car in a ring or two (the car itself is no agent).
    for (EnemyDock* chaser : chasers)
        EXPECT_LT(glm::length(glm::vec2(chaser->GetTransform().Position())), 2.2f)
            << "every chaser got to the car";
    // Two chasers' agents are 0.94 wide together: they crowd, but never sit on each other.
    EXPECT_GT(closestPair, 0.7f);
}

TEST_F(EnemyMoveTest, SpeedIsDrawnOncePerEnemyWithinTheOffset) {
    const float offset = GameSetting::Asset()->enemySpeedOffset;
    ASSERT_GT(offset, 0.0f);
    const float authored = Record(CHASER)->moveSpeed;
    // Twenty draws are needed because a single speed inside the range cannot show that it varies;
    // the smallest and largest are compared further down.
    std::vector<EnemyDock*> chasers;
    for (int i = 0; i < 20; ++i)
        chasers.push_back(SpawnEnemy(Record(CHASER), {-18.0f + 1.8f * i, 20.0f}));
    std::vector<float> drawn;
    for (EnemyDock* e : chasers) {
        drawn.push_back(e->Data->moveSpeed);
        EXPECT_GE(e->Data->moveSpeed, authored * (1.0f - offset) - 1e-5f);
        EXPECT_LE(e->Data->moveSpeed, authored * (1.0f + offset) + 1e-5f);
        EXPECT_EQ(e->Data->turnSpeed, EnemyMoveModule::TURN_SPEED);
    }
    EXPECT_NE(*std::min_element(drawn.begin(), drawn.end()), *std::max_element(drawn.begin(), drawn.end()));
    EXPECT_EQ(Varkoss::EnemySetting::Asset()->GetDataByID(CHASER)->moveSpeed, authored)
        << "the table is untouched";

    // Fixed for life, and the agent never carries it faster than that speed.
    const glm::vec3 before = chasers[0]->GetTransform().Position();
    // Half a second of walking is bounded on both sides. At a drawn speed of 2, for example, the
    // chaser may cover at most 1 unit and must cover more than 0.5, so standing still fails as
    // well.
    Step(30);
    EXPECT_EQ(chasers[0]->Data->moveSpeed, drawn[0]);
    EXPECT_LE(glm::distance(before, chasers[0]->GetTransform().Position()), drawn[0] * 30 * FRAME + 1e-3f);
    EXPECT_GT(glm::distance(before, chasers[0]->GetTransform().Position()), 0.5f * drawn[0] * 30 * FRAME);
}

TEST_F(EnemyMoveTest, TurnsTowardItsMotionAtMostTurnSpeedPerFrame) {
    EnemyDock* e = SpawnEnemy(Record(CHASER), {15.0f, 15.0f});
    auto* move = e->GetModule<EnemyMoveModule>();
    ASSERT_NE(move, nullptr);
    Step();
    const float limit = EnemyMoveModule::TURN_SPEED * GameController::DeltaTime(); // 3° at 60 fps
    struct Case {
        float start, towards, expected;
    };
    // The cases cover a turn each way cut off at the limit, a 1° turn that fits inside it and
    // lands exactly on 31°, and a turn across the ±180° seam. From 170° to -170° the short way is
    // 20° onward, so one call must give 173° and not swing back through zero.
    for (Case c : {Case{0.0f, 170.0f, limit}, Case{0.0f, -170.0f, -limit}, Case{30.0f, 31.0f, 31.0f},
                   Case{170.0f, -170.0f, 170.0f + limit}}) {
        e->GetTransform().SetEulerZ(c.start);
        const float r = glm::radians(c.towards);
        // Calling TurnToDir directly applies exactly one frame's turn. The vector is the up
        // direction rotated counter-clockwise: for 90° it would be (-1, 0).
        move->TurnToDir(glm::vec3(-std::sin(r), std::cos(r), 0.0f)); // up turned by `towards`
        float turned = e->GetTransform().EulerZ();
        if (c.expected > 180.0f) turned += 360.0f;
        EXPECT_NEAR(turned, c.expected, 1e-3f) << c.start << " → " << c.towards;
    }
    // A zero vector has no angle, so the current rotation has to stay as it is.
    e->GetTransform().SetEulerZ(10.0f);
    move->TurnToDir(glm::vec3(0.0f));
    EXPECT_NEAR(e->GetTransform().EulerZ(), 10.0f, 1e-4f) << "no direction, no turn";
}

TEST_F(EnemyMoveTest, NearEnemiesRetargetEveryFrameFarOnesOnTheirTimer) {
    EnemyDock* near = SpawnEnemy(Record(CHASER), {4.9f, 0.0f});
    EnemyDock* far = SpawnEnemy(Record(CHASER), {0.0f, -25.0f});
    Step();
    auto* nearAgent = near->GetModule<EnemyMoveModule>()->rvoController();
    auto* farAgent = far->GetModule<EnemyMoveModule>()->rvoController();
    ASSERT_TRUE(nearAgent && farAgent);
    EXPECT_EQ(farAgent->Target(), glm::vec2(0.0f)) << "the first refresh is on the first frame";

    const float nextFar = far->GetModule<EnemyMoveModule>()->NextSetTargetTime();
    // The 0.02 s of slack is a little more than one 1/60 s frame, since the delay is measured
    // after the frame in which it was set.
    EXPECT_GE(nextFar - GameController::GameTime(), EnemyMoveModule::MIN_SET_TARGET_DELAY - 0.02f);
    EXPECT_LE(nextFar - GameController::GameTime(), EnemyMoveModule::MAX_SET_TARGET_DELAY);

    Car().GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(nearAgent->Target(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(farAgent->Target(), glm::vec2(0.0f)) << "far: the old target until its timer runs out";
    // The loop stops at the first frame whose time is past the timer, and that frame has to pick
    // up the car's new position.
    while (GameController::GameTime() <= nextFar)
        Step();
    EXPECT_EQ(farAgent->Target(), glm::vec2(0.5f, 0.0f));
}

TEST_F(EnemyMoveTest, PathModuleFliesStraightAtTheCarEachPhysicsStep) {
    EnemyDock* e = SpawnEnemy(Record(CHASER), {0.0f, 20.0f});
    // A straight flier: same record, the path mover instead of the steering chase.
    e->GetModule<EnemyMoveModule>()->SetEnable(false);
    // The steering module is switched off before this one is switched on, because two movers
    // working on the same transform would spoil the distance measured below.
    auto* path = e->AddModule<EnemyPathModule>();
    path->SetEnable(true);
    e->GetTransform().SetEulerZ(45.0f);
    const float speed = e->Data->moveSpeed;
    Step(50); // 50 frames of 1/60 s hold 41 or 42 physics steps of 0.02 s
    const glm::vec3 p = e->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    // Divides the distance flown by the length of one physics step. Movement made per frame would
    // give 50 / 60 / 0.02 = 41.67, which is not whole, so the rounding check tells the two apart.
    const float steps = (20.0f - p.y) / (speed * GameController::FixedDeltaTime());
    EXPECT_NEAR(steps, std::round(steps), 1e-2f) << "whole physics steps of moveSpeed × FixedDeltaTime";
    EXPECT_GE(std::round(steps), 41.0f);
    EXPECT_NEAR(e->GetTransform().EulerZ(), 45.0f, 1e-3f) << "it does not turn";
}

} // namespace
} // namespace EnemyTest
