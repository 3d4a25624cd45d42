/*
 * Turns the collider's fields into a single Box2D circle, or none when the radius is unusable.
 */
#include "Engine/Physics/CircleCollider2D.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/ColliderShapes.h"

#include <cmath>

namespace Engine {

void CircleCollider2D::BuildShapes(const glm::vec2& scale, ColliderShapes& out) const {
    // Written as a negation so that a NaN radius, which fails >=, is refused too.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        Log::Error("CircleCollider2D on '" + GetSceneObject()->Name() + "': radius must be 0 or more");
        return;
    }
    const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
    out.AddCircle(offset * scale, radius * s);
}

} // namespace Engine
