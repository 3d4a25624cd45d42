/*
 * Turns a transform about the z axis to point along a direction, and fits a parent's children to a
 * wanted number. Both CreateChild overloads differ only in how a copy is made; ShowChildren reuses
 * children first, then either adds copies or hides the surplus.
 */
#include "GameBase/Util/SceneObjectExt.h"

#include "Engine/Resources/Template.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

void SceneObjectExt::FaceToDir(Engine::Transform& transform, const glm::vec3& dir) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float len = glm::length(dir);
    // A zero direction has no angle and would divide by zero, so the rotation stays as it was.
    if (len < 1e-12f) return;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const float cosA = std::clamp(glm::dot(dir / len, up), -1.0f, 1.0f);
    const float a = glm::degrees(std::acos(cosA));
    // The cross product's z equals dir.x, so (1, 0, 0) gives -90 degrees and (-1, 0, 0) gives 90.
    const float angle = glm::cross(dir, up).z > 0.0f ? -a : a;
    transform.SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
}

namespace {
void ShowChildren(Engine::Transform& parent, int childNum,
                  const std::function<Engine::SceneObject*()>& makeCopy,
                  const SceneObjectExt::ChildAction& action) {
    Engine::SceneObject* obj = parent.GetSceneObject();
    const size_t wanted = childNum > 0 ? static_cast<size_t>(childNum) : 0;
    for (size_t i = 0; i < obj->ChildCount() && i < wanted; ++i) {
        Engine::SceneObject* child = obj->GetChild(i);
        child->SetActive(true);
        if (action) action(static_cast<int>(i), child);
    }
    if (obj->ChildCount() < wanted && makeCopy) {
        // Ends only because each copy is added under the parent; a null copy must break out. With
        // 2 children and 5 wanted, the action gets indices 2, 3 and 4.
        while (obj->ChildCount() < wanted) {
            Engine::SceneObject* copy = makeCopy();
            if (!copy) break;
            copy->SetActive(true);
            if (action) action(static_cast<int>(obj->ChildCount() - 1), copy);
        }
    } else if (obj->ChildCount() > wanted) {
        // Surplus children are kept inactive, so a later call can show them again.
        for (size_t i = wanted; i < obj->ChildCount(); ++i)
            obj->GetChild(i)->SetActive(false);
    }
}
} // namespace

void SceneObjectExt::CreateChild(Engine::Transform& parent, int childNum,
                                 const Engine::SceneObject* templateObj, const ChildAction& action) {
    // Stays empty without a template; existing children are then still shown or hidden, but none
    // are added.
    std::function<Engine::SceneObject*()> make;
    if (templateObj)
        make = [&parent, templateObj] { return Engine::Instantiate(*templateObj, parent.GetSceneObject()); };
    ShowChildren(parent, childNum, make, action);
}

void SceneObjectExt::CreateChild(Engine::Transform& parent, int childNum,
                                 const Engine::Template& templateAsset, const ChildAction& action) {
    ShowChildren(
        parent, childNum, [&] { return Engine::Instantiate(templateAsset, parent.GetSceneObject()); },
        action);
}
