#pragma once
#include <cstdint>

class b2Contact;

namespace Engine {

/// What the world knows of two colliders that touch: how many of their Box2D contacts touch
/// (colliders made of several shapes have several) and where their queued reports sit.
struct ContactPair {
    uint64_t key = 0;  ///< (lower collider slot << 32) | higher slot; 0 marks a free entry
    uint32_t genA = 0; ///< slot generations of the two colliders when the pair began
    uint32_t genB = 0;
    int32_t touching = 0;    ///< Box2D contacts of the pair that touch now
    uint32_t beganStep = 0;  ///< physics step whose begin report this pair got
    int32_t beginEvent = -1; ///< index of the begin report in the queue of `beginBatch`
    int32_t stayEvent = -1;
    uint32_t beginBatch = 0; ///< which filling of the report queue the indices refer to
    uint32_t stayBatch = 0;
    /// One Box2D contact of the pair that touches, for the stay reports; null when the pair has
    /// several and the one kept has stopped (then its bodies' contacts are searched).
    b2Contact* contact = nullptr;
    bool trigger = false;
    bool pendingEnd = false; ///< stopped touching during a step; ends unless it touches again
};

} // namespace Engine
