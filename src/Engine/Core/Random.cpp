/*
 * Keeps one process-wide generator state that every draw advances through NextU64. A static object
 * seeds it from the clock during startup, so draws work before anyone calls Seed. Calling Seed
 * again restarts the sequence, and the same seed repeats the same draws.
 */
#include "Engine/Core/Random.h"

#include <chrono>

namespace Engine {
namespace {
uint64_t g_state[4];
uint64_t g_seed = 0;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

struct AutoSeed {
    AutoSeed() {
        Random::Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
} g_autoSeed;
} // namespace

void Random::Seed(uint64_t seed) {
    g_seed = seed;
    uint64_t x = seed;
    for (auto& s : g_state)
        s = SplitMix(x);
}

uint64_t Random::CurrentSeed() {
    return g_seed;
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span may not fit an int: from -2147483648 to 2147483647 it is
    // 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

// Keeps the top 24 bits, 0 to 16777215, so all ones gives exactly 1.
float Random::Value() {
    return static_cast<float>((NextU64() >> 40) * (1.0 / 16777215.0));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace Engine
