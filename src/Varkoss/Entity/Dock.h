#pragma once
#include "Engine/Core/Component.h"
#include "GameBase/Delegate.h"
#include "Varkoss/Entity/InitParams.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/ModuleClass.h"
#include "Varkoss/Entity/ModuleType.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Varkoss {

class ActorDock;

/// A battle entity: a component that owns at most one module of each class and a table of named
/// messages. It forwards the engine's frame, after-frame and physics-step calls to its enabled
/// modules. Which modules a spawned entity gets is data (DefaultModule); it has none until its
/// spawner calls Init. Pooled docks keep their modules between uses.
///
/// Modules must not add or remove modules while the dock walks them (Init, Start, LateInit, the
/// per-frame calls, enable and disable); a module that needs a sibling adds it in Awake. Should
/// one do it anyway, the walk stays sound: additions join the walk, removals leave a hole that is
/// closed once the walk is over.
class Dock : public Engine::Component {
    // What every frame walk reads comes first, beside the component's own fields: a walk over
    // thousands of docks then reads as few memory lines of each as it can.
    enum Walk { kUpdateWalk, kLateUpdateWalk, kFixedUpdateWalk, kWalkCount };
    static constexpr uint8_t kWalkHooks[kWalkCount] = {Engine::kUpdateHook, Engine::kLateUpdateHook,
                                                       Engine::kFixedUpdateHook};
    // The modules of each per-frame hook (Update, LateUpdate, FixedUpdate), in table order: a
    // crowd of docks must not call thousands of empty hooks each frame. Holes as in m_modules.
    // `live` mirrors "enabled and not idle in this hook", so a walk passes the others over
    // without reading them.
    struct PhaseEntry {
        Module<>* module;
        bool live;
    };
    /// A phase's entries, the first few inside the dock: a walk then reads the dock's own lines
    /// and no list of its own elsewhere on the heap.
    class PhaseList {
    public:
        PhaseList() = default;
        PhaseList(const PhaseList&) = delete;
        PhaseList& operator=(const PhaseList&) = delete;

        size_t size() const { return m_size; }
        PhaseEntry& operator[](size_t i) { return m_data[i]; }
        const PhaseEntry& operator[](size_t i) const { return m_data[i]; }
        PhaseEntry* begin() { return m_data; }
        PhaseEntry* end() { return m_data + m_size; }
        const PhaseEntry* begin() const { return m_data; }
        const PhaseEntry* end() const { return m_data + m_size; }
        void push_back(const PhaseEntry& e);
        void erase(PhaseEntry* at);
        template <class Pred> void EraseIf(Pred&& pred) {
            uint32_t out = 0;
            for (uint32_t i = 0; i < m_size; ++i)
                if (!pred(m_data[i])) m_data[out++] = m_data[i];
            m_size = out;
        }
        void clear() { m_size = 0; }

    private:
        static constexpr uint32_t kInline = 4;
        PhaseEntry* m_data = m_inline;
        uint32_t m_size = 0;
        uint32_t m_capacity = kInline;
        PhaseEntry m_inline[kInline];
        std::unique_ptr<PhaseEntry[]> m_heap; ///< once more than kInline
    };
    int m_walking = 0;
    bool m_hasHoles = false;
    /// FrameHook bits of the phases the dock's class runs code of its own in; all until known.
    uint8_t m_ownHooks = Engine::kAllFrameHooks;

protected:
    /// Whether the dock is, or was, an add-on (ActorDock sets both): kept here, beside what the
    /// walks read, so a top-level dock's tick checks read nothing further away.
    bool m_mayHaveParent = false;
    bool m_tickedByParent = false;
    /// Whether the dock had add-ons when they were last initialised (ActorDock): its walks
    /// then need not read the list, which lies far down the object.
    bool m_hasAddOns = false;

private:
    PhaseList m_phaseModules[kWalkCount];

public:
    using Action = GameBase::Delegate<>;

    /// Placed in a scene rather than spawned: builds and initialises its modules at creation.
    bool IsStatic = false;
    /// The modules every instance gets, in this order.
    std::vector<ModuleType> DefaultModule;

    Dock() { AskAheadInWalks(); }
    ~Dock() override;

    // ---- modules -------------------------------------------------------------------------

    /// The dock's module of class T, made (with its requirements when `createDependence`) if absent.
    /// Null only when T works on another dock class than this one's (logged).
    template <class T> T* AddModule(bool createDependence = true) {
        return static_cast<T*>(AddModule(ModuleClassOf<T>(), createDependence));
    }
    Module<>* AddModule(const ModuleClass& cls, bool createDependence = true);
    /// The module a ModuleType value stands for; null when the value has no class (see ModuleFactory).
    Module<>* AddModule(ModuleType type, bool createDependence = true);

    /// The module stored under exactly class T (never under a base class), or null; with
    /// `createIfNull`, AddModule<T>(true) instead of null.
    template <class T> T* GetModule(bool createIfNull = false) {
        if (Module<>* m = FindModule(ModuleClassOf<T>())) return static_cast<T*>(m);
        return createIfNull ? AddModule<T>(true) : nullptr;
    }
    Module<>* FindModule(std::type_index type) const;
    Module<>* FindModule(const ModuleClass& cls) const {
        const size_t slot = static_cast<size_t>(cls.slot);
        return slot < m_bySlot.size() ? m_bySlot[slot] : nullptr;
    }

    /// Takes the module out of the table, calls its Destroy() and frees it (after the current walk,
    /// if the dock is walking its modules). False when this dock does not hold it.
    bool RemoveModule(Module<>* module);
    /// Takes the module of class T out of the table and frees it, without calling Destroy().
    template <class T> bool RemoveModule() { return DropModule(FindModule(ModuleClassOf<T>()), false); }

    size_t ModuleCount() const { return m_moduleClasses.size(); }
    /// Calls fn(Module<>&) for each module in the order they were added. No allocation.
    template <class Fn> void ForEachModule(Fn&& fn) {
        ++m_walking;
        for (size_t i = 0; i < m_modules.size(); ++i)
            if (Module<>* m = m_modules[i].get()) fn(*m);
        EndWalk();
    }

    // ---- messages ------------------------------------------------------------------------

    /// Appends the action to `msg`'s list; an action already there (same target and method) is
    /// not added again.
    void Register(const std::string& msg, Action action);
    void UnRegister(std::string_view msg, const Action& action);
    /// Empties every list, then the table.
    void UnRegisterAll();
    /// Runs every action of `msg` in list order; nothing for an unknown name. Actions added
    /// during the call run in it; allocation-free.
    void Call(std::string_view msg);
    size_t ActionCount(std::string_view msg) const;

    // ---- initialisation ------------------------------------------------------------------

    /// AddDefaultModule(), then InitAllModule(param). Derived docks extend it.
    virtual void Init(const InitParams& param);
    /// Every module: Init(param); then every module: Start() and Enable; then every module: LateInit().
    virtual void InitAllModule(const InitParams& param);
    /// Adds the module of each DefaultModule entry in order; present classes add nothing.
    virtual void AddDefaultModule();

    // ---- engine hooks --------------------------------------------------------------------

    /// Creation: a static dock builds and initialises its modules with an empty list.
    void Awake() override;
    /// Each module: Enable = true, then OnEnable().
    void OnEnable() override;
    /// Update() of each enabled module.
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    /// Ahead of a walk: the walk's modules (depth 0), then what each of them reads first (1).
    void PrefetchFor(Engine::FrameHook hook, int depth) const override;
    /// Each module: Enable = false, then OnDisable().
    void OnDisable() override;
    /// Each module's Destroy() in order, then the table is emptied, then UnRegisterAll().
    void OnDestroy() final;

    /// Made through the engine as T: notes which frame hooks T runs code of its own in, so the
    /// others are walked only while a module needs them (a bullet's dock then costs nothing in
    /// the update and after-frame walks). A dock made otherwise is walked in every phase.
    template <class T> static void OnMadeAs(T& dock) {
        Dock& self = dock;
        self.m_ownHooks = Engine::FrameHooksDeclaredBeyond<T, Dock, ActorDock>();
        self.RefreshFrameHooks();
    }

    template <class V> void VisitFields(V& v) {
        v("IsStatic", IsStatic);
        v("DefaultModule", DefaultModule);
    }

protected:
    /// The base per-frame steps, without any state check (ActorDock adds the Gaming check). Each
    /// walks only the modules whose class overrides that hook, in the order they were added.
    void UpdateModules();
    void LateUpdateModules();
    void FixedUpdateModules();
    /// Frame hooks this dock needs walked besides its own code and its modules' (ActorDock: all
    /// while it has add-ons to tick).
    virtual uint8_t ExtraFrameHooks() const { return 0; }
    /// Narrows the engine's walks to the hooks its code, its modules and ExtraFrameHooks need,
    /// and leaves the dock idle in those where no module is enabled and awake.
    void RefreshFrameHooks();

private:
    friend class Module<void>;
    using ActionList = std::vector<std::shared_ptr<const Action>>;

    /// The module's enable state or idle hooks changed: its entries, then the dock's idle hooks.
    void RefreshModuleTicks(const Module<>& module);
    void RefreshIdleHooks();

    bool DropModule(Module<>* module, bool callDestroy);
    void EndWalk();
    template <class Fn> void ForEachPhaseModule(Walk walk, Fn&& fn) {
        ++m_walking;
        const auto& list = m_phaseModules[walk];
        for (size_t i = 0; i < list.size(); ++i) {
            const PhaseEntry e = list[i];
            if (e.module && e.live) fn(*e.module);
        }
        EndWalk();
    }

    // ModuleDict: owned modules in the order added (a removal during a walk leaves a null hole),
    // and the class → module look-up: by class slot (a hole is null), and the classes held.
    std::vector<std::unique_ptr<Module<>>> m_modules;
    std::vector<Module<>*> m_bySlot;
    std::vector<const ModuleClass*> m_moduleClasses;
    std::vector<std::unique_ptr<Module<>>> m_removedDuringWalk; ///< freed when the walk ends

    // ActionDict. Lists and actions are shared so a Call survives changes made by its actions.
    std::map<std::string, std::shared_ptr<ActionList>, std::less<>> m_actionDict;
};

} // namespace Varkoss
