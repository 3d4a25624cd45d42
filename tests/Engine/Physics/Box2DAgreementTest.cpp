#include "PhysicsFixture.h"

#include <box2d/box2d.h>
#include <map>
#include <random>
#include <set>

using namespace Engine;

namespace {

// Every begin report an object hears, with its points, by the other object.
class PointLog : public Component {
public:
    std::map<SceneObject*, Collision2D> collisions;
    std::set<SceneObject*> triggers;
    void OnCollisionEnter(const Collision2D& c) override { collisions[c.GetSceneObject()] = c; }
    void OnTriggerEnter(Collider2D* other) override { triggers.insert(other->GetSceneObject()); }
};

struct Disabler : b2ContactListener {
    void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }
};

class Box2DAgreementTest : public PhysicsTest::PhysicsTest {};

// A crowd of every kind of shape and body, some of them triggers or long thin walls at any angle,
// found touching by this world and by a stepped Box2D world built from the very same bodies: the
// same pairs, the same points.
TEST_F(Box2DAgreementTest, TouchingPairsAndPointsAreBox2DsOwn) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(0.0f, 9.0f), angle(0.0f, 360.0f), size(0.2f, 1.2f);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 160; ++i) {
        const int kind = i % 5;
        const bool dynamic = i % 4 != 0;
        SceneObject* obj = Object("Thing", {pos(rng), pos(rng)}, dynamic);
        obj->GetTransform().SetEulerZ(angle(rng));
        if (dynamic && i % 7 == 0) obj->GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        Collider2D* collider = nullptr;
        if (kind == 0 || kind == 4) {
            auto* c = new CircleCollider2D();
            c->radius = 0.5f * size(rng);
            collider = c;
        } else if (kind == 1) {
            auto* b = new BoxCollider2D();
            b->size = {size(rng), size(rng)};
            // Long thin walls, some off their body's centre: their bounds turn with them.
            if (i % 10 == 1) b->size = {0.15f, 8.0f * size(rng)};
            if (i % 20 == 1) b->offset = {0.7f, -0.4f};
            collider = b;
        } else if (kind == 2) {
            auto* p = new PolygonCollider2D();
            p->points = {{0, 0}, {size(rng), 0}, {0.5f, size(rng)}};
            collider = p;
        } else {
            auto* e = new EdgeCollider2D();
            e->points = {{-0.5f * size(rng), 0}, {0.5f * size(rng), 0.1f}};
            collider = e;
        }
        collider->isTrigger = i % 9 == 0;
        obj->AddComponent(std::unique_ptr<Component>(collider));
        obj->AddComponent<PointLog>();
        objects.push_back(obj);
    }
    Step();

    b2World bare(b2Vec2(0.0f, 0.0f));
    Disabler disabler;
    bare.SetContactListener(&disabler);
    std::map<const b2Body*, SceneObject*> owner;
    for (SceneObject* obj : objects) { // in the order this world took them
        const b2Body* ours = obj->GetComponent<Collider2D>()->Body();
        b2BodyDef def;
        def.type = ours->GetType();
        def.position = ours->GetPosition();
        def.angle = ours->GetAngle();
        b2Body* body = bare.CreateBody(&def);
        for (const b2Fixture* f = ours->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.isSensor = f->IsSensor();
            body->CreateFixture(&fd);
        }
        owner[body] = obj;
    }
    bare.Step(1.0f / 60.0f, 1, 1);
    bare.Step(1.0f / 60.0f, 1, 1);

    int pairs = 0;
    for (b2Contact* c = bare.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        ++pairs;
        SceneObject* a = owner[c->GetFixtureA()->GetBody()];
        SceneObject* b = owner[c->GetFixtureB()->GetBody()];
        auto* logA = a->GetComponent<PointLog>();
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) {
            EXPECT_TRUE(logA->triggers.count(b)) << "a trigger pair Box2D sees touching";
            continue;
        }
        ASSERT_TRUE(logA->collisions.count(b)) << "a pair Box2D sees touching";
        const Collision2D& seen = logA->collisions[b];
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        ASSERT_EQ(seen.contactCount, c->GetManifold()->pointCount);
        for (int k = 0; k < seen.contactCount; ++k) {
            EXPECT_NEAR(seen.contacts[k].point.x, wm.points[k].x, 1e-5f);
            EXPECT_NEAR(seen.contacts[k].point.y, wm.points[k].y, 1e-5f);
            // Seen from A, the normal points from B towards A.
            EXPECT_NEAR(seen.contacts[k].normal.x, -wm.normal.x, 1e-5f);
            EXPECT_NEAR(seen.contacts[k].normal.y, -wm.normal.y, 1e-5f);
        }
    }
    EXPECT_GT(pairs, 40) << "the crowd is dense enough to say something";
    EXPECT_EQ(World().TouchingPairCount(), static_cast<size_t>(pairs)) << "and no pair Box2D does not see";
}

} // namespace
