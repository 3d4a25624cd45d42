#pragma once
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <glm/glm.hpp>

#include <vector>

namespace Engine {

/// The Box2D shapes one collider is made of, in its body's space (the object's position and
/// rotation, scale already applied). Kept and reused by the world so rebuilding allocates nothing
/// once warm. Order: circles, then polygons, then edges.
class ColliderShapes {
public:
    void Clear() {
        m_circles.clear();
        m_polygons.clear();
        m_edges.clear();
    }
    int Count() const { return static_cast<int>(m_circles.size() + m_polygons.size() + m_edges.size()); }
    const b2Shape& At(int index) const;

    void AddCircle(const glm::vec2& center, float radius);
    /// A convex polygon of 3-8 points in any winding. False (nothing added) when it is degenerate:
    /// fewer than three points once points closer than Box2D's weld distance are merged, or no area.
    bool AddConvexPolygon(const glm::vec2* points, int count);
    /// False (nothing added) when the segment is shorter than Box2D's tolerance.
    bool AddEdge(const glm::vec2& a, const glm::vec2& b);

private:
    std::vector<b2CircleShape> m_circles;
    std::vector<b2PolygonShape> m_polygons;
    std::vector<b2EdgeShape> m_edges;
};

} // namespace Engine
