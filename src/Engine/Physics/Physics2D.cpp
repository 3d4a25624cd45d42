/*
 * Forwards each query and setting to the physics world of the current runtime. The world is looked
 * up anew on each call and no pointer is kept here, so a change of runtime is followed, and
 * whichever call comes first creates the world and loads its settings.
 */
#include "Engine/Physics/Physics2D.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/PhysicsWorld2D.h"

namespace Engine {

PhysicsWorld2D& Physics2D::World() {
    return PhysicsWorld2D::Install(Runtime::Current());
}

PhysicsWorld2D& Physics2D::Install(Runtime& runtime) {
    return PhysicsWorld2D::Install(runtime);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const glm::vec2& origin, const glm::vec2& direction,
                                                float distance, uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    World().RaycastAll(origin, direction, distance, layerMask, hits);
    return hits;
}

int Physics2D::RaycastAll(const glm::vec2& origin, const glm::vec2& direction, float distance,
                          uint32_t layerMask, std::vector<RaycastHit2D>& out) {
    // The world clears `out` first, even for a ray it rejects such as one with zero direction, so
    // the count returned equals out.size().
    return World().RaycastAll(origin, direction, distance, layerMask, out);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const glm::vec2& center, float radius,
                                                     uint32_t layerMask) {
    std::vector<Collider2D*> found;
    World().OverlapCircleAll(center, radius, layerMask, found);
    return found;
}

int Physics2D::OverlapCircleAll(const glm::vec2& center, float radius, uint32_t layerMask,
                                std::vector<Collider2D*>& out) {
    return World().OverlapCircleAll(center, radius, layerMask, out);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !World().Matrix().Collides(layerA, layerB);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The matrix stores "collides", hence the negation. Pairs already touching get their end
    // report at the next fixed step, not here.
    World().SetLayerCollision(layerA, layerB, !ignore);
}

} // namespace Engine
