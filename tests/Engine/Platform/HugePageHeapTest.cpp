#include "Engine/Platform/HugePageHeap.h"

#include <gtest/gtest.h>

using Engine::HugePageHeap;

namespace {

TEST(HugePageHeapTest, RestartsOnlyWhenTheKernelGivesHugePagesAndNothingSaysOtherwise) {
    struct Case {
        const char* current;
        const char* thpMode;
        std::optional<std::string> restartWith;
    };
    const Case cases[] = {
        {nullptr, "always [madvise] never", "glibc.malloc.hugetlb=1"},
        {"", "[always] madvise never", "glibc.malloc.hugetlb=1"},
        // What the user set stays, and ours goes after it.
        {"glibc.malloc.arena_max=2", "always [madvise] never",
         "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // Already restarted, or the user chose: no second restart, so no loop.
        {"glibc.malloc.hugetlb=1", "always [madvise] never", std::nullopt},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", "always [madvise] never", std::nullopt},
        // No huge pages to be had, or the setting could not be read.
        {nullptr, "always madvise [never]", std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current ? c.current : "(unset)") + " / " + c.thpMode);
        EXPECT_EQ(HugePageHeap::TunablesToRestartWith(c.current, c.thpMode), c.restartWith);
    }
}

} // namespace
