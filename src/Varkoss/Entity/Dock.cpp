/*
 * Owns an entity's modules and decides which of them each frame walk visits. One list owns the
 * modules, while raw pointers to them sit in a slot table for look-up and in phase lists for the
 * walks; adding and dropping must keep these in step. Changes of enable or idle state update the
 * live flags first and the engine's hook masks after that. Modules dropped during a walk leave
 * null holes, which EndWalk closes when the outermost walk ends. Messages live apart, in a table
 * of shared action lists.
 */
#include "Varkoss/Entity/Dock.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Prefetch.h"
#include "Engine/Core/SceneObject.h"
#include "Varkoss/Entity/ModuleFactory.h"

#include <algorithm>
#include <atomic>

namespace Varkoss {

Dock::~Dock() = default;

// Doubles the storage when full: the fifth entry moves the four inline ones to a heap block of 8.
// Pointers to entries do not survive this, so walks go by index.
void Dock::PhaseList::push_back(const PhaseEntry& e) {
    if (m_size == m_capacity) {
        auto grown = std::make_unique<PhaseEntry[]>(2 * m_capacity);
        std::copy(m_data, m_data + m_size, grown.get());
        m_heap = std::move(grown);
        m_data = m_heap.get();
        m_capacity *= 2;
    }
    m_data[m_size++] = e;
}

void Dock::PhaseList::erase(PhaseEntry* at) {
    std::copy(at + 1, end(), at);
    --m_size;
}

// ---- modules ---------------------------------------------------------------------------------

int NewModuleClassSlot() {
    // Atomic, so classes numbered from different threads still get different slots.
    static std::atomic<int> next{0};
    return next++;
}

Module<>* Dock::FindModule(std::type_index type) const {
    for (const ModuleClass* cls : m_moduleClasses)
        if (cls->type == type) return FindModule(*cls);
    return nullptr;
}

Module<>* Dock::AddModule(const ModuleClass& cls, bool createDependence) {
    if (Module<>* existing = FindModule(cls)) return existing;
    std::unique_ptr<Module<>> made = cls.make(*this);
    if (!made) {
        Engine::Log::Error(cls.name + " works on a " + cls.dockName + "; '" + GetSceneObject()->Name() +
                           "' has no such dock, so it gets no " + cls.name);
        return nullptr;
    }
    Module<>* module = made.get();
    // The module enters the tables before its requirements are added, so two classes that require
    // each other end at the FindModule check above instead of recursing forever.
    m_modules.push_back(std::move(made));
    const size_t classSlot = static_cast<size_t>(cls.slot);
    // Slots are numbered across all module classes, not per dock: a first module with slot 7 grows
    // the table to 8 entries, seven of them null.
    if (classSlot >= m_bySlot.size()) m_bySlot.resize(classSlot + 1, nullptr);
    m_bySlot[classSlot] = module;
    m_moduleClasses.push_back(&cls);
    module->m_holder = this;
    // Entries start as not live; a new module is disabled, so the walks pass it over until
    // SetEnable refreshes the flag.
    for (int walk = 0; walk < kWalkCount; ++walk)
        if (cls.phases & kWalkHooks[walk]) m_phaseModules[walk].push_back(PhaseEntry{module, false});
    RefreshModuleTicks(*module);
    RefreshFrameHooks();
    // Requirements come after the module in table order, but run their Awake before it.
    if (createDependence)
        for (const RequireModuleAttribute& req : cls.requirements)
            AddModule(req.type(), true);
    module->Awake();
    return module;
}

Module<>* Dock::AddModule(ModuleType type, bool createDependence) {
    const ModuleClass* cls = ModuleFactory::Resolve(type);
    return cls ? AddModule(*cls, createDependence) : nullptr;
}

// Only compares the pointer until it is found in the tables, so a module of another dock is
// refused without being read.
bool Dock::DropModule(Module<>* module, bool callDestroy) {
    if (!module) return false;
    auto held = std::find_if(m_moduleClasses.begin(), m_moduleClasses.end(),
                             [&](const ModuleClass* cls) { return FindModule(*cls) == module; });
    if (held == m_moduleClasses.end()) return false;
    m_bySlot[static_cast<size_t>((*held)->slot)] = nullptr;
    m_moduleClasses.erase(held);
    auto slot =
        std::find_if(m_modules.begin(), m_modules.end(), [module](auto& p) { return p.get() == module; });
    std::unique_ptr<Module<>> taken = std::move(*slot);
    // Cut off before Destroy runs, so a SetEnable or SetIdleHooks call in there no longer reaches
    // this dock's tables.
    taken->m_holder = nullptr;
    for (auto& list : m_phaseModules) {
        auto at = std::find_if(list.begin(), list.end(),
                               [module](const PhaseEntry& e) { return e.module == module; });
        if (at == list.end()) continue;
        if (m_walking > 0)
            *at = PhaseEntry{nullptr, false}; // closed with the other holes once the walk is over
        else
            list.erase(at);
    }
    RefreshFrameHooks();
    if (callDestroy) taken->Destroy();
    if (m_walking > 0) {
        // The walk reads by index and may be inside this very module: free it, and close the
        // gap, once the walk is over.
        m_hasHoles = true;
        m_removedDuringWalk.push_back(std::move(taken));
    } else {
        m_modules.erase(slot);
    }
    return true;
}

bool Dock::RemoveModule(Module<>* module) {
    return DropModule(module, true);
}

// Sets which engine walks include the dock at all, counting modules even while they are disabled
// or idle. A dock without code or extra hooks of its own that holds one disabled module overriding
// Update stays in the Update walk, but is marked idle there.
void Dock::RefreshFrameHooks() {
    uint8_t hooks = m_ownHooks | ExtraFrameHooks();
    for (int walk = 0; walk < kWalkCount; ++walk)
        for (const PhaseEntry& e : m_phaseModules[walk])
            if (e.module) {
                hooks |= kWalkHooks[walk];
                break;
            }
    SetFrameHooks(hooks);
    RefreshIdleHooks();
}

void Dock::RefreshModuleTicks(const Module<>& module) {
    bool changed = false;
    for (int walk = 0; walk < kWalkCount; ++walk)
        for (PhaseEntry& e : m_phaseModules[walk])
            if (e.module == &module) {
                // An entry is live in one walk and not in another when the module is idle in only
                // some hooks. Each list holds the module at most once, hence the break.
                const bool live = module.Enable() && !(module.IdleHooks() & kWalkHooks[walk]);
                changed |= live != e.live;
                e.live = live;
                break;
            }
    if (changed) RefreshIdleHooks();
}

void Dock::RefreshIdleHooks() {
    // Idle where nothing would run: no code of the dock's own, no add-on, no live module. Its
    // place in the engine's walks is kept, so waking it changes no order.
    uint8_t busy = m_ownHooks | ExtraFrameHooks();
    for (int walk = 0; walk < kWalkCount; ++walk)
        for (const PhaseEntry& e : m_phaseModules[walk])
            if (e.module && e.live) {
                busy |= kWalkHooks[walk];
                break;
            }
    SetIdleHooks(static_cast<uint8_t>(Engine::kAllFrameHooks & ~busy));
}

// Walks can nest, for example when a module's hook calls ForEachModule. Only the outermost one
// closes holes, since moving entries earlier would shift the indices an outer loop still uses.
void Dock::EndWalk() {
    if (--m_walking > 0 || !m_hasHoles) return;
    m_hasHoles = false;
    std::erase_if(m_modules, [](auto& p) { return !p; });
    for (auto& list : m_phaseModules)
        list.EraseIf([](const PhaseEntry& e) { return !e.module; });
    // Frees the dropped modules last, when no list has a hole left and no hook of theirs can still
    // be running in a walk.
    m_removedDuringWalk.clear();
}

// ---- messages --------------------------------------------------------------------------------

void Dock::Register(const std::string& msg, Action action) {
    auto it = m_actionDict.find(msg);
    if (it == m_actionDict.end()) it = m_actionDict.emplace(msg, std::make_shared<ActionList>()).first;
    ActionList& list = *it->second;
    for (auto& held : list)
        if (*held == action) return;
    list.push_back(std::make_shared<const Action>(std::move(action)));
}

void Dock::UnRegister(std::string_view msg, const Action& action) {
    auto it = m_actionDict.find(msg);
    if (it == m_actionDict.end()) return;
    ActionList& list = *it->second;
    auto held = std::find_if(list.begin(), list.end(), [&](auto& a) { return *a == action; });
    if (held != list.end()) list.erase(held);
}

// Emptying each list first matters to a Call in progress: it holds its list by shared pointer and
// would otherwise run the remaining actions after the table is gone.
void Dock::UnRegisterAll() {
    for (auto& [msg, list] : m_actionDict)
        list->clear();
    m_actionDict.clear();
}

void Dock::Call(std::string_view msg) {
    auto it = m_actionDict.find(msg);
    if (it == m_actionDict.end()) return;
    // Hold the list and each action while it runs: an action may register, unregister or empty
    // the table. Re-read the length before each step.
    std::shared_ptr<ActionList> list = it->second;
    for (size_t i = 0; i < list->size(); ++i) {
        std::shared_ptr<const Action> action = (*list)[i];
        (*action)();
    }
}

size_t Dock::ActionCount(std::string_view msg) const {
    auto it = m_actionDict.find(msg);
    return it == m_actionDict.end() ? 0 : it->second->size();
}

// ---- initialisation --------------------------------------------------------------------------

void Dock::Init(const InitParams& param) {
    AddDefaultModule();
    InitAllModule(param);
}

// Separate passes let Start rely on every module's Init, and LateInit on every module's Start. On
// a repeat with modules still enabled, SetEnable changes nothing and OnModuleEnable does not run
// again.
void Dock::InitAllModule(const InitParams& param) {
    ForEachModule([&](Module<>& m) { m.Init(param); });
    ForEachModule([](Module<>& m) {
        m.Start();
        m.SetEnable(true);
    });
    ForEachModule([](Module<>& m) { m.LateInit(); });
}

void Dock::AddDefaultModule() {
    for (size_t i = 0; i < DefaultModule.size(); ++i)
        AddModule(DefaultModule[i], true);
}

// ---- engine hooks ----------------------------------------------------------------------------

void Dock::Awake() {
    if (!IsStatic) return;
    AddDefaultModule();
    InitAllModule(InitParams{});
}

void Dock::OnEnable() {
    RefreshFrameHooks(); // add-ons and modules are known by now
    ForEachModule([](Module<>& m) {
        m.SetEnable(true);
        m.OnEnable();
    });
}

void Dock::Update() {
    UpdateModules();
}
void Dock::LateUpdate() {
    LateUpdateModules();
}
void Dock::FixedUpdate() {
    FixedUpdateModules();
}

// Depth 0 only asks for the module's memory; the later step calls into the module and so has to
// read it. Entries the walk would skip are not fetched.
void Dock::PrefetchFor(Engine::FrameHook hook, int depth) const {
    const Walk walk = hook == Engine::kUpdateHook       ? kUpdateWalk
                      : hook == Engine::kLateUpdateHook ? kLateUpdateWalk
                                                        : kFixedUpdateWalk;
    for (const PhaseEntry& e : m_phaseModules[walk]) {
        if (!e.module || !e.live) continue;
        if (depth == 0)
            Engine::PrefetchLines(e.module, 2);
        else
            e.module->PrefetchFor(hook);
    }
}

// The live flag is read when an entry's turn comes, so a module disabled by an earlier one in the
// same walk is already left out.
void Dock::UpdateModules() {
    ForEachPhaseModule(kUpdateWalk, [](Module<>& m) {
        if (m.Enable()) m.Update();
    });
}

void Dock::LateUpdateModules() {
    ForEachPhaseModule(kLateUpdateWalk, [](Module<>& m) {
        if (m.Enable()) m.LateUpdate();
    });
}

void Dock::FixedUpdateModules() {
    ForEachPhaseModule(kFixedUpdateWalk, [](Module<>& m) {
        if (m.Enable()) m.FixedUpdate();
    });
}

void Dock::OnDisable() {
    ForEachModule([](Module<>& m) {
        m.SetEnable(false);
        m.OnDisable();
    });
}

// Every Destroy runs while all modules and messages still exist, so a module can reach its
// siblings or unregister its actions. Holders are cleared before anything is freed, which keeps
// module destructors from refreshing half-emptied tables.
void Dock::OnDestroy() {
    ForEachModule([](Module<>& m) { m.Destroy(); });
    for (auto& m : m_modules)
        if (m) m->m_holder = nullptr;
    m_bySlot.clear();
    m_moduleClasses.clear();
    m_modules.clear();
    for (auto& list : m_phaseModules)
        list.clear();
    UnRegisterAll();
}

} // namespace Varkoss
