#include "Engine/Physics/BroadPhaseGrid.h"

#include "Engine/Core/WorkerPool.h"

#include <atomic>
#include <cmath>

namespace Engine {
namespace {

// A box covering more cells than this is checked against every box rather than binned.
constexpr int64_t kMaxCellsPerBox = 1024;
// A big world's boxes are binned in runs of at least this many on the worker threads too,
// and its cells put in order in runs of at least this many.
constexpr uint32_t kBoxesPerRun = 4096;
constexpr uint32_t kCellsPerRun = 8192;

} // namespace

int32_t BroadPhaseGrid::Column(float x) const {
    const float c = (x - m_origin.x) * m_invCell;
    if (!(c >= 0.0f)) return 0; // also NaN
    return std::min(static_cast<int32_t>(std::min(c, 1e9f)), m_cols - 1);
}

int32_t BroadPhaseGrid::Row(float y) const {
    const float r = (y - m_origin.y) * m_invCell;
    if (!(r >= 0.0f)) return 0;
    return std::min(static_cast<int32_t>(std::min(r, 1e9f)), m_rows - 1);
}

void BroadPhaseGrid::Build(const b2AABB* boxes, const uint8_t* movers, const uint8_t* layers, uint32_t count,
                           float cellSize, const LayerCollisionMatrix& matrix) {
    m_boxes = boxes;
    m_movers = movers;
    m_layers = layers;
    for (int layer = 0; layer < 32; ++layer)
        m_masks[static_cast<size_t>(layer)] = matrix.MaskOf(layer);
    m_count = count;
    m_start.clear();
    m_entryCount = 0;
    m_bigList.clear();
    m_moverList.clear();
    m_big.assign(count, 0);
    // A big world is binned in runs of boxes shared with the worker threads; each step below
    // comes out as one pass over the boxes in index order would leave it.
    WorkerPool& pool = WorkerPool::Shared();
    const uint32_t runs = pool.Runs(count, kBoxesPerRun);
    if (m_runs.size() < runs) m_runs.resize(runs);

    // Only what reaches the movers' area can touch a mover. Bounds are exact minima and
    // maxima, the same in any order.
    pool.ForRuns(count, runs, [&](uint32_t index, uint32_t begin, uint32_t end) {
        Run& run = m_runs[index];
        run.movers.clear();
        run.any = false;
        for (uint32_t i = begin; i < end; ++i) {
            if (!movers[i]) continue;
            run.movers.push_back(i);
            if (run.any) {
                run.area.Combine(boxes[i]);
            } else {
                run.area = boxes[i];
                run.any = true;
            }
        }
    });
    // Zeroed though `any` guards every read: gcc cannot see that and warns.
    b2AABB area;
    area.lowerBound.SetZero();
    area.upperBound.SetZero();
    bool any = false;
    for (uint32_t r = 0; r < runs; ++r) {
        const Run& run = m_runs[r];
        m_moverList.insert(m_moverList.end(), run.movers.begin(), run.movers.end());
        if (!run.any) continue;
        if (any) {
            area.Combine(run.area);
        } else {
            area = run.area;
            any = true;
        }
    }
    if (!any) return;
    const double width = std::max<double>(area.upperBound.x - area.lowerBound.x, 1e-3);
    const double height = std::max<double>(area.upperBound.y - area.lowerBound.y, 1e-3);
    // Keep the cell count near the box count: a few strays far away make the cells coarser
    // rather than the grid huge.
    const double maxCells = std::max<double>(64.0, 4.0 * count);
    double cell = std::max<double>(cellSize, 1e-3);
    while ((std::floor(width / cell) + 1.0) * (std::floor(height / cell) + 1.0) > maxCells)
        cell *= 1.5;
    m_invCell = static_cast<float>(1.0 / cell);
    m_origin = area.lowerBound;
    m_cols = static_cast<int32_t>(std::floor(width / cell)) + 1;
    m_rows = static_cast<int32_t>(std::floor(height / cell)) + 1;
    const auto cells = static_cast<uint32_t>(m_cols * m_rows);
    m_start.assign(cells + 1, 0u);

    // Counting sort by cell: each box's cells are worked out once and counted (counts are sums,
    // the same in any order), the counts summed up to each cell's end, then each cell filled
    // from its end backwards; a cell's boxes are put back in index order afterwards.
    m_spans.resize(count);
    pool.ForRuns(count, runs, [&](uint32_t index, uint32_t begin, uint32_t end) {
        Run& run = m_runs[index];
        run.big.clear();
        run.entries = 0;
        for (uint32_t i = begin; i < end; ++i) {
            Span& span = m_spans[i];
            span.x0 = -1; // left out
            if (!Touch(boxes[i], area)) continue;
            const int32_t x0 = Column(boxes[i].lowerBound.x), x1 = Column(boxes[i].upperBound.x);
            const int32_t y0 = Row(boxes[i].lowerBound.y), y1 = Row(boxes[i].upperBound.y);
            if (int64_t(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
                m_big[i] = 1;
                run.big.push_back(i);
                continue;
            }
            span = Span{x0, x1, y0, y1};
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x) {
                    uint32_t& counted = m_start[static_cast<uint32_t>(y * m_cols + x)];
                    if (runs == 1)
                        ++counted;
                    else
                        std::atomic_ref<uint32_t>(counted).fetch_add(1, std::memory_order_relaxed);
                }
            run.entries += static_cast<uint32_t>((x1 - x0 + 1) * (y1 - y0 + 1));
        }
    });
    uint32_t total = 0;
    for (uint32_t r = 0; r < runs; ++r) {
        m_bigList.insert(m_bigList.end(), m_runs[r].big.begin(), m_runs[r].big.end());
        total += m_runs[r].entries;
    }
    SumCounts(cells);
    m_start[cells] = total;
    m_entryCount = total;
    if (m_entries.size() < total) m_entries.resize(total);
    pool.ForRuns(count, runs, [&](uint32_t, uint32_t begin, uint32_t end) {
        for (uint32_t i = end; i-- > begin;) {
            const Span& span = m_spans[i];
            if (span.x0 < 0) continue;
            const Entry entry{boxes[i], i, movers[i], LayerOf(i)};
            for (int32_t y = span.y0; y <= span.y1; ++y)
                for (int32_t x = span.x0; x <= span.x1; ++x) {
                    uint32_t& start = m_start[static_cast<uint32_t>(y * m_cols + x)];
                    const uint32_t at =
                        runs == 1
                            ? --start
                            : std::atomic_ref<uint32_t>(start).fetch_sub(1, std::memory_order_relaxed) - 1;
                    m_entries[at] = entry;
                }
        }
    });
    if (runs == 1) return; // one run filled every cell in index order already
    pool.For(cells, kCellsPerRun, [this](uint32_t begin, uint32_t end) {
        for (uint32_t c = begin; c < end; ++c) {
            Entry* first = m_entries.data() + m_start[c];
            Entry* last = m_entries.data() + m_start[c + 1];
            // Cells hold a few boxes, mostly in order already.
            for (Entry* e = first + 1; e < last; ++e)
                for (Entry* f = e; f > first && f[-1].index > f->index; --f)
                    std::swap(f[-1], *f);
        }
    });
}

void BroadPhaseGrid::SumCounts(uint32_t cells) {
    // Each cell's count becomes the sum up to its end: runs of cells are summed on their own,
    // then each adds what the runs before it hold (integers: the same sums as one pass).
    WorkerPool& pool = WorkerPool::Shared();
    const uint32_t runs = pool.Runs(cells, kCellsPerRun);
    if (m_runs.size() < runs) m_runs.resize(runs);
    pool.ForRuns(cells, runs, [&](uint32_t index, uint32_t begin, uint32_t end) {
        for (uint32_t c = begin + 1; c < end; ++c)
            m_start[c] += m_start[c - 1];
        m_runs[index].entries = end > begin ? m_start[end - 1] : 0;
    });
    if (runs == 1) return;
    uint32_t before = 0;
    for (uint32_t r = 0; r < runs; ++r) {
        const uint32_t own = m_runs[r].entries;
        m_runs[r].entries = before;
        before += own;
    }
    pool.ForRuns(cells, runs, [&](uint32_t index, uint32_t begin, uint32_t end) {
        const uint32_t add = m_runs[index].entries;
        if (add == 0) return;
        for (uint32_t c = begin; c < end; ++c)
            m_start[c] += add;
    });
}

} // namespace Engine
