#include "Engine/Physics/EdgeCollider2D.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/ColliderShapes.h"

namespace Engine {

void EdgeCollider2D::BuildShapes(const glm::vec2& scale, ColliderShapes& out) const {
    if (points.size() < 2) {
        Log::Error("EdgeCollider2D on '" + GetSceneObject()->Name() + "': needs at least 2 points");
        return;
    }
    // Segments too short for Box2D are skipped; the line stays whole around them.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        out.AddEdge((points[i] + offset) * scale, (points[i + 1] + offset) * scale);
}

} // namespace Engine
