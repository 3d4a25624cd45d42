#pragma once
#include "Engine/Physics/Collider2D.h"

namespace Engine {

/// An axis-aligned box in the object's local space (it turns with the object).
class BoxCollider2D final : public Collider2D {
public:
    glm::vec2 size{1.0f}; ///< full width and height, world units before scale

    template <class V> void VisitFields(V& v) {
        VisitBaseFields(v);
        v("size", size);
    }
    void BuildShapes(const glm::vec2& scale, ColliderShapes& out) const override;

protected:
    bool GeometryChanged() const override { return size != m_builtSize; }
    void RememberGeometry() override { m_builtSize = size; }

private:
    glm::vec2 m_builtSize{1.0f};
};

} // namespace Engine
