/*
 * Checks what the player sees of a battle: where the camera may go, how it shakes when the car is
 * hurt, and how scenery strips repeat. The camera tests start level 1 and take the GameCamera from
 * the main camera's object, then either call it directly or move the car and step frames. The
 * scenery test builds its own strip of sprites and drives it by moving the controller's ViewPos.
 */
#include "BattleFixture.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Varkoss/Battle/ChildrenLoopHelper.h"
#include "Varkoss/Battle/GameCamera.h"
#include "Varkoss/Battle/ScreenSpaceHelper.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/TurretDock.h"

using namespace Varkoss;

namespace {

class BattleViewTest : public TestSupport::BattleTest {
protected:
    // Returns null when there is no main camera, so each test asserts the result before using it.
    GameCamera* BattleCamera() {
        Engine::Camera* cam = Engine::Camera::Main();
        return cam ? cam->GetSceneObject()->GetComponent<GameCamera>() : nullptr;
    }
};

TEST_F(BattleViewTest, CameraClampsToTheLimitsAndCentresANarrowMap) {
    ASSERT_TRUE(StartBattle(1));
    GameCamera* camera = BattleCamera();
    ASSERT_NE(camera, nullptr);
    // With the insets at zero the result depends on the extents and the target alone.
    camera->hudInsets = glm::vec2(0.0f);
    struct Case {
        glm::vec2 extents, target, expected;
    };
    // Each axis is clamped on its own to plus or minus its extent: target (7, -12) with extents
    // (5, 10) gives (5, -10). A negative extent pins that axis to 0 and leaves the other one free.
    const Case cases[] = {
        {{5, 10}, {1, -2}, {1, -2}}, {{5, 10}, {7, -12}, {5, -10}},
        {{-2, 10}, {-7, 0}, {0, 0}}, // a map narrower than the view is centred
        {{-2, 10}, {7, 0}, {0, 0}},  {{5, -1}, {3, 4}, {3, 0}},
    };
    for (const Case& c : cases) {
        camera->extents = c.extents;
        const glm::vec3 p = camera->FollowPosition(c.target);
        EXPECT_EQ(glm::vec2(p), c.expected);
        EXPECT_EQ(p.z, GameCamera::CAMERA_Z);
    }
}

TEST_F(BattleViewTest, CameraFollowsTheCarInsideTheMap) {
    ASSERT_TRUE(StartBattle(1));
    GameCamera* camera = BattleCamera();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen = ScreenSpaceHelper::Extends();
    EXPECT_NEAR(screen.y, ClassicMode::CAMERA_SIZE, 1e-3);
    EXPECT_NEAR(screen.x, ClassicMode::CAMERA_SIZE * 720.0f / 1280.0f, 1e-3);
    // The camera's limit is the map's extent (11 by 18 on level 1) less the view's, so the view
    // stops at the map's edge.
    EXPECT_NEAR(camera->extents.x, 11.0f - screen.x, 1e-3);
    EXPECT_NEAR(camera->extents.y, 18.0f - screen.y, 1e-3);

    CarDock* car = Mode()->PlayerCar.Get();
    // Inside the map but past the camera's limits on both axes, so the camera has to stop short of
    // the car.
    car->GetTransform().SetPosition(glm::vec3(10.5f, -17.5f, 0.0f));
    Step(1);
    const glm::vec3 at = camera->GetTransform().Position();
    EXPECT_NEAR(at.x, camera->extents.x, 0.05f);
    // Below the map's edge by what the bottom row of buttons covers (the battle screen says).
    const float below = camera->hudInsets.y / Engine::Camera::Main()->PixelsPerUnit();
    EXPECT_GT(below, 0.0f);
    EXPECT_NEAR(at.y, -camera->extents.y - below, 0.05f);
}

TEST_F(BattleViewTest, HurtingTheCarShakesTheCameraForFifteenFrames) {
    ASSERT_TRUE(StartBattle(1));
    GameCamera* camera = BattleCamera();
    ASSERT_NE(camera, nullptr);
    CarDock* car = Mode()->PlayerCar.Get();
    TurretDock* turret = Mode()->SpawnTurret(Mode()->equipedTurret[0]);
    ASSERT_NE(turret, nullptr);

    camera->OnHurt({turret->GetModule<CreatureHealthModule>(), 5, 1});
    Step(1);
    EXPECT_EQ(camera->offset, glm::vec3(0.0f)) << "only the player's hurt shakes";

    auto* health = car->GetModule<CreatureHealthModule>();
    ASSERT_NE(health, nullptr);
    camera->OnHurt({health, 5, 1});
    Step(5);
    EXPECT_NE(camera->offset, glm::vec3(0.0f));
    EXPECT_LE(std::fabs(camera->offset.x), GameCamera::QUAKE_RANGE);
    camera->OnHurt({health, 5, 1}); // restarts the shake
    // Five frames of the first shake had already run. Without a restart these further QUAKE_FRAMES
    // - 1 steps would run past its end and the offset would be zero.
    Step(GameCamera::QUAKE_FRAMES - 1);
    EXPECT_NE(camera->offset, glm::vec3(0.0f)) << "the second hurt restarted it";
    // One frame to complete the second shake and one to spare.
    Step(2);
    EXPECT_EQ(camera->offset, glm::vec3(0.0f));
}

TEST_F(BattleViewTest, SceneryLoopsItsLowestSpriteAboveTheHighest) {
    auto sprite = Engine::Resources::Load<Engine::Sprite>("Sprite/Level/Ground");
    ASSERT_NE(sprite, nullptr);
    Engine::SceneObject* strip = RT().CreateObject("Strip");
    strip->GetTransform().SetPosition(glm::vec3(0.0f, -10.0f, 0.0f));
    const float height = 10.0f;
    for (int i : {1, 0, 2}) { // out of order on purpose
        Engine::SceneObject* child = RT().CreateObject("Piece" + std::to_string(i), strip);
        // Local heights are -10, 0 and 10 for pieces 0, 1 and 2. With the strip at -10, Piece0
        // lies at world height -20.
        child->GetTransform().localPosition = glm::vec3(0.0f, height * static_cast<float>(i - 1), 0.0f);
        auto* r = child->AddComponent<Engine::SpriteRenderer>();
        r->sprite = sprite;
        r->drawMode = Engine::SpriteDrawMode::Sliced;
        // An explicit size makes each piece exactly `height` tall whatever the sprite measures, so
        // the pieces meet without gaps.
        r->size = glm::vec2(4.0f, height);
    }
    auto* loop = strip->AddComponent<ChildrenLoopHelper>();
    loop->VerticleLoop = true;
    ASSERT_EQ(loop->SpriteList().size(), 3u);
    // The list is ordered from lowest to highest, not by the order in which the children were
    // created.
    EXPECT_EQ(loop->SpriteList().front()->Name(), "Piece0");

    // The lowest piece (world y −20) lies wholly below the view once the reference point rises.
    Controller().ViewPos.y += 1.0f;
    Step(1);
    EXPECT_EQ(loop->SpriteList().back()->Name(), "Piece0");
    // The highest piece stood at local 10, so the moved one lands one height above it, at 20.
    EXPECT_FLOAT_EQ(loop->SpriteList().back()->GetTransform().localPosition.y, 2.0f * height);
    Step(1);
    EXPECT_EQ(loop->SpriteList().back()->Name(), "Piece0") << "nothing moves while the point stands";
}

} // namespace
