#pragma once
#include "Engine/Core/Transform.h"

namespace Engine {

/// A transform for UI: a rectangle placed by anchors inside its parent's rectangle.
/// localPosition.xy is derived from the anchors by UpdateLayout; set the anchored fields instead.
class RectTransform : public Transform {
public:
    using Transform::Transform;

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    bool IsRect() const override { return true; }

    /// Size of the rectangle in its own units, from the parent's size and the anchors.
    glm::vec2 Size() const;
    /// Sets sizeDelta so the rectangle has this size with the current anchors.
    void SetSize(const glm::vec2& size);
    /// Lower-left corner of the rectangle relative to the pivot, in local units.
    glm::vec2 LocalMin() const { return -pivot * Size(); }
    /// Recomputes localPosition from the anchors, the pivot and anchoredPosition.
    void UpdateLayout();
    /// The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void WorldCorners(glm::vec3 out[4]) const;
    /// True when the world point lies inside the rectangle (in the plane).
    bool ContainsWorldPoint(const glm::vec2& world) const;

    template <class V> void VisitFields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

private:
    glm::vec2 ParentSize() const;
};

} // namespace Engine
