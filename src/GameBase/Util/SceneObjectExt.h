#pragma once
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

#include <functional>
#include <glm/glm.hpp>

namespace Engine {
class Template;
}

/// Helpers on scene objects and transforms (global, as extensions are).
struct SceneObjectExt {
    /// The object's component of type T, else a new one attached to it.
    template <class T> static T* GetOrAddComponent(Engine::SceneObject* obj) {
        if (T* existing = obj->GetComponent<T>()) return existing;
        return obj->AddComponent<T>();
    }
    template <class T> static T* GetOrAddComponent(Engine::Transform& transform) {
        return GetOrAddComponent<T>(transform.GetSceneObject());
    }
    /// Turns the object in the plane so its local up axis points along `dir`.
    static void FaceToDir(Engine::Transform& transform, const glm::vec3& dir);

    using ChildAction = std::function<void(int index, Engine::SceneObject* child)>;
    /// Makes the parent show exactly `childNum` children: shows (and passes to `action`) the
    /// first ones, copies `templateObj` for the missing ones, hides the extra ones.
    static void CreateChild(Engine::Transform& parent, int childNum,
                            const Engine::SceneObject* templateObj = nullptr,
                            const ChildAction& action = nullptr);
    /// The same with a template asset as the model for new children.
    static void CreateChild(Engine::Transform& parent, int childNum, const Engine::Template& templateAsset,
                            const ChildAction& action = nullptr);
};
