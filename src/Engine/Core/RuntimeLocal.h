#pragma once
#include "Engine/Core/Runtime.h"

namespace Engine {

/// The current runtime's own instance of T (see RuntimeLocals): `RuntimeLocal<T>::Get()`.
/// The last look-up is cached against the runtime's serial, so a hot path pays one compare.
template <class T> class RuntimeLocal {
public:
    /// The instance of the current runtime, made on first use; asserts without a runtime.
    static T& Get() {
        Runtime& runtime = Runtime::Current();
        if (s_serial != runtime.Serial()) {
            s_value = &runtime.Locals().GetOrMake<T>();
            s_serial = runtime.Serial();
        }
        return *s_value;
    }
    /// The instance of the current runtime, or null when it has none yet (or no runtime runs).
    static T* Find() {
        Runtime* runtime = Runtime::TryCurrent();
        if (!runtime) return nullptr;
        if (s_serial == runtime->Serial()) return s_value;
        return runtime->Locals().Find<T>();
    }
    /// Destroys the current runtime's instance, so the next Get makes a new one.
    static void Drop() {
        Runtime* runtime = Runtime::TryCurrent();
        if (!runtime) return;
        runtime->Locals().Drop<T>();
        s_serial = 0;
        s_value = nullptr;
    }

private:
    static inline uint64_t s_serial = 0;
    static inline T* s_value = nullptr;
};

} // namespace Engine
