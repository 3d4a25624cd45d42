#pragma once
#include <cstdint>

namespace Engine {

/// What the world knows of two colliders that touch: how many of their pieces touch (colliders
/// made of several shapes have several) and where their queued reports sit.
struct ContactPair {
    uint64_t key = 0;  ///< (lower collider slot << 32) | higher slot
    uint32_t genA = 0; ///< slot generations of the two colliders when the pair began
    uint32_t genB = 0;
    int32_t touching = 0;    ///< piece pairs that touched in step `touchStep`
    uint32_t touchStep = 0;  ///< last physics step in which the pair touched
    uint32_t beganStep = 0;  ///< physics step whose begin report this pair got
    int32_t beginEvent = -1; ///< index of the begin report in the queue of `beginBatch`
    int32_t stayEvent = -1;
    uint32_t beginBatch = 0; ///< which filling of the report queue the indices refer to
    uint32_t stayBatch = 0;
    int32_t firstTouch = -1; ///< the step's first touching piece pair (the world's list), or -1
    int32_t lastTouch = -1;
    bool trigger = false;
    // Each collider's pairs are threaded through the table (indices into it, -1 ends).
    int32_t nextA = -1, prevA = -1, nextB = -1, prevB = -1;
};

} // namespace Engine
