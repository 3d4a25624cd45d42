// The whole game step of a crowded campaign battle, headless: at scale k, 300·k enemies on the
// map, 1500·k bullets in flight and 8 turrets on the car. Goals: ≤ 4 ms per frame at 1×, at
// most 4.5× that at 4×; at 16× (4 800 enemies, 24 000 bullets) ≤ 8 ms and at most 18× the 1×. Everyone is
// made unkillable so the load holds through the run; the bullets that end are topped up between frames
// (outside the timing), so 1500·k stay in flight. Only Runtime::Step is timed (manual time); counters:
// ms_per_frame, bullets_ended_per_frame (hits and flights run out, topped up after the frame),
// growth_vs_1x (this scale's frame over the 1× frame, when the 1× case ran in the same process), and
// the spread of single frames: p50, p90 and max ms.
#include "BusyBattle.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <vector>

namespace {

constexpr int ENEMIES_PER_SCALE = 300;
constexpr int BULLETS_PER_SCALE = 1500;

Bench::BusyBattleSetup StressSetup(int scale) {
    Bench::BusyBattleSetup setup;
    setup.level = 1;
    setup.enemyIds = {101};
    setup.enemies = ENEMIES_PER_SCALE * scale;
    setup.bullets = BULLETS_PER_SCALE * scale;
    // k times the load on k times the area, so the density (and the contacts per body) stays
    // that of the 1× battle.
    setup.areaScale = static_cast<float>(scale);
    // Long enough for the crowd to close in on the car from the far edges of the map, and for
    // the bullets' flight times to spread out.
    setup.warmUpFrames = 600;
    return setup;
}

/// ms per frame of each scale measured so far in this process.
std::map<int, double>& MsPerFrame() {
    static std::map<int, double> ms;
    return ms;
}

void BM_BattleStressFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int scale = static_cast<int>(state.range(0));
    Bench::BusyBattle battle(StressSetup(scale));
    double seconds = 0.0;
    long bulletsEnded = 0;
    std::vector<double> frameMs;
    for (auto _ : state) {
        bulletsEnded += battle.TopUp();
        const auto start = Clock::now();
        battle.Step();
        const double frame = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(frame);
        seconds += frame;
        frameMs.push_back(1000.0 * frame);
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double ms = 1000.0 * seconds / frames;
    MsPerFrame()[scale] = ms;
    state.counters["ms_per_frame"] = ms;
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["p50"] = frameMs[frameMs.size() / 2];
        state.counters["p90"] = frameMs[frameMs.size() * 9 / 10];
        state.counters["max"] = frameMs.back();
    }
    // Hits and bullets that ran out, per frame: the load should grow with the scale, no faster.
    state.counters["bullets_ended_per_frame"] = static_cast<double>(bulletsEnded) / frames;
    if (scale != 1 && MsPerFrame().count(1)) state.counters["growth_vs_1x"] = ms / MsPerFrame()[1];
    state.counters["enemies"] = battle.CountEnemies();
    state.counters["bullets"] = battle.CountBullets();
    state.counters["turrets"] = battle.CountTurrets();
    state.counters["damage_numbers"] = battle.CountDamageNumbers();
    state.counters["gaming"] = battle.Gaming() ? 1 : 0;
}

} // namespace

// With --benchmark_repetitions, the least of the runs as well: on a shared machine the others'
// work only ever adds to a run's time.
BENCHMARK(BM_BattleStressFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseManualTime()
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
