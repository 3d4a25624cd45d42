#include "Engine/Physics/PhysicsWorld2D.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2DSetting.h"
#include "Engine/Physics/Rigidbody2D.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <cmath>
#include <unordered_map>

namespace Engine {
namespace {

constexpr uint32_t kNone = UINT32_MAX;

// Worlds made by Install, by the runtime they belong to.
std::unordered_map<Runtime*, std::unique_ptr<PhysicsWorld2D>>& Owned() {
    static std::unordered_map<Runtime*, std::unique_ptr<PhysicsWorld2D>> worlds;
    return worlds;
}

b2BodyType BodyTypeOf(const Rigidbody2D* rb) {
    if (!rb) return b2_staticBody;
    switch (rb->bodyType) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

// Angle of the rotated x axis: the object's turn about the screen normal, radians.
float AngleOf(const glm::quat& q) {
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    return std::atan2(right.y, right.x);
}

// A place Box2D can take: NaN or infinity would corrupt its broad phase.
bool Placed(const glm::vec2& position, float angle) {
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(angle);
}

bool InMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// One table of report hooks, by report kind (Begin, Stay, End).
using CollisionHook = void (Component::*)(const Collision2D&);
using TriggerHook = void (Component::*)(Collider2D*);
constexpr CollisionHook kCollisionHooks[] = {nullptr, &Component::OnCollisionEnter,
                                             &Component::OnCollisionStay, &Component::OnCollisionExit};
constexpr TriggerHook kTriggerHooks[] = {nullptr, &Component::OnTriggerEnter, &Component::OnTriggerStay,
                                         &Component::OnTriggerExit};

// Calls the hook on the object's active components, but not on the collider and body component
// themselves (their classes are final and have no such hooks).
template <class Hook, class Arg>
void Notify(SceneObject& obj, const Component* skipA, const Component* skipB, Hook hook, Arg arg) {
    // Index loop: a hook may add components. Active and enabled, checked before each (a hook
    // may deactivate the object).
    const auto& components = obj.Components();
    for (size_t i = 0; i < components.size() && obj.ActiveInHierarchy(); ++i) {
        Component* c = components[i].get();
        if (c != skipA && c != skipB && c->Enabled()) (c->*hook)(arg);
    }
}

// World placement of an object; a root object's own fields, without the parent walk.
void WorldPlacement(const Transform& t, glm::vec3& position, glm::quat& rotation, glm::vec3& scale) {
    if (!t.GetSceneObject()->Parent()) {
        position = t.localPosition;
        rotation = t.localRotation;
        scale = t.localScale;
        return;
    }
    position = t.Position();
    rotation = t.Rotation();
    scale = t.LossyScale();
}

} // namespace

// Box2D's hooks into this world. They only record: no game code runs while Box2D is stepping.
class PhysicsWorld2D::Callbacks : public b2ContactListener, public b2ContactFilter {
public:
    explicit Callbacks(PhysicsWorld2D& world) : m_w(world) {}
    void BeginContact(b2Contact* contact) override { m_w.OnBegin(*contact); }
    void EndContact(b2Contact* contact) override { m_w.OnEnd(*contact); }
    // Detect, never resolve: the manifold is kept, the push is dropped.
    void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override { return m_w.ShouldCollide(fa, fb); }

private:
    PhysicsWorld2D& m_w;
};

PhysicsWorld2D& PhysicsWorld2D::Install(Runtime& runtime) {
    if (auto* world = runtime.GetSubsystem<PhysicsWorld2D>()) return *world;
    // Replaces a world left by an earlier runtime that had the same address.
    auto& owned = Owned()[&runtime];
    owned = std::make_unique<PhysicsWorld2D>(runtime);
    runtime.AddSubsystem(owned.get());
    return *owned;
}

PhysicsWorld2D::PhysicsWorld2D(Runtime& runtime)
    : m_runtime(runtime), m_world(b2Vec2(0.0f, 0.0f)), m_callbacks(std::make_unique<Callbacks>(*this)) {
    m_world.SetContactListener(m_callbacks.get());
    m_world.SetContactFilter(m_callbacks.get());
    // Sleeping bodies stop updating their contacts (no stay reports). Continuous collision only
    // keeps fast bodies from passing through others by resolving, which never happens here.
    m_world.SetAllowSleeping(false);
    m_world.SetContinuousPhysics(false);
    m_events.reserve(256);
    m_pendingEnds.reserve(64);
    ApplySetting(*Physics2DSetting::Load());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    DetachAll();
    m_world.SetContactListener(nullptr);
    m_world.SetContactFilter(nullptr);
}

void PhysicsWorld2D::DetachAll() {
    for (Slot& s : m_slots) {
        if (!s.collider) continue;
        s.collider->m_world = nullptr;
        s.collider->m_body = nullptr; // freed with the Box2D world
        s.collider->m_slot = kNone;
        s.collider->m_liveIndex = kNone;
        s.collider = nullptr;
        s.object = nullptr;
    }
    m_live.clear();
}

void PhysicsWorld2D::OnShutdown(Runtime& runtime) {
    DetachAll();
    runtime.RemoveSubsystem(this);
    auto& owned = Owned();
    auto it = owned.find(&runtime);
    if (it != owned.end() && it->second.get() == this) {
        std::unique_ptr<PhysicsWorld2D> self = std::move(it->second);
        owned.erase(it);
        self.reset(); // frees this world: nothing after this line touches it
    }
}

// ---- settings --------------------------------------------------------------------------------

void PhysicsWorld2D::ApplySetting(const Physics2DSetting& setting) {
    m_queriesHitTriggers = setting.queriesHitTriggers;
    m_queriesStartInColliders = setting.queriesStartInColliders;
    SetMatrix(setting.BuildMatrix());
}

void PhysicsWorld2D::SetMatrix(const LayerCollisionMatrix& matrix) {
    if (matrix == m_matrix) return;
    m_matrix = matrix;
    // Box2D filters again at its next step: pairs now ignored end there, new ones begin.
    for (uint32_t slot : m_live)
        Refilter(*m_slots[slot].collider->m_body);
}

void PhysicsWorld2D::Refilter(b2Body& body) {
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        f->Refilter();
    WakeContacts(body);
}

void PhysicsWorld2D::WakeContacts(b2Body& body) {
    // Placing a body in its own place makes Box2D look for its new pairs at the start of the next
    // step rather than at its end, so a pair filtered back in begins one step sooner.
    body.SetTransform(body.GetPosition(), body.GetAngle());
}

void PhysicsWorld2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    LayerCollisionMatrix m = m_matrix;
    m.Set(layerA, layerB, collide);
    SetMatrix(m);
}

// ---- collider life ---------------------------------------------------------------------------

bool PhysicsWorld2D::ShouldCollide(const b2Fixture* fa, const b2Fixture* fb) const {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b || a->GetSceneObject() == b->GetSceneObject()) return false;
    if (a->m_rigidbodyRaw && a->m_rigidbodyRaw == b->m_rigidbodyRaw) return false;
    return m_matrix.Collides(a->m_layer, b->m_layer);
}

Collider2D* PhysicsWorld2D::ColliderOf(const b2Fixture* f) const {
    const uintptr_t slot = const_cast<b2Fixture*>(f)->GetUserData().pointer; // Box2D has no const getter
    return slot < m_slots.size() ? m_slots[slot].collider : nullptr;
}

Collider2D* PhysicsWorld2D::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= m_slots.size() || m_slots[slot].generation != generation) return nullptr;
    return m_slots[slot].collider;
}

Rigidbody2D* PhysicsWorld2D::FindRigidbody(SceneObject& obj, const Rigidbody2D* leaving) {
    for (SceneObject* o = &obj; o; o = o->Parent()) {
        m_scratchBodies.clear();
        o->GetComponents(m_scratchBodies);
        for (Rigidbody2D* rb : m_scratchBodies)
            if (rb != leaving && rb->IsActiveAndEnabled()) return rb;
    }
    return nullptr;
}

void PhysicsWorld2D::SetRigidbody(Collider2D& c, Rigidbody2D* rb) {
    c.m_rigidbody = rb;
    c.m_rigidbodyRaw = rb;
    c.m_rigidbodyAbove = rb && rb->GetSceneObject() != c.GetSceneObject();
}

void PhysicsWorld2D::AddCollider(Collider2D& c) {
    if (c.m_slot == kNone) {
        uint32_t slot;
        if (!m_freeSlots.empty()) {
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        } else {
            slot = static_cast<uint32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        m_slots[slot].collider = &c;
        m_slots[slot].object = c.GetSceneObject();
        c.m_slot = slot;
    }
    if (c.m_body) return;
    SceneObject& obj = *c.GetSceneObject();
    const Transform& t = obj.GetTransform();
    SetRigidbody(c, FindRigidbody(obj, nullptr));
    c.m_layer = obj.Layer();
    const glm::vec3 p = t.Position();
    c.m_position = glm::vec2(p);
    c.m_rotation = t.Rotation();

    c.m_angle = AngleOf(c.m_rotation);
    const bool placed = Placed(c.m_position, c.m_angle);
    b2BodyDef def;
    def.type = BodyTypeOf(c.m_rigidbody.Get());
    def.position.Set(placed ? p.x : 0.0f, placed ? p.y : 0.0f);
    def.angle = placed ? c.m_angle : 0.0f;
    def.enabled = placed;
    def.allowSleep = false;
    def.gravityScale = 0.0f;
    def.fixedRotation = true;
    def.userData.pointer = c.m_slot;
    c.m_body = m_world.CreateBody(&def);
    BuildFixtures(c, glm::vec2(t.LossyScale()));
    c.m_liveIndex = static_cast<uint32_t>(m_live.size());
    m_live.push_back(c.m_slot);
}

void PhysicsWorld2D::BuildFixtures(Collider2D& c, const glm::vec2& scale) {
    m_shapes.Clear();
    c.BuildShapes(scale, m_shapes);
    c.m_scale = scale;
    c.m_builtOffset = c.offset;
    c.m_builtTrigger = c.isTrigger;
    c.RememberGeometry();
    b2FixtureDef def;
    def.density = 0.0f; // no mass: the body's centre stays at its origin, so placement is exact
    def.friction = 0.0f;
    def.isSensor = c.isTrigger;
    def.userData.pointer = c.m_slot;
    // Box2D puts each new fixture first; add in reverse so the list runs in shape order.
    for (int i = m_shapes.Count() - 1; i >= 0; --i) {
        def.shape = &m_shapes.At(i);
        c.m_body->CreateFixture(&def);
    }
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
    if (!c.m_body) return;
    b2Body* body = c.m_body;
    m_world.DestroyBody(body); // ends its touching contacts through EndContact
    c.m_body = nullptr;
    SetRigidbody(c, nullptr);
    const uint32_t index = c.m_liveIndex;
    const uint32_t moved = m_live.back();
    m_live[index] = moved;
    m_slots[moved].collider->m_liveIndex = index;
    m_live.pop_back();
    c.m_liveIndex = kNone;
    FlushIfIdle();
}

void PhysicsWorld2D::ReleaseCollider(Collider2D& c) {
    RemoveCollider(c);
    if (c.m_slot == kNone) return;
    Slot& s = m_slots[c.m_slot];
    s.collider = nullptr;
    s.object = nullptr;
    ++s.generation; // reports still queued for it now read as gone
    m_freeSlots.push_back(c.m_slot);
    c.m_slot = kNone;
    c.m_world = nullptr;
}

void PhysicsWorld2D::RefreshBodyTypes(SceneObject& root, const Rigidbody2D* leaving) {
    m_scratchColliders.clear();
    root.GetComponentsInChildren(m_scratchColliders, true);
    for (Collider2D* c : m_scratchColliders) {
        if (c->m_world != this || !c->m_body || !c->GetSceneObject()->ActiveInHierarchy()) continue;
        Rigidbody2D* rb = FindRigidbody(*c->GetSceneObject(), leaving);
        SetRigidbody(*c, rb);
        const b2BodyType type = BodyTypeOf(rb);
        if (c->m_body->GetType() == type) continue;
        c->m_body->SetType(type); // drops its contacts: they end, and begin anew if still touching
        WakeContacts(*c->m_body);
    }
    FlushIfIdle();
}

// ---- placing bodies --------------------------------------------------------------------------

void PhysicsWorld2D::Reshape(Collider2D& c, const glm::vec2& scale) {
    b2Body& body = *c.m_body;
    m_shapes.Clear();
    c.BuildShapes(scale, m_shapes);
    // In place when the pieces keep their number and kinds: contacts carry on.
    bool inPlace = c.isTrigger == c.m_builtTrigger;
    int count = 0;
    for (b2Fixture* f = body.GetFixtureList(); f && inPlace; f = f->GetNext(), ++count)
        inPlace = count < m_shapes.Count() && f->GetType() == m_shapes.At(count).GetType();
    inPlace = inPlace && count == m_shapes.Count();
    if (inPlace) {
        int i = 0;
        for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext(), ++i) {
            const b2Shape& shape = m_shapes.At(i);
            switch (shape.GetType()) {
            case b2Shape::e_circle:
                *static_cast<b2CircleShape*>(f->GetShape()) = static_cast<const b2CircleShape&>(shape);
                break;
            case b2Shape::e_polygon:
                *static_cast<b2PolygonShape*>(f->GetShape()) = static_cast<const b2PolygonShape&>(shape);
                break;
            default:
                *static_cast<b2EdgeShape*>(f->GetShape()) = static_cast<const b2EdgeShape&>(shape);
                break;
            }
        }
        c.m_scale = scale;
        c.m_builtOffset = c.offset;
        c.RememberGeometry();
        return;
    }
    while (b2Fixture* f = body.GetFixtureList())
        body.DestroyFixture(f); // ends their contacts
    BuildFixtures(c, scale);
}

void PhysicsWorld2D::Sync(Collider2D& c) {
    const SceneObject& obj = *c.GetSceneObject();
    const Transform& t = obj.GetTransform();
    b2Body& body = *c.m_body;
    if (obj.Layer() != c.m_layer) {
        c.m_layer = obj.Layer();
        Refilter(body);
    }

    glm::vec3 p, s3;
    glm::quat q;
    WorldPlacement(t, p, q, s3);
    const glm::vec2 scale(s3);
    bool reshaped = false;
    if (scale != c.m_scale || c.offset != c.m_builtOffset || c.isTrigger != c.m_builtTrigger ||
        c.GeometryChanged()) {
        Reshape(c, scale);
        reshaped = true;
    }
    const bool turned = q != c.m_rotation;
    if (!reshaped && !turned && p.x == c.m_position.x && p.y == c.m_position.y) return;
    c.m_position = glm::vec2(p);
    if (turned) {
        c.m_rotation = q;
        c.m_angle = AngleOf(q);
    }
    if (!Placed(c.m_position, c.m_angle)) {
        // Nowhere (a broken transform): out of the world until it is somewhere again.
        if (body.IsEnabled()) body.SetEnabled(false);
        return;
    }
    if (!body.IsEnabled()) body.SetEnabled(true);
    // Also refreshes the broad-phase boxes of reshaped fixtures.
    body.SetTransform(b2Vec2(p.x, p.y), c.m_angle);
}

void PhysicsWorld2D::PushTransforms() {
    m_pushing = true;
    for (size_t i = 0; i < m_live.size(); ++i)
        Sync(*m_slots[m_live[i]].collider);
    m_pushing = false;
}

void PhysicsWorld2D::SyncTransforms() {
    PushTransforms();
}

void PhysicsWorld2D::OnFixedStep(Runtime&, float dtSec) {
    ++m_step;
    PushTransforms();
    m_inStep = true;
    m_world.Step(dtSec, 1, 1);
    m_inStep = false;
    for (uint64_t key : m_pendingEnds) {
        ContactPair* pair = m_pairs.Find(key);
        if (!pair || !pair->pendingEnd) continue;
        pair->pendingEnd = false;
        if (pair->touching == 0) EmitEnd(*pair);
    }
    m_pendingEnds.clear();
    CollectStays();
    Flush();
}

// ---- reports ---------------------------------------------------------------------------------

void PhysicsWorld2D::FillPoints(b2Contact& contact, bool flip, ContactEvent& e) {
    const int n = contact.GetManifold()->pointCount;
    if (n == 0) return;
    b2WorldManifold wm;
    contact.GetWorldManifold(&wm);
    const glm::vec2 normal =
        flip ? glm::vec2(-wm.normal.x, -wm.normal.y) : glm::vec2(wm.normal.x, wm.normal.y);
    for (int i = 0; i < n && e.pointCount < Collision2D::kMaxContacts; ++i) {
        const size_t k = e.pointCount++;
        e.points[k] = glm::vec2(wm.points[i].x, wm.points[i].y);
        e.normals[k] = normal;
        e.separations[k] = wm.separations[i];
    }
}

void PhysicsWorld2D::OnBegin(b2Contact& contact) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    const uint64_t key = ContactPairTable::Key(a->m_slot, b->m_slot);
    const uint32_t genA = m_slots[static_cast<uint32_t>(key >> 32)].generation;
    const uint32_t genB = m_slots[static_cast<uint32_t>(key)].generation;
    bool added = false;
    ContactPair* found = &m_pairs.FindOrAdd(key, added);
    if (!added && (found->genA != genA || found->genB != genB)) {
        // A pair still waiting to end whose collider's slot went to a new collider since.
        EmitEnd(*found);
        found = &m_pairs.FindOrAdd(key, added);
    }
    ContactPair& pair = *found;
    if (added) {
        pair.trigger = fa->IsSensor() || fb->IsSensor();
        pair.genA = genA;
        pair.genB = genB;
    }
    if (pair.touching++ > 0) return;
    pair.contact = &contact;
    if (pair.pendingEnd) { // another piece of the pair touched in the same step: it never stopped
        pair.pendingEnd = false;
        return;
    }
    pair.beganStep = m_step;
    pair.beginEvent = static_cast<int32_t>(m_events.size());
    pair.beginBatch = m_batch;
    ContactEvent& e = m_events.emplace_back();
    e.kind = ContactEvent::Kind::Begin;
    e.trigger = pair.trigger;
    e.slotA = static_cast<uint32_t>(key >> 32);
    e.slotB = static_cast<uint32_t>(key);
    e.genA = genA;
    e.genB = genB;
    if (!e.trigger) FillPoints(contact, a->m_slot > b->m_slot, e);
}

void PhysicsWorld2D::OnEnd(b2Contact& contact) {
    const Collider2D* a = ColliderOf(contact.GetFixtureA());
    const Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (!a || !b) return;
    const uint64_t key = ContactPairTable::Key(a->m_slot, b->m_slot);
    ContactPair* pair = m_pairs.Find(key);
    if (!pair) return;
    if (pair->contact == &contact) pair->contact = nullptr;
    if (--pair->touching > 0) return;
    if (m_inStep || m_pushing) {
        // Another piece may touch later in this step (or, for bodies reshaped while being placed,
        // in the next one): decided when the step returns.
        pair->pendingEnd = true;
        m_pendingEnds.push_back(key);
        return;
    }
    EmitEnd(*pair);
}

void PhysicsWorld2D::EmitEnd(ContactPair& pair) {
    const int32_t cursor = static_cast<int32_t>(m_cursor);
    if (pair.stayBatch == m_batch && pair.stayEvent >= cursor)
        m_events[static_cast<size_t>(pair.stayEvent)].kind = ContactEvent::Kind::Cancelled;
    if (pair.beginBatch == m_batch && pair.beginEvent >= cursor) {
        // Nobody heard it begin: drop both.
        m_events[static_cast<size_t>(pair.beginEvent)].kind = ContactEvent::Kind::Cancelled;
    } else {
        ContactEvent& e = m_events.emplace_back();
        e.kind = ContactEvent::Kind::End;
        e.trigger = pair.trigger;
        e.slotA = static_cast<uint32_t>(pair.key >> 32);
        e.slotB = static_cast<uint32_t>(pair.key);
        e.genA = pair.genA; // a side destroyed since reads as gone
        e.genB = pair.genB;
    }
    m_pairs.Erase(pair.key);
}

void PhysicsWorld2D::CollectStays() {
    for (ContactPair& pair : m_pairs.Pairs()) {
        if (pair.touching == 0 || pair.beganStep == m_step) continue;
        ContactEvent& e = m_events.emplace_back();
        e.kind = ContactEvent::Kind::Stay;
        e.trigger = pair.trigger;
        e.slotA = static_cast<uint32_t>(pair.key >> 32);
        e.slotB = static_cast<uint32_t>(pair.key);
        e.genA = pair.genA;
        e.genB = pair.genB;
        pair.stayBatch = m_batch;
        pair.stayEvent = static_cast<int32_t>(m_events.size() - 1);
        if (e.trigger) continue;
        const Collider2D* a = m_slots[e.slotA].collider;
        if (pair.contact && pair.touching == 1) {
            FillPoints(*pair.contact, ColliderOf(pair.contact->GetFixtureA()) != a, e);
            continue;
        }
        // Several pieces touch: every touching contact between the two bodies.
        const b2Body* other = m_slots[e.slotB].collider->m_body;
        for (b2ContactEdge* edge = a->m_body->GetContactList(); edge; edge = edge->next)
            if (edge->other == other && edge->contact->IsTouching())
                FillPoints(*edge->contact, ColliderOf(edge->contact->GetFixtureA()) != a, e);
    }
}

void PhysicsWorld2D::FlushIfIdle() {
    if (!m_flushing && !m_pushing && !m_inStep) Flush();
}

void PhysicsWorld2D::Flush() {
    if (m_flushing) return;
    m_flushing = true;
    // Index loop: hooks may queue more reports (ends of what they disable), delivered in turn.
    for (size_t i = 0; i < m_events.size(); ++i) {
        m_cursor = i + 1;
        const ContactEvent e = m_events[i];
        Deliver(e);
    }
    m_events.clear();
    m_cursor = 0;
    ++m_batch;
    m_flushing = false;
}

void PhysicsWorld2D::Deliver(const ContactEvent& e) {
    if (e.kind == ContactEvent::Kind::Cancelled) return;
    // Looked up again before each side: the first side's hooks may destroy the second.
    if (Collider2D* a = Resolve(e.slotA, e.genA)) SendTo(*a, Resolve(e.slotB, e.genB), e, true);
    if (Collider2D* b = Resolve(e.slotB, e.genB)) SendTo(*b, Resolve(e.slotA, e.genA), e, false);
}

void PhysicsWorld2D::SendTo(Collider2D& self, Collider2D* other, const ContactEvent& e, bool selfIsA) {
    if (!other && e.kind != ContactEvent::Kind::End) return;
    SceneObject* obj = m_slots[self.m_slot].object;
    // The body's object hears about its children's colliders too.
    SceneObject* bodyObj = nullptr;
    if (self.m_rigidbodyAbove)
        if (Rigidbody2D* rb = self.m_rigidbody.Get()) bodyObj = rb->GetSceneObject();
    const auto kind = static_cast<size_t>(e.kind);
    const Component* body = self.m_rigidbodyRaw;
    if (e.trigger) {
        Notify(*obj, &self, body, kTriggerHooks[kind], other);
        if (bodyObj) Notify(*bodyObj, &self, body, kTriggerHooks[kind], other);
        return;
    }
    Collision2D col;
    col.collider = other;
    col.otherCollider = &self;
    col.contactCount = e.pointCount;
    for (size_t i = 0; i < e.pointCount; ++i) {
        col.contacts[i].point = e.points[i];
        col.contacts[i].normal = selfIsA ? -e.normals[i] : e.normals[i];
        col.contacts[i].separation = e.separations[i];
    }
    Notify<CollisionHook, const Collision2D&>(*obj, &self, body, kCollisionHooks[kind], col);
    if (bodyObj) Notify<CollisionHook, const Collision2D&>(*bodyObj, &self, body, kCollisionHooks[kind], col);
}

// ---- queries ---------------------------------------------------------------------------------

bool PhysicsWorld2D::Accepts(const Collider2D& c, const b2Fixture* f, uint32_t layerMask) const {
    if (f->IsSensor() && !m_queriesHitTriggers) return false;
    return InMask(layerMask, c.GetSceneObject()->Layer());
}

void PhysicsWorld2D::AddHit(b2Fixture* f, const glm::vec2& point, const glm::vec2& normal, float distance,
                            uint32_t layerMask, std::vector<RaycastHit2D>& out) {
    Collider2D* c = ColliderOf(f);
    if (!c || !Accepts(*c, f, layerMask)) return;
    Slot& s = m_slots[c->m_slot];
    if (s.queryStamp == m_queryStamp) { // a collider of several pieces: keep its nearest
        RaycastHit2D& hit = out[static_cast<size_t>(s.queryIndex)];
        if (distance < hit.distance) hit = RaycastHit2D{c, point, normal, distance, 0.0f};
        return;
    }
    s.queryStamp = m_queryStamp;
    s.queryIndex = static_cast<int32_t>(out.size());
    out.push_back(RaycastHit2D{c, point, normal, distance, 0.0f});
}

float PhysicsWorld2D::ReachFrom(const glm::vec2& origin) const {
    float farthest = 0.0f;
    for (uint32_t slot : m_live) {
        const b2Body* body = m_slots[slot].collider->m_body;
        if (!body->IsEnabled()) continue;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const b2AABB& box = f->GetAABB(0);
            const float dx =
                std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
            const float dy =
                std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
            farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
        }
    }
    return farthest + 1.0f;
}

int PhysicsWorld2D::RaycastAll(const glm::vec2& origin, const glm::vec2& direction, float distance,
                               uint32_t layerMask, std::vector<RaycastHit2D>& out) {
    out.clear();
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(distance >= 0.0f) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y))
        return 0;
    SyncTransforms();
    const glm::vec2 dir = direction / length;
    // Box2D needs an end point: beyond every collider is as far as infinity, and keeps precision.
    const float reach = distance > 1000.0f ? std::min(distance, ReachFrom(origin)) : distance;
    ++m_queryStamp;

    struct RayCallback : b2RayCastCallback {
        PhysicsWorld2D* w;
        uint32_t mask;
        float reach;
        std::vector<RaycastHit2D>* out;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            w->AddHit(f, glm::vec2(p.x, p.y), glm::vec2(n.x, n.y), fraction * reach, mask, *out);
            return 1.0f; // every hit, not just the nearest
        }
    } ray;
    ray.w = this;
    ray.mask = layerMask;
    ray.reach = reach;
    ray.out = &out;
    if (reach > 0.0f) {
        const glm::vec2 end = origin + dir * reach;
        m_world.RayCast(&ray, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    }
    if (m_queriesStartInColliders) {
        // Box2D does not report shapes that hold the origin.
        struct InsideCallback : b2QueryCallback {
            PhysicsWorld2D* w;
            uint32_t mask;
            b2Vec2 origin;
            glm::vec2 normal;
            std::vector<RaycastHit2D>* out;
            bool ReportFixture(b2Fixture* f) override {
                if (f->TestPoint(origin))
                    w->AddHit(f, glm::vec2(origin.x, origin.y), normal, 0.0f, mask, *out);
                return true;
            }
        } inside;
        inside.w = this;
        inside.mask = layerMask;
        inside.origin.Set(origin.x, origin.y);
        inside.normal = -dir;
        inside.out = &out;
        b2AABB box;
        box.lowerBound.Set(origin.x - 1e-4f, origin.y - 1e-4f);
        box.upperBound.Set(origin.x + 1e-4f, origin.y + 1e-4f);
        m_world.QueryAABB(&inside, box);
    }
    for (RaycastHit2D& hit : out)
        hit.fraction = std::isfinite(distance) && distance > 0.0f ? hit.distance / distance : 0.0f;
    std::sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->m_slot < y.collider->m_slot; // ties in a fixed order
    });
    return static_cast<int>(out.size());
}

int PhysicsWorld2D::OverlapCircleAll(const glm::vec2& center, float radius, uint32_t layerMask,
                                     std::vector<Collider2D*>& out) {
    out.clear();
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return 0;
    SyncTransforms();
    ++m_queryStamp;
    struct OverlapCallback : b2QueryCallback {
        PhysicsWorld2D* w;
        uint32_t mask;
        b2CircleShape circle;
        b2Transform identity;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = w->ColliderOf(f);
            if (!c || !w->Accepts(*c, f, mask)) return true;
            Slot& s = w->m_slots[c->m_slot];
            if (s.queryStamp == w->m_queryStamp) return true;
            if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
                return true;
            s.queryStamp = w->m_queryStamp;
            out->push_back(c);
            return true;
        }
    } query;
    query.w = this;
    query.mask = layerMask;
    query.circle.m_p.Set(center.x, center.y);
    query.circle.m_radius = radius;
    query.identity.SetIdentity();
    query.out = &out;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    m_world.QueryAABB(&query, box);
    return static_cast<int>(out.size());
}

} // namespace Engine
