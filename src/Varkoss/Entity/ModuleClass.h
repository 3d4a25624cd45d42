#pragma once
#include "Engine/Core/Component.h"
#include "GameBase/TypeName.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/RequireModuleAttribute.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>

namespace Varkoss {

class Dock;

/// A module class as the dock sees it: its identity (the key of the dock's module table), how to
/// make one for a dock, and the classes it requires. One per class, made on first use and kept.
struct ModuleClass {
    std::type_index type;
    std::string name;     ///< short class name, for messages
    std::string dockName; ///< the dock class its constructor takes
    /// A new module for `dock`, or null when the dock is not of the class the module works on.
    std::unique_ptr<Module<>> (*make)(Dock& dock);
    std::span<const RequireModuleAttribute> requirements;
    /// Engine::FrameHook bits of the per-frame hooks the class overrides (the dock skips the others).
    uint8_t phases = Engine::kAllFrameHooks;
    /// Small dense number of the class (from 0, in order of first use): a dock finds its module
    /// of a class by indexing with it instead of hashing the type.
    int slot = -1;
};

/// The next free ModuleClass::slot.
int NewModuleClassSlot();

template <class M>
concept DeclaresRequiredModules = requires {
    M::RequireModules;
};

namespace detail {
template <class M> std::unique_ptr<Module<>> MakeModule(Dock& dock) {
    using D = typename M::DockType;
    if constexpr (std::is_same_v<D, Dock>) {
        return std::make_unique<M>(dock);
    } else {
        D* typed = dynamic_cast<D*>(&dock);
        if (!typed) return nullptr;
        return std::make_unique<M>(*typed);
    }
}
} // namespace detail

/// The description of module class M (derived from Module<T>).
template <class M> const ModuleClass& ModuleClassOf() {
    static_assert(std::is_base_of_v<Module<>, M>, "a module class derives from Module<T>");
    static const ModuleClass info = [] {
        std::span<const RequireModuleAttribute> reqs;
        if constexpr (DeclaresRequiredModules<M>) reqs = M::RequireModules;
        return ModuleClass{typeid(M),
                           GameBase::ShortTypeName(typeid(M)),
                           GameBase::ShortTypeName(typeid(typename M::DockType)),
                           &detail::MakeModule<M>,
                           reqs,
                           Engine::FrameHooksDeclaredBeyond<M, Module<>>(),
                           NewModuleClassSlot()};
    }();
    return info;
}

} // namespace Varkoss
