#pragma once
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"

#include <cmath>
#include <glm/glm.hpp>
#include <vector>

namespace GameBase::Util {

/// Random draws on the engine's shared source (which it never seeds).
struct RandomUtil {
    /// (uniform in ±|xRange|, uniform in ±|yRange|), x drawn first.
    static glm::vec2 RandomV2(float xRange, float yRange) {
        float x = Draw(xRange);
        float y = Draw(yRange);
        return {x, y};
    }
    static glm::vec3 RandomV3(float xRange, float yRange, float zRange) {
        float x = Draw(xRange);
        float y = Draw(yRange);
        float z = Draw(zRange);
        return {x, y, z};
    }
    /// True when a uniform draw from {0, 1} is 0.
    static bool RandomBool() { return Engine::Random::Range(0, 2) == 0; }

    /// A value drawn with probability proportional to its weight: a uniform draw below the
    /// sum of the positive weights, walked in order. Counts must match (else logged, default).
    template <class T>
    static T GetRandomValByWeight(const std::vector<T>& values, const std::vector<int>& weights) {
        if (values.size() != weights.size()) {
            Engine::Log::Error("容器的数量和权重不匹配");
            return T{};
        }
        long long total = 0;
        for (int w : weights)
            total += w > 0 ? w : 0;
        if (total <= 0) return T{};
        long long roll =
            static_cast<long long>(Engine::Random::NextU64() % static_cast<unsigned long long>(total));
        for (size_t i = 0; i < values.size(); ++i) {
            if (weights[i] <= 0) continue;
            if (roll < weights[i]) return values[i];
            roll -= weights[i];
        }
        return values.back();
    }

private:
    static float Draw(float range) {
        range = std::fabs(range);
        return Engine::Random::Range(-range, range);
    }
};

} // namespace GameBase::Util
