#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine::Steering {

/// Points binned into a uniform grid over their bounding box, rebuilt whole each frame in O(n).
/// Searches walk rings of cells outwards from a point and stop as soon as the caller needs no
/// farther points. Storage grows with the largest count seen and is then reused.
class NeighbourGrid {
public:
    /// Bins `count` points into cells of about `cellSize` world units; the cells grow when the
    /// points are spread so wide that more than a few cells per point would be needed.
    /// Points that are not finite go to a corner cell.
    void Build(const glm::vec2* points, uint32_t count, float cellSize);
    float CellSize() const { return m_cell; }
    /// The indices of the points of the last Build, cell by cell (row by row), each once.
    const uint32_t* Order() const { return m_items.data(); }

    /// Calls fn(index, point) for the points in rings of cells around `p`, nearest rings first, each point
    /// once. `wantedSq` is the squared distance within which the caller wants points; fn returns
    /// it again, perhaps smaller (a nearest-k search shrinks it as it fills). The walk stops once
    /// every cell left is farther than that. Callers check each point's distance themselves.
    template <class Fn> void Search(const glm::vec2& p, float wantedSq, Fn&& fn) const {
        if (m_cols == 0) return;
        const int32_t cx = Column(p.x), cy = Row(p.y);
        for (int32_t ring = 0;; ++ring) {
            const int32_t x0 = cx - ring, x1 = cx + ring, y0 = cy - ring, y1 = cy + ring;
            const int32_t xa = std::max(x0, 0), xb = std::min(x1, m_cols - 1);
            for (int32_t y = std::max(y0, 0); y <= std::min(y1, m_rows - 1); ++y) {
                const uint32_t row = static_cast<uint32_t>(y * m_cols);
                if (y == y0 || y == y1) { // the ring's top and bottom rows are whole
                    for (uint32_t i = m_start[row + uint32_t(xa)]; i < m_start[row + uint32_t(xb) + 1]; ++i)
                        wantedSq = fn(m_items[i], m_sorted[i]);
                    continue;
                }
                // The rows between have only the ring's two ends.
                if (x0 >= 0)
                    for (uint32_t i = m_start[row + uint32_t(x0)]; i < m_start[row + uint32_t(x0) + 1]; ++i)
                        wantedSq = fn(m_items[i], m_sorted[i]);
                if (x1 < m_cols && x1 != x0)
                    for (uint32_t i = m_start[row + uint32_t(x1)]; i < m_start[row + uint32_t(x1) + 1]; ++i)
                        wantedSq = fn(m_items[i], m_sorted[i]);
            }
            // Points not yet seen lie outside this block of cells (and inside the grid).
            float reach = 3.4e38f;
            if (x0 > 0) reach = std::min(reach, p.x - (m_origin.x + float(x0) * m_cell));
            if (x1 < m_cols - 1) reach = std::min(reach, m_origin.x + float(x1 + 1) * m_cell - p.x);
            if (y0 > 0) reach = std::min(reach, p.y - (m_origin.y + float(y0) * m_cell));
            if (y1 < m_rows - 1) reach = std::min(reach, m_origin.y + float(y1 + 1) * m_cell - p.y);
            if (reach >= 3.4e38f || (reach > 0.0f && reach * reach >= wantedSq)) return;
        }
    }

private:
    int32_t Column(float x) const;
    int32_t Row(float y) const;

    glm::vec2 m_origin{0.0f};
    float m_cell = 1.0f;
    float m_invCell = 1.0f;
    int32_t m_cols = 0, m_rows = 0;
    std::vector<uint32_t> m_start; ///< cell c holds m_items[m_start[c] .. m_start[c + 1])
    std::vector<uint32_t> m_items;
    std::vector<glm::vec2> m_sorted; ///< the points in m_items order, read without an indirection
    std::vector<uint32_t> m_cellOf;
};

} // namespace Engine::Steering
