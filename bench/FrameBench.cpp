// The whole frame of a busy battle, drawn: the campaign's densest wave (level 2, 35 enemies of
// its three kinds around the car, 8 turrets firing) and the stress battle at 1× (300 enemies,
// 1 500 bullets), at 1280 × 720 and 720 × 1280, by the software renderer offscreen and by the
// window's renderer (run under a display, e.g. xvfb-run; skipped without one).
//
// BM_Frame times whole frames (manual time: Runtime::Step); BM_DrawOnly draws one frozen frame
// again and again (building the list and executing it), the draw path alone. Counters per frame:
// draw_ms (build_ms + submit_ms), update_ms (the frame less its drawing), sprites, vertices,
// draw_calls, texture_switches, and for BM_DrawOnly allocs (heap allocations while drawing).
//
// The software renderer draws in bands of rows on a few threads; VARKOSS_DRAW_THREADS=1 measures
// one thread alone, VARKOSS_RENDER=sdl SDL's own drawing (the way frames were drawn before).
#include "BusyBattle.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_countAllocs{false};
std::atomic<long> g_allocs{0};

} // namespace

// Counts heap allocations while g_countAllocs is on (the draw path should make none). Every
// allocation goes through malloc and back through free, which gcc takes for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_countAllocs.load(std::memory_order_relaxed)) g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

enum Scenario { DENSEST_WAVE = 0, STRESS_1X = 1 };

Bench::BusyBattleSetup Setup(int scenario, int width, int height, Bench::Screen screen) {
    Bench::BusyBattleSetup setup;
    if (scenario == DENSEST_WAVE) {
        // Wave 24: 35 enemies of 102, 202 and 302 weighted 2:2:1; only the turrets fire.
        setup.level = 2;
        setup.enemyIds = {102, 202, 102, 202, 302};
        setup.enemies = 35;
        setup.bullets = 0;
        setup.spawnRadius = 8.0f;
    } else {
        setup.level = 1;
        setup.enemyIds = {101};
        setup.enemies = 300;
        setup.bullets = 1500;
    }
    setup.screen = screen;
    setup.width = width;
    setup.height = height;
    setup.warmUpFrames = 300;
    return setup;
}

struct Totals {
    double build = 0, submit = 0;
    double sprites = 0, vertices = 0, calls = 0, switches = 0;
    void Add(const Engine::DrawStats& s) {
        build += s.buildSeconds;
        submit += s.submitSeconds;
        sprites += s.sprites;
        vertices += s.vertices;
        calls += s.drawCalls;
        switches += s.textureSwitches;
    }
    void Report(benchmark::State& state, double frames, double frameSeconds) const {
        state.counters["draw_ms"] = 1000.0 * (build + submit) / frames;
        state.counters["build_ms"] = 1000.0 * build / frames;
        state.counters["submit_ms"] = 1000.0 * submit / frames;
        if (frameSeconds > 0) state.counters["update_ms"] = 1000.0 * (frameSeconds - build - submit) / frames;
        state.counters["sprites"] = sprites / frames;
        state.counters["vertices"] = vertices / frames;
        state.counters["draw_calls"] = calls / frames;
        state.counters["texture_switches"] = switches / frames;
    }
};

void BM_Frame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto screen = static_cast<Bench::Screen>(state.range(3));
    if (screen == Bench::Screen::Window && !Engine::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    Bench::BusyBattle battle(Setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                   static_cast<int>(state.range(2)), screen));
    if (!battle.Drawn()) {
        state.SkipWithError("cannot draw here");
        return;
    }
    Totals totals;
    double seconds = 0;
    for (auto _ : state) {
        battle.TopUp();
        const auto start = Clock::now();
        battle.Step();
        const double frame = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(frame);
        seconds += frame;
        totals.Add(battle.Render().Stats());
    }
    totals.Report(state, static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)),
                  seconds);
    state.counters["enemies"] = battle.CountEnemies();
}

void BM_DrawOnly(benchmark::State& state) {
    const auto screen = static_cast<Bench::Screen>(state.range(3));
    if (screen == Bench::Screen::Window && !Engine::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    Bench::BusyBattle battle(Setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                   static_cast<int>(state.range(2)), screen));
    if (!battle.Drawn()) {
        state.SkipWithError("cannot draw here");
        return;
    }
    Engine::Runtime& runtime = battle.Runtime();
    Engine::RenderSystem& render = battle.Render();
    // Once outside the count: the first draw of a picture makes its device copy.
    render.BuildDrawList();
    runtime.GetBackend().Present(runtime);
    Totals totals;
    g_allocs = 0;
    for (auto _ : state) {
        g_countAllocs = true;
        render.BuildDrawList();
        runtime.GetBackend().Present(runtime);
        g_countAllocs = false;
        totals.Add(render.Stats());
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    totals.Report(state, frames, 0.0);
    state.counters["allocs"] = static_cast<double>(g_allocs.load()) / frames;
}

void Shapes(benchmark::internal::Benchmark* b) {
    for (int screen : {static_cast<int>(Bench::Screen::Offscreen), static_cast<int>(Bench::Screen::Window)})
        for (int scenario : {DENSEST_WAVE, STRESS_1X})
            for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}})
                b->Args({scenario, w, h, screen});
    b->ArgNames({"scene", "w", "h", "screen"});
}

} // namespace

BENCHMARK(BM_Frame)->Apply(Shapes)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_DrawOnly)->Apply(Shapes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
