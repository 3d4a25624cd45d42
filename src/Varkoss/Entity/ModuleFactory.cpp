/*
 * Keeps one process-wide table from ModuleType number to module class. Register fills a slot, Find
 * reads it silently, and Resolve reads it and logs a missing class once per value until Clear. The
 * table stores plain pointers, so a registered ModuleClass must outlive its entry, as the function
 * statics of ModuleClassOf do.
 */
#include "Varkoss/Entity/ModuleFactory.h"

#include "Engine/Core/Log.h"

#include <array>
#include <set>
#include <string>

namespace Varkoss {

namespace {
struct Table {
    std::array<const ModuleClass*, MODULE_TYPE_COUNT> classes{};
    std::array<bool, MODULE_TYPE_COUNT> warned{};
    std::set<int> warnedUnknown;
};

// A function static is built on first use, so registering does not depend on the order of static
// initialisation.
Table& TheTable() {
    static Table table;
    return table;
}

bool InRange(int v) {
    return v >= 0 && v < MODULE_TYPE_COUNT;
}
} // namespace

void ModuleFactory::Register(ModuleType type, const ModuleClass& cls) {
    const int v = static_cast<int>(type);
    if (!InRange(v)) {
        Engine::Log::Error("ModuleFactory: " + std::to_string(v) + " is not a ModuleType; " + cls.name +
                           " not registered");
        return;
    }
    Table& t = TheTable();
    // Compares addresses, so registering the same description again is silent.
    if (t.classes[v] && t.classes[v] != &cls)
        Engine::Log::Warning(std::string("ModuleFactory: ") + ModuleTypeName(type) + " now adds " + cls.name +
                             " instead of " + t.classes[v]->name);
    t.classes[v] = &cls;
}

const ModuleClass* ModuleFactory::Find(ModuleType type) {
    const int v = static_cast<int>(type);
    return InRange(v) ? TheTable().classes[v] : nullptr;
}

const ModuleClass* ModuleFactory::Resolve(ModuleType type) {
    const int v = static_cast<int>(type);
    Table& t = TheTable();
    if (!InRange(v)) {
        // These numbers cannot index the warned array, hence the set: insert reports true only the
        // first time, so -1 asked for twice logs once.
        if (t.warnedUnknown.insert(v).second)
            Engine::Log::Warning("ModuleType " + std::to_string(v) +
                                 " is not a module kind: templates that list it get nothing for it");
        return nullptr;
    }
    if (const ModuleClass* cls = t.classes[v]) return cls;
    // The slot is read before this test, so the exempt value still yields a class if one was
    // registered.
    if (type != ModuleType::CreatureShootLaserModule && !t.warned[v]) {
        t.warned[v] = true;
        Engine::Log::Warning("ModuleType " + std::to_string(v) + " (" + ModuleTypeName(type) +
                             ") has no module class yet: templates that list it get nothing for it");
    }
    return nullptr;
}

void ModuleFactory::Clear() {
    Table& t = TheTable();
    t.classes.fill(nullptr);
    t.warned.fill(false);
    t.warnedUnknown.clear();
}

} // namespace Varkoss
