// Frame dispatch: how long one frame takes per component with a trivial Update, and that a
// running frame allocates nothing.
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Core/Runtime.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
}

// Not inlined, so gcc does not pair an inlined malloc with the library delete and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class Ticker : public Engine::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_FrameDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
    for (int i = 0; i < count; ++i)
        runtime.CreateObject("T")->AddComponent<Ticker>();
    runtime.Step(); // pending starts
    runtime.Step();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load();
        runtime.Step();
        allocations += g_allocations.load() - before;
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
