// The benchmarks' main: the program's heap set up as the game's own main sets it up, so the
// figures are the game's.
#include "Engine/Platform/HugePageHeap.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    Engine::HugePageHeap::Enable(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
