#include "Engine/Steering/NeighbourGrid.h"

#include <cmath>

namespace Engine::Steering {
namespace {
bool Finite(const glm::vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
} // namespace

int32_t NeighbourGrid::Column(float x) const {
    const float c = (x - m_origin.x) * m_invCell;
    if (!(c >= 0.0f)) return 0; // also NaN
    return std::min(static_cast<int32_t>(std::min(c, 1e9f)), m_cols - 1);
}

int32_t NeighbourGrid::Row(float y) const {
    const float r = (y - m_origin.y) * m_invCell;
    if (!(r >= 0.0f)) return 0;
    return std::min(static_cast<int32_t>(std::min(r, 1e9f)), m_rows - 1);
}

void NeighbourGrid::Build(const glm::vec2* points, uint32_t count, float cellSize) {
    glm::vec2 lo(0.0f), hi(0.0f);
    bool any = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!Finite(points[i])) continue;
        lo = any ? glm::min(lo, points[i]) : points[i];
        hi = any ? glm::max(hi, points[i]) : points[i];
        any = true;
    }
    // Keep the cell count near the point count: a few stray points far away make the cells
    // coarser rather than the grid huge.
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-3f));
    const double maxCells = std::max<double>(64.0, 4.0 * count);
    double cell = std::max<double>(cellSize, 1e-3);
    while ((std::floor(extent.x / cell) + 1.0) * (std::floor(extent.y / cell) + 1.0) > maxCells)
        cell *= 1.5;
    m_cell = static_cast<float>(cell);
    m_invCell = 1.0f / m_cell;
    m_origin = lo;
    m_cols = static_cast<int32_t>(std::floor(extent.x / cell)) + 1;
    m_rows = static_cast<int32_t>(std::floor(extent.y / cell)) + 1;
    const uint32_t cells = static_cast<uint32_t>(m_cols * m_rows);
    if (m_start.size() < cells + 1) m_start.resize(cells + 1);
    if (m_items.size() < count) {
        m_items.resize(count);
        m_sorted.resize(count);
        m_cellOf.resize(count);
    }
    // Counting sort by cell: count, sum up to each cell's end, then fill each cell from its end
    // backwards, which leaves m_start[c] at its start and the points in index order.
    std::fill(m_start.begin(), m_start.begin() + cells + 1, 0u);
    for (uint32_t i = 0; i < count; ++i) {
        m_cellOf[i] = static_cast<uint32_t>(Row(points[i].y) * m_cols + Column(points[i].x));
        ++m_start[m_cellOf[i]];
    }
    for (uint32_t c = 1; c < cells; ++c)
        m_start[c] += m_start[c - 1];
    m_start[cells] = count;
    for (uint32_t i = count; i-- > 0;) {
        const uint32_t at = --m_start[m_cellOf[i]];
        m_items[at] = i;
        m_sorted[at] = points[i];
    }
}

} // namespace Engine::Steering
