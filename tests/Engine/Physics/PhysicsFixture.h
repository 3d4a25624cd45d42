/*
 * Gives the physics tests a scene builder and a recorder. The fixture prepares a headless engine,
 * creates objects with colliders and moves them by their Transforms; a ContactLog added to an
 * object then counts the reports that come back while the engine steps. Objects belong to the
 * runtime, so the returned pointers are borrowed and end with the object.
 */
#pragma once
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/BoxCollider2D.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Engine/Physics/EdgeCollider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/PhysicsWorld2D.h"
#include "Engine/Physics/PolygonCollider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "EngineFixture.h"

#include <functional>
#include <vector>

namespace PhysicsTest {

/// Counts every contact and trigger report its object receives.
class ContactLog : public Engine::Component {
public:
    int enter = 0, stay = 0, exit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    // Begins and ends are added, for collisions and triggers alike, but stays are not. So front()
    // is the partner of the first begin and back() that of the latest begin or end.
    std::vector<Engine::Collider2D*> others; ///< the other collider of each report, in order
    // A copy, so a test can read the report after the step that delivered it.
    Engine::Collision2D lastEnter;
    Engine::Collision2D lastStay;
    std::function<void(const Engine::Collision2D&)> onEnter;

    void OnCollisionEnter(const Engine::Collision2D& c) override {
        ++enter;
        others.push_back(c.collider);
        lastEnter = c;
        // Runs last, when the count and the copy are complete and no member is needed any more,
        // because a hook may hide or destroy the objects involved.
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Engine::Collision2D& c) override {
        ++stay;
        lastStay = c;
    }
    void OnCollisionExit(const Engine::Collision2D& c) override {
        ++exit;
        others.push_back(c.collider);
    }
    void OnTriggerEnter(Engine::Collider2D* other) override {
        ++triggerEnter;
        others.push_back(other);
    }
    void OnTriggerStay(Engine::Collider2D*) override { ++triggerStay; }
    void OnTriggerExit(Engine::Collider2D* other) override {
        ++triggerExit;
        others.push_back(other);
    }
    int Total() const { return enter + stay + exit + triggerEnter + triggerStay + triggerExit; }
};

/// A headless engine with one physics step per frame.
class PhysicsTest : public TestSupport::EngineTest {
protected:
    // The time step is set after the base set-up, on the runtime it prepared. Tests that count
    // stays rely on one physics step for each frame.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterPhysicsTypes();
        RT().GetTime().fixedDeltaTime = 1.0f / 60.0f;
    }
    // Called many times within a test, also to compare counts taken at different moments, so
    // repeated calls have to reach the world already in use.
    Engine::PhysicsWorld2D& World() { return Engine::Physics2D::Install(RT()); }

    // Place and layer are set before the Rigidbody2D is added, so the component starts with final
    // values. The flag only decides whether there is a Rigidbody2D, whose body type keeps its
    // default; colliders without one are static.
    Engine::SceneObject* Object(const char* name, glm::vec2 pos, bool dynamic, int layer = 0) {
        Engine::SceneObject* obj = RT().CreateObject(name);
        obj->GetTransform().localPosition = glm::vec3(pos, 0.0f);
        obj->SetLayer(layer);
        if (dynamic) obj->AddComponent<Engine::Rigidbody2D>();
        return obj;
    }
    Engine::SceneObject* Circle(const char* name, glm::vec2 pos, float radius, bool dynamic, int layer = 0) {
        Engine::SceneObject* obj = Object(name, pos, dynamic, layer);
        // Fields first, then enable: as a template does.
        auto* c = new Engine::CircleCollider2D();
        c->radius = radius;
        // The object takes ownership here; the raw pointer exists only to fill in the fields
        // first.
        obj->AddComponent(std::unique_ptr<Engine::Component>(c));
        return obj;
    }
    // size is the full width and height, so {1, 1} reaches 0.5 to each side of the position.
    Engine::SceneObject* Box(const char* name, glm::vec2 pos, glm::vec2 size, bool dynamic, int layer = 0) {
        Engine::SceneObject* obj = Object(name, pos, dynamic, layer);
        auto* b = new Engine::BoxCollider2D();
        b->size = size;
        obj->AddComponent(std::unique_ptr<Engine::Component>(b));
        return obj;
    }
    // Returns the log already there if there is one, so asking again never resets counts or adds a
    // second recorder.
    static ContactLog* Log(Engine::SceneObject* obj) {
        if (auto* log = obj->GetComponent<ContactLog>()) return log;
        return obj->AddComponent<ContactLog>();
    }
    // Sets the local position, which is the world position only for objects without a parent, and
    // resets z to 0.
    static void MoveTo(Engine::SceneObject* obj, glm::vec2 pos) {
        obj->GetTransform().localPosition = glm::vec3(pos, 0.0f);
    }
};

} // namespace PhysicsTest
