#pragma once
#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>

namespace Engine {

/// Box2D's narrow phase for one pair of shapes, outside a Box2D world: the same functions a
/// Box2D contact would call, with the shapes in the order Box2D would put them (edges, then
/// polygons, then circles), so touching, points and normals come out exactly as Box2D's.
class NarrowPhase {
public:
    enum class Order { None, AsGiven, Swapped };

    /// Which of two shapes Box2D evaluates first; None when it has no contact for the kinds
    /// (edge against edge).
    static Order OrderOf(b2Shape::Type a, b2Shape::Type b);
    /// Whether a trigger pair overlaps (Box2D's sensor test).
    static bool Overlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB);
    /// The contact manifold of `a` and `b`, already in Box2D's order; touching when it has points.
    static void Collide(b2Manifold& out, const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
                        const b2Transform& xfB);
};

} // namespace Engine
