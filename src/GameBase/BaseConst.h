/*
 * Fixed integer limits known at compile time; the struct holds no state, so its constants are read
 * without an instance.
 */
#pragma once

namespace GameBase {

/// The framework's numeric limits.
struct BaseConst {
    static constexpr int UI_WINDOW_STACK_MAX_DEPTH = 16;
    static constexpr int UI_SORTING_ORDER_SPACE = 100;
    static constexpr int UI_TASK_QUEUE = 10000;
    static constexpr int TIMER_MAX_TASK_PER_FRAME = 32;
    static constexpr int TASK_QUEUE_MAX_COUNT = 8;
};

} // namespace GameBase
