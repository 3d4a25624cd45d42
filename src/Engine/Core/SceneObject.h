#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Runtime;

/// A named node of the scene: transform, tag, layer, active flag, ordered children and
/// components. Owned by its parent, or by the runtime's scene when it has none.
/// Create with Runtime::CreateObject; destroy with Runtime::Destroy (deferred to the frame's end).
class SceneObject : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform& GetTransform() const { return *m_transform; }
    /// Replaces the plain transform with a RectTransform (UI objects); keeps position and rotation.
    class RectTransform& UseRectTransform();
    class RectTransform* GetRectTransform() const;

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Activates or deactivates this object; an inactive parent keeps its whole subtree inactive.
    void SetActive(bool active);

    bool KeepAlive() const { return m_keepAlive; }
    /// Survives Runtime::LoadScene. Applies to a root object and its subtree.
    void SetKeepAlive(bool keep) { m_keepAlive = keep; }
    bool IsDestroyPending() const { return m_destroyPending; }

    SceneObject* Parent() const { return m_parent; }
    /// Moves under a new parent (null: to the scene root), at the end of its children.
    /// With worldPositionStays the world position, rotation and scale are kept.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return m_children.size(); }
    SceneObject* GetChild(size_t index) const { return m_children[index].get(); }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    /// Finds a descendant by a path of child names ("Body/ShootPos0"); "" is this object.
    SceneObject* Find(std::string_view path) const;
    /// The path from `ancestor` down to this object, or "" when it is the ancestor itself.
    std::string PathFrom(const SceneObject* ancestor) const;
    bool IsChildOf(const SceneObject* ancestor) const;
    Runtime& GetRuntime() const { return *m_runtime; }

    /// Adds a component; hooks run now if the object is active (Awake, then OnEnable).
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = MakeComponent<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T> T* GetComponent() const {
        for (auto& c : m_components)
            if (!c->m_destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : m_components)
            if (!c->m_destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        GetComponents(out);
        for (auto& child : m_children)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Runtime;
    friend class Component;
    SceneObject(Runtime* runtime, std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);

    Runtime* m_runtime;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_keepAlive = false;
    bool m_destroyPending = false;
    SceneObject* m_parent = nullptr;
    std::unique_ptr<Transform> m_transform;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace Engine

template <class T> T* Engine::Component::GetComponent() const {
    return m_owner->GetComponent<T>();
}
