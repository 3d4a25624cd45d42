#pragma once
#include "Engine/Physics/Collider2D.h"

#include <vector>

namespace Engine {

/// A simple polygon (convex or not) in the object's local space, split into convex pieces that
/// report as one collider.
class PolygonCollider2D final : public Collider2D {
public:
    std::vector<glm::vec2> points; ///< corners in order, not closed; world units before scale

    template <class V> void VisitFields(V& v) {
        VisitBaseFields(v);
        v("points", points);
    }
    void BuildShapes(const glm::vec2& scale, ColliderShapes& out) const override;

protected:
    bool GeometryChanged() const override { return points != m_builtPoints; }
    void RememberGeometry() override { m_builtPoints = points; }

private:
    std::vector<glm::vec2> m_builtPoints;
};

} // namespace Engine
