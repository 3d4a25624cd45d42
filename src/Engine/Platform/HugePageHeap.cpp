#include "Engine/Platform/HugePageHeap.h"

#include <cstdlib>
#include <fstream>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#define VARKOSS_HUGE_PAGE_RESTART 1
#endif

// The sanitizers bring their own allocator, which the C library's tunable does not reach.
#if defined(__SANITIZE_ADDRESS__)
#undef VARKOSS_HUGE_PAGE_RESTART
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef VARKOSS_HUGE_PAGE_RESTART
#endif
#endif

namespace Engine {
namespace {

constexpr std::string_view kTunable = "glibc.malloc.hugetlb";

} // namespace

std::optional<std::string> HugePageHeap::TunablesToRestartWith(const char* current,
                                                               std::string_view thpMode) {
    if (thpMode.find("[always]") == std::string_view::npos &&
        thpMode.find("[madvise]") == std::string_view::npos)
        return std::nullopt;
    const std::string_view set = current ? current : "";
    if (set.find(kTunable) != std::string_view::npos) return std::nullopt;
    std::string tunables(set);
    if (!tunables.empty()) tunables += ':';
    tunables += kTunable;
    tunables += "=1";
    return tunables;
}

void HugePageHeap::Enable(char** argv) {
#ifdef VARKOSS_HUGE_PAGE_RESTART
    std::string thpMode;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), thpMode);
    const std::optional<std::string> tunables = TunablesToRestartWith(std::getenv("GLIBC_TUNABLES"), thpMode);
    if (!tunables || !argv || !argv[0]) return;
    // The variable stays set if the restart fails, which also keeps any later attempt from looping.
    if (setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0) return;
    execv("/proc/self/exe", argv);
#else
    (void)argv;
#endif
}

} // namespace Engine
