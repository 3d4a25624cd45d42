#pragma once
#include "Engine/Core/Backend.h"
#include "Engine/Core/DispatchList.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/RuntimeLocals.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Subsystem.h"
#include "Engine/Core/Time.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The engine: owns the scene, runs the frame loop and the routines, and keeps the clocks.
/// One runtime is current at a time (tests make and drop several in turn).
///
/// One Step() is one frame:
///   input → pending starts → 0..n physics steps (FixedUpdate hooks, subsystems' fixed step)
///   → Update hooks → routines → LateUpdate hooks → draw → end-of-frame routines → deferred destroys.
class Runtime {
public:
    explicit Runtime(std::unique_ptr<Backend> backend);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The current runtime; asserts when there is none.
    static Runtime& Current() {
        assert(s_current && "no engine runtime is running");
        return *s_current;
    }
    static Runtime* TryCurrent() { return s_current; }

    /// Runs one frame.
    void Step();
    /// Runs frames until `frames` have run or a quit was requested.
    void Run(uint64_t frames);
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const;

    /// A number no other runtime of this process has had: tells caches which runtime they saw.
    uint64_t Serial() const { return m_serial; }
    /// State that lives exactly as long as this runtime (see RuntimeLocal).
    RuntimeLocals& Locals() { return m_locals; }

    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    Backend& GetBackend() { return *m_backend; }

    /// A new active object at the scene root, or the last child of `parent`.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Destroys at the end of the frame (OnDisable, OnDestroy, then freed; refs read null after).
    void Destroy(SceneObject* obj);
    void Destroy(Component* component);
    /// Destroys now. Not from inside the object's own hooks.
    void DestroyImmediate(SceneObject* obj);

    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_roots; }
    /// Destroys every root object not marked keep-alive, as a change of scene does.
    void LoadScene();

    /// The first component of type T in the scene, depth first in root order.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : m_roots)
            if (!root->IsDestroyPending())
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& root : m_roots)
            if (!root->IsDestroyPending()) root->GetComponentsInChildren<T>(out, includeInactive);
    }
    /// First active object with this tag, or null.
    SceneObject* FindWithTag(std::string_view tag) const;
    /// An object by path from the roots ("GameMain/EventManager").
    SceneObject* FindByPath(std::string_view path) const;

    void AddSubsystem(Subsystem* subsystem);
    void RemoveSubsystem(Subsystem* subsystem);
    template <class T> T* GetSubsystem() const {
        // Asked on every enable and disable of a renderer or a collider (pooled bullets come and
        // go by the hundred a frame): each type keeps its last answer until the subsystems change.
        thread_local struct {
            uint64_t stamp = 0;
            T* found = nullptr;
        } last;
        if (last.stamp == m_subsystemStamp) return last.found;
        T* found = nullptr;
        for (auto* s : m_subsystems)
            if ((found = dynamic_cast<T*>(s))) break;
        last = {m_subsystemStamp, found};
        return found;
    }

    /// Tells every active component the application went to the background or came back.
    void SendApplicationPause(bool paused);
    void SetTargetFrameRate(int fps) { m_backend->SetTargetFrameRate(fps); }

    /// Active components that get at least one per-frame hook.
    size_t DispatchCount() const { return m_dispatchCount; }
    size_t RoutineCount() const;

private:
    friend class SceneObject;
    friend class Component;

    struct RoutineSlot {
        RoutineId id = 0;
        Component* owner = nullptr;
        Routine routine;
        double resumeAt = 0.0;    ///< scaled time to wait for (yielded seconds)
        uint64_t resumeFrame = 0; ///< first frame it may run in again
        bool endOfFrame = false;
    };

    void RunPendingStarts();
    void RunFixedSteps();
    void StepRoutines(bool endOfFramePhase);
    void FlushDestroys();
    void DestroyNow(SceneObject* obj);
    void TearDownSubtree(SceneObject* obj);
    void Schedule(RoutineSlot& slot);
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(Component* owner);
    void OnComponentActivated(Component* c);
    void OnComponentDeactivated(Component* c);
    void AddToDispatch(Component* c);
    /// Brings a walked component's place in the phase lists in line with its hooks.
    void RefreshDispatch(Component* c);
    void RefreshIdle(Component* c);
    void AdoptRoot(std::unique_ptr<SceneObject> obj);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject* obj);

    std::unique_ptr<Backend> m_backend;
    Time m_time;
    double m_fixedAccumulator = 0.0;
    bool m_quitRequested = false;
    bool m_shuttingDown = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    // One list per per-frame hook: a component is only in those of the hooks it overrides.
    DispatchList m_fixedUpdates{0};
    DispatchList m_updates{1};
    DispatchList m_lateUpdates{2};
    size_t m_dispatchCount = 0;
    std::vector<Component*> m_pendingStarts;
    std::vector<RoutineSlot> m_routines;
    std::vector<RoutineSlot> m_newRoutines; ///< started while the scheduler walks
    bool m_steppingRoutines = false;
    bool m_inEndOfFrame = false;
    RoutineId m_nextRoutineId = 1;
    std::vector<Ref<SceneObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<Subsystem*> m_subsystems;
    // Read on every per-run look-up (clocks, settings): inline, not behind a call.
    static inline Runtime* s_current = nullptr;
    Runtime* m_previous = nullptr;
    uint64_t m_serial = 0;
    /// Renewed whenever the subsystems change; unique over the process, like the serial.
    uint64_t m_subsystemStamp = 0;
    // Last member: destroyed after everything else, though emptied explicitly in the destructor.
    RuntimeLocals m_locals;
};

} // namespace Engine
