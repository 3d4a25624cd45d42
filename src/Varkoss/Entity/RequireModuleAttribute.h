#pragma once

namespace Varkoss {

struct ModuleClass;
template <class M> const ModuleClass& ModuleClassOf();

/// Declares on a module class one module class that must be present on the same dock. A module
/// class lists its requirements, in order, in a static array named RequireModules:
///   static constexpr RequireModuleAttribute RequireModules[] = {
///       RequireModule<CarMoveModule>(), RequireModule<CreatureSkillModule>()};
/// Dock::AddModule adds them (recursively) before the new module's Awake.
struct RequireModuleAttribute {
    /// The required class. A function so a class may name one declared later in the build.
    const ModuleClass& (*type)();
};

template <class M> constexpr RequireModuleAttribute RequireModule() {
    return RequireModuleAttribute{&ModuleClassOf<M>};
}

} // namespace Varkoss
