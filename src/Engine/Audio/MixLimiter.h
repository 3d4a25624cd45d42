#pragma once
#include <cstdint>

namespace Engine {

/// The last stage of the mix: turns the 32-bit sum of every voice into 16-bit samples that never
/// pass `ceiling`. When the sum would go over, the gain drops at once to just what fits (no
/// sample is ever clipped); it then recovers towards 1 with a time constant of `releaseSeconds`,
/// so a crowd of sounds grows quieter for a moment instead of crackling. A quiet mix passes
/// unchanged. Not thread-safe: one limiter per output stream.
class MixLimiter {
public:
    /// Highest output magnitude, as a fraction of 16-bit full scale (about -1 dBFS).
    float ceiling = 0.89f;
    /// Seconds for the gain to come back about two thirds of the way to 1.
    float releaseSeconds = 0.25f;

    /// Sample frames per second of the stream (the release is timed by it).
    void SetSampleRate(int rate);
    /// `frames` frames of `channels` interleaved sums in, the same number of samples out.
    void Process(const int32_t* in, int16_t* out, int frames, int channels);
    /// The gain applied to the last frame (1 at rest).
    float Gain() const { return m_gain; }

private:
    float m_gain = 1.0f;
    int m_rate = 44100;
};

} // namespace Engine
