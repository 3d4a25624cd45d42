/*
 * Scales each frame of summed voices by one gain shared by its channels, which keeps the stereo
 * balance; the gain carries over between calls.
 */
#include "Engine/Audio/MixLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace Engine {

void MixLimiter::SetSampleRate(int rate) {
    m_rate = rate > 0 ? rate : 44100;
}

void MixLimiter::Process(const int32_t* in, int16_t* out, int frames, int channels) {
    const float limit = std::floor(std::clamp(ceiling, 0.0f, 1.0f) * 32767.0f);
    // Per-frame share of the way back to unity gain.
    const float release =
        releaseSeconds > 0.0f ? 1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(m_rate))) : 1.0f;
    for (int f = 0; f < frames; ++f) {
        const int32_t* frame = in + static_cast<std::ptrdiff_t>(f) * channels;
        int32_t peak = 0;
        // INT32_MIN is raised by one first, because its absolute value does not fit in 32 bits.
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(std::max(frame[c], -INT32_MAX)));
        // Recovery comes before the cut, so the cut has the last word: with a limit of 29162, a
        // peak of 58324 brings the gain down to 0.5.
        m_gain += (1.0f - m_gain) * release;
        const float p = static_cast<float>(peak);
        if (p * m_gain > limit) m_gain = limit / p;
        for (int c = 0; c < channels; ++c) {
            const float v = std::clamp(static_cast<float>(frame[c]) * m_gain, -limit, limit);
            out[static_cast<std::ptrdiff_t>(f) * channels + c] = static_cast<int16_t>(std::lrint(v));
        }
    }
}

} // namespace Engine
