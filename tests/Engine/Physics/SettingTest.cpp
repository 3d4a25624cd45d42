/*
 * Checks that physics data written outside the code arrives in the world: the authored layer
 * matrix, component fields read from a template, and the messages for bad values. A LogCapture has
 * to exist before the call it watches, so each test creates it ahead of the build or load. Wrong
 * entries are expected to be logged once and skipped while the rest goes on working.
 */
#include "PhysicsFixture.h"

#include "Engine/Physics/Physics2DSetting.h"
#include "Engine/Resources/Layers.h"
#include "Engine/Resources/Template.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

using namespace Engine;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SettingTest : public PhysicsTest::PhysicsTest {};

// Reads the real project assets, so changing the layer names or ignored pairs there can make this
// test fail.
TEST_F(SettingTest, TheGameLayersAndMatrixAreAuthored) {
    for (const char* name : {"Player", "Enemy", "StaticEnemy", "AirEnemy", "StaticObstacle", "Bullet"})
        EXPECT_GE(Layers::NameToLayer(name), 8) << name;
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);

    auto setting = Physics2DSetting::Load();
    // An empty path would mean a setting that did not come from a file, and the checks below would
    // then say nothing about the authored data.
    ASSERT_FALSE(setting->ResourcePath().empty()) << "Setting/Physics2D must load from the assets";
    TestSupport::LogCapture log;
    const LayerCollisionMatrix m = setting->BuildMatrix();
    EXPECT_EQ(log.Count(LogType::Error), 0);
    auto L = [](const char* name) { return Layers::NameToLayer(name); };
    EXPECT_FALSE(m.Collides(L("Bullet"), L("Bullet")));
    // Asked in both orders, because ignoring a pair must hold whichever layer comes first.
    EXPECT_FALSE(m.Collides(L("Enemy"), L("AirEnemy")));
    EXPECT_FALSE(m.Collides(L("AirEnemy"), L("Enemy")));
    for (const char* target : {"Player", "Enemy", "StaticEnemy", "AirEnemy", "StaticObstacle"})
        EXPECT_TRUE(m.Collides(L("Bullet"), L(target))) << target;
    EXPECT_TRUE(m.Collides(L("Player"), L("Enemy")));
    EXPECT_TRUE(m.Collides(L("Player"), L("StaticObstacle")));
    EXPECT_EQ(World().Matrix(), m) << "a new world takes the authored matrix";
}

TEST_F(SettingTest, BadPairsAreLoggedAndSkipped) {
    Physics2DSetting setting;
    // One entry for each path: a name that does not exist, a pair with one half missing, and a
    // valid pair whose second layer is given as a number in text.
    setting.ignore = {{"Bullet", "Nowhere"}, {"Bullet"}, {"Player", "20"}};
    TestSupport::LogCapture log;
    const LayerCollisionMatrix m = setting.BuildMatrix();
    EXPECT_TRUE(log.Contains("Setting/Physics2D: field 'ignore[0]': unknown layer 'Nowhere'"));
    EXPECT_TRUE(log.Contains("field 'ignore[1]': expected a pair of layer names"));
    // The third entry is valid, so exactly two errors are expected.
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_FALSE(m.Collides(Layers::NameToLayer("Player"), 20)) << "a layer may be given by number";
    // Neither broken entry may switch off more than it names, so Bullet still collides with a
    // layer it was not paired with.
    EXPECT_TRUE(m.Collides(Layers::NameToLayer("Bullet"), Layers::NameToLayer("Player")));
}

// Loads an object with a child and four colliders, then checks that the fields arrived and that
// bodies exist right after Instantiate(), without a step.
TEST_F(SettingTest, TemplatesListPhysicsComponents) {
    Json json = Json::parse(R"({
      "name": "Mine", "layer": "Enemy", "position": [2, 3],
      "components": [{"type": "Rigidbody2D", "bodyType": 1},
                     {"type": "CircleCollider2D", "radius": 0.75, "isTrigger": true, "offset": [0.5, 0]}],
      "children": [{"name": "Hull", "components": [
          {"type": "BoxCollider2D", "size": [2, 1]},
          {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
          {"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [1, 1]]}]}]})");
    auto tmpl = Template::FromJson(json, "Test/Mine");
    ASSERT_TRUE(tmpl);
    SceneObject* mine = Instantiate(*tmpl);
    ASSERT_NE(mine, nullptr);
    auto* circle = mine->GetComponent<CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius, 0.75f);
    EXPECT_TRUE(circle->isTrigger);
    EXPECT_EQ(circle->offset, glm::vec2(0.5f, 0));
    ASSERT_NE(circle->Body(), nullptr);
    // The 1 given as bodyType in the template arrives as a kinematic body.
    EXPECT_EQ(circle->Body()->GetType(), b2_kinematicBody);
    EXPECT_TRUE(circle->Body()->GetFixtureList()->IsSensor());
    EXPECT_EQ(mine->Find("Hull")->GetComponent<BoxCollider2D>()->size, glm::vec2(2, 1));
    // The circle and the three colliders on the child; this fixture puts no other colliders in the
    // world.
    EXPECT_EQ(World().ColliderCount(), 4u);
    // The hull belongs to the mine's kinematic body.
    EXPECT_EQ(mine->Find("Hull")->GetComponent<EdgeCollider2D>()->AttachedRigidbody(),
              mine->GetComponent<Rigidbody2D>());
}

// All three shapes are unusable, each in its own way: a negative radius, corners on one line, and
// an edge of a single point.
TEST_F(SettingTest, BadShapesAreLoggedAndTouchNothing) {
    TestSupport::LogCapture log;
    SceneObject* obj = Object("Broken", {0, 0}, true);
    auto* circle = new CircleCollider2D();
    circle->radius = -1;
    obj->AddComponent(std::unique_ptr<Component>(circle));
    auto* poly = new PolygonCollider2D();
    poly->points = {{0, 0}, {1, 1}, {2, 2}};
    obj->AddComponent(std::unique_ptr<Component>(poly));
    auto* edge = new EdgeCollider2D();
    edge->points = {{0, 0}};
    obj->AddComponent(std::unique_ptr<Component>(edge));
    // The messages are expected as soon as the components are added, before the first step.
    EXPECT_TRUE(log.Contains("CircleCollider2D on 'Broken': radius must be 0 or more"));
    EXPECT_TRUE(log.Contains("PolygonCollider2D on 'Broken'"));
    EXPECT_TRUE(log.Contains("EdgeCollider2D on 'Broken': needs at least 2 points"));
    // Placed right on the broken object, so any shape that had been built after all would touch
    // it.
    Circle("Ball", {0, 0}, 1.0f, true);
    Step(3);
    EXPECT_EQ(World().TouchingPairCount(), 0u);
    EXPECT_EQ(log.Count(LogType::Error), 3) << "logged when built, not every step";
    circle->radius = 0.5f; // fixed by code: takes shape at the next step
    Step(2);
    // Only the repaired circle pairs with the ball. The polygon and the edge still have no shape.
    EXPECT_EQ(World().TouchingPairCount(), 1u);
}

} // namespace
