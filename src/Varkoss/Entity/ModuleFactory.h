#pragma once
#include "Varkoss/Entity/ModuleClass.h"
#include "Varkoss/Entity/ModuleType.h"

namespace Varkoss {

/// The one table from ModuleType value to the module class it adds. Module classes join it
/// through their library's explicit registration function (no static-initialiser tricks):
///   ModuleFactory::Register<CarMoveModule>(ModuleType::CarMoveModule);
class ModuleFactory {
public:
    template <class M> static void Register(ModuleType type) { Register(type, ModuleClassOf<M>()); }
    /// Fills the value's slot (a later registration replaces an earlier one, with a warning if it
    /// names another class). A value outside the enumeration is refused with an error.
    static void Register(ModuleType type, const ModuleClass& cls);

    /// The class the value adds, or null. Silent.
    static const ModuleClass* Find(ModuleType type);
    /// The class a template's value adds, or null; for a value with no class (not built yet, or
    /// outside the enumeration) warns once per value and run. Value 21 adds nothing by design.
    static const ModuleClass* Resolve(ModuleType type);

    /// Empties the table and forgets the warnings (tests and tools that register their own).
    static void Clear();
};

} // namespace Varkoss
