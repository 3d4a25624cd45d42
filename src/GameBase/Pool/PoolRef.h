#pragma once
#include "Engine/Core/Object.h"
#include "GameBase/Pool/PoolLife.h"

#include <cstdint>
#include <memory>

namespace GameBase {

/// A weak reference to one life of a pooled instance (its scene object or a component of it).
/// Reads null once that life is over: the instance was returned to its pool (and perhaps
/// handed out again), destroyed, or its pool was released. A plain Engine::Ref would see a
/// reused bullet as the same live bullet; this one does not. Made by Pool::MakeRef.
template <class T> class PoolRef {
public:
    PoolRef() = default;

    T* Get() const {
        if (m_life && (!m_life->alive || !m_life->spawned || m_life->generation != m_generation))
            return nullptr;
        return m_target.Get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// The life this reference was made for (0 for an object no pool knew).
    uint32_t Generation() const { return m_generation; }
    void Reset() { *this = PoolRef(); }

private:
    friend class Pool;
    PoolRef(T* target, std::shared_ptr<const PoolLife> life)
        : m_target(target), m_life(std::move(life)), m_generation(m_life ? m_life->generation : 0) {}

    Engine::Ref<T> m_target;
    std::shared_ptr<const PoolLife> m_life; ///< null: not pooled, only destruction ends it
    uint32_t m_generation = 0;
};

} // namespace GameBase
