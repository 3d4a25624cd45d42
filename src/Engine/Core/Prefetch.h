#pragma once
#include <cstddef>

namespace Engine {

/// Asks for `lines` cache lines from `p` on, ahead of reading them. Never faults, so a stale or
/// null address only costs a wasted line: walks over thousands of objects use it freely.
inline void PrefetchLines(const void* p, size_t lines = 1) {
    const char* at = static_cast<const char*>(p);
    for (size_t line = 0; line < lines; ++line)
        __builtin_prefetch(at + 64 * line);
}

} // namespace Engine
