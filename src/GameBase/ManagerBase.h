#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Runtime.h"

#include <functional>
#include <memory>
#include <typeindex>

namespace GameBase {

template <class T = void> class ManagerBase;

/// The untyped manager base (`ManagerBase<>`): a component on a child object of the root.
template <> class ManagerBase<void> : public Engine::Component {};

namespace detail {
struct ManagerRecipe {
    std::type_index type;
    const std::type_info* info;
    std::function<ManagerBase<>*()> findInScene;
    std::function<std::unique_ptr<Engine::Component>()> make;
};
/// GameMain's registry: the manager of that type, adopted from the scene or made on the root.
ManagerBase<>* AddManager(const ManagerRecipe& recipe);

template <class T> ManagerRecipe RecipeFor() {
    return ManagerRecipe{typeid(T), &typeid(T),
                         [] {
                             auto* rt = Engine::Runtime::TryCurrent();
                             return rt ? static_cast<ManagerBase<>*>(rt->FindObjectOfType<T>(true)) : nullptr;
                         },
                         [] { return std::unique_ptr<Engine::Component>(new T()); }};
}
} // namespace detail

/// A framework manager (event bus, resources, pools, timers, queues, tweens, audio, log, UI):
/// made on first use as a child object of the application root, which keeps it for the run.
template <class T> class ManagerBase : public ManagerBase<void> {
public:
    /// The manager, made if needed; never null while an engine runs.
    static T* Instance() {
        if (!s_instance) s_instance = static_cast<T*>(detail::AddManager(detail::RecipeFor<T>()));
        return s_instance.Get();
    }

private:
    static inline Engine::Ref<T> s_instance;
};

} // namespace GameBase
