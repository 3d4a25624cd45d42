#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/Routine.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine {

class SceneObject;
class Transform;
class Runtime;
class Collider2D;
struct Collision2D;
struct PointerEventData;

/// Id of a routine started on a component; 0 is none.
using RoutineId = uint64_t;

/// The per-frame hooks, as bits: a component is walked only in the phases whose hook it has.
enum FrameHook : uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = 7,
};

/// The frame hooks a component type overrides, told from the type at compile time. A type whose
/// hook cannot be looked at (private, overloaded) counts as overriding it.
template <class T> constexpr uint8_t FrameHooksOf();

/// Makes a component that the runtime calls only in the phases whose hooks T overrides; a
/// thousand sprites or colliders then cost nothing per frame. AddComponent<T> and the type
/// registry make components this way. One made with plain `new` has every hook called.
template <class T, class... Args> std::unique_ptr<T> MakeComponent(Args&&... args);

/// A behaviour attached to a scene object. Every hook is a plain virtual with an empty default.
/// The runtime calls them on the main thread in this order over a component's life:
/// Awake → OnEnable → Start (before its first frame) → {FixedUpdate, Update, LateUpdate}* →
/// OnDisable → OnDestroy. Components of lower ExecutionOrder run first in each phase.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject* GetSceneObject() const { return m_owner; }
    /// The owner's transform, kept here: hooks ask for it all the time, and going through the
    /// owner would cost a read of the owner object on each call.
    Transform& GetTransform() const { return *m_ownerTransform; }

    bool Enabled() const { return m_enabled; }
    /// Enables or disables the component; hooks run only if its object is active in the hierarchy.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return m_started; }

    /// Order of this component's type within each phase; lower runs first. Asked once per enable.
    virtual int ExecutionOrder() const { return 0; }

    /// FrameHook bits of the phases this component is walked in now.
    uint8_t FrameHooks() const { return m_frameHooks; }
    /// FrameHook bits of the phases it is passed over in for now (see SetIdleHooks).
    uint8_t IdleHooks() const { return m_idleHooks; }

    /// Called once, when the component is created on an active object or its object first becomes
    /// active. Sibling components added in the same template exist and hold their fields.
    virtual void Awake() {}
    /// Called each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Called once, before the component's first frame.
    virtual void Start() {}
    /// Called once per frame.
    virtual void Update() {}
    /// Called once per frame after every Update and the routines.
    virtual void LateUpdate() {}
    /// Called once per physics step, before transforms are pushed to the physics world.
    virtual void FixedUpdate() {}
    /// Called each time the component stops being active and enabled.
    virtual void OnDisable() {}
    /// Called once when the component or its object is destroyed (only if it was awoken).
    virtual void OnDestroy() {}
    /// Called when the application goes to the background (true) or comes back (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    /// Asked by the frame walk a few components ahead of this one's `hook`, once it has called
    /// AskAheadInWalks(): prefetch what that hook will read first. Thousands of components lie
    /// all over the heap, and a hook that meets its records one miss after the other waits for
    /// each in turn. `depth` 0 comes first; 1 a little later, once the lines asked for at depth 0
    /// have arrived, so pointers found there are cheap to follow. Must not change anything.
    virtual void PrefetchFor(FrameHook hook, int depth) const {
        (void)hook;
        (void)depth;
    }

    virtual void OnCollisionEnter(const Collision2D&) {}
    virtual void OnCollisionStay(const Collision2D&) {}
    virtual void OnCollisionExit(const Collision2D&) {}
    virtual void OnTriggerEnter(Collider2D*) {}
    virtual void OnTriggerStay(Collider2D*) {}
    virtual void OnTriggerExit(Collider2D*) {}

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}

    /// Starts a routine owned by this component: it runs to its first yield now, then is stepped
    /// by the runtime each frame; it stops when the component is disabled or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;

protected:
    /// Walks this component only in the phases of `hooks` from now on (within those its type
    /// overrides): a component that knows a hook has nothing to do, say a container whose parts
    /// have no per-frame work, leaves that walk rather than be called for nothing every frame.
    void SetFrameHooks(uint8_t hooks);
    /// Passes this component over in the phases of `hooks` until they are cleared again, keeping
    /// its place in their walks, so the order it runs in among the others never changes. For
    /// work that comes and goes (a bar that is up only for a while): thousands of idle ones then
    /// cost the walk a flag each, not a call. Cheap to call often.
    void SetIdleHooks(uint8_t hooks);
    /// From now on the frame walks call PrefetchFor ahead of this component's hooks (others are
    /// not called for it). Call before the component is first enabled, e.g. in the constructor.
    void AskAheadInWalks() { m_asksAhead = true; }

private:
    friend class SceneObject;
    friend class Runtime;
    friend class DispatchList;
    template <class T, class... Args> friend std::unique_ptr<T> MakeComponent(Args&&... args);

    SceneObject* m_owner = nullptr;
    Transform* m_ownerTransform = nullptr; ///< the owner's, updated when it takes a rect transform
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_active = false; ///< OnEnable has run and OnDisable has not
    bool m_destroyPending = false;
    bool m_dispatched = false;             ///< counted in the runtime's DispatchCount
    bool m_ownsRoutines = false;           ///< may own routines (set on start, cleared on stop-all)
    bool m_asksAhead = false;              ///< PrefetchFor is worth calling (AskAheadInWalks)
    uint8_t m_typeHooks = kAllFrameHooks;  ///< FrameHook bits its type overrides
    uint8_t m_frameHooks = kAllFrameHooks; ///< FrameHook bits of the phases it is walked in
    uint8_t m_idleHooks = 0;               ///< FrameHook bits of the phases it is passed over in
    int m_dispatchOrder = 0;
    int32_t m_dispatchSlot[3] = {-1, -1, -1}; ///< place in each phase's DispatchList
    int32_t m_startSlot = -1;
};

namespace detail {
template <class P> struct HookOwner { using type = void; };
template <class C> struct HookOwner<void (C::*)()> { using type = C; };
template <class P, class... Bases>
constexpr bool OwnedByOneOf = (std::is_same_v<typename HookOwner<P>::type, Bases> || ...);
// `&T::Hook` has the member type of the class that last declared the hook. A hook that cannot
// be looked at (private, overloaded) counts as declared beyond the bases.
template <class T, class... Bases>
concept InheritsFixedUpdate = requires {
    requires OwnedByOneOf<decltype(&T::FixedUpdate), Bases...>;
};
template <class T, class... Bases>
concept InheritsUpdate = requires {
    requires OwnedByOneOf<decltype(&T::Update), Bases...>;
};
template <class T, class... Bases>
concept InheritsLateUpdate = requires {
    requires OwnedByOneOf<decltype(&T::LateUpdate), Bases...>;
};
} // namespace detail

/// FrameHook bits of T's per-frame hooks (FixedUpdate, Update, LateUpdate) that T, or a class
/// between it and them, declares anew: those none of `Bases` declared last. Serves any class with
/// hooks of these names (components, battle modules, docks).
template <class T, class... Bases> constexpr uint8_t FrameHooksDeclaredBeyond() {
    uint8_t hooks = 0;
    if (!detail::InheritsFixedUpdate<T, Bases...>) hooks |= kFixedUpdateHook;
    if (!detail::InheritsUpdate<T, Bases...>) hooks |= kUpdateHook;
    if (!detail::InheritsLateUpdate<T, Bases...>) hooks |= kLateUpdateHook;
    return hooks;
}

template <class T> constexpr uint8_t FrameHooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    return FrameHooksDeclaredBeyond<T, Component>();
}

template <class T, class... Args> std::unique_ptr<T> MakeComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    Component& made = *c;
    made.m_typeHooks = made.m_frameHooks = FrameHooksOf<T>();
    // A type may finish its making knowing its most derived type (see Varkoss::Dock).
    if constexpr (requires(T & t) { T::template OnMadeAs<T>(t); }) T::template OnMadeAs<T>(*c);
    return c;
}

} // namespace Engine
