// What the enemies' path field costs when an obstacle is destroyed: the whole field built again
// over the largest map (34 × 34 units of half-unit cells, 4 edge walls, 10 blocks and 10 placed
// obstacles) and its distances computed once to a goal, in µs.
#include "Engine/Steering/PathField.h"

#include <benchmark/benchmark.h>
#include <vector>

using Engine::Steering::PathField;

namespace {

std::vector<PathField::Box> MapBoxes() {
    std::vector<PathField::Box> boxes;
    boxes.push_back({{0.0f, 17.3f}, {17.6f, 0.3f}, 0.0f});
    boxes.push_back({{0.0f, -17.3f}, {17.6f, 0.3f}, 0.0f});
    boxes.push_back({{-17.3f, 0.0f}, {0.3f, 17.0f}, 0.0f});
    boxes.push_back({{17.3f, 0.0f}, {0.3f, 17.0f}, 0.0f});
    for (int i = 0; i < 10; ++i) // barriers, some turned
        boxes.push_back({{-13.0f + 3.0f * i, (i % 2 ? 6.0f : -6.0f)}, {1.2f, 0.5f}, i % 3 ? 0.0f : 30.0f});
    for (int i = 0; i < 10; ++i) // crates and barrels
        boxes.push_back({{-12.0f + 2.6f * i, (i % 2 ? -11.0f : 11.0f)}, {0.425f, 0.425f}, 0.0f});
    return boxes;
}

void BM_PathFieldRebuild(benchmark::State& state) {
    const std::vector<PathField::Box> boxes = MapBoxes();
    PathField field;
    for (auto _ : state) {
        field.Build({-17.0f, -17.0f}, {17.0f, 17.0f}, 0.5f, boxes, 0.5f);
        field.SetGoal({0.0f, 0.0f});
        // An enemy behind a block asks the way: the distances are computed.
        benchmark::DoNotOptimize(field.Direction({-1.0f, -8.0f}, {0.0f, 0.0f}));
    }
}

/// The build alone: what the rebuild adds to the distances, which a moving car recomputes anyway.
void BM_PathFieldBuildOnly(benchmark::State& state) {
    const std::vector<PathField::Box> boxes = MapBoxes();
    PathField field;
    for (auto _ : state) {
        field.Build({-17.0f, -17.0f}, {17.0f, 17.0f}, 0.5f, boxes, 0.5f);
        benchmark::DoNotOptimize(field.IsBuilt());
    }
}

} // namespace

BENCHMARK(BM_PathFieldBuildOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFieldRebuild)->Unit(benchmark::kMicrosecond);
