#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A big battle's records are spread over a couple of hundred megabytes of heap, and with 4 KB
/// pages each first touch of a record in a frame can also miss the address cache. The C library
/// backs its heap with huge pages only when told so as the process starts, so `Enable` starts the
/// program again, once, with that told. `GLIBC_TUNABLES=glibc.malloc.hugetlb=0` keeps it off.
class HugePageHeap {
public:
    /// Call first thing in main, before any thread or file is opened. Returns when the heap
    /// already is (or cannot be) backed by huge pages; otherwise does not return.
    static void Enable(char** argv);

    /// The tunables to restart with, or nothing when no restart is due: the kernel never gives
    /// huge pages (`thpMode` is the kernel's setting line, e.g. "always [madvise] never"), or
    /// `current` already says how the heap's pages are to be.
    static std::optional<std::string> TunablesToRestartWith(const char* current, std::string_view thpMode);
};

} // namespace Engine
