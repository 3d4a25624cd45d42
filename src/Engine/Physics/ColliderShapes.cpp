/*
 * Gathers circles, polygons and edges in three lists and reads them back through one running
 * index. Polygons and edges are checked before they are stored and refused with false; circles are
 * stored as given, so their radius must be checked by the caller.
 */
#include "Engine/Physics/ColliderShapes.h"

#include <array>
#include <cmath>

namespace Engine {

// The index must be below Count(). With 2 circles and 3 polygons, index 4 becomes 2 and picks the
// last polygon, while 5 becomes 3 and then edge 0.
const b2Shape& ColliderShapes::At(int index) const {
    auto i = static_cast<size_t>(index);
    if (i < m_circles.size()) return m_circles[i];
    i -= m_circles.size();
    if (i < m_polygons.size()) return m_polygons[i];
    return m_edges[i - m_polygons.size()];
}

void ColliderShapes::AddCircle(const glm::vec2& center, float radius) {
    b2CircleShape& c = m_circles.emplace_back();
    c.m_p.Set(center.x, center.y);
    c.m_radius = radius;
}

bool ColliderShapes::AddConvexPolygon(const glm::vec2* points, int count) {
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    // Box2D welds points closer than half a slop and asserts on what is left; weld first, a bit wider.
    constexpr float kWeld = 0.6f * b2_linearSlop;
    std::array<b2Vec2, b2_maxPolygonVertices> kept;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 p(points[i].x, points[i].y);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        bool near = false;
        for (int j = 0; j < n && !near; ++j)
            near = b2DistanceSquared(p, kept[static_cast<size_t>(j)]) < kWeld * kWeld;
        if (!near) kept[static_cast<size_t>(n++)] = p;
    }
    if (n < 3) return false;
    // Shoelace sum: its sign depends on the winding, so only its size is tested. Points on one
    // line sum to about 0 and are refused.
    float twiceArea = 0.0f;
    for (int i = 0; i < n; ++i)
        twiceArea += b2Cross(kept[static_cast<size_t>(i)], kept[static_cast<size_t>((i + 1) % n)]);
    if (std::fabs(twiceArea) < 1e-5f) return false;
    m_polygons.emplace_back().Set(kept.data(), n);
    return true;
}

bool ColliderShapes::AddEdge(const glm::vec2& a, const glm::vec2& b) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    if (glm::distance(a, b) < b2_linearSlop) return false;
    m_edges.emplace_back().SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    return true;
}

} // namespace Engine
