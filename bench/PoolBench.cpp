// Spawning and returning 1 500 bullets a frame from a warm pool: time per bullet and heap
// allocations per frame (counted by the global operator new below, in this file only).
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Resources/Template.h"
#include "Engine/Resources/TypeRegistry.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/Pool/PoolManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
bool g_counting = false;
size_t g_allocations = 0;

void* CountedAlloc(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kBulletsPerFrame = 1500;

// Stands in for a bullet's modules: it takes part in the frame like one.
class BenchBullet : public Engine::Component {
public:
    float travelled = 0.0f;
    void Update() override { travelled += 0.1f; }
    template <class V> void VisitFields(V& v) { v("travelled", travelled); }
};

struct Battlefield {
    Battlefield() {
        Engine::Log::SetStderrLevel(Engine::LogType::Error);
        GameBase::RegisterGameBaseTypes();
        Engine::TypeRegistry::Register<BenchBullet>("BenchBullet");
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>(60));
        bullet = Engine::Template::FromJson(
            {{"name", "Bullet"}, {"layer", 0}, {"components", {{{"type", "BenchBullet"}}}}}, "Bench/Bullet");
        gameTrans = runtime->CreateObject("GameTrans");
        pool = &(*GameBase::PoolManager::Instance())["ClassicModePool"];
        live.reserve(kBulletsPerFrame);
        // Warm: every bullet the benchmark will need exists and has been returned once.
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < kBulletsPerFrame; ++i)
                live.push_back(pool->Spawn(bullet, gameTrans));
            for (auto* obj : live)
                pool->Despawn(obj);
            live.clear();
            runtime->Step();
        }
        // And the way expiring bullets go, whose returns fall inside the frame's component walk.
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < kBulletsPerFrame; ++i)
                pool->Spawn(bullet, gameTrans, nullptr, 0.0f);
            runtime->Step();
        }
    }
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<Engine::Template> bullet;
    Engine::SceneObject* gameTrans = nullptr;
    GameBase::Pool* pool = nullptr;
    std::vector<Engine::SceneObject*> live;
};

void Report(benchmark::State& state, size_t poolAllocs, size_t frameAllocs) {
    const double frames = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kBulletsPerFrame);
    state.counters["ns_per_bullet"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBulletsPerFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pool_allocs_per_frame"] = static_cast<double>(poolAllocs) / frames;
    state.counters["frame_allocs_per_frame"] = static_cast<double>(frameAllocs) / frames;
}

// Bullets that hit: spawned, then returned by the game the same frame; then the frame runs.
void BM_PoolSpawnAndDespawn(benchmark::State& state) {
    Battlefield field;
    size_t poolAllocs = 0, frameAllocs = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        for (int i = 0; i < kBulletsPerFrame; ++i)
            field.live.push_back(field.pool->Spawn(field.bullet, field.gameTrans));
        for (auto* obj : field.live)
            field.pool->Despawn(obj);
        field.live.clear();
        poolAllocs += g_allocations;
        field.runtime->Step();
        g_counting = false;
        frameAllocs += g_allocations;
    }
    Report(state, poolAllocs, frameAllocs);
}
BENCHMARK(BM_PoolSpawnAndDespawn)->Unit(benchmark::kMicrosecond);

// Bullets that run out: spawned with lifetime 0, returned by the pool's own update in the frame.
void BM_PoolSpawnAndExpire(benchmark::State& state) {
    Battlefield field;
    size_t poolAllocs = 0, frameAllocs = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        for (int i = 0; i < kBulletsPerFrame; ++i)
            benchmark::DoNotOptimize(field.pool->Spawn(field.bullet, field.gameTrans, nullptr, 0.0f));
        poolAllocs += g_allocations;
        field.runtime->Step();
        g_counting = false;
        frameAllocs += g_allocations;
    }
    if (field.pool->FindProduct(*field.bullet)->RecycledSet.Count() != kBulletsPerFrame)
        state.SkipWithError("bullets were not all returned by their lifetime");
    Report(state, poolAllocs, frameAllocs);
}
BENCHMARK(BM_PoolSpawnAndExpire)->Unit(benchmark::kMicrosecond);

} // namespace
