#pragma once
#include "Engine/Core/RuntimeLocal.h"

#include <memory>

namespace GameBase {

/// A plain object made on first use with its parameterless constructor, kept as long as the
/// current runtime runs: a new runtime starts with a new one.
template <class T> class Singleton {
public:
    static T* Instance() {
        auto& slot = Engine::RuntimeLocal<Slot>::Get();
        if (!slot.instance) slot.instance.reset(new T());
        return slot.instance.get();
    }
    /// Drops the current runtime's instance so the next call makes a fresh one (as a restart
    /// of the game would read the profile again).
    static void ResetInstance() {
        if (Slot* slot = Engine::RuntimeLocal<Slot>::Find()) slot->instance.reset();
    }

private:
    struct Slot {
        std::unique_ptr<T> instance;
    };
};

} // namespace GameBase
