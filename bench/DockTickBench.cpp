// Entity hot paths: a frame of actor docks forwarding to their modules, and a dock message,
// timed per module or per action, and checked to allocate nothing once running.
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Core/Runtime.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Entity/ActorDock.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {
// Counts for the whole process, library code included. Readers take the difference of two loads
// around the measured call, so what the setup allocated drops out.
std::atomic<uint64_t> g_allocations{0};
}

// Not inlined, so gcc does not pair an inlined malloc with the library delete and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
// Deletes of a known size may come here instead of the plain form, so both must hand malloc's
// memory to free.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// N changes nothing in the body; it makes each instantiation a type of its own, so a dock carries
// four different modules.
template <int N> struct Tick : Varkoss::Module<Varkoss::ActorDock> {
    explicit Tick(Varkoss::ActorDock& d) : Module(d) {}
    int ticks = 0;
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
    void FixedUpdate() override { ++ticks; }
};

// Must equal the number of AddModule calls per dock below, as the time per module is divided by
// it.
constexpr int kModulesPerDock = 4;

void BM_ActorDockFrame(benchmark::State& state) {
    const int docks = static_cast<int>(state.range(0));
    Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
    for (int i = 0; i < docks; ++i) {
        auto* dock = runtime.CreateObject("Actor")->AddComponent<Varkoss::ActorDock>();
        dock->AddModule<Tick<0>>();
        dock->AddModule<Tick<1>>();
        dock->AddModule<Tick<2>>();
        dock->AddModule<Tick<3>>();
        dock->Init({});
    }
    Varkoss::GameController::Instance()->SetGaming();
    // Two frames outside the loop keep first-frame work out of the allocation count.
    runtime.Step();
    runtime.Step();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load();
        runtime.Step();
        allocations += g_allocations.load() - before;
    }
    // Rate and invert together give seconds per module: 1000 docks of 4 modules are 4000 per
    // frame, so a 40 µs frame shows as 10 ns.
    state.counters["ns_per_module"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * docks * kModulesPerDock,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ActorDockFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct Listener {
    int calls = 0;
    void OnDead() { ++calls; }
};

void BM_DockCall(benchmark::State& state) {
    Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
    auto* dock = runtime.CreateObject("Actor")->AddComponent<Varkoss::Dock>();
    Listener listeners[3];
    // Taken by reference because the action is bound to the element's address; a copy would be
    // gone after its turn of the loop.
    for (auto& l : listeners)
        dock->Register("Dead", Varkoss::Dock::Action(&l, &Listener::OnDead));
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load();
        dock->Call("Dead");
        allocations += g_allocations.load() - before;
    }
    benchmark::DoNotOptimize(listeners[0].calls);
    // An average, so a rare allocation shows as a fraction: 1 in 1000 calls gives 0.001.
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DockCall);

} // namespace
