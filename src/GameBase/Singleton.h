#pragma once
#include <memory>

namespace GameBase {

/// A plain object made on first use with its parameterless constructor, kept for the run.
template <class T> class Singleton {
public:
    static T* Instance() {
        if (!s_instance) s_instance.reset(new T());
        return s_instance.get();
    }
    /// Drops the instance so the next call makes a fresh one (a new run in tests and tools).
    static void ResetInstance() { s_instance.reset(); }

private:
    static inline std::unique_ptr<T> s_instance;
};

} // namespace GameBase
