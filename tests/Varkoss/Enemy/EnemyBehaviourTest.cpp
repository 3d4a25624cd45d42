/*
 * Checks how an enemy's behaviour tree moves between walking, shooting and jumping phases, and
 * what ends a phase: battle time, an event such as StopShoot, or a limit. The tests spawn an enemy
 * from a table record with short authored times, advance the battle with Step and read the enable
 * state of EnemyMoveModule as the sign of which phase is running. Events come either from a
 * playing clip or from the test through Call, after the animator has been stalled or has lost its
 * controller. A phase change can take a few frames to show, so the time checks allow some frames
 * of slack.
 */
#include "EnemyFixture.h"
#include "Engine/Animation/FrameAnimator.h"
#include "Varkoss/Enemy/BehaviourComponent.h"
#include "Varkoss/Enemy/EnemyControlModule.h"
#include "Varkoss/Enemy/EnemyEventShootModule.h"
#include "Varkoss/Enemy/EnemyJumpBehaviour.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"
#include "Varkoss/Enemy/EnemyShootBehaviour.h"
#include "Varkoss/Enemy/SearchBehaviour.h"
#include "Varkoss/Entity/ModuleFactory.h"

using namespace Varkoss;

namespace EnemyTest {
namespace {

constexpr int CHASER = 101;
constexpr int SHOOTER = 301;
constexpr int JUMPER = 1501;
constexpr int DRUMMER = 1201;

class EnemyBehaviourTest : public EnemyBattleTest {
protected:
    /// Steps until the move module's enable state changes (or `maxSeconds` of frames pass) and
    /// returns the battle time it changed at, or -1.
    float StepUntilMoveToggles(EnemyDock& e, float maxSeconds) {
        // The toggle may go either way, so the caller must know which phase it starts in: from a
        // walk this finds the walk's end, from a shoot or jump the next walk. It stops on the
        // frame of the change, so chained calls measure consecutive phases.
        const bool start = e.GetModule<EnemyMoveModule>()->Enable();
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            Step();
            if (e.GetModule<EnemyMoveModule>()->Enable() != start) return GameController::GameTime();
        }
        // Callers that use the result either assert that it is above 0 or subtract a start time
        // from it, where -1 falls far outside the tolerance.
        return -1.0f;
    }
};

// With these parameters the walk takes about 120 frames and the shooting about 90. The three waits
// follow one another, so the last one shows that the tree loops instead of stopping after one
// pass.
TEST_F(EnemyBehaviourTest, ShooterAlternatesMovePhasesAndTimedShootPhases) {
    EnemyDock* e = SpawnEnemy(Record(SHOOTER, "MoveTime:2|ShootTime:1.5"), {-18.0f, 0.0f});
    ASSERT_TRUE(e->animator);
    e->animator->controller = nullptr; // no clip sends "StopShoot": the phases' own clock only
    const float start = GameController::GameTime();
    auto* aim = Kind(*e, ModuleType::ActorAimEnemyModule);
    auto* shoot = Kind(*e, ModuleType::CreatureShootModule);
    ASSERT_NE(shoot, nullptr);
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(e->GetModule<EnemyMoveModule>()->Enable()) << "the prepared tree already moves";

    const float stopped = StepUntilMoveToggles(*e, 5.0f);
    EXPECT_NEAR(stopped - start, 2.0f, 3 * FRAME) << "a little over MoveTime of battle time";
    Step(); // the sequence begins its next child on the tick after
    EXPECT_FALSE(aim->Enable()) << "it holds its facing while it fires";
    EXPECT_TRUE(shoot->Enable());
    const glm::vec3 standing = e->GetTransform().Position();

    const float moving = StepUntilMoveToggles(*e, 5.0f);
    EXPECT_NEAR(moving - stopped, 1.5f, 4 * FRAME) << "then ShootTime, then the tree starts over";
    EXPECT_NEAR(glm::distance(standing, e->GetTransform().Position()), 0.0f, 0.1f)
        << "it stood while shooting";
    EXPECT_FALSE(shoot->Enable());
    EXPECT_FALSE(aim->Enable()) << "a timed phase leaves aiming off until an animation says StopShoot";
    e->Call("StopShoot");
    EXPECT_TRUE(aim->Enable());

    EXPECT_NEAR(StepUntilMoveToggles(*e, 5.0f) - moving, 2.0f, 3 * FRAME) << "and again";
}

// Half of the 2 s move phase is used up when the pause comes after 60 frames. Afterwards 30 frames
// bring it to about 1.5 s and 40 more to about 2.17 s, so the move module is still on at the first
// check and off at the second.
TEST_F(EnemyBehaviourTest, EnemiesAndTheirPhasesHoldStillOutsideGaming) {
    EnemyDock* chaser = SpawnEnemy(Record(CHASER), {12.0f, 0.0f});
    EnemyDock* shooter = SpawnEnemy(Record(SHOOTER, "MoveTime:2|ShootTime:1"), {-18.0f, 5.0f});
    Step(60);
    m_mode->Pause();
    ASSERT_FALSE(Controller().IsGaming());
    const glm::vec3 chaserAt = chaser->GetTransform().Position();
    const glm::vec3 shooterAt = shooter->GetTransform().Position();
    const float clock = GameController::GameTime();
    // Three seconds outlast the whole move phase, so a phase that counted frames instead of battle
    // time would end here.
    Step(3 * 60);
    EXPECT_EQ(chaser->GetTransform().Position(), chaserAt);
    EXPECT_EQ(shooter->GetTransform().Position(), shooterAt);
    EXPECT_EQ(GameController::GameTime(), clock);
    EXPECT_TRUE(shooter->GetModule<EnemyMoveModule>()->Enable()) << "its move phase did not run out";

    m_mode->Continue();
    Step(30);
    EXPECT_TRUE(shooter->GetModule<EnemyMoveModule>()->Enable()) << "the phase resumes where it stood";
    EXPECT_NE(chaser->GetTransform().Position(), chaserAt);
    Step(40);
    EXPECT_FALSE(shooter->GetModule<EnemyMoveModule>()->Enable()) << "2 s of battle time have now passed";
}

TEST_F(EnemyBehaviourTest, AnEventShootPhaseRunsItsClipAndHoldsAimUntilStopShoot) {
    auto record = Record(SHOOTER, "MoveTime:0.5|ShootTime:0.1");
    // The fixture's SpawnEnemy would call Init at once. The steps are spelled out here so that
    // EnemyEventShootModule is already on the dock when Init runs.
    EnemyDock* e = m_mode->SpawnEnemy(*record);
    ASSERT_NE(e, nullptr);
    e->AddModule<EnemyEventShootModule>();
    e->Init({record});
    e->GetTransform().SetPosition(glm::vec3(-8.0f, 0.0f, 0.0f));
    Engine::FrameAnimator* animator = e->animator.Get();
    ASSERT_NE(animator, nullptr);
    animator->speed = 0.0f; // the clip stands still: the test sends its "StopShoot" itself
    auto* aim = Kind(*e, ModuleType::ActorAimEnemyModule);
    auto* shoot = Kind(*e, ModuleType::CreatureShootModule);
    EXPECT_TRUE(shoot->Enable()) << "with an event shooter the plain shoot module is not switched off";

    StepUntilMoveToggles(*e, 2.0f);
    Step();
    EXPECT_EQ(animator->CurrentClip(), "Shoot") << "the phase starts the shoot clip";
    EXPECT_FALSE(aim->Enable());
    // The wait is thirty times the record's ShootTime of 0.1 s, so a timed phase would be long
    // over. It must stay shorter than EVENT_SHOOT_LIMIT, which ends a phase whose clip is stuck.
    Step(3 * 60);
    EXPECT_FALSE(e->GetModule<EnemyMoveModule>()->Enable()) << "no timer ends it, only the clip";
    EXPECT_FALSE(aim->Enable()) << "it keeps its facing all the while";
    e->Call("StopShoot");
    EXPECT_TRUE(aim->Enable());
    Step(3);
    EXPECT_TRUE(e->GetModule<EnemyMoveModule>()->Enable()) << "the phase is over: the tree moves again";

    // With its real clip the trigger plays "Shoot", whose last frame sends "StopShoot".
    animator->speed = 1.0f;
    StepUntilMoveToggles(*e, 2.0f);
    Step(2);
    EXPECT_EQ(animator->CurrentClip(), "Shoot");
    EXPECT_FALSE(aim->Enable());
    // Half a second is enough for the clip to reach its last frame. It is no longer than MoveTime,
    // so the walk that follows cannot have run out before the check on the move module.
    Step(30);
    EXPECT_TRUE(aim->Enable()) << "the clip's StopShoot reached the behaviour through the receiver";
    EXPECT_TRUE(e->GetModule<EnemyMoveModule>()->Enable());
}

TEST_F(EnemyBehaviourTest, TheDrummerFiresOnItsBeatsAndThenWalksAgain) {
    auto record = Record(DRUMMER, "MoveTime:0.5");
    EnemyDock* e = SpawnEnemy(record, {-8.0f, 0.0f});
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->animator.Get(), nullptr) << "its template plays a clip";
    int shots = 0, stops = 0;
    // The counters are registered before the first Step, so no event of the first shoot phase is
    // missed.
    e->Register("Shoot", Varkoss::Dock::Action([&shots] { ++shots; }, &shots));
    e->Register("StopShoot", Varkoss::Dock::Action([&stops] { ++stops; }, &stops));
    auto* aim = Kind(*e, ModuleType::ActorAimEnemyModule);
    ASSERT_NE(aim, nullptr);

    const float stopped = StepUntilMoveToggles(*e, 2.0f);
    ASSERT_GT(stopped, 0.0f);
    Step();
    EXPECT_EQ(e->animator->CurrentClip(), "Shoot");
    EXPECT_FALSE(aim->Enable());
    const float walking = StepUntilMoveToggles(*e, 4.0f);
    ASSERT_GT(walking, 0.0f) << "the clip's StopShoot ended the phase";
    EXPECT_EQ(shots, 3) << "one shot on each beat";
    EXPECT_EQ(stops, 1);
    // Six frames have to pass before the seventh appears, which at five a second makes 1.2 s.
    EXPECT_NEAR(walking - stopped, 6.0f / 5.0f, 0.1f) << "StopShoot on the seventh frame, five a second";
    EXPECT_TRUE(aim->Enable());
    // A quarter of a second is well inside the 0.5 s walk, so the clip is read before the next
    // shoot phase can begin.
    Step(15);
    EXPECT_EQ(e->animator->CurrentClip(), "Walk");
}

TEST_F(EnemyBehaviourTest, AnEventShootPhaseWithoutStopShootStillEnds) {
    struct Case {
        const char* what;
        bool keepAnimator; ///< false: no clip can play at all
        float phaseSeconds;
    };
    // Without a controller no event can ever come, so the phase has to end almost at once. With a
    // stuck clip it has to last until the limit.
    for (Case c : {Case{"no clip", false, 0.0f},
                   Case{"a clip that never says StopShoot", true, EnemyShootBehaviour::EVENT_SHOOT_LIMIT}}) {
        EnemyDock* e = SpawnEnemy(Record(DRUMMER, "MoveTime:0.5"), {-8.0f, 4.0f});
        ASSERT_NE(e, nullptr);
        Engine::FrameAnimator* animator = e->animator.Get();
        ASSERT_NE(animator, nullptr);
        // Both cases can get the same pooled enemy. Without its controller back, the second case
        // would have no clip to be stuck on and would repeat the first.
        const auto held = animator->controller;
        if (c.keepAnimator)
            animator->speed = 0.0f; // stuck on the clip's first frame
        else
            animator->controller = nullptr;
        auto* aim = Kind(*e, ModuleType::ActorAimEnemyModule);
        const float stopped = StepUntilMoveToggles(*e, 2.0f);
        ASSERT_GT(stopped, 0.0f) << c.what;
        // The wait reaches 2 s past the limit, so a phase that ends late fails on its measured
        // time and only one that does not end gives -1.
        const float walking = StepUntilMoveToggles(*e, EnemyShootBehaviour::EVENT_SHOOT_LIMIT + 2.0f);
        ASSERT_GT(walking, 0.0f) << c.what << ": the phase never ended";
        EXPECT_NEAR(walking - stopped, c.phaseSeconds, 4 * FRAME) << c.what;
        EXPECT_TRUE(aim->Enable()) << c.what;
        animator->controller = held; // the pool hands the same object out again
        animator->speed = 1.0f;
        m_mode->DespawnEnemy(e);
    }
}

TEST_F(EnemyBehaviourTest, AJumpMovesOnlyBetweenItsEventsAtThreeTimesTheSpeed) {
    EnemyDock* e = SpawnEnemy(Record(JUMPER, "MoveTime:0.2"), {0.0f, -6.0f});
    ASSERT_NE(e, nullptr);
    Engine::FrameAnimator* animator = e->animator.Get();
    ASSERT_NE(animator, nullptr);
    animator->controller = nullptr; // the test sends the clip's events itself
    StepUntilMoveToggles(*e, 2.0f);
    Step(); // the jump begins
    EXPECT_TRUE(animator->IsTriggerSet("Shoot")) << "the jump's clip is started by the Shoot trigger";
    const glm::vec3 crouched = e->GetTransform().Position();
    Step(20);
    EXPECT_EQ(e->GetTransform().Position(), crouched) << "no move before JumpStart";

    e->Call("JumpStart");
    // Facing and start point are read before the first airborne step, so the distance below covers
    // exactly 12 frames: 0.2 s at triple speed, or 0.6 times moveSpeed.
    const glm::vec3 up = e->GetTransform().Up();
    const glm::vec3 from = e->GetTransform().Position();
    Step(12);
    const glm::vec3 moved = e->GetTransform().Position() - from;
    EXPECT_NEAR(glm::length(moved), e->Data->moveSpeed * 3.0f * 12 * FRAME, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), up), 1.0f, 1e-4f) << "along its facing";
    EXPECT_FALSE(e->GetModule<EnemyMoveModule>()->Enable()) << "the lunge, not the walk, moves it";

    e->Call("JumpEnd");
    const glm::vec3 landed = e->GetTransform().Position();
    Step();
    EXPECT_EQ(e->GetTransform().Position(), landed) << "it stops at JumpEnd";
    Step(2);
    EXPECT_TRUE(e->GetModule<EnemyMoveModule>()->Enable()) << "and walks again";
}

// Here nothing is sent by hand: JumpStart and JumpEnd have to come from the clip. Both positions
// are taken on frames where the move module toggles, so the distance between them is the lunge,
// about 0.9 times moveSpeed, with little walking mixed in.
TEST_F(EnemyBehaviourTest, TheJumpersOwnClipDrivesAWholeLunge) {
    EnemyDock* e = SpawnEnemy(Record(JUMPER, "MoveTime:0.2"), {0.0f, -6.0f});
    ASSERT_NE(e, nullptr);
    StepUntilMoveToggles(*e, 2.0f);
    const glm::vec3 from = e->GetTransform().Position();
    const float back = StepUntilMoveToggles(*e, 3.0f);
    ASSERT_GT(back, 0.0f) << "JumpEnd came from the clip and ended the phase";
    // Airborne from the clip's third frame to its sixth, 0.3 s at 10 frames a second.
    EXPECT_NEAR(glm::distance(from, e->GetTransform().Position()), e->Data->moveSpeed * 3.0f * 0.3f, 0.15f);
}

TEST_F(EnemyBehaviourTest, OnlyAnEnemyWithATreeRunsItsControlEachFrame) {
    EnemyDock* chaser = SpawnEnemy(Record(CHASER), {-6.0f, 0.0f});
    EnemyDock* shooter = SpawnEnemy(Record(SHOOTER), {6.0f, 0.0f});
    ASSERT_EQ(chaser->GetModule<EnemyControlModule>()->BehaviourTree(), nullptr);
    // IdleHooks reports the hooks a module can do without. With no tree to run, the chaser's
    // control module gives up its update, while the shooter's keeps every hook.
    EXPECT_EQ(chaser->GetModule<EnemyControlModule>()->IdleHooks(), Engine::kUpdateHook);
    ASSERT_NE(shooter->GetModule<EnemyControlModule>()->BehaviourTree(), nullptr);
    EXPECT_EQ(shooter->GetModule<EnemyControlModule>()->IdleHooks(), 0);
}

TEST_F(EnemyBehaviourTest, TreesListTheAuthoredPhasesAndSearchIsAlwaysDone) {
    EnemyDock* e = SpawnEnemy(Record(JUMPER), {0.0f, -6.0f});
    for (auto type : {BehaviourType::EnemyMoveBehaviour, BehaviourType::EnemyShootBehaviour,
                      BehaviourType::EnemyJumpBehaviour})
        EXPECT_NE(BehaviourComponent::GetBehaviour(type), nullptr) << static_cast<int>(type);
    // The value 3 has no behaviour registered, and the lookup answers with null instead of
    // failing.
    EXPECT_EQ(BehaviourComponent::GetBehaviour(static_cast<BehaviourType>(3)), nullptr);
    // A component with no phases listed builds no tree, so callers of CreateTree must accept null.
    BehaviourComponent empty;
    EXPECT_EQ(empty.CreateTree(e), nullptr);

    SearchBehaviour search;
    search.Init(e);
    search.Prepare();
    EXPECT_EQ(search.Status(), GameBase::Tool::BehaviourTree::NodeStatus::None) << "preparing leaves it";
    EXPECT_EQ(search.Process(), GameBase::Tool::BehaviourTree::NodeStatus::Complete);
}

} // namespace
} // namespace EnemyTest
