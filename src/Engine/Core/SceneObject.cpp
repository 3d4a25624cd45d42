/*
 * Keeps a scene node's place in the tree, its transform links and its effective active state in
 * step, and runs component hooks when that state changes. SetActive and SetParent both end in
 * RefreshActive, which walks this node's components first and then its children. Attach joins the
 * same path by activating one component directly. Each node is owned by its parent's child list or
 * by the runtime's roots, while the parent pointers in nodes and transforms are raw and must be
 * updated together.
 */
#include "Engine/Core/SceneObject.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"

#include <algorithm>

namespace Engine {

SceneObject::SceneObject(Runtime* runtime, std::string name)
    : m_runtime(runtime), m_name(std::move(name)), m_transform(std::make_unique<Transform>(this)) {}

SceneObject::~SceneObject() {
    // Children go first so no child ever sees a half-destroyed parent.
    m_children.clear();
    m_components.clear();
}

// Callers must not keep a Transform reference from before this call, because the old transform is
// freed when the new one takes its place. The raw pointers held by the children's transforms and
// by the components are redirected here.
RectTransform& SceneObject::UseRectTransform() {
    if (m_transform->IsRect()) return static_cast<RectTransform&>(*m_transform);
    auto rect = std::make_unique<RectTransform>(this);
    rect->localPosition = m_transform->localPosition;
    rect->localRotation = m_transform->localRotation;
    rect->localScale = m_transform->localScale;
    rect->m_parent = m_transform->m_parent;
    m_transform = std::move(rect);
    for (auto& child : m_children)
        child->m_transform->m_parent = m_transform.get();
    for (auto& c : m_components)
        c->m_ownerTransform = m_transform.get();
    return static_cast<RectTransform&>(*m_transform);
}

RectTransform* SceneObject::GetRectTransform() const {
    return m_transform->IsRect() ? static_cast<RectTransform*>(m_transform.get()) : nullptr;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActive(m_parent ? m_parent->m_activeInHierarchy : true);
}

// An unchanged result ends the walk, since the children depend on this node only through it. For
// example, SetActive(false) under an inactive parent changes the own flag but runs no hooks.
void SceneObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf && !m_destroyPending;
    if (now == m_activeInHierarchy) return;
    // Set before any hook runs, so a nested SetActive compares against the new state and the loops
    // below can notice a reversal.
    m_activeInHierarchy = now;
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (m_activeInHierarchy != now) return; // a hook flipped us back
        if (now)
            ActivateComponent(m_components[i].get());
        else
            DeactivateComponent(m_components[i].get());
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_activeInHierarchy != now) return;
        m_children[i]->RefreshActive(now);
    }
}

void SceneObject::ActivateComponent(Component* c) {
    if (c->m_destroyPending) return;
    // Awake runs once, on the first activation of the object, even if the component is disabled.
    if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
        // Awake may have deactivated the object, in which case OnEnable must not follow.
        if (!m_activeInHierarchy) return;
    }
    // The m_active test stops a second OnEnable when a component added by a hook was already
    // activated by Attach and the walk then reaches it.
    if (c->m_enabled && !c->m_active) {
        c->m_active = true;
        m_runtime->OnComponentActivated(c);
        c->OnEnable();
    }
}

void SceneObject::DeactivateComponent(Component* c) {
    if (!c->m_active) return;
    c->m_active = false;
    m_runtime->OnComponentDeactivated(c);
    c->OnDisable();
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_owner = this;
    raw->m_ownerTransform = m_transform.get();
    // Stored before activation, so the component's own Awake can already find it through
    // GetComponent.
    m_components.push_back(std::move(component));
    if (m_activeInHierarchy) ActivateComponent(raw);
    return raw;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("SceneObject::SetParent: '" + m_name + "' cannot become a child of its own descendant");
        return;
    }
    // Read before relinking, because world values are derived through the parent chain.
    const glm::vec3 worldPos = m_transform->Position();
    const glm::quat worldRot = m_transform->Rotation();
    const glm::vec3 worldScale = m_transform->LossyScale();

    // Holds ownership between the two lists; erasing the slot without moving out of it would
    // destroy this object.
    std::unique_ptr<SceneObject> self;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = m_runtime->ReleaseRoot(this);
    }
    m_parent = parent;
    m_transform->m_parent = parent ? parent->m_transform.get() : nullptr;
    if (parent)
        parent->m_children.push_back(std::move(self));
    else
        m_runtime->AdoptRoot(std::move(self));

    if (worldPositionStays) {
        m_transform->SetPosition(worldPos);
        m_transform->SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->m_transform->LossyScale() : glm::vec3(1.0f);
        // The sign is put back after dividing by the magnitude: world scale 6 under parent scale
        // -2 gives 6 / 2 * -1 = -3. A zero parent scale gives 0, not infinity.
        m_transform->localScale =
            worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
    }
    // Comes last so that hooks see the final parent and position.
    RefreshActive(parent ? parent->m_activeInHierarchy : true);
}

size_t SceneObject::SiblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_runtime->Roots();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    size_t from = SiblingIndex();
    // Indexes refer to the list after removal: in A B C D, moving A to 2 gives B C A D.
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// Empty and "." parts are skipped, and ".." above a root gives null. Only the first child with a
// matching name is followed, with no return to try a later namesake.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const SceneObject* next = nullptr;
        if (part == "..") {
            next = current->m_parent;
        } else {
            for (auto& child : current->m_children)
                if (child->m_name == part && !child->m_destroyPending) {
                    next = child.get();
                    break;
                }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

// When `ancestor` is null or not above this object, the path starts at the root's name.
std::string SceneObject::PathFrom(const SceneObject* ancestor) const {
    std::string path;
    for (const SceneObject* o = this; o && o != ancestor; o = o->m_parent)
        path = path.empty() ? o->m_name : o->m_name + "/" + path;
    return path;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        if (o == ancestor) return true;
    return false;
}

} // namespace Engine
