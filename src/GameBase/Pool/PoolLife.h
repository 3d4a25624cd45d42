#pragma once
#include <cstdint>

namespace GameBase {

/// The life of one pooled instance as weak references see it. Shared by the pool's record of
/// the instance and every PoolRef to it.
struct PoolLife {
    uint32_t generation = 0; ///< bumped at every spawn, so each life has its own number
    bool spawned = false;    ///< live (handed out) rather than returned to the pool
    bool alive = true;       ///< the pool still keeps the instance (false once destroyed or released)
};

} // namespace GameBase
