#pragma once
#include "Engine/Core/Component.h"
#include "Varkoss/Entity/InitParams.h"

#include <cstdint>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

namespace Varkoss {

class Dock;

template <class T = void> class Module;

/// One behaviour of an entity (movement, health, shooting…), owned by its dock for the dock's
/// whole life, across pool reuse. Every hook is empty unless a module class overrides it.
/// Timing: Awake once when added (its required modules exist by then); Init, Start, LateInit on
/// each initialisation of the dock; Update, LateUpdate, FixedUpdate while enabled; OnEnable and
/// OnDisable with the dock's object; Destroy when removed or when the dock is destroyed.
template <> class Module<void> {
public:
    explicit Module(Dock& dock) : m_dock(&dock) {}
    virtual ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    /// False from creation until the dock enables it.
    bool Enable() const { return m_enable; }
    /// Runs OnModuleEnable or OnModuleDisable, only when the value changes.
    void SetEnable(bool enable);

    /// The owning dock, untyped (Module<T>::Dock gives it typed).
    Dock* OwnerDock() const { return m_dock; }
    /// FrameHook bits of the per-frame hooks this module has said it has nothing to do in.
    uint8_t IdleHooks() const { return m_idleHooks; }

    /// `param` is the dock's initialisation list: transient, do not store.
    virtual void Init(const InitParams& param) { (void)param; }
    /// After every module of the dock has run Start.
    virtual void LateInit() {}
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    /// The dock's walk is a few docks away from this module's `hook`: prefetch what it reads
    /// first (see Engine::Component::PrefetchFor). Must not change anything.
    virtual void PrefetchFor(Engine::FrameHook hook) const { (void)hook; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Destroy() {}
    virtual void OnModuleEnable() {}
    virtual void OnModuleDisable() {}

protected:
    /// Not called in the per-frame hooks of `hooks` (FrameHook bits) until they are cleared
    /// again: for work that comes and goes, so a crowd's idle modules, and docks with nothing
    /// else to do, cost the frame nothing. Cheap to call often.
    void SetIdleHooks(uint8_t hooks);

    Dock* m_dock;

private:
    friend class Dock;
    /// The dock whose tables hold this module (ChangeDock does not move it).
    Dock* m_holder = nullptr;
    bool m_enable = false;
    uint8_t m_idleHooks = 0;
};

/// A module that works on docks of class T (or classes derived from it). Concrete modules derive
/// from Module<T> for the most general dock class they need, and take that dock in their
/// constructor: `explicit CarMoveModule(CarDock& dock) : Module<CarDock>(dock) {}`.
/// They may declare required modules with a `RequireModules` array (RequireModuleAttribute.h).
/// Inside a module the accessor Dock() hides the class name: write Varkoss::Dock for the class.
template <class T> class Module : public Module<void> {
public:
    using DockType = T;

    explicit Module(T& dock) : Module<void>(dock) {}

    /// The owning dock, typed; lives as long as the module.
    T* Dock() const { return static_cast<T*>(m_dock); }
    Engine::Transform& GetTransform() const { return Dock()->GetTransform(); }
    Engine::SceneObject* GetSceneObject() const { return Dock()->GetSceneObject(); }
    /// Re-targets the module to another dock (does not move it between docks' tables).
    void ChangeDock(T& dock) { m_dock = &dock; }
};

} // namespace Varkoss
