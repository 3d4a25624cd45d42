/*
 * Feeds 32-bit stereo sums to the limiter and checks the 16-bit samples that come out. A loud
 * crowd must stay under the ceiling without being muted, the gain must recover in silence, and a
 * quiet mix must pass unchanged. The second test goes to the ends of the 32-bit range.
 */
#include "Engine/Audio/MixLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

/// `voices` full-scale sines of nearby pitches summed in stereo, as the mixer adds them.
std::vector<int32_t> Crowd(int voices, int frames, float level = 32767.0f) {
    // Kept in 32 bits because twelve full-scale voices can reach 12 * 32767 = 393204. Samples are
    // interleaved, so frame f fills places 2f and 2f + 1 with the same value.
    std::vector<int32_t> sum(static_cast<size_t>(frames) * 2, 0);
    for (int v = 0; v < voices; ++v) {
        const float hz = 220.0f + 37.0f * static_cast<float>(v);
        for (int f = 0; f < frames; ++f) {
            const auto s =
                static_cast<int32_t>(level * std::sin(2.0f * kPi * hz * static_cast<float>(f) / kRate));
            sum[static_cast<size_t>(f) * 2] += s;
            sum[static_cast<size_t>(f) * 2 + 1] += s;
        }
    }
    return sum;
}

// Samples are widened to int before their sign is dropped, as 32768 does not fit in 16 bits.
int Peak(const std::vector<int16_t>& out) {
    int peak = 0;
    for (int16_t s : out)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(MixLimiterTest, ALoudCrowdNeverReachesFullScaleAndAQuietMixPassesUnchanged) {
    Engine::MixLimiter limiter;
    limiter.SetSampleRate(kRate);
    const int ceiling = static_cast<int>(limiter.ceiling * 32767.0f);

    // Twelve full-scale voices at once: up to twelve times what 16 bits hold.
    const std::vector<int32_t> loud = Crowd(12, kRate / 2);
    std::vector<int16_t> out(loud.size());
    // In device-sized blocks, as the mixer calls it.
    for (size_t at = 0; at < loud.size(); at += 2048) {
        // A block of 2048 samples is 1024 stereo frames. The 44100 samples here leave a last block
        // of 1092, or 546 frames.
        const int frames = static_cast<int>(std::min<size_t>(2048, loud.size() - at) / 2);
        limiter.Process(loud.data() + at, out.data() + at, frames, 2);
    }
    EXPECT_LE(Peak(out), ceiling);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](int16_t s) { return s == 32767 || s == -32768; }), 0);
    // Guards against output that passes the ceiling check merely by being far too quiet.
    EXPECT_GT(Peak(out), ceiling * 9 / 10) << "limited, not muted";
    EXPECT_LT(limiter.Gain(), 0.5f);

    // Once the crowd is gone the gain comes back, and a quiet mix is passed sample for sample.
    const std::vector<int32_t> silence(static_cast<size_t>(kRate) * 2, 0);
    std::vector<int16_t> sink(silence.size());
    // One second of silence through the same limiter, which carries its gain over from the loud
    // blocks.
    limiter.Process(silence.data(), sink.data(), kRate, 2);
    EXPECT_GT(limiter.Gain(), 0.98f);
    const std::vector<int32_t> quiet = Crowd(2, 4096, 8000.0f);
    std::vector<int16_t> clean(quiet.size());
    // A new limiter starts without the crowd's history; the used one is only known to be above
    // 0.98, which would not promise equal samples.
    Engine::MixLimiter fresh;
    fresh.Process(quiet.data(), clean.data(), 4096, 2);
    for (size_t i = 0; i < quiet.size(); ++i)
        ASSERT_EQ(clean[i], quiet[i]) << "sample " << i;
}

TEST(MixLimiterTest, ExtremeSumsStayInsideTheCeiling) {
    Engine::MixLimiter limiter;
    // Four stereo frames. INT32_MIN has no positive counterpart in 32 bits, so a plain sign change
    // on it would overflow. The extremes come first, so the limit must hold from the very first
    // frame.
    const std::vector<int32_t> spikes = {INT32_MIN, INT32_MAX, 40000, -40000, 32767, -32768, 0, 1};
    std::vector<int16_t> out(spikes.size());
    limiter.Process(spikes.data(), out.data(), 4, 2);
    const int ceiling = static_cast<int>(limiter.ceiling * 32767.0f);
    for (int16_t s : out)
        EXPECT_LE(std::abs(static_cast<int>(s)), ceiling);
}

} // namespace
