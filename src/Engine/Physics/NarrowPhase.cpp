/*
 * Tells whether two shape types can be collided and in which order, then finds their contact
 * points with the matching Box2D routine. The shapes must reach Collide in the order OrderOf
 * gives, since the second one is cast according to the first one's type.
 */
#include "Engine/Physics/NarrowPhase.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace Engine {
namespace {

// Box2D registers its mixed contacts with the edge first, then the polygon, then the circle.
int Rank(b2Shape::Type t) {
    switch (t) {
    case b2Shape::e_edge:
        return 0;
    case b2Shape::e_polygon:
        return 1;
    default:
        return 2;
    }
}

} // namespace

// For an edge and a circle the ranks are 0 and 2, so edge first is AsGiven and circle first is
// Swapped. Two edges give None, as Box2D has no routine for them.
NarrowPhase::Order NarrowPhase::OrderOf(b2Shape::Type a, b2Shape::Type b) {
    if (a == b2Shape::e_chain || b == b2Shape::e_chain) return Order::None; // never built here
    if (a == b) return a == b2Shape::e_edge ? Order::None : Order::AsGiven;
    return Rank(a) < Rank(b) ? Order::AsGiven : Order::Swapped;
}

bool NarrowPhase::Overlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
                          const b2Transform& xfB) {
    return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
}

void NarrowPhase::Collide(b2Manifold& out, const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
                          const b2Transform& xfB) {
    // Cleared first, so a combination without a routine below reports no points.
    out.pointCount = 0;
    const b2Shape::Type typeB = b.GetType();
    switch (a.GetType()) {
    case b2Shape::e_circle:
        // Circles rank last, so in the right order a circle here means that b is a circle too.
        b2CollideCircles(&out, static_cast<const b2CircleShape*>(&a), xfA,
                         static_cast<const b2CircleShape*>(&b), xfB);
        break;
    case b2Shape::e_polygon: {
        const auto* polygonA = static_cast<const b2PolygonShape*>(&a);
        if (typeB == b2Shape::e_circle)
            b2CollidePolygonAndCircle(&out, polygonA, xfA, static_cast<const b2CircleShape*>(&b), xfB);
        else
            b2CollidePolygons(&out, polygonA, xfA, static_cast<const b2PolygonShape*>(&b), xfB);
        break;
    }
    case b2Shape::e_edge: {
        const auto* edgeA = static_cast<const b2EdgeShape*>(&a);
        if (typeB == b2Shape::e_circle)
            b2CollideEdgeAndCircle(&out, edgeA, xfA, static_cast<const b2CircleShape*>(&b), xfB);
        else if (typeB == b2Shape::e_polygon)
            b2CollideEdgeAndPolygon(&out, edgeA, xfA, static_cast<const b2PolygonShape*>(&b), xfB);
        break;
    }
    default:
        break;
    }
}

} // namespace Engine
