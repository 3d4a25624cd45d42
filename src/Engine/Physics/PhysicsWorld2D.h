#pragma once
#include "Engine/Core/Subsystem.h"
#include "Engine/Physics/ColliderShapes.h"
#include "Engine/Physics/ContactEvent.h"
#include "Engine/Physics/ContactPairTable.h"
#include "Engine/Physics/LayerCollisionMatrix.h"
#include "Engine/Physics/RaycastHit2D.h"

#include <box2d/b2_world.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Collider2D;
class Physics2DSetting;
class Rigidbody2D;
class SceneObject;

/// One runtime's 2D physics: a zero-gravity Box2D world that detects and never resolves.
///
/// Each physics step (OnFixedStep): every collider's body is placed where its object's transform
/// says (shapes, trigger flag and layer refreshed when they changed), Box2D steps with every
/// contact disabled in pre-solve (so contact points are still computed but nothing is pushed),
/// then reports go to the components of both objects: begin in the step a pair starts touching,
/// stay in each later step while it touches, end in the step it stops. A collider made of several
/// pieces reports as one. A collider that is disabled, deactivated or destroyed ends its contacts
/// at once with an end report to both sides; one whose transform is not finite is out of the
/// world (its contacts end) until it is placed somewhere again.
///
/// Reports are queued and delivered after Box2D returns, so hooks may enable, disable, move or
/// destroy anything; a report whose pair ended meanwhile is dropped (a begin with its end).
/// Main thread only.
class PhysicsWorld2D : public Subsystem {
public:
    /// The runtime's world, made and added to the runtime on first use. The runtime's shutdown
    /// removes and frees it; colliders still alive then leave it quietly.
    static PhysicsWorld2D& Install(Runtime& runtime);

    explicit PhysicsWorld2D(Runtime& runtime);
    ~PhysicsWorld2D() override;

    void OnFixedStep(Runtime& runtime, float dtSec) override;
    void OnShutdown(Runtime& runtime) override;

    /// Takes the matrix and query options of a settings asset (refilters existing contacts).
    void ApplySetting(const Physics2DSetting& setting);
    const LayerCollisionMatrix& Matrix() const { return m_matrix; }
    void SetMatrix(const LayerCollisionMatrix& matrix);
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    bool QueriesStartInColliders() const { return m_queriesStartInColliders; }
    void SetQueriesStartInColliders(bool hit) { m_queriesStartInColliders = hit; }

    /// Every collider on a layer in `layerMask` along the ray, nearest first, one hit per collider.
    /// `direction` need not be unit length; an infinite distance reaches every collider. Clears
    /// and fills `out` (keep it to avoid allocating); returns the number of hits.
    int RaycastAll(const glm::vec2& origin, const glm::vec2& direction, float distance, uint32_t layerMask,
                   std::vector<RaycastHit2D>& out);
    /// Every collider on a layer in `layerMask` that overlaps the circle, each once, in no set order.
    int OverlapCircleAll(const glm::vec2& center, float radius, uint32_t layerMask,
                         std::vector<Collider2D*>& out);
    /// Places every body where its transform is now. Queries do this first themselves.
    void SyncTransforms();

    /// Colliders that have a body now.
    size_t ColliderCount() const { return m_live.size(); }
    /// Collider pairs touching now.
    size_t TouchingPairCount() const { return m_pairs.Size(); }
    /// The Box2D world, for engine code, tests and benchmarks. Do not add bodies to it.
    b2World& Box2DWorld() { return m_world; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class Callbacks;

    struct Slot {
        Collider2D* collider = nullptr;
        SceneObject* object = nullptr; ///< the collider's object, kept here to spare a cache miss
        uint32_t generation = 0;
        uint32_t queryStamp = 0;
        int32_t queryIndex = -1;
    };

    // Collider life: a slot from first enable to destruction, a body while enabled.
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void ReleaseCollider(Collider2D& c);
    /// After a Rigidbody2D on `root` was enabled, changed type, or is being disabled (`leaving`).
    void RefreshBodyTypes(SceneObject& root, const Rigidbody2D* leaving);

    void BuildFixtures(Collider2D& c, const glm::vec2& scale);
    void Reshape(Collider2D& c, const glm::vec2& scale);
    void PushTransforms();
    void Refilter(b2Body& body);
    void WakeContacts(b2Body& body);
    void Sync(Collider2D& c);
    Collider2D* ColliderOf(const b2Fixture* f) const;
    bool ShouldCollide(const b2Fixture* fa, const b2Fixture* fb) const;
    Rigidbody2D* FindRigidbody(SceneObject& obj, const Rigidbody2D* leaving);
    void SetRigidbody(Collider2D& c, Rigidbody2D* rb);
    void AddHit(b2Fixture* f, const glm::vec2& point, const glm::vec2& normal, float distance,
                uint32_t layerMask, std::vector<RaycastHit2D>& out);
    bool Accepts(const Collider2D& c, const b2Fixture* f, uint32_t layerMask) const;
    float ReachFrom(const glm::vec2& origin) const;
    void DetachAll();
    void FlushIfIdle();
    Collider2D* Resolve(uint32_t slot, uint32_t generation) const;

    // Reports.
    void OnBegin(b2Contact& contact);
    void OnEnd(b2Contact& contact);
    void EmitEnd(ContactPair& pair);
    void CollectStays();
    void FillPoints(b2Contact& contact, bool flip, ContactEvent& e);
    void Flush();
    void Deliver(const ContactEvent& e);
    void SendTo(Collider2D& self, Collider2D* other, const ContactEvent& e, bool selfIsA);

    Runtime& m_runtime;
    b2World m_world;
    std::unique_ptr<Callbacks> m_callbacks;
    LayerCollisionMatrix m_matrix;
    bool m_queriesHitTriggers = true;
    bool m_queriesStartInColliders = true;

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<uint32_t> m_live; ///< slots of colliders that have a body
    ColliderShapes m_shapes;      ///< scratch for building
    std::vector<Collider2D*> m_scratchColliders;
    std::vector<Rigidbody2D*> m_scratchBodies;

    ContactPairTable m_pairs;
    std::vector<ContactEvent> m_events;
    std::vector<uint64_t> m_pendingEnds;
    uint32_t m_step = 0;
    uint32_t m_batch = 1;  ///< counts fillings of m_events
    size_t m_cursor = 0;   ///< events before this one are delivered or being delivered
    bool m_inStep = false; ///< Box2D is stepping: ends wait for the step's end
    bool m_flushing = false;
    bool m_pushing = false; ///< placing bodies: reports wait for the step
    uint32_t m_queryStamp = 0;
};

} // namespace Engine
