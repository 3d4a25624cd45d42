#pragma once
#include "Engine/Core/Subsystem.h"
#include "Engine/Physics/BroadPhaseGrid.h"
#include "Engine/Physics/ColliderShapes.h"
#include "Engine/Physics/ContactEvent.h"
#include "Engine/Physics/ContactPairTable.h"
#include "Engine/Physics/LayerCollisionMatrix.h"
#include "Engine/Physics/RaycastHit2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>
#include <box2d/b2_world.h>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

class Collider2D;
class Physics2DSetting;
class Rigidbody2D;
class SceneObject;

/// One runtime's 2D physics: Box2D shapes that detect and never resolve.
///
/// Each physics step (OnFixedStep): every collider is placed where its object's transform says
/// (shapes, trigger flag and layer refreshed when they changed); the touching pairs are found
/// afresh (a grid over every piece's bounds, then Box2D's own narrow phase on the pairs that may
/// touch), then reports go to the components of both objects: begin in the step a pair starts
/// touching, stay in each later step while it touches, end in the step it stops. A collider made
/// of several pieces reports as one, with the points of all its touching pieces. A collider that
/// is disabled, deactivated or destroyed, or whose body changes type, ends its contacts at once
/// with an end report to both sides; one whose transform is not finite is out of the world (its
/// contacts end) until it is placed somewhere again.
///
/// Why not step the Box2D world: it would integrate and solve what never moves by itself, and
/// its broad phase (a tree with a small margin) is rebuilt piecemeal for every body that goes
/// farther than that margin in a step, which is what bullets do every step. Bodies and fixtures
/// still live in a Box2D world (out of its broad phase) as the shapes' home and for Body().
///
/// Reports are queued and delivered after the step, so hooks may enable, disable, move or
/// destroy anything; a report whose pair ended meanwhile is dropped (a begin with its end).
/// Main thread only; a big world's step shares its placing and its narrow phase with the
/// WorkerPool, with the same result as one pass.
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
    /// The Box2D world that holds the bodies (never stepped), for engine code and tests. Do not
    /// add bodies to it.
    b2World& Box2DWorld() { return m_world; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    // What a step reads of a collider lives here, densely, so finding pairs touches no component.
    struct Slot {
        Collider2D* collider = nullptr;
        SceneObject* object = nullptr;          ///< the collider's object, kept here to spare a cache miss
        const Rigidbody2D* rigidbody = nullptr; ///< the body component, only to compare with
        uint32_t generation = 0;
        uint32_t queryStamp = 0;
        int32_t queryIndex = -1;
        uint32_t firstPiece = 0; ///< its pieces are m_pieces[firstPiece .. firstPiece + pieceCount)
        uint32_t pieceCount = 0;
        b2Body* parked = nullptr; ///< the body of a disabled collider, kept for its next enable
        b2Transform xf;           ///< the body's place, as Box2D holds it
        int layer = -1;
        b2BodyType type = b2_staticBody;
        bool placed = false; ///< its transform is finite
        bool live = false;   ///< the collider has a body
    };
    /// One shape of a collider (a Box2D fixture), with a bound that turns with the body.
    struct Piece {
        b2Shape* shape = nullptr;   ///< the fixture's shape, in body space
        b2Vec2 center{0.0f, 0.0f};  ///< centre of a circle around the shape, body space
        float reach = 0.0f;         ///< its radius
        b2Vec2 half{0.0f, 0.0f};    ///< half the size of a box about the centre around the shape, body space
        uint32_t slot = UINT32_MAX; ///< the collider's slot; UINT32_MAX once the piece is dropped
        bool sensor = false;
    };
    /// A pair of pieces that touch in this step, in Box2D's order (see NarrowPhase).
    struct Touch {
        uint32_t first = 0, second = 0; ///< pieces
        int32_t next = -1;              ///< the pair's next touching piece pair, or -1
        b2Manifold manifold;            ///< unset for triggers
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
    /// Places the collider where its transform says; false, with nothing done, when its shape
    /// must be rebuilt first and `mayReshape` is not set.
    bool Sync(Collider2D& c, bool mayReshape);
    /// Puts the collider's Box2D body where the collider was last placed.
    void PlaceBody(const Collider2D& c);
    Rigidbody2D* FindRigidbody(SceneObject& obj, const Rigidbody2D* leaving);
    void SetRigidbody(Collider2D& c, Rigidbody2D* rb);
    void EndPairsOf(uint32_t slot);
    void DetachAll();
    void FlushIfIdle();
    Collider2D* Resolve(uint32_t slot, uint32_t generation) const;

    // Pieces.
    void RecordPieces(Collider2D& c);
    void DropPieces(Slot& s);
    void CompactPieces();
    b2AABB BoundsOf(const Piece& p) const;

    // Finding what touches.
    void FindTouches();
    /// A pair of pieces that touch, as found by a worker thread.
    struct Found {
        uint32_t first = 0, second = 0; ///< pieces, in Box2D's order
        bool trigger = false;
        b2Manifold manifold; ///< unset for triggers
    };
    /// Whether the pieces touch, read only: fills `out` for AddTouch. For pairs from m_grid, which
    /// has already left out those whose layers do not collide.
    bool TestPair(uint32_t pieceA, uint32_t pieceB, Found& out) const;
    void AddTouch(uint32_t first, uint32_t second, bool trigger, const b2Manifold* manifold);
    void EndUntouched();

    // Queries.
    template <class Fn> void ForEachPlacedPiece(Fn&& fn);
    void AddHit(uint32_t piece, const glm::vec2& point, const glm::vec2& normal, float distance,
                uint32_t layerMask, std::vector<RaycastHit2D>& out);
    bool Accepts(const Piece& p, uint32_t layerMask) const;
    float ReachFrom(const glm::vec2& origin) const;

    // Reports.
    void EmitEnd(ContactPair& pair);
    void CollectStays();
    void FillPoints(const Touch& touch, ContactEvent& e);
    void Flush();
    void Deliver(const ContactEvent& e);
    void SendTo(Collider2D& self, Collider2D* other, const ContactEvent& e, bool selfIsA);

    Runtime& m_runtime;
    b2World m_world;
    LayerCollisionMatrix m_matrix;
    bool m_queriesHitTriggers = true;
    bool m_queriesStartInColliders = true;

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<uint32_t> m_live; ///< slots of colliders that have a body
    std::vector<Piece> m_pieces;
    uint32_t m_droppedPieces = 0; ///< entries of m_pieces no collider uses any more
    ColliderShapes m_shapes;      ///< scratch for building
    std::vector<Collider2D*> m_scratchColliders;
    std::vector<Rigidbody2D*> m_scratchBodies;
    std::vector<uint64_t> m_scratchKeys;

    // This step's broad phase: one box per piece in the world, and who moves.
    BroadPhaseGrid m_grid;
    std::vector<b2AABB> m_boxes;
    std::vector<uint8_t> m_movers;
    std::vector<uint8_t> m_boxLayers;
    std::vector<uint32_t> m_boxPiece;    ///< the piece of each box
    std::vector<uint32_t> m_runFirstBox; ///< by run of slots: its first box
    std::vector<Touch> m_touches;
    std::vector<std::vector<Found>> m_found; ///< by run of the pair walk
    std::vector<uint32_t> m_reshapeLater;    ///< slots whose shapes wait for the main thread
    std::mutex m_reshapeLock;

    ContactPairTable m_pairs;
    std::vector<ContactEvent> m_events;
    uint32_t m_step = 0;
    uint32_t m_batch = 1;  ///< counts fillings of m_events
    size_t m_cursor = 0;   ///< events before this one are delivered or being delivered
    bool m_inStep = false; ///< a step is under way: its reports are delivered at its end
    bool m_flushing = false;
    uint32_t m_queryStamp = 0;
};

} // namespace Engine
