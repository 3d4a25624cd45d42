/*
 * Turns the box's size and offset into four scaled corners for the shape builder.
 */
#include "Engine/Physics/BoxCollider2D.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/ColliderShapes.h"

namespace Engine {

void BoxCollider2D::BuildShapes(const glm::vec2& scale, ColliderShapes& out) const {
    // Written as a negated test so that a NaN size is refused too.
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Log::Error("BoxCollider2D on '" + GetSceneObject()->Name() + "': size must be greater than 0");
        return;
    }
    const glm::vec2 center = offset * scale;
    // The absolute scale keeps the corners counter-clockwise when mirrored; the centre keeps the
    // sign.
    const glm::vec2 half = 0.5f * size * glm::abs(scale);
    const glm::vec2 corners[4] = {center + glm::vec2(-half.x, -half.y), center + glm::vec2(half.x, -half.y),
                                  center + glm::vec2(half.x, half.y), center + glm::vec2(-half.x, half.y)};
    out.AddConvexPolygon(corners, 4); // nothing while a scale of 0 flattens it
}

} // namespace Engine
