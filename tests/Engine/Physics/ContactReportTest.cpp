/*
 * Runs small physics scenes and checks which contact and trigger reports reach the objects in
 * them, as counted by a ContactLog on each side. The shared set-up places a moving and a static
 * circle apart and lets one step pass, so the counts start at zero with the world already running.
 * Tests then move, change or remove objects and step again. A moved Transform or changed field
 * counts from the next Step(), while leaving the world or changing the body type is checked with
 * no step in between. A touch lasting n steps gives one begin and n - 1 stays.
 */
#include "PhysicsFixture.h"

#include "Engine/Resources/Layers.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <limits>

using namespace Engine;
using PhysicsTest::ContactLog;

namespace {

class ContactReportTest : public PhysicsTest::PhysicsTest {
protected:
    // A moving circle and a static one, apart; the first step sees no contact.
    void SetUp() override {
        // The base runs first because Circle() creates objects in the engine it prepares. Both
        // logs are attached before the first step, so no report can slip by uncounted.
        PhysicsTest::SetUp();
        m_mover = Circle("Mover", {0, 0}, 0.5f, true);
        m_wall = Circle("Wall", {5, 0}, 0.5f, false);
        m_moverLog = Log(m_mover);
        m_wallLog = Log(m_wall);
        Step();
    }
    // The centres end up 5 - 4.2 = 0.8 apart while the radii add up to 1, an overlap of 0.2. This
    // only writes the Transform; the begin is reported by the next Step().
    void Touch() { MoveTo(m_mover, {4.2f, 0}); }
    SceneObject* m_mover = nullptr;
    SceneObject* m_wall = nullptr;
    ContactLog* m_moverLog = nullptr;
    ContactLog* m_wallLog = nullptr;
};

// Follows one touch through its whole life and reads both logs each time, since the two sides of a
// pair must hear the same reports.
TEST_F(ContactReportTest, BeginOnceStayEachLaterStepEndOnceOnSeparation) {
    EXPECT_EQ(m_moverLog->Total(), 0);
    Touch();
    Step();
    // The step that finds the touch reports the begin alone; a stay in the same step would count
    // it twice.
    for (ContactLog* log : {m_moverLog, m_wallLog}) {
        EXPECT_EQ(log->enter, 1);
        EXPECT_EQ(log->stay, 0);
    }
    Step(5);
    for (ContactLog* log : {m_moverLog, m_wallLog}) {
        EXPECT_EQ(log->enter, 1);
        EXPECT_EQ(log->stay, 5);
        EXPECT_EQ(log->exit, 0);
    }
    // Back at the origin the gap is 4 again. The first of the three steps reports the end and the
    // other two must add nothing, so stay remains at 5.
    MoveTo(m_mover, {0, 0});
    Step(3);
    for (ContactLog* log : {m_moverLog, m_wallLog}) {
        EXPECT_EQ(log->enter, 1);
        EXPECT_EQ(log->stay, 5);
        EXPECT_EQ(log->exit, 1);
    }
    // The begin pushed the first entry of each list, so front() names the partner from the
    // opposite side of the pair.
    EXPECT_EQ(m_moverLog->others.front(), m_wall->GetComponent<Collider2D>());
    EXPECT_EQ(m_wallLog->others.front(), m_mover->GetComponent<Collider2D>());
    EXPECT_EQ(World().TouchingPairCount(), 0u);
}

// Covers three ways out of the world. The static wall stays behind and must hear the end each
// time; whether the mover hears it depends on whether its own log is still active.
TEST_F(ContactReportTest, LeavingTheWorldEndsContactsAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> leave;
        std::function<void()> comeBack; // null: gone for good
        bool moverHearsEnd;
    };
    // The lambdas capture this and read m_mover when called. That matters because the loop builds
    // the scene anew for each case, after this table was made; a captured copy of the pointer
    // would refer to the first scene's mover.
    const Case cases[] = {
        {"deactivate", [this] { m_mover->SetActive(false); }, [this] { m_mover->SetActive(true); }, false},
        {"disable collider", [this] { m_mover->GetComponent<Collider2D>()->SetEnabled(false); },
         [this] { m_mover->GetComponent<Collider2D>()->SetEnabled(true); }, true},
        {"destroy", [this] { RT().Destroy(m_mover); }, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp() once, so that scene is taken down before a new one
        // is built. The last scene is left to the framework's own TearDown().
        TearDown();
        SetUp();
        Touch();
        Step(3);
        ASSERT_EQ(m_wallLog->enter, 1);
        // Both pointers are fetched while the mover still exists. After a destroy, the collider's
        // address is only compared with the logged one and never followed.
        ContactLog* moverLog = m_moverLog;
        Collider2D* moverCollider = m_mover->GetComponent<Collider2D>();
        c.leave();
        if (!c.comeBack) Step(); // destruction happens at the end of the frame
        EXPECT_EQ(m_wallLog->exit, 1);
        EXPECT_EQ(m_wallLog->others.back(), moverCollider);
        // The destroyed mover took its log with it, so moverLog may be read only in the cases that
        // can come back. A deactivated object hears no end, but with just the collider disabled
        // its log is still active and hears one.
        if (c.comeBack) {
            EXPECT_EQ(moverLog->exit, c.moverHearsEnd ? 1 : 0);
        }
        // Taken after leaving, because the destroy case ran one more step above. What counts is
        // that the number no longer grows.
        const int stays = m_wallLog->stay;
        Step(3);
        EXPECT_EQ(m_wallLog->exit, 1);
        EXPECT_EQ(m_wallLog->stay, stays) << "an object out of the world has no contacts";
        if (!c.comeBack) continue;
        c.comeBack();
        Step();
        EXPECT_EQ(m_wallLog->enter, 2) << "back in the world, the contact begins again";
    }
}

// Checks the content of a report from both sides: who is who, where the point lies and which way
// the normal faces.
TEST_F(ContactReportTest, ReportsCarryTheOtherColliderAndWorldPoints) {
    // A circle of radius 0.5 pressed 0.1 into a unit box, on each side; Box2D's polygon skin
    // (0.01) puts the reported point halfway between the two surfaces.
    struct Case {
        const char* what;
        glm::vec2 circleAt;
        float boxDegrees;
        glm::vec2 point;
        glm::vec2 normalToCircle;
    };
    // For the right face, the circle's edge is at 0.9 - 0.5 = 0.4 and the box's skin at 0.51, so
    // the point is at 0.455. The turned box's corner reaches about 0.707 + 0.01 and the circle's
    // lowest point is 0.6, halfway 0.659, which the tolerance of 0.01 accepts as 0.66.
    const Case cases[] = {
        {"right face", {0.9f, 0.0f}, 0.0f, {0.455f, 0.0f}, {1, 0}},
        {"top face", {0.0f, 0.9f}, 0.0f, {0.0f, 0.455f}, {0, 1}},
        {"corner of a box turned 45°", {0.0f, 1.1f}, 45.0f, {0.0f, 0.66f}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 away(0, -20); // clear of the fixture's pair
        SceneObject* box = Box("Box", away, {1, 1}, false);
        // Turned before the first step, so the begin already reports the contact with the corner.
        box->GetTransform().SetEulerZ(c.boxDegrees);
        SceneObject* circle = Circle("Ball", away + c.circleAt, 0.5f, true);
        ContactLog* boxLog = Log(box);
        ContactLog* ballLog = Log(circle);
        Step();
        ASSERT_EQ(ballLog->enter, 1);
        ASSERT_EQ(boxLog->enter, 1);
        const Collision2D& seenByBall = ballLog->lastEnter;
        // In a report, collider is the other side and otherCollider the receiver's own.
        EXPECT_EQ(seenByBall.collider, box->GetComponent<Collider2D>());
        EXPECT_EQ(seenByBall.otherCollider, circle->GetComponent<Collider2D>());
        ASSERT_EQ(seenByBall.contactCount, 1);
        EXPECT_NEAR(seenByBall.contacts[0].point.x, away.x + c.point.x, 0.01f);
        EXPECT_NEAR(seenByBall.contacts[0].point.y, away.y + c.point.y, 0.01f);
        EXPECT_NEAR(seenByBall.contacts[0].normal.x, c.normalToCircle.x, 1e-4f);
        EXPECT_NEAR(seenByBall.contacts[0].normal.y, c.normalToCircle.y, 1e-4f);
        // The overlap is about 0.11 with the skin included, and overlap is reported as a negative
        // separation.
        EXPECT_LT(seenByBall.contacts[0].separation, -0.05f);
        const Collision2D& seenByBox = boxLog->lastEnter;
        EXPECT_EQ(seenByBox.collider, circle->GetComponent<Collider2D>());
        ASSERT_EQ(seenByBox.contactCount, 1);
        // Both sides get the identical point, but each normal faces its own receiver, so one is
        // the exact negative of the other.
        EXPECT_EQ(seenByBox.contacts[0].point, seenByBall.contacts[0].point);
        EXPECT_EQ(seenByBox.contacts[0].normal, -seenByBall.contacts[0].normal);
        Step();
        EXPECT_EQ(ballLog->lastStay.contactCount, 1) << "stays carry the points too";
        // Every case uses the same spot, so both objects must be gone at once or they would touch
        // the next pair.
        RT().DestroyImmediate(box);
        RT().DestroyImmediate(circle);
    }
}

// The mover stops 0.8 from the zone's centre, well within the radii of 1 + 0.5. Four steps there
// give one begin and three stays, and moving away gives one end, all through the trigger hooks and
// none through the collision hooks.
TEST_F(ContactReportTest, TriggersReportWithoutCollisions) {
    SceneObject* zone = Circle("Zone", {0, 3}, 1.0f, false);
    zone->GetComponent<Collider2D>()->isTrigger = true; // taken up at the next step
    ContactLog* zoneLog = Log(zone);
    MoveTo(m_mover, {0, 2.2f});
    Step(4);
    MoveTo(m_mover, {0, -2});
    Step(2);
    for (ContactLog* log : {zoneLog, m_moverLog}) {
        EXPECT_EQ(log->triggerEnter, 1);
        EXPECT_EQ(log->triggerStay, 3);
        EXPECT_EQ(log->triggerExit, 1);
        EXPECT_EQ(log->enter + log->stay + log->exit, 0);
    }
    EXPECT_EQ(zoneLog->others.front(), m_mover->GetComponent<Collider2D>());
    EXPECT_EQ(m_moverLog->others.front(), zone->GetComponent<Collider2D>());
}

// All three circles overlap: the centres are 0.5, 0.5 and about 0.71 apart with radii adding up to
// 1. Only the layer matrix can therefore keep a pair from touching.
TEST_F(ContactReportTest, TheLayerMatrixFiltersPairs) {
    const int bullet = Layers::NameToLayer("Bullet");
    const int enemy = Layers::NameToLayer("Enemy");
    ASSERT_GE(bullet, 0);
    ASSERT_GE(enemy, 0);
    // Setting/Physics2D: bullets ignore bullets, hit enemies.
    SceneObject* a = Circle("BulletA", {10, 0}, 0.5f, true, bullet);
    SceneObject* b = Circle("BulletB", {10.5f, 0}, 0.5f, true, bullet);
    SceneObject* e = Circle("Enemy", {10, 0.5f}, 0.5f, true, enemy);
    Step(2);
    // This call adds the log, two steps after the contacts began. It gets no late begin, which is
    // why the enter counts below start from zero.
    EXPECT_EQ(Log(a)->Total(), 0) << "Log added after the first steps: nothing was missed";
    ContactLog* la = Log(a);
    ContactLog* lb = Log(b);
    ContactLog* le = Log(e);
    Step();
    // Each bullet counts one stay, from the enemy. A second one would mean that the bullets touch
    // each other.
    EXPECT_EQ(la->stay, 1);
    EXPECT_EQ(lb->stay, 1);
    EXPECT_EQ(le->stay, 2) << "the enemy touches both bullets";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(bullet, bullet));

    // Turning a pair off ends its contacts at the next step; on again, they begin.
    Physics2D::IgnoreLayerCollision(bullet, enemy, true);
    Step();
    EXPECT_EQ(le->exit, 2);
    EXPECT_EQ(la->exit, 1);
    Physics2D::IgnoreLayerCollision(bullet, enemy, false);
    Step();
    // The first begins came before the logs existed, so these two are the ones that followed
    // switching the pair back on.
    EXPECT_EQ(le->enter, 2);

    // Changing an object's layer refilters it.
    e->SetLayer(bullet);
    Step();
    EXPECT_EQ(le->exit, 4);
    EXPECT_EQ(World().TouchingPairCount(), 0u);
}

// Overlap must be reported but never resolved: the physics reads Transforms and does not write
// them, and bodies carry no velocity that could make them drift.
TEST_F(ContactReportTest, BodiesAreWhereTheirTransformsSayAndAreNeverPushed) {
    // Deeply overlapping bodies of every kind, moved by odd amounts each frame.
    SceneObject* parent = Object("Parent", {1.3f, -0.7f}, false);
    parent->GetTransform().SetEulerZ(33.0f);
    parent->GetTransform().localScale = glm::vec3(1.5f, 1.5f, 1);
    // The child has its own Rigidbody2D under a turned and scaled parent. Its local position is
    // never changed below, so it moves only through the parent, and its body has to follow the
    // world position.
    SceneObject* child = RT().CreateObject("Child", parent);
    child->GetTransform().localPosition = glm::vec3(0.31f, 0.17f, 0);
    child->AddComponent<Rigidbody2D>();
    child->AddComponent<BoxCollider2D>();
    SceneObject* other = Circle("Other", {1.4f, -0.6f}, 0.8f, true);
    ContactLog* log = Log(other);
    // A body rebuilt from one piece into four while it touches: the contact carries on.
    SceneObject* rebuilt = Object("Rebuilt", {1.0f, -0.5f}, true);
    auto* poly = new PolygonCollider2D();
    poly->points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    rebuilt->AddComponent(std::unique_ptr<Component>(poly));
    const std::vector<SceneObject*> all{m_mover, m_wall, child, other, rebuilt};
    for (int frame = 0; frame < 40; ++frame) {
        // Changed after the first step, when the contact has already begun. If rebuilding the
        // shape dropped the contact, the log would show an extra begin and an end.
        if (frame == 1) poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
        MoveTo(other, glm::vec2(1.4f, -0.6f) + 0.0137f * float(frame) * glm::vec2(1, 0.3f));
        other->GetTransform().SetEulerZ(7.3f * float(frame));
        parent->GetTransform().localPosition.x += 0.0071f;
        // Recorded after this frame's moves and before the step, so any difference afterwards can
        // only come from the step.
        std::vector<glm::vec3> before;
        for (SceneObject* o : all)
            before.push_back(o->GetTransform().Position());
        Step();
        for (size_t i = 0; i < all.size(); ++i) {
            const glm::vec3 now = all[i]->GetTransform().Position();
            EXPECT_EQ(now, before[i]) << all[i]->Name() << " moved by the physics";
            const b2Body* body = all[i]->GetComponent<Collider2D>()->Body();
            ASSERT_NE(body, nullptr);
            // Positions are compared exactly because they should be copied as they are. The angle
            // is converted between degrees and radians and so gets a small tolerance.
            EXPECT_EQ(body->GetPosition().x, now.x) << all[i]->Name();
            EXPECT_EQ(body->GetPosition().y, now.y) << all[i]->Name();
            EXPECT_NEAR(body->GetAngle(), glm::radians(all[i]->GetTransform().EulerZ()), 1e-5f);
            EXPECT_EQ(body->GetLinearVelocity().Length(), 0.0f);
        }
    }
    EXPECT_EQ(log->enter, 2) << "the box and the rebuilt body";
    EXPECT_EQ(log->exit, 0);
    // Each of the two contacts begins in frame 0 and stays for the other 39 of the 40 frames.
    EXPECT_EQ(log->stay, 2 * 39);
}

// A position that is not finite takes an object out of the world: its contacts end, queries miss
// it, and a finite position brings it back with a new begin.
TEST_F(ContactReportTest, AnObjectAtABrokenPlaceLeavesTheWorldUntilItIsBack) {
    Touch();
    Step();
    MoveTo(m_mover, {NAN, 0});
    Step(2);
    EXPECT_EQ(m_wallLog->exit, 1);
    // The ray runs along y = 0, where the mover would also be hit if its old place at x 4.2 were
    // still in use.
    EXPECT_TRUE(Physics2D::RaycastAll({-100, 0}, {1, 0}).size() == 1) << "only the wall is found";
    Touch();
    Step();
    EXPECT_EQ(m_wallLog->enter, 2);
    // Created at a broken place: nowhere until then.
    SceneObject* lost = Circle("Lost", {5, std::numeric_limits<float>::infinity()}, 0.5f, true);
    ContactLog* lostLog = Log(lost);
    Step();
    EXPECT_EQ(lostLog->Total(), 0);
    // Here it is 0.5 from the wall and about 0.94 from the mover, both less than the 1 that the
    // radii add up to.
    MoveTo(lost, {5, 0.5f});
    Step();
    EXPECT_EQ(lostLog->enter, 2) << "the wall and the mover";
}

TEST_F(ContactReportTest, CollidersOfOneBodyReportAsOneAndReachTheBodyObject) {
    // A body with a child collider; the child's touch reaches the body's object too.
    SceneObject* car = Object("Car", {-5, 0}, true);
    car->AddComponent<CircleCollider2D>();
    SceneObject* bumper = RT().CreateObject("Bumper", car);
    bumper->GetTransform().localPosition = glm::vec3(0.8f, 0, 0);
    bumper->AddComponent<CircleCollider2D>();
    ContactLog* carLog = Log(car);
    ContactLog* bumperLog = Log(bumper);
    Step(2);
    EXPECT_EQ(carLog->Total() + bumperLog->Total(), 0) << "colliders of one body never touch each other";
    EXPECT_EQ(bumper->GetComponent<Collider2D>()->AttachedRigidbody(), car->GetComponent<Rigidbody2D>());
    EXPECT_EQ(bumper->GetComponent<Collider2D>()->Body()->GetType(), b2_dynamicBody);

    // The bumper's centre lands at 3.3 + 0.8 = 4.1, which is 0.9 from the wall's, while the car's
    // own centre stays 1.7 away.
    MoveTo(car, {5 - 1.7f, 0}); // only the bumper reaches the wall
    Step();
    EXPECT_EQ(bumperLog->enter, 1);
    EXPECT_EQ(carLog->enter, 1);
    // The car's log hears the child's contact, and otherCollider tells which of the body's
    // colliders was hit.
    EXPECT_EQ(carLog->lastEnter.otherCollider, bumper->GetComponent<Collider2D>());
    EXPECT_EQ(m_wallLog->enter, 1);

    // A kinematic body does not touch static colliders; nor does a static one.
    car->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    EXPECT_EQ(bumper->GetComponent<Collider2D>()->Body()->GetType(), b2_kinematicBody);
    EXPECT_EQ(m_wallLog->exit, 1);
    car->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    Step();
    EXPECT_EQ(m_wallLog->enter, 2);
    // With its Rigidbody2D disabled the body counts as static, and two static colliders make no
    // pair, so the contact ends at once again.
    car->GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_EQ(bumper->GetComponent<Collider2D>()->Body()->GetType(), b2_staticBody);
    EXPECT_EQ(m_wallLog->exit, 2);
}

// Hooks run in the middle of reporting, so objects vanish while other begins of the same step are
// still to be delivered. No begin may be lost and every begin needs its end.
TEST_F(ContactReportTest, HooksMayDeactivateAndDestroyWhatTheyTouch) {
    // Pooled bullets: each hides itself on its first hit; an enemy destroys what hits it.
    SceneObject* enemy = Circle("Enemy", {0, 10}, 1.0f, true);
    ContactLog* enemyLog = Log(enemy);
    std::vector<SceneObject*> bullets;
    for (int i = 0; i < 10; ++i) { // a ring of bullets that touch the enemy, not each other
        const float a = glm::radians(36.0f * float(i));
        // At 1.1 from the centre, a bullet is within the 1 + 0.2 needed to touch the enemy.
        // Neighbours on the ring are about 0.68 apart, more than the 0.4 at which they would
        // touch.
        SceneObject* b =
            Circle("Bullet", glm::vec2(0, 10) + 1.1f * glm::vec2(std::cos(a), std::sin(a)), 0.2f, true);
        ContactLog* log = Log(b);
        log->onEnter = [b](const Collision2D&) { b->SetActive(false); };
        bullets.push_back(b);
    }
    SceneObject* rock = Circle("Rock", {0, 10}, 0.3f, true);
    enemyLog->onEnter = [this, rock](const Collision2D& c) {
        // Only the rock is destroyed here. The bullets hide themselves and stay alive, so their
        // logs can still be read after the step.
        if (c.GetSceneObject() == rock) RT().DestroyImmediate(rock);
    };
    Step();
    // Ten bullets and the rock make eleven.
    EXPECT_EQ(enemyLog->enter, 11);
    EXPECT_EQ(enemyLog->exit, 11) << "every hidden bullet and the rock end their contact";
    for (SceneObject* b : bullets)
        EXPECT_EQ(b->GetComponent<ContactLog>()->enter, 1);
    Step(3);
    EXPECT_EQ(enemyLog->stay, 0);
    EXPECT_EQ(World().TouchingPairCount(), 0u);
}

TEST_F(ContactReportTest, ShapesFollowScaleAndFieldsWithoutRestartingContacts) {
    // A shockwave grows from nothing; it touches the mover once and keeps touching as it grows.
    SceneObject* wave = Circle("Wave", {0, 0}, 0.5f, true);
    wave->GetTransform().localScale = glm::vec3(0.0f);
    ContactLog* waveLog = Log(wave);
    // Moved off the origin before any step, or it would begin on top of the wave.
    MoveTo(m_mover, {2.05f, 0});
    for (int frame = 1; frame <= 30; ++frame) {
        wave->GetTransform().localScale = glm::vec3(0.2f * float(frame));
        Step();
    }
    // Touches once 0.5 * scale + 0.5 > 2.05, from scale 3.2 (frame 16) on.
    EXPECT_EQ(waveLog->enter, 1);
    EXPECT_EQ(waveLog->exit, 0);
    // The begin comes in frame 16 and stays follow in frames 17 to 30, which makes 14. Treating
    // each new scale as a new shape with new contacts would raise enter instead.
    EXPECT_EQ(waveLog->stay, 14);

    // A field changed by code counts too.
    auto* ring = m_wall->GetComponent<CircleCollider2D>();
    // The wall now reaches 4 from x 5. The mover is 2.95 away and the wave, grown to radius 3, is
    // 5 away, so both come within reach in one step.
    ring->radius = 4.0f;
    Step();
    EXPECT_EQ(m_wallLog->enter, 2) << "the grown wall reaches the mover and the wave";
}

TEST_F(ContactReportTest, AColliderOfSeveralPiecesIsOnePair) {
    // An L of two arms: a ball sliding from one arm into the corner touches both, as one pair.
    SceneObject* ell = Object("Ell", {0, -10}, false);
    auto* poly = new PolygonCollider2D();
    poly->points = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    ell->AddComponent(std::unique_ptr<Component>(poly));
    ContactLog* ellLog = Log(ell);
    SceneObject* ball = Circle("Ball", {3, -8.6f}, 0.5f, true);
    ContactLog* ballLog = Log(ball);
    for (int frame = 0; frame < 20; ++frame) {
        // At y -8.6 the ball dips 0.1 into the lower arm all along. From about x 1.5 it also meets
        // the upright one, which must add points to the same pair and not a second begin.
        MoveTo(ball, {3.0f - 0.1f * float(frame), -8.6f}); // ends at x 1.1, against both arms
        Step();
    }
    EXPECT_EQ(ballLog->enter, 1);
    EXPECT_EQ(ballLog->exit, 0);
    EXPECT_EQ(ballLog->stay, 19);
    EXPECT_EQ(ellLog->enter, 1);
    EXPECT_GE(ballLog->lastStay.contactCount, 2) << "points of both arms in one report";
}

} // namespace

// Disabling takes the collider out of the world but keeps its Box2D body for later. Enabling must
// therefore bring the kept body up to date with everything that changed meanwhile.
TEST_F(ContactReportTest, AColliderEnabledAgainComesBackAsItIsNow) {
    // A pooled bullet: disabled, changed while away, enabled again.
    auto* circle = m_mover->GetComponent<CircleCollider2D>();
    // A baseline that includes the wall's body, so later checks compare with it and assume no
    // fixed number.
    const int bodies = World().Box2DWorld().GetBodyCount();
    for (int round = 0; round < 3; ++round) {
        circle->SetEnabled(false);
        EXPECT_EQ(circle->Body(), nullptr);
        circle->SetEnabled(true);
        Step();
    }
    EXPECT_EQ(World().Box2DWorld().GetBodyCount(), bodies) << "its body is kept, not made anew";

    circle->SetEnabled(false);
    circle->radius = 1.0f;
    circle->isTrigger = true;
    m_mover->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    // The centres are 1.4 apart: the new radius reaches 1 + 0.5 = 1.5, the old one only 1.
    MoveTo(m_mover, {3.6f, 0}); // touches the wall only with the larger radius
    circle->SetEnabled(true);
    // Checked before any step, so type, sensor flag and position must be right as soon as the
    // collider is enabled.
    ASSERT_NE(circle->Body(), nullptr);
    EXPECT_EQ(circle->Body()->GetType(), b2_kinematicBody);
    EXPECT_TRUE(circle->Body()->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(circle->Body()->GetPosition().x, 3.6f);
    Step();
    EXPECT_EQ(m_wallLog->triggerEnter, 0) << "kinematic meets static: no pair";
    m_mover->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    Step();
    // The pair appears once the type allows it, and as a trigger, since isTrigger was also changed
    // while the collider was disabled.
    EXPECT_EQ(m_wallLog->triggerEnter, 1);
    EXPECT_EQ(m_wallLog->enter, 0);

    // Destroyed while disabled, its kept body goes too.
    circle->SetEnabled(false);
    RT().Destroy(m_mover);
    Step();
    EXPECT_EQ(World().Box2DWorld().GetBodyCount(), bodies - 1);
}
