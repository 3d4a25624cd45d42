#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace Varkoss {

/// The slowing obstacles a walker stands in. Each one halves its speed (two: a quarter) until
/// the walker leaves it. Sources are only compared, never followed, so one that went away
/// without saying so leaves no dangling use.
class SlowSources {
public:
    /// `source` starts slowing; a source already counted is not counted twice.
    void Add(const void* source) {
        if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
            m_sources.push_back(source);
    }
    /// `source` no longer slows; nothing when it did not.
    void Remove(const void* source) {
        m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
    }
    void Clear() { m_sources.clear(); }
    int Count() const { return static_cast<int>(m_sources.size()); }
    /// The speed factor: 0.5 to the power of the sources counted.
    float Factor() const { return std::ldexp(1.0f, -Count()); }

private:
    std::vector<const void*> m_sources;
};

} // namespace Varkoss
