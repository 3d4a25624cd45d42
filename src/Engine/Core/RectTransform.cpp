/*
 * Works out a UI rectangle's size, position and corners from its anchors and its parent. Size is
 * not cached: it climbs through the rect parents on each call, and a missing or non-rect parent
 * counts as size zero. The world-space methods also depend on localPosition, so run UpdateLayout
 * after changing anchored fields.
 */
#include "Engine/Core/RectTransform.h"

#include "Engine/Core/SceneObject.h"

namespace Engine {

glm::vec2 RectTransform::ParentSize() const {
    Transform* parent = Parent();
    if (parent && parent->IsRect()) return static_cast<RectTransform*>(parent)->Size();
    return glm::vec2(0.0f);
}

glm::vec2 RectTransform::Size() const {
    // With a parent 200 wide, anchors 0 to 1 and sizeDelta -20 give 180; equal anchors give
    // sizeDelta alone.
    return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::SetSize(const glm::vec2& size) {
    sizeDelta = size - ParentSize() * (anchorMax - anchorMin);
}

void RectTransform::UpdateLayout() {
    glm::vec2 parentSize = ParentSize();
    glm::vec2 parentPivot(0.5f);
    Transform* parent = Parent();
    if (parent && parent->IsRect()) parentPivot = static_cast<RectTransform*>(parent)->pivot;
    // Anchor rectangle in the parent's local space, whose origin is the parent's pivot.
    glm::vec2 anchorLo = (anchorMin - parentPivot) * parentSize;
    glm::vec2 anchorHi = (anchorMax - parentPivot) * parentSize;
    // The pivot sits at the pivot-weighted point of the anchor rectangle, moved by anchoredPosition.
    glm::vec2 pivotPos = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    // For a parent 200 wide with pivot 0.5, anchors 0 to 1 span -100 to 100, and a pivot of 0.25
    // lands at -50. z is left alone.
    localPosition.x = pivotPos.x;
    localPosition.y = pivotPos.y;
}

void RectTransform::WorldCorners(glm::vec3 out[4]) const {
    glm::vec2 lo = LocalMin();
    glm::vec2 hi = lo + Size();
    out[0] = TransformPoint({lo.x, lo.y, 0});
    out[1] = TransformPoint({lo.x, hi.y, 0});
    out[2] = TransformPoint({hi.x, hi.y, 0});
    out[3] = TransformPoint({hi.x, lo.y, 0});
}

bool RectTransform::ContainsWorldPoint(const glm::vec2& world) const {
    glm::vec3 local = InverseTransformPoint({world.x, world.y, 0});
    glm::vec2 lo = LocalMin();
    glm::vec2 hi = lo + Size();
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

} // namespace Engine
