/*
 * Drives a scene frame by frame: it owns the object tree through m_roots, calls component hooks,
 * steps coroutines and frees what was destroyed. Step fixes the order: input, clock, pending
 * starts, fixed steps, updates, routines, late updates, draw, present, end-of-frame routines, then
 * queued destroys. A component enters through OnComponentActivated, waits in m_pendingStarts for
 * its Start, then sits in the dispatch lists of its hooks until it is deactivated. Hooks may
 * change the scene during a walk, so stopped entries are nulled rather than erased, and Refs are
 * checked again before use.
 */
#include "Engine/Core/Runtime.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <cassert>

namespace Engine {
namespace {
// Shared by all runtimes in the process, so a serial or stamp taken from one runtime does not
// match another's.
uint64_t g_lastSerial = 0;
uint64_t g_lastSubsystemStamp = 0;
} // namespace

// Runtimes nest: the new one becomes s_current and the destructor puts the previous one back, so
// they must be destroyed in reverse order of creation.
Runtime::Runtime(std::unique_ptr<Backend> backend)
    : m_backend(std::move(backend)), m_previous(s_current), m_serial(++g_lastSerial),
      m_subsystemStamp(++g_lastSubsystemStamp) {
    s_current = this;
    m_pendingStarts.reserve(256);
    m_routines.reserve(256);
    m_newRoutines.reserve(64);
}

Runtime::~Runtime() {
    m_shuttingDown = true;
    // Walks a copy, since OnShutdown may call RemoveSubsystem, which would shift the list under
    // the loop.
    for (auto* s : std::vector<Subsystem*>(m_subsystems))
        s->OnShutdown(*this);
    // Tear down last root first, so objects made early (the root of the application) go last.
    while (!m_roots.empty())
        DestroyNow(m_roots.back().get());
    m_routines.clear();
    m_newRoutines.clear();
    // Per-run state goes after the scene, whose last hooks may still read it. A new serial first,
    // so no cache hands out an instance that is already gone.
    m_serial = ++g_lastSerial;
    m_locals.Clear();
    s_current = m_previous;
}

bool Runtime::QuitRequested() const {
    return m_quitRequested || m_backend->QuitRequested();
}

void Runtime::Run(uint64_t frames) {
    for (uint64_t i = 0; i < frames && !QuitRequested(); ++i)
        Step();
}

void Runtime::Step() {
    m_backend->PollEvents(*this);
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i]->OnInput(*this);

    const double dt = m_backend->FrameSeconds();
    m_time.unscaledDeltaTime = static_cast<float>(dt);
    m_time.deltaTime = static_cast<float>(dt * m_time.timeScale);
    m_time.time += dt * m_time.timeScale;
    m_time.unscaledTime += dt;
    // Raised before any hook or routine runs, so a routine scheduled last frame for frameCount + 1
    // is due in this one.
    ++m_time.frameCount;

    RunPendingStarts();
    RunFixedSteps();
    m_updates.ForEach([](Component* c) { c->Update(); });
    StepRoutines(false);
    m_lateUpdates.ForEach([](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i]->OnDraw(*this);
    m_backend->Present(*this);
    StepRoutines(true);
    FlushDestroys();
}

void Runtime::RunPendingStarts() {
    // Index loop: a Start may enable further components, which then start in this same pass.
    for (size_t i = 0; i < m_pendingStarts.size(); ++i) {
        Component* c = m_pendingStarts[i];
        if (!c) continue;
        m_pendingStarts[i] = nullptr;
        // The slot and flag are settled before Start runs, because Start may disable and re-enable
        // its own component: it must then count as started instead of being queued again.
        c->m_startSlot = -1;
        c->m_started = true;
        c->Start();
        // Start may have deactivated its component, which must then stay out of the dispatch
        // lists.
        if (c->m_active) AddToDispatch(c);
    }
    m_pendingStarts.clear();
}

void Runtime::RunFixedSteps() {
    const float step = m_time.fixedDeltaTime;
    if (step <= 0.0f) return;
    // The cap limits how many fixed steps one slow frame can cause. What is left over carries to
    // the next frame: with a step of 0.02 and an uncapped frame of 0.05, two steps run and 0.01
    // remains. deltaTime is already scaled, so a timeScale of 0 adds nothing.
    m_fixedAccumulator += std::min(m_time.deltaTime, m_time.maximumDeltaTime);
    // A small tolerance so 0.02 s steps line up with frames that add up to exactly 0.02 s.
    while (m_fixedAccumulator + 1e-7 >= step) {
        m_fixedAccumulator -= step;
        m_time.fixedTime += step;
        m_time.inFixedStep = true;
        m_fixedUpdates.ForEach([](Component* c) { c->FixedUpdate(); });
        for (size_t i = 0; i < m_subsystems.size(); ++i)
            m_subsystems[i]->OnFixedStep(*this, step);
        m_time.inFixedStep = false;
    }
}

// The parent owns the new object through m_children, or the runtime does through m_roots when
// parent is null; the returned pointer owns nothing. Active state is inherited, so an object made
// under an inactive parent starts inactive.
SceneObject* Runtime::CreateObject(std::string name, SceneObject* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name)));
    SceneObject* raw = obj.get();
    raw->m_parent = parent;
    raw->m_transform->m_parent = parent ? parent->m_transform.get() : nullptr;
    raw->m_activeInHierarchy = parent ? parent->m_activeInHierarchy : true;
    if (parent)
        parent->m_children.push_back(std::move(obj));
    else
        AdoptRoot(std::move(obj));
    return raw;
}

void Runtime::AdoptRoot(std::unique_ptr<SceneObject> obj) {
    m_roots.push_back(std::move(obj));
}

std::unique_ptr<SceneObject> Runtime::ReleaseRoot(SceneObject* obj) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == m_roots.end()) return nullptr;
    auto owned = std::move(*it);
    m_roots.erase(it);
    return owned;
}

// Only queues the object, which stays alive until FlushDestroys at the end of the frame. The
// pending flag makes a repeated call do nothing.
void Runtime::Destroy(SceneObject* obj) {
    if (!IsValid(obj) || obj->m_destroyPending) return;
    obj->m_destroyPending = true;
    m_destroyObjects.emplace_back(obj);
}

void Runtime::Destroy(Component* component) {
    if (!IsValid(component) || component->m_destroyPending) return;
    component->m_destroyPending = true;
    m_destroyComponents.emplace_back(component);
}

void Runtime::DestroyImmediate(SceneObject* obj) {
    if (IsValid(obj)) DestroyNow(obj);
}

void Runtime::FlushDestroys() {
    // OnDestroy hooks may destroy more; keep going until nothing is left.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        // Swapped into a local list so that hooks can queue more destroys without disturbing this
        // walk; the outer loop picks those up. An entry whose target has been freed in the
        // meantime reads null and is skipped.
        std::vector<Ref<Component>> components;
        components.swap(m_destroyComponents);
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            SceneObject* owner = c->m_owner;
            owner->DeactivateComponent(c);
            if (c->m_awoken) c->OnDestroy();
            StopRoutinesOf(c);
            auto& list = owner->m_components;
            // Looked up only now, after the hooks, since they may have changed the owner's
            // component list. Erasing the entry frees the component.
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(m_destroyObjects);
        for (auto& ref : objects)
            if (SceneObject* obj = ref.Get()) DestroyNow(obj);
    }
}

// Calls OnDestroy on an object's own components before those of its children, and only on
// components that were awoken. Nothing is freed here, so hooks can still reach the rest of the
// subtree. The pending flag turns a Destroy of this object from a hook into a no-op.
void Runtime::TearDownSubtree(SceneObject* obj) {
    obj->m_destroyPending = true;
    for (size_t i = 0; i < obj->m_components.size(); ++i) {
        Component* c = obj->m_components[i].get();
        if (c->m_awoken) c->OnDestroy();
        StopRoutinesOf(c);
        c->m_destroyPending = true;
    }
    for (size_t i = 0; i < obj->m_children.size(); ++i)
        TearDownSubtree(obj->m_children[i].get());
}

void Runtime::DestroyNow(SceneObject* obj) {
    obj->m_destroyPending = true;
    // OnDisable for the whole subtree first, then OnDestroy, then free.
    if (obj->m_activeInHierarchy) obj->RefreshActive(false);
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i]->OnObjectDestroyed(*this, *obj);
    TearDownSubtree(obj);
    std::unique_ptr<SceneObject> owned;
    if (SceneObject* parent = obj->m_parent) {
        auto& siblings = parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [obj](auto& p) { return p.get() == obj; });
        if (it != siblings.end()) {
            // Ownership is taken out before the erase, so the object is freed at the end of this
            // function, once the sibling list is whole again.
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        owned = ReleaseRoot(obj);
    }
    // owned's destructor frees the subtree; every Ref to it now reads null.
}

void Runtime::LoadScene() {
    // Collected first because DestroyNow changes m_roots, and the hooks of one root may destroy
    // another. Roots created by those hooks are not in this list and stay.
    std::vector<Ref<SceneObject>> doomed;
    for (auto& root : m_roots)
        if (!root->m_keepAlive) doomed.emplace_back(root.get());
    for (auto& ref : doomed)
        if (SceneObject* obj = ref.Get()) DestroyNow(obj);
}

namespace {
// Depth-first search, parent before children. An inactive or destroy-pending object hides its
// whole subtree from the search.
SceneObject* FindTagIn(SceneObject* obj, std::string_view tag) {
    if (!obj->ActiveInHierarchy() || obj->IsDestroyPending()) return nullptr;
    if (obj->CompareTag(tag)) return obj;
    for (size_t i = 0; i < obj->ChildCount(); ++i)
        if (SceneObject* found = FindTagIn(obj->GetChild(i), tag)) return found;
    return nullptr;
}
} // namespace

SceneObject* Runtime::FindWithTag(std::string_view tag) const {
    for (auto& root : m_roots)
        if (SceneObject* found = FindTagIn(root.get(), tag)) return found;
    return nullptr;
}

// For "a/b/c" this matches a root named "a" and asks it to find "b/c". Root names may repeat, so
// when one root lacks the rest of the path the next root of that name is tried.
SceneObject* Runtime::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& root : m_roots) {
        if (root->Name() != first || root->IsDestroyPending()) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Runtime::AddSubsystem(Subsystem* subsystem) {
    // Adding a subsystem twice keeps its first place in the call order and leaves the stamp
    // unchanged.
    if (std::find(m_subsystems.begin(), m_subsystems.end(), subsystem) == m_subsystems.end()) {
        m_subsystems.push_back(subsystem);
        m_subsystemStamp = ++g_lastSubsystemStamp;
    }
}

void Runtime::RemoveSubsystem(Subsystem* subsystem) {
    m_subsystems.erase(std::remove(m_subsystems.begin(), m_subsystems.end(), subsystem), m_subsystems.end());
    m_subsystemStamp = ++g_lastSubsystemStamp;
}

void Runtime::SendApplicationPause(bool paused) {
    std::vector<Component*> all;
    FindObjectsOfType<Component>(all);
    // Refs rather than raw pointers, since one component's pause hook may destroy another that is
    // still to come.
    std::vector<Ref<Component>> refs(all.begin(), all.end());
    for (auto& ref : refs)
        if (Component* c = ref.Get())
            if (c->m_active) c->OnApplicationPause(paused);
}

// --- component bookkeeping -------------------------------------------------------------------

void Runtime::OnComponentActivated(Component* c) {
    c->m_dispatchOrder = c->ExecutionOrder();
    if (!c->m_started) {
        if (c->m_startSlot < 0) {
            // The slot remembers the index in m_pendingStarts, so deactivation can null the entry
            // without a search. A slot of -1 means not queued.
            c->m_startSlot = static_cast<int32_t>(m_pendingStarts.size());
            m_pendingStarts.push_back(c);
        }
    } else {
        AddToDispatch(c);
    }
}

void Runtime::AddToDispatch(Component* c) {
    if (c->m_frameHooks & kFixedUpdateHook) m_fixedUpdates.Add(c);
    if (c->m_frameHooks & kUpdateHook) m_updates.Add(c);
    if (c->m_frameHooks & kLateUpdateHook) m_lateUpdates.Add(c);
    // m_dispatchCount counts components, not hooks: one with both Update and LateUpdate adds 1.
    if (c->m_frameHooks && !c->m_dispatched) {
        c->m_dispatched = true;
        ++m_dispatchCount;
    }
}

void Runtime::RefreshDispatch(Component* c) {
    // Only a component already walked has places to change; one not yet started (or inactive)
    // takes its hooks as they are when it is added.
    if (!c->m_active || !c->m_started || c->m_startSlot >= 0) return;
    if (!(c->m_frameHooks & kFixedUpdateHook)) m_fixedUpdates.Remove(c);
    if (!(c->m_frameHooks & kUpdateHook)) m_updates.Remove(c);
    if (!(c->m_frameHooks & kLateUpdateHook)) m_lateUpdates.Remove(c);
    if (!c->m_frameHooks && c->m_dispatched) {
        c->m_dispatched = false;
        --m_dispatchCount;
    }
    AddToDispatch(c);
}

void Runtime::RefreshIdle(Component* c) {
    m_fixedUpdates.RefreshIdle(c);
    m_updates.RefreshIdle(c);
    m_lateUpdates.RefreshIdle(c);
}

void Runtime::OnComponentDeactivated(Component* c) {
    m_fixedUpdates.Remove(c);
    m_updates.Remove(c);
    m_lateUpdates.Remove(c);
    if (c->m_dispatched) {
        c->m_dispatched = false;
        --m_dispatchCount;
    }
    if (c->m_startSlot >= 0) {
        // Nulled, not erased: erasing would shift later entries and make the slots stored in their
        // components wrong. RunPendingStarts skips the nulls.
        m_pendingStarts[static_cast<size_t>(c->m_startSlot)] = nullptr;
        c->m_startSlot = -1;
    }
    StopRoutinesOf(c);
}

// --- routines --------------------------------------------------------------------------------

void Runtime::Schedule(RoutineSlot& slot) {
    slot.endOfFrame = false;
    slot.resumeAt = 0.0;
    // A routine resumes once both its frame and its time are reached. Yielding 0.5 at time 2.0 in
    // frame 10 waits for frame 11 at the earliest and for time 2.5.
    slot.resumeFrame = m_time.frameCount + 1;
    switch (slot.routine.CurrentKind()) {
    case YieldKind::NextFrame:
        break;
    case YieldKind::Seconds:
        slot.resumeAt = m_time.time + slot.routine.CurrentSeconds();
        break;
    case YieldKind::EndOfFrame:
        // The end of this frame, unless we are already there.
        slot.endOfFrame = true;
        // A routine yielding EndOfFrame during frame 10's updates resumes in frame 10. One
        // yielding it again in the end-of-frame phase waits for frame 11, instead of being due at
        // once.
        slot.resumeFrame = m_inEndOfFrame ? m_time.frameCount + 1 : m_time.frameCount;
        break;
    }
}

RoutineId Runtime::StartRoutine(Component* owner, Routine routine) {
    const RoutineId id = m_nextRoutineId++;
    // The first step runs inside this call. A routine that finishes in it is not stored, so its id
    // matches no slot and stopping it later does nothing.
    if (!routine.MoveNext()) return id;
    RoutineSlot slot;
    slot.id = id;
    slot.owner = owner;
    slot.routine = std::move(routine);
    Schedule(slot);
    owner->m_ownsRoutines = true;
    (m_steppingRoutines ? m_newRoutines : m_routines).push_back(std::move(slot));
    return id;
}

void Runtime::StopRoutine(RoutineId id) {
    // Only marked: the routine may be the one running right now.
    for (auto* list : {&m_routines, &m_newRoutines})
        for (auto& slot : *list)
            if (slot.id == id) slot.owner = nullptr;
}

void Runtime::StopRoutinesOf(Component* owner) {
    // Every component that stops runs this; most never started a routine, and the lists are long.
    if (!owner->m_ownsRoutines) return;
    owner->m_ownsRoutines = false;
    for (auto* list : {&m_routines, &m_newRoutines})
        for (auto& slot : *list)
            if (slot.owner == owner) slot.owner = nullptr;
}

size_t Runtime::RoutineCount() const {
    size_t n = 0;
    for (auto* list : {&m_routines, &m_newRoutines})
        for (auto& slot : *list)
            if (slot.owner) ++n;
    return n;
}

void Runtime::StepRoutines(bool endOfFramePhase) {
    m_steppingRoutines = true;
    m_inEndOfFrame = endOfFramePhase;
    // Routines started during the walk go to m_newRoutines, so m_routines does not grow and the
    // slot reference below stays valid while the routine runs.
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = m_routines[i];
        if (!slot.owner || slot.endOfFrame != endOfFramePhase) continue;
        // The tolerance keeps a wait of 0.1 s from slipping a frame through float rounding.
        if (m_time.frameCount < slot.resumeFrame || m_time.time + 1e-5 < slot.resumeAt) continue;
        // The owner is tested again after the step, because the routine may have stopped itself;
        // scheduling is then pointless.
        if (!slot.routine.MoveNext())
            slot.owner = nullptr;
        else if (slot.owner)
            Schedule(slot);
    }
    m_steppingRoutines = false;
    m_inEndOfFrame = false;
    // Stopped and finished slots are dropped only here, after the walk. Their coroutine frames are
    // destroyed with them, when none of these routines is still running.
    m_routines.erase(std::remove_if(m_routines.begin(), m_routines.end(), [](auto& s) { return !s.owner; }),
                     m_routines.end());
    for (auto& slot : m_newRoutines)
        m_routines.push_back(std::move(slot));
    m_newRoutines.clear();
}

} // namespace Engine
