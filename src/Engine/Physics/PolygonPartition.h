#pragma once
#include <glm/glm.hpp>

#include <vector>

namespace Engine {

/// Splits a simple polygon into convex pieces of at most 8 points, the most a Box2D polygon holds.
class PolygonPartition {
public:
    /// Appends the pieces of `polygon` (points in order, either winding, not closed) to `vertices`,
    /// with each piece's point count in `sizes`: the polygon itself when it is convex with at most
    /// 8 points, else triangles (ear clipping). Repeated and collinear points are dropped first.
    /// False when it cannot be split: fewer than 3 distinct points, no area, or edges that cross
    /// so that no corner can be cut (crossing edges may also give overlapping pieces).
    static bool Split(const std::vector<glm::vec2>& polygon, std::vector<glm::vec2>& vertices,
                      std::vector<int>& sizes);
};

} // namespace Engine
