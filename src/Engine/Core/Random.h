#pragma once
#include <cstdint>

namespace Engine {

/// The one shared uniform random source (xoshiro256**). Seeded from --seed, else from the clock.
/// Its own generator, so a seed gives the same draws on every machine and library version.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    /// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float Value();
    static uint64_t NextU64();
};

} // namespace Engine
