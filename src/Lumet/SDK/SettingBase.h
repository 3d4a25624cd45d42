#pragma once
#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Resources/Asset.h"
#include "Engine/Resources/Resources.h"

#include <memory>
#include <string>

namespace Lumet::SDK {

namespace detail {
/// Whether the debug variants of the SDK settings are wanted for `fileName`: never for the
/// SDK's own settings (which decide it), else when they say DebugMode.
bool WantsDebugVariant(const std::string& fileName);
} // namespace detail

/// A settings asset of the SDK layer, apart from the game's tables: loaded by its class's short
/// name (T::NAME) from the first of "Setting/Debug/", "Setting/Android/", "Setting/" that holds
/// it. One instance per runtime; read-only once loaded.
template <class T> class SettingBase : public Engine::Asset {
public:
    /// The instance loaded so far; null before a load or when no path held the asset.
    static std::shared_ptr<const T> Instance() { return Slot().instance; }
    /// The instance, loaded by the class's short name when there is none yet.
    static std::shared_ptr<const T> Ins() {
        if (!Slot().instance) Load(T::NAME);
        return Slot().instance;
    }
    /// Tries the three folders in order; the first that loads becomes the instance (or none).
    static void Load(const std::string& fileName) {
        std::shared_ptr<T> found;
        if (detail::WantsDebugVariant(fileName))
            found = Engine::Resources::Load<T>("Setting/Debug/" + fileName);
        if (!found) found = Engine::Resources::Load<T>("Setting/Android/" + fileName);
        if (!found) found = Engine::Resources::Load<T>("Setting/" + fileName);
        Slot().instance = std::move(found);
    }
    /// Forgets the instance; the next Ins loads again.
    static void Unload() { Slot().instance.reset(); }
    static void Reload() { Unload(); }
    /// Puts another instance in place for this runtime (tests).
    static void Install(std::shared_ptr<T> instance) { Slot().instance = std::move(instance); }

private:
    struct Holder {
        std::shared_ptr<T> instance;
    };
    static Holder& Slot() { return Engine::RuntimeLocal<Holder>::Get(); }
};

} // namespace Lumet::SDK
