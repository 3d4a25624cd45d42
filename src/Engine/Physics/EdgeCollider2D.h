#pragma once
#include "Engine/Physics/Collider2D.h"

#include <vector>

namespace Engine {

/// An open line through points in the object's local space; both sides touch. Reports as one
/// collider however many segments it has. Edges touch circles and polygons, not other edges.
class EdgeCollider2D final : public Collider2D {
public:
    std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}}; ///< world units before scale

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
