#pragma once
#include "Engine/Physics/Collider2D.h"

namespace Engine {

/// A circle; the radius scales with the larger of the object's x and y scale.
class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f; ///< world units before scale

    template <class V> void VisitFields(V& v) {
        VisitBaseFields(v);
        v("radius", radius);
    }
    void BuildShapes(const glm::vec2& scale, ColliderShapes& out) const override;

protected:
    bool GeometryChanged() const override { return radius != m_builtRadius; }
    void RememberGeometry() override { m_builtRadius = radius; }

private:
    float m_builtRadius = 0.5f;
};

} // namespace Engine
