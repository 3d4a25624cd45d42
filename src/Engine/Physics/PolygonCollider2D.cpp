/*
 * Turns a polygon's corners into convex collision pieces: they are offset and scaled, Split cuts
 * them into runs, and each run is added to `out` as one convex polygon. When Split fails, an error
 * is logged and nothing is added.
 */
#include "Engine/Physics/PolygonCollider2D.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/ColliderShapes.h"
#include "Engine/Physics/PolygonPartition.h"

namespace Engine {

void PolygonCollider2D::BuildShapes(const glm::vec2& scale, ColliderShapes& out) const {
    if (scale.x == 0.0f || scale.y == 0.0f) return; // flattened: no area, nothing to touch
    std::vector<glm::vec2> scaled(points.size());
    // The offset is added before scaling, so it scales too: corner 1, offset 2, scale 3 gives 9.
    for (size_t i = 0; i < points.size(); ++i)
        scaled[i] = (points[i] + offset) * scale;
    std::vector<glm::vec2> vertices;
    std::vector<int> sizes;
    if (!PolygonPartition::Split(scaled, vertices, sizes)) {
        Log::Error("PolygonCollider2D on '" + GetSceneObject()->Name() +
                   "': points must make a simple polygon with at least 3 corners and some area");
        return;
    }
    size_t first = 0;
    for (int n : sizes) {
        out.AddConvexPolygon(vertices.data() + first, n);
        first += static_cast<size_t>(n);
    }
}

} // namespace Engine
