#include "Engine/Physics/PhysicsWorld2D.h"

#include "Engine/Core/Prefetch.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/WorkerPool.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/NarrowPhase.h"
#include "Engine/Physics/Physics2DSetting.h"
#include "Engine/Physics/Rigidbody2D.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <cmath>
#include <unordered_map>

namespace Engine {
namespace {

constexpr uint32_t kNone = UINT32_MAX;
// Piece bounds are widened by this much so rounding can never keep a touching pair apart.
constexpr float kBoundMargin = b2_linearSlop;
// Work shared with the worker threads comes in runs of at least this many colliders or grid
// entries: smaller worlds are stepped on the main thread alone.
constexpr uint32_t kSlotsPerRun = 2048;
constexpr uint32_t kEntriesPerRun = 2048;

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

// A place Box2D can take: NaN or infinity would make every test on it meaningless.
bool Placed(const glm::vec2& position, float angle) {
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(angle);
}

bool InMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Two bounds of the shape in body space, about one centre: a circle, which holds whichever way
// the body turns, and a box, which is turned with the body. A long thin wall's circle would
// cover half the map and bring every body near it to the narrow phase.
void Bound(const b2Shape& shape, b2Vec2& center, float& reach, b2Vec2& half) {
    switch (shape.GetType()) {
    case b2Shape::e_circle: {
        const auto& c = static_cast<const b2CircleShape&>(shape);
        center = c.m_p;
        reach = c.m_radius;
        half.Set(c.m_radius, c.m_radius);
        return;
    }
    case b2Shape::e_polygon: {
        const auto& p = static_cast<const b2PolygonShape&>(shape);
        center = p.m_centroid;
        float farSq = 0.0f;
        half.SetZero();
        for (int i = 0; i < p.m_count; ++i) {
            farSq = std::max(farSq, b2DistanceSquared(p.m_vertices[i], center));
            half = b2Max(half, b2Abs(p.m_vertices[i] - center));
        }
        reach = std::sqrt(farSq) + p.m_radius;
        half += b2Vec2(p.m_radius, p.m_radius);
        return;
    }
    case b2Shape::e_edge: {
        const auto& e = static_cast<const b2EdgeShape&>(shape);
        center = 0.5f * (e.m_vertex1 + e.m_vertex2);
        reach = 0.5f * b2Distance(e.m_vertex1, e.m_vertex2) + e.m_radius;
        half = 0.5f * b2Abs(e.m_vertex2 - e.m_vertex1) + b2Vec2(e.m_radius, e.m_radius);
        return;
    }
    default:
        center.SetZero();
        reach = 0.0f;
        half.SetZero();
        return;
    }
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

PhysicsWorld2D& PhysicsWorld2D::Install(Runtime& runtime) {
    if (auto* world = runtime.GetSubsystem<PhysicsWorld2D>()) return *world;
    // Replaces a world left by an earlier runtime that had the same address.
    auto& owned = Owned()[&runtime];
    owned = std::make_unique<PhysicsWorld2D>(runtime);
    runtime.AddSubsystem(owned.get());
    return *owned;
}

PhysicsWorld2D::PhysicsWorld2D(Runtime& runtime) : m_runtime(runtime), m_world(b2Vec2(0.0f, 0.0f)) {
    m_world.SetAllowSleeping(false);
    m_world.SetContinuousPhysics(false);
    m_events.reserve(256);
    ApplySetting(*Physics2DSetting::Load());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    DetachAll();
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
        s.live = false;
        s.parked = nullptr; // freed with the Box2D world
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
    // Pairs are found afresh each step: those now ignored end at the next one, new ones begin.
    m_matrix = matrix;
}

void PhysicsWorld2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    LayerCollisionMatrix m = m_matrix;
    m.Set(layerA, layerB, collide);
    SetMatrix(m);
}

// ---- collider life ---------------------------------------------------------------------------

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
    if (c.m_slot != kNone) m_slots[c.m_slot].rigidbody = rb;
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
    Slot& s = m_slots[c.m_slot];
    s.layer = obj.Layer();
    const b2BodyType keptType = s.type;
    s.type = BodyTypeOf(c.m_rigidbody.Get());
    const glm::vec3 p = t.Position();
    c.m_position = glm::vec2(p);
    c.m_rotation = t.Rotation();
    c.m_angle = AngleOf(c.m_rotation);
    s.placed = Placed(c.m_position, c.m_angle);
    const glm::vec2 scale(t.LossyScale());
    if (b2Body* body = s.parked) {
        // Pooled objects come and go all the time: take back the body kept from last time.
        // Its pieces were kept with it; the body itself is placed only when asked for (PlaceBody).
        s.parked = nullptr;
        c.m_body = body;
        if (s.type != keptType) body->SetType(s.type);
        if (s.placed) {
            s.xf.Set(b2Vec2(p.x, p.y), c.m_angle);
        } else {
            body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
            s.xf = body->GetTransform();
        }
        if (scale != c.m_scale || c.offset != c.m_builtOffset || c.isTrigger != c.m_builtTrigger ||
            c.GeometryChanged())
            Reshape(c, scale);
    } else {
        b2BodyDef def;
        def.type = s.type;
        def.position.Set(s.placed ? p.x : 0.0f, s.placed ? p.y : 0.0f);
        def.angle = s.placed ? c.m_angle : 0.0f;
        def.enabled = false; // out of Box2D's broad phase: this world finds the pairs itself
        def.allowSleep = false;
        def.gravityScale = 0.0f;
        def.fixedRotation = true;
        def.userData.pointer = c.m_slot;
        c.m_body = m_world.CreateBody(&def);
        s.xf = c.m_body->GetTransform();
        BuildFixtures(c, scale);
    }
    c.m_liveIndex = static_cast<uint32_t>(m_live.size());
    m_live.push_back(c.m_slot);
    s.live = true;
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
    RecordPieces(c);
}

void PhysicsWorld2D::EndPairsOf(uint32_t slot) {
    m_scratchKeys.clear();
    m_pairs.KeysOf(slot, m_scratchKeys);
    for (uint64_t key : m_scratchKeys)
        if (ContactPair* pair = m_pairs.Find(key)) EmitEnd(*pair);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
    if (!c.m_body) return;
    EndPairsOf(c.m_slot);
    // Kept, out of sight, for the next enable; freed with the collider.
    m_slots[c.m_slot].parked = c.m_body;
    c.m_body = nullptr;
    SetRigidbody(c, nullptr);
    m_slots[c.m_slot].live = false;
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
    if (s.parked) {
        m_world.DestroyBody(s.parked);
        DropPieces(s);
    }
    s.parked = nullptr;
    s.collider = nullptr;
    s.object = nullptr;
    s.rigidbody = nullptr;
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
        Slot& s = m_slots[c->m_slot];
        if (s.type == type) continue;
        // Its contacts end now; those still touching (and allowed) begin at the next step.
        s.type = type;
        c->m_body->SetType(type);
        EndPairsOf(c->m_slot);
    }
    FlushIfIdle();
}

// ---- pieces ----------------------------------------------------------------------------------

void PhysicsWorld2D::RecordPieces(Collider2D& c) {
    Slot& s = m_slots[c.m_slot];
    int count = 0;
    for (b2Fixture* f = c.m_body->GetFixtureList(); f; f = f->GetNext())
        ++count;
    if (static_cast<uint32_t>(count) != s.pieceCount) {
        DropPieces(s);
        s.firstPiece = static_cast<uint32_t>(m_pieces.size());
        s.pieceCount = static_cast<uint32_t>(count);
        m_pieces.resize(m_pieces.size() + s.pieceCount);
    }
    uint32_t i = s.firstPiece;
    for (b2Fixture* f = c.m_body->GetFixtureList(); f; f = f->GetNext(), ++i) {
        Piece& p = m_pieces[i];
        p.shape = f->GetShape();
        p.slot = c.m_slot;
        p.sensor = f->IsSensor();
        Bound(*p.shape, p.center, p.reach, p.half);
        p.reach += kBoundMargin;
        p.half += b2Vec2(kBoundMargin, kBoundMargin);
    }
}

void PhysicsWorld2D::DropPieces(Slot& s) {
    for (uint32_t i = s.firstPiece; i < s.firstPiece + s.pieceCount; ++i)
        m_pieces[i].slot = kNone;
    m_droppedPieces += s.pieceCount;
    s.firstPiece = 0;
    s.pieceCount = 0;
}

void PhysicsWorld2D::CompactPieces() {
    // Colliders that leave or change their number of pieces leave gaps; close them once they
    // outnumber the pieces in use. A collider's pieces stay together and in order.
    if (m_droppedPieces < 64 || m_droppedPieces * 2 < m_pieces.size()) return;
    uint32_t out = 0;
    for (uint32_t i = 0; i < m_pieces.size(); ++i) {
        const Piece p = m_pieces[i];
        if (p.slot == kNone) continue;
        Slot& s = m_slots[p.slot];
        if (s.firstPiece == i) s.firstPiece = out;
        m_pieces[out++] = p;
    }
    m_pieces.resize(out);
    m_droppedPieces = 0;
}

b2AABB PhysicsWorld2D::BoundsOf(const Piece& p) const {
    const b2Transform& xf = m_slots[p.slot].xf;
    const b2Vec2 c = b2Mul(xf, p.center);
    // The turned box's extent, within the circle's: both hold the shape, so their overlap does.
    const float cos = std::abs(xf.q.c), sin = std::abs(xf.q.s);
    const float hx = std::min(cos * p.half.x + sin * p.half.y, p.reach);
    const float hy = std::min(sin * p.half.x + cos * p.half.y, p.reach);
    b2AABB box;
    box.lowerBound.Set(c.x - hx, c.y - hy);
    box.upperBound.Set(c.x + hx, c.y + hy);
    return box;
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
        RecordPieces(c);
        return;
    }
    // Pairs are found afresh each step, so contacts still touching carry on here too.
    while (b2Fixture* f = body.GetFixtureList())
        body.DestroyFixture(f);
    BuildFixtures(c, scale);
}

bool PhysicsWorld2D::Sync(Collider2D& c, bool mayReshape) {
    Slot& s = m_slots[c.m_slot];
    const SceneObject& obj = *s.object;
    const Transform& t = obj.GetTransform();
    s.layer = obj.Layer();

    glm::vec3 p, s3;
    glm::quat q;
    WorldPlacement(t, p, q, s3);
    const glm::vec2 scale(s3);
    bool reshaped = false;
    if (scale != c.m_scale || c.offset != c.m_builtOffset || c.isTrigger != c.m_builtTrigger ||
        c.GeometryChanged()) {
        if (!mayReshape) return false;
        Reshape(c, scale);
        reshaped = true;
    }
    const bool turned = q != c.m_rotation;
    if (!reshaped && !turned && p.x == c.m_position.x && p.y == c.m_position.y) return true;
    c.m_position = glm::vec2(p);
    if (turned) {
        c.m_rotation = q;
        c.m_angle = AngleOf(q);
    }
    // Nowhere (a broken transform): out of the world until it is somewhere again.
    s.placed = Placed(c.m_position, c.m_angle);
    // The Box2D body follows only when asked for (PlaceBody): nothing here reads it.
    if (s.placed) s.xf.Set(b2Vec2(p.x, p.y), c.m_angle);
    return true;
}

void PhysicsWorld2D::PlaceBody(const Collider2D& c) {
    if (!c.m_body || c.m_slot == kNone) return;
    const Slot& s = m_slots[c.m_slot];
    if (s.placed) c.m_body->SetTransform(s.xf.p, c.m_angle); // the same b2Transform as s.xf
}

void PhysicsWorld2D::PushTransforms() {
    // Each collider's place depends on its own transforms only, so runs of slots are placed on
    // the worker threads. A shape to rebuild touches the Box2D world and the piece list: those
    // wait for the main thread, afterwards, in slot order as one pass would have done them.
    m_reshapeLater.clear();
    const auto slots = static_cast<uint32_t>(m_slots.size());
    WorkerPool::Shared().For(slots, kSlotsPerRun, [this, slots](uint32_t begin, uint32_t end) {
        // In slot order: slots are handed out as colliders are made, so this walks the slots,
        // and mostly the colliders and objects too, forward through memory. Reading every
        // collider's object and transform is still a walk over the heap: ask for those a few
        // slots ahead (the collider and object first, the transform once the object is in).
        constexpr uint32_t kAhead = 16;
        for (uint32_t i = begin; i < end; ++i) {
            if (i + kAhead < slots && m_slots[i + kAhead].live) {
                const Slot& ahead = m_slots[i + kAhead];
                PrefetchLines(ahead.collider, 4);
                PrefetchLines(ahead.object, 2);
            }
            if (i + kAhead / 2 < slots && m_slots[i + kAhead / 2].live)
                PrefetchLines(&m_slots[i + kAhead / 2].object->GetTransform());
            if (m_slots[i].live && !Sync(*m_slots[i].collider, false)) {
                std::lock_guard<std::mutex> lock(m_reshapeLock);
                m_reshapeLater.push_back(i);
            }
        }
    });
    std::sort(m_reshapeLater.begin(), m_reshapeLater.end());
    for (uint32_t slot : m_reshapeLater)
        Sync(*m_slots[slot].collider, true);
}

void PhysicsWorld2D::SyncTransforms() {
    PushTransforms();
}

void PhysicsWorld2D::OnFixedStep(Runtime&, float) {
    ++m_step;
    m_inStep = true;
    PushTransforms();
    CompactPieces();
    FindTouches();
    EndUntouched();
    CollectStays();
    m_inStep = false;
    Flush();
}

// ---- finding what touches --------------------------------------------------------------------

void PhysicsWorld2D::FindTouches() {
    m_touches.clear();
    WorkerPool& pool = WorkerPool::Shared();
    // One box per piece in the world, in slot order, which runs through the slots in memory
    // order (colliders without a body have no pieces). Shared out in runs of slots: each run
    // counts its boxes, then fills its own stretch.
    const auto slots = static_cast<uint32_t>(m_slots.size());
    const uint32_t slotRuns = pool.Runs(slots, kSlotsPerRun);
    m_runFirstBox.assign(slotRuns + 1, 0);
    auto inWorld = [this](const Slot& s) {
        return s.live && s.placed && s.pieceCount != 0 && m_matrix.MaskOf(s.layer) != 0;
    };
    pool.ForRuns(slots, slotRuns, [&](uint32_t run, uint32_t begin, uint32_t end) {
        uint32_t boxes = 0;
        for (uint32_t slot = begin; slot < end; ++slot)
            if (inWorld(m_slots[slot])) boxes += m_slots[slot].pieceCount;
        m_runFirstBox[run + 1] = boxes;
    });
    for (uint32_t run = 0; run < slotRuns; ++run)
        m_runFirstBox[run + 1] += m_runFirstBox[run];
    const uint32_t boxCount = m_runFirstBox[slotRuns];
    m_boxes.resize(boxCount);
    m_movers.resize(boxCount);
    m_boxLayers.resize(boxCount);
    m_boxPiece.resize(boxCount);
    pool.ForRuns(slots, slotRuns, [&](uint32_t run, uint32_t begin, uint32_t end) {
        uint32_t at = m_runFirstBox[run];
        // Asking for the pieces a few slots ahead.
        constexpr uint32_t kAhead = 8;
        for (uint32_t slot = begin; slot < end; ++slot) {
            if (slot + kAhead < end && m_slots[slot + kAhead].pieceCount)
                PrefetchLines(&m_pieces[m_slots[slot + kAhead].firstPiece]);
            const Slot& s = m_slots[slot];
            if (!inWorld(s)) continue;
            const uint8_t mover = s.type == b2_dynamicBody ? 1 : 0;
            const auto layer = static_cast<uint8_t>(s.layer); // 0-31: others are not in the world
            for (uint32_t i = s.firstPiece; i < s.firstPiece + s.pieceCount; ++i, ++at) {
                m_boxes[at] = BoundsOf(m_pieces[i]);
                m_movers[at] = mover;
                m_boxLayers[at] = layer;
                m_boxPiece[at] = i;
            }
        }
    });
    // Summed in box order, as the cell size must not depend on the split.
    float moverSize = 0.0f;
    uint32_t moverCount = 0;
    for (uint32_t i = 0; i < boxCount; ++i) {
        if (!m_movers[i]) continue;
        const b2Vec2 size = m_boxes[i].upperBound - m_boxes[i].lowerBound;
        moverSize += std::max(size.x, size.y);
        ++moverCount;
    }
    if (moverCount == 0) return; // nothing that moves: no pair can touch
    // Cells about twice the size of a typical moving piece: each looks in a few cells only.
    const float cell = std::clamp(2.0f * moverSize / static_cast<float>(moverCount), 0.05f, 1.0e4f);
    m_grid.Build(m_boxes.data(), m_movers.data(), m_boxLayers.data(), static_cast<uint32_t>(m_boxes.size()),
                 cell, m_matrix);
    // The narrow phase reads only the pieces and their places: runs of cells are tested on the
    // worker threads, each into its own list, and the touches are then added in the lists'
    // order, which is the order one pass over the cells would have found them in.
    const uint32_t entries = m_grid.EntryCount();
    const uint32_t runs = pool.Runs(entries, kEntriesPerRun);
    if (m_found.size() < runs) m_found.resize(runs);
    pool.ForRuns(entries, runs, [&](uint32_t run, uint32_t begin, uint32_t end) {
        std::vector<Found>& found = m_found[run];
        found.clear();
        m_grid.ForEachPairInEntries(begin, end, [&](uint32_t a, uint32_t b) {
            Found f;
            if (TestPair(m_boxPiece[a], m_boxPiece[b], f)) found.push_back(f);
        });
    });
    for (uint32_t run = 0; run < runs; ++run)
        for (const Found& f : m_found[run])
            AddTouch(f.first, f.second, f.trigger, f.trigger ? nullptr : &f.manifold);
    m_grid.ForEachBigPair([this](uint32_t a, uint32_t b) {
        Found f;
        if (TestPair(m_boxPiece[a], m_boxPiece[b], f))
            AddTouch(f.first, f.second, f.trigger, f.trigger ? nullptr : &f.manifold);
    });
}

bool PhysicsWorld2D::TestPair(uint32_t pieceA, uint32_t pieceB, Found& out) const {
    const Piece* first = &m_pieces[pieceA];
    const Piece* second = &m_pieces[pieceB];
    const Slot& sa = m_slots[first->slot];
    const Slot& sb = m_slots[second->slot];
    // Pieces of one object, or of one body, never touch each other.
    if (sa.object == sb.object || (sa.rigidbody && sa.rigidbody == sb.rigidbody)) return false;
    // The lower slot first, then Box2D's order of shape kinds.
    if (first->slot > second->slot) std::swap(first, second);
    const NarrowPhase::Order order = NarrowPhase::OrderOf(first->shape->GetType(), second->shape->GetType());
    if (order == NarrowPhase::Order::None) return false;
    if (order == NarrowPhase::Order::Swapped) std::swap(first, second);
    const b2Transform& xfA = m_slots[first->slot].xf;
    const b2Transform& xfB = m_slots[second->slot].xf;
    out.first = static_cast<uint32_t>(first - m_pieces.data());
    out.second = static_cast<uint32_t>(second - m_pieces.data());
    out.trigger = first->sensor || second->sensor;
    if (out.trigger) return NarrowPhase::Overlap(*first->shape, xfA, *second->shape, xfB);
    NarrowPhase::Collide(out.manifold, *first->shape, xfA, *second->shape, xfB);
    return out.manifold.pointCount > 0;
}

void PhysicsWorld2D::AddTouch(uint32_t first, uint32_t second, bool trigger, const b2Manifold* manifold) {
    const auto touchIndex = static_cast<int32_t>(m_touches.size());
    Touch& touch = m_touches.emplace_back();
    touch.first = first;
    touch.second = second;
    if (manifold) touch.manifold = *manifold;

    const uint64_t key = ContactPairTable::Key(m_pieces[first].slot, m_pieces[second].slot);
    const auto slotA = static_cast<uint32_t>(key >> 32);
    const auto slotB = static_cast<uint32_t>(key);
    const uint32_t genA = m_slots[slotA].generation;
    const uint32_t genB = m_slots[slotB].generation;
    bool added = false;
    ContactPair* found = &m_pairs.FindOrAdd(key, added);
    if (!added && (found->genA != genA || found->genB != genB)) {
        // A pair still listed whose collider's slot went to a new collider since.
        EmitEnd(*found);
        found = &m_pairs.FindOrAdd(key, added);
    }
    ContactPair& pair = *found;
    if (added) {
        pair.trigger = trigger;
        pair.genA = genA;
        pair.genB = genB;
        pair.beganStep = m_step;
        pair.beginEvent = static_cast<int32_t>(m_events.size());
        pair.beginBatch = m_batch;
        ContactEvent& e = m_events.emplace_back();
        e.kind = ContactEvent::Kind::Begin;
        e.trigger = trigger;
        e.slotA = slotA;
        e.slotB = slotB;
        e.genA = genA;
        e.genB = genB;
    }
    if (pair.touchStep != m_step) {
        pair.touchStep = m_step;
        pair.touching = 0;
        pair.firstTouch = -1;
        pair.lastTouch = -1;
    }
    ++pair.touching;
    if (pair.lastTouch >= 0)
        m_touches[static_cast<size_t>(pair.lastTouch)].next = touchIndex;
    else
        pair.firstTouch = touchIndex;
    pair.lastTouch = touchIndex;
    // A begin carries the points of every piece that touches in its step.
    if (pair.beganStep == m_step && !pair.trigger)
        FillPoints(touch, m_events[static_cast<size_t>(pair.beginEvent)]);
}

void PhysicsWorld2D::EndUntouched() {
    auto& pairs = m_pairs.Pairs();
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].touchStep == m_step) {
            ++i;
            continue;
        }
        EmitEnd(pairs[i]); // the last pair takes its place
    }
}

// ---- reports ---------------------------------------------------------------------------------

void PhysicsWorld2D::FillPoints(const Touch& touch, ContactEvent& e) {
    const int n = touch.manifold.pointCount;
    if (n == 0) return;
    const Piece& a = m_pieces[touch.first];
    const Piece& b = m_pieces[touch.second];
    b2WorldManifold wm;
    wm.Initialize(&touch.manifold, m_slots[a.slot].xf, a.shape->m_radius, m_slots[b.slot].xf,
                  b.shape->m_radius);
    // Box2D's normal points from its first shape to its second; reports want lower slot to higher.
    const bool flip = a.slot > b.slot;
    const glm::vec2 normal =
        flip ? glm::vec2(-wm.normal.x, -wm.normal.y) : glm::vec2(wm.normal.x, wm.normal.y);
    for (int i = 0; i < n && e.pointCount < Collision2D::kMaxContacts; ++i) {
        const size_t k = e.pointCount++;
        e.points[k] = glm::vec2(wm.points[i].x, wm.points[i].y);
        e.normals[k] = normal;
        e.separations[k] = wm.separations[i];
    }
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
        if (pair.touchStep != m_step || pair.beganStep == m_step) continue;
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
        for (int32_t t = pair.firstTouch; t >= 0; t = m_touches[static_cast<size_t>(t)].next)
            FillPoints(m_touches[static_cast<size_t>(t)], e);
    }
}

void PhysicsWorld2D::FlushIfIdle() {
    if (!m_flushing && !m_inStep) Flush();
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

template <class Fn> void PhysicsWorld2D::ForEachPlacedPiece(Fn&& fn) {
    for (const Slot& s : m_slots) {
        if (!s.live || !s.placed || s.pieceCount == 0) continue;
        for (uint32_t i = s.firstPiece; i < s.firstPiece + s.pieceCount; ++i)
            fn(i, m_pieces[i], s.xf);
    }
}

bool PhysicsWorld2D::Accepts(const Piece& p, uint32_t layerMask) const {
    if (p.sensor && !m_queriesHitTriggers) return false;
    return InMask(layerMask, m_slots[p.slot].layer);
}

void PhysicsWorld2D::AddHit(uint32_t piece, const glm::vec2& point, const glm::vec2& normal, float distance,
                            uint32_t layerMask, std::vector<RaycastHit2D>& out) {
    const Piece& p = m_pieces[piece];
    if (!Accepts(p, layerMask)) return;
    Slot& s = m_slots[p.slot];
    Collider2D* c = s.collider;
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
    for (const Slot& s : m_slots) {
        if (!s.live || !s.placed || s.pieceCount == 0) continue;
        for (uint32_t i = s.firstPiece; i < s.firstPiece + s.pieceCount; ++i) {
            b2AABB box;
            m_pieces[i].shape->ComputeAABB(&box, s.xf, 0);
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
    // An end point is needed: beyond every collider is as far as infinity, and keeps precision.
    const float reach = distance > 1000.0f ? std::min(distance, ReachFrom(origin)) : distance;
    ++m_queryStamp;

    if (reach > 0.0f) {
        const glm::vec2 end = origin + dir * reach;
        b2RayCastInput input;
        input.p1.Set(origin.x, origin.y);
        input.p2.Set(end.x, end.y);
        input.maxFraction = 1.0f;
        b2AABB segment;
        segment.lowerBound = b2Min(input.p1, input.p2);
        segment.upperBound = b2Max(input.p1, input.p2);
        b2Vec2 r = input.p2 - input.p1;
        r.Normalize();
        const b2Vec2 across = b2Cross(1.0f, r);
        const b2Vec2 acrossAbs = b2Abs(across);
        ForEachPlacedPiece([&](uint32_t i, const Piece& p, const b2Transform& xf) {
            const b2AABB box = BoundsOf(p);
            if (!BroadPhaseGrid::Touch(box, segment)) return;
            // Off the line through the segment: cannot be hit.
            const b2Vec2 c = box.GetCenter();
            const b2Vec2 h = box.GetExtents();
            if (b2Abs(b2Dot(across, input.p1 - c)) - b2Dot(acrossAbs, h) > 0.0f) return;
            b2RayCastOutput hit;
            if (!p.shape->RayCast(&hit, input, xf, 0)) return;
            // As Box2D's world ray cast reports it.
            const b2Vec2 point = (1.0f - hit.fraction) * input.p1 + hit.fraction * input.p2;
            AddHit(i, glm::vec2(point.x, point.y), glm::vec2(hit.normal.x, hit.normal.y),
                   hit.fraction * reach, layerMask, out);
        });
    }
    if (m_queriesStartInColliders) {
        // A shape that holds the origin is hit there.
        const b2Vec2 o(origin.x, origin.y);
        b2AABB near;
        near.lowerBound.Set(origin.x - 1e-4f, origin.y - 1e-4f);
        near.upperBound.Set(origin.x + 1e-4f, origin.y + 1e-4f);
        ForEachPlacedPiece([&](uint32_t i, const Piece& p, const b2Transform& xf) {
            if (BroadPhaseGrid::Touch(BoundsOf(p), near) && p.shape->TestPoint(xf, o))
                AddHit(i, origin, -dir, 0.0f, layerMask, out);
        });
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
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB area;
    area.lowerBound.Set(center.x - radius, center.y - radius);
    area.upperBound.Set(center.x + radius, center.y + radius);
    ForEachPlacedPiece([&](uint32_t, const Piece& p, const b2Transform& xf) {
        if (!BroadPhaseGrid::Touch(BoundsOf(p), area) || !Accepts(p, layerMask)) return;
        Slot& s = m_slots[p.slot];
        if (s.queryStamp == m_queryStamp) return;
        if (!b2TestOverlap(&circle, 0, p.shape, 0, identity, xf)) return;
        s.queryStamp = m_queryStamp;
        out.push_back(s.collider);
    });
    return static_cast<int>(out.size());
}

} // namespace Engine
