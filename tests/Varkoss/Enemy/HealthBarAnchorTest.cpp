/*
 * Checks ParentOffsetAnchor, which holds a child at a fixed world offset from its parent, first on
 * bare objects and then on a real enemy's health bar. The bare cases set up parents that are
 * turned, stretched, nested or scaled to zero, run one frame and read where the child ended up.
 * The enemy case follows the bar from the first hurt, through turning, to the moment it hides and
 * is shown again.
 */
#include "EnemyFixture.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Enemy/ParentOffsetAnchor.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using namespace Varkoss;

namespace EnemyTest {
namespace {

constexpr int CHASER = 101;

class HealthBarAnchorTest : public EnemyBattleTest {};

glm::quat TurnZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// One arrangement of parents; the expected result is the same for all of them, so a case holds
// inputs only.
struct AnchorCase {
    const char* name;
    glm::vec3 rootPos;
    float rootTurn;
    glm::vec3 rootScale;
    bool nested; ///< under a second, turned and scaled level
};

TEST_F(HealthBarAnchorTest, AChildKeepsItsWorldOffsetAndHeightHoweverItsParentsStand) {
    const AnchorCase cases[] = {
        {"plain", {1, 2, 0}, 0.0f, {1, 1, 1}, false},
        {"turned and stretched", {-3, 5, 0.5f}, 130.0f, {2, 0.5f, 1}, false},
        {"two levels", {4, -1, 0}, -75.0f, {1.5f, 1.5f, 1}, true},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject* top = nullptr;
        Engine::SceneObject* root = RT().CreateObject("Root");
        if (c.nested) {
            top = RT().CreateObject("Top");
            top->GetTransform().localPosition = {10, 10, 0};
            top->GetTransform().localRotation = TurnZ(30.0f);
            top->GetTransform().localScale = {2, 2, 1};
            root->SetParent(top, false);
        }
        root->GetTransform().localPosition = c.rootPos;
        root->GetTransform().localRotation = TurnZ(c.rootTurn);
        root->GetTransform().localScale = c.rootScale;
        Engine::SceneObject* child = RT().CreateObject("Child", root);
        child->GetTransform().localPosition = {0.3f, -0.2f, 0.25f};
        // The world height is read before the anchor has run, since the anchor may change x and y
        // but must keep z. For "turned and stretched" it is 0.5 + 0.25 = 0.75.
        const float height = child->GetTransform().Position().z;
        auto* anchor = child->AddComponent<ParentOffsetAnchor>();
        anchor->offset = {0.0f, 0.62f};
        anchor->keepLevel = true;
        Step();
        const glm::vec3 rootAt = root->GetTransform().Position();
        const glm::vec3 at = child->GetTransform().Position();
        EXPECT_NEAR(at.x, rootAt.x, 1e-4f);
        // The offset is in world units and ignores the parent's turn and scale: with the root at y
        // = 5 and stretched by 0.5, the child still belongs at 5.62.
        EXPECT_NEAR(at.y, rootAt.y + 0.62f, 1e-4f);
        EXPECT_NEAR(at.z, height, 1e-4f);
        EXPECT_NEAR(child->GetTransform().EulerZ(), 0.0f, 1e-3f);
        RT().Destroy(c.nested ? top : root);
        Step();
    }
}

TEST_F(HealthBarAnchorTest, AParentOfZeroScalePlacesTheChildAtZeroNotNaN) {
    Engine::SceneObject* root = RT().CreateObject("Root");
    root->GetTransform().localPosition = {1, 2, 0};
    root->GetTransform().localScale = {0, 1, 1};
    Engine::SceneObject* child = RT().CreateObject("Child", root);
    child->AddComponent<ParentOffsetAnchor>()->offset = {0.5f, 0.5f};
    Step();
    const glm::vec3 local = child->GetTransform().localPosition;
    // No local x can produce a world offset of 0.5 under a scale of 0, and dividing by it would
    // give an infinity or NaN, so 0 is expected. The y axis has scale 1 and keeps its 0.5.
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_NEAR(local.y, 0.5f, 1e-5f);
    EXPECT_FALSE(std::isnan(local.z));
}

TEST_F(HealthBarAnchorTest, AnEnemysBarStaysLevelAboveItWhileShownAndHidesOnTime) {
    EnemyDock* e = SpawnEnemy(Record(CHASER), {-18.0f, 0.0f});
    Engine::SceneObject* bar = e->healthBar.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetComponent<ParentOffsetAnchor>(), nullptr) << "the chaser's bar levels itself";
    ASSERT_NE(e->GetModule<CreatureHealthModule>(), nullptr);
    CreatureHealthModule& h = *e->GetModule<CreatureHealthModule>();
    h.TakeHurt(1);
    ASSERT_TRUE(bar->ActiveSelf());
    for (int i = 0; i < 20; ++i) {
        // The enemy is given a new angle before each frame, and the chaser may turn further by
        // itself, so the bar is compared with the enemy's position after the frame.
        e->GetTransform().SetEulerZ(17.0f * i);
        Step();
        EXPECT_NEAR(bar->GetTransform().EulerZ(), 0.0f, 1e-3f);
        const glm::vec3 at = e->GetTransform().Position();
        EXPECT_NEAR(bar->GetTransform().Position().x, at.x, 1e-4f);
        EXPECT_GT(bar->GetTransform().Position().y, at.y);
    }
    // The cap of 600 frames keeps a hide time that is never reached from hanging the test; the
    // Step after the loop gives the bar one more frame to hide.
    for (int i = 0; i < 600 && GameController::GameTime() <= h.HideHPBarTime(); ++i)
        Step();
    Step();
    EXPECT_FALSE(bar->ActiveSelf());
    // IdleHooks names the phases the module can skip for now. Once the bar is hidden, late update
    // is one of them; a new hurt must bring the value back to 0, or the bar would never be hidden
    // again.
    EXPECT_EQ(h.IdleHooks(), Engine::kLateUpdateHook) << "nothing to do until the next hurt";
    h.TakeHurt(1);
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(h.IdleHooks(), 0);
}

} // namespace
} // namespace EnemyTest
