#pragma once
#include "Engine/Physics/LayerCollisionMatrix.h"

#include <algorithm>
#include <array>
#include <box2d/b2_collision.h>
#include <cstdint>
#include <vector>

namespace Engine {

/// Finds the overlapping pairs among a set of boxes, rebuilt whole for each physics step. The
/// boxes are binned (a counting sort, O(n)) into square cells over the area the moving boxes
/// cover, and the pairs are read cell by cell, so the walk runs through memory in order. Bodies
/// here go where their transforms put them, often farther than their own size in a step, so
/// rebinning everything beats keeping a tree up to date. A box still away from every mover is
/// left out; one that would fill too many cells is checked against the movers one by one.
/// Storage grows with the largest step seen and is then reused.
class BroadPhaseGrid {
public:
    /// Bins `count` boxes into cells of about `cellSize` (coarser when the movers are spread so
    /// wide that they would need more than a few cells each). Only pairs with a mover
    /// (`movers[i]` != 0) are ever reported, and of those only pairs whose layers (0-31,
    /// `layers[i]`) collide in `matrix`: told from the cell's own copy, so a pair that cannot
    /// collide costs no read of anything else.
    void Build(const b2AABB* boxes, const uint8_t* movers, const uint8_t* layers, uint32_t count,
               float cellSize, const LayerCollisionMatrix& matrix);
    /// The same with every box on one layer.
    void Build(const b2AABB* boxes, const uint8_t* movers, uint32_t count, float cellSize) {
        Build(boxes, movers, nullptr, count, cellSize, LayerCollisionMatrix());
    }

    /// Calls fn(a, b) once for each pair of overlapping boxes of which at least one moves, with
    /// a < b. Boxes that merely touch count as overlapping. The order of the calls is fixed by
    /// the input.
    template <class Fn> void ForEachPair(Fn&& fn) const {
        ForEachPairInEntries(0, EntryCount(), fn);
        ForEachBigPair(fn);
    }

    /// Entries binned by the last Build: a box is entered once in each cell it covers.
    uint32_t EntryCount() const { return m_entryCount; }
    /// The binned pairs of ForEachPair whose cell starts among entries [begin, end), in the
    /// same order. Runs that share out [0, EntryCount()) find each such pair once; they may
    /// be walked at the same time.
    template <class Fn> void ForEachPairInEntries(uint32_t begin, uint32_t end, Fn&& fn) const {
        if (begin >= end || m_start.size() < 2) return;
        // The cells whose first entry lies in the run.
        const auto first = std::lower_bound(m_start.begin(), m_start.end() - 1, begin);
        const auto last = std::lower_bound(first, m_start.end() - 1, end);
        const auto cellBegin = static_cast<uint32_t>(first - m_start.begin());
        const auto cellEnd = static_cast<uint32_t>(last - m_start.begin());
        for (uint32_t cell = cellBegin; cell < cellEnd; ++cell) {
            const uint32_t stop = m_start[cell + 1];
            for (uint32_t i = m_start[cell]; i < stop; ++i) {
                const Entry& a = m_entries[i];
                for (uint32_t j = i + 1; j < stop; ++j) {
                    const Entry& b = m_entries[j];
                    if (!(a.mover | b.mover) || !Meet(a.layer, b.layer) || !Touch(a.box, b.box)) continue;
                    // Boxes sharing several cells meet in the first one they share only.
                    if (CellAt(std::max(a.box.lowerBound.x, b.box.lowerBound.x),
                               std::max(a.box.lowerBound.y, b.box.lowerBound.y)) != cell)
                        continue;
                    if (a.index < b.index)
                        fn(a.index, b.index);
                    else
                        fn(b.index, a.index);
                }
            }
        }
    }

    /// The pairs of ForEachPair with a box too big to bin, after the binned ones.
    template <class Fn> void ForEachBigPair(Fn&& fn) const {
        for (uint32_t big : m_bigList) {
            // A big mover may meet anything; a big box that stays put only the movers.
            const uint32_t n = m_movers[big] ? m_count : static_cast<uint32_t>(m_moverList.size());
            for (uint32_t k = 0; k < n; ++k) {
                const uint32_t other = m_movers[big] ? k : m_moverList[k];
                if (other == big) continue;
                if (m_big[other] && m_movers[other] && other < big) continue;    // two big movers meet once
                if (m_big[other] && !m_movers[big] && m_movers[other]) continue; // found from the mover
                if (Meet(LayerOf(big), LayerOf(other)) && Touch(m_boxes[big], m_boxes[other]))
                    fn(std::min(big, other), std::max(big, other));
            }
        }
    }

    static bool Touch(const b2AABB& a, const b2AABB& b) {
        return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
               a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
    }

private:
    struct Entry {
        b2AABB box;     ///< a copy, so the walk reads nothing else
        uint32_t index; ///< of the box
        uint8_t mover;
        uint8_t layer;
    };

    bool Meet(uint8_t a, uint8_t b) const { return (m_masks[a & 31u] >> (b & 31u)) & 1u; }
    uint8_t LayerOf(uint32_t box) const { return m_layers ? m_layers[box] : uint8_t{0}; }

    struct Span {
        int32_t x0, x1, y0, y1; ///< cells a box covers; x0 < 0 when it is left out
    };

    int32_t Column(float x) const;
    int32_t Row(float y) const;
    uint32_t CellAt(float x, float y) const { return static_cast<uint32_t>(Row(y) * m_cols + Column(x)); }

    const b2AABB* m_boxes = nullptr;
    const uint8_t* m_movers = nullptr;
    const uint8_t* m_layers = nullptr;
    std::array<uint32_t, 32> m_masks{}; ///< which layers each layer collides with
    uint32_t m_count = 0;
    b2Vec2 m_origin{0.0f, 0.0f};
    float m_invCell = 1.0f;
    int32_t m_cols = 0, m_rows = 0;
    std::vector<uint32_t> m_start; ///< cell c holds m_entries[m_start[c] .. m_start[c + 1])
    std::vector<Entry> m_entries;
    std::vector<Span> m_spans; ///< by box
    std::vector<uint8_t> m_big;
    std::vector<uint32_t> m_bigList;
    std::vector<uint32_t> m_moverList;
    /// What one run of Build found, to be joined in run order.
    struct Run {
        std::vector<uint32_t> movers;
        std::vector<uint32_t> big;
        b2AABB area;
        bool any = false;
        uint32_t entries = 0;
    };
    void SumCounts(uint32_t cells);
    std::vector<Run> m_runs;
    uint32_t m_entryCount = 0; ///< of m_entries, which keeps its size from step to step
};

} // namespace Engine
