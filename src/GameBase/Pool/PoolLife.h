#pragma once
#include <cstdint>

namespace GameBase {

class Pool;
class Production;

/// The life of one pooled instance as weak references see it. Shared by the pool's record of
/// the instance and every PoolRef to it.
struct PoolLife {
    uint32_t generation = 0; ///< bumped at every spawn, so each life has its own number
    bool spawned = false;    ///< live (handed out) rather than returned to the pool
    bool alive = true;       ///< the pool still keeps the instance (false once destroyed or released)
    /// The pool's record of the instance and the pool, while it keeps it: a holder of a
    /// reference reaches the record without the pool's look-up by object.
    Production* record = nullptr;
    const Pool* pool = nullptr;
};

} // namespace GameBase
