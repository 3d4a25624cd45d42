#include "EnemyFixture.h"
#include "Varkoss/Enemy/EnemyControlModule.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"

using namespace Varkoss;

namespace EnemyTest {
namespace {

constexpr int CHASER = 101;
constexpr int SHOOTER = 301;

class EnemyBehaviourTest : public EnemyBattleTest {
protected:
    /// Steps until the move module's enable state changes (or `maxSeconds` of frames pass) and
    /// returns the battle time it changed at, or -1.
    float StepUntilMoveToggles(EnemyDock& e, float maxSeconds) {
        const bool start = e.GetModule<EnemyMoveModule>()->Enable();
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            Step();
            if (e.GetModule<EnemyMoveModule>()->Enable() != start) return GameController::GameTime();
        }
        return -1.0f;
    }
};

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

TEST_F(EnemyBehaviourTest, EnemiesAndTheirPhasesHoldStillOutsideGaming) {
    EnemyDock* chaser = SpawnEnemy(Record(CHASER), {12.0f, 0.0f});
    EnemyDock* shooter = SpawnEnemy(Record(SHOOTER, "MoveTime:2|ShootTime:1"), {-18.0f, 5.0f});
    Step(60);
    m_mode->Pause();
    ASSERT_FALSE(Controller().IsGaming());
    const glm::vec3 chaserAt = chaser->GetTransform().Position();
    const glm::vec3 shooterAt = shooter->GetTransform().Position();
    const float clock = GameController::GameTime();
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

} // namespace
} // namespace EnemyTest
