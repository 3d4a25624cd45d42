#pragma once
#include "Varkoss/Entity/Dock.h"
#include "Varkoss/Entity/ModuleFactory.h"

namespace Varkoss {

/// The dock's module of exactly the class a ModuleType value adds, or null (no such module, or
/// no class registered for the value). Lets enemy code switch sibling modules of other libraries
/// (shooting, aiming) on and off without linking them.
inline Module<>* ModuleOfKind(Dock& dock, ModuleType type) {
    const ModuleClass* cls = ModuleFactory::Find(type);
    return cls ? dock.FindModule(*cls) : nullptr;
}

} // namespace Varkoss
