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

void BroadPhaseGrid::Build(const b2AABB* boxes, const uint8_t* movers, uint32_t count, float cellSize) {
    m_boxes = boxes;
    m_movers = movers;
    m_count = count;
    m_start.clear();
    m_entries.clear();
    m_bigList.clear();
    m_moverList.clear();
    m_big.assign(count, 0);

    // Only what reaches the movers' area can touch a mover.
    // Zeroed though `any` guards every read: gcc cannot see that and warns.
    b2AABB area;
    area.lowerBound.SetZero();
    area.upperBound.SetZero();
    bool any = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!movers[i]) continue;
        m_moverList.push_back(i);
        if (any) {
            area.Combine(boxes[i]);
        } else {
            area = boxes[i];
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

    // Counting sort by cell, in runs of boxes shared with the worker threads: each box's cells
    // are worked out once and counted (the counts are sums, the same in any order), summed up
    // to each cell's end, then each cell is filled from its end backwards; the boxes of a cell
    // are put back in index order afterwards, so the entries come out as one pass would leave
    // them.
    m_spans.resize(count);
    WorkerPool& pool = WorkerPool::Shared();
    std::vector<std::vector<uint32_t>>& bigOfRun = m_bigOfRun;
    const uint64_t runs = std::max<uint64_t>(
        1, std::min<uint64_t>(static_cast<uint64_t>(pool.Threads()) * 4, count / kBoxesPerRun));
    if (bigOfRun.size() < runs) bigOfRun.resize(runs);
    std::atomic<uint32_t> total{0};
    pool.Run(static_cast<int>(runs), [&](int run) {
        const auto begin = static_cast<uint32_t>(count * static_cast<uint64_t>(run) / runs);
        const auto end = static_cast<uint32_t>(count * static_cast<uint64_t>(run + 1) / runs);
        std::vector<uint32_t>& big = bigOfRun[static_cast<size_t>(run)];
        big.clear();
        uint32_t entered = 0;
        for (uint32_t i = begin; i < end; ++i) {
            Span& span = m_spans[i];
            span.x0 = -1; // left out
            if (!Touch(boxes[i], area)) continue;
            const int32_t x0 = Column(boxes[i].lowerBound.x), x1 = Column(boxes[i].upperBound.x);
            const int32_t y0 = Row(boxes[i].lowerBound.y), y1 = Row(boxes[i].upperBound.y);
            if (int64_t(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
                m_big[i] = 1;
                big.push_back(i);
                continue;
            }
            span = Span{x0, x1, y0, y1};
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x)
                    std::atomic_ref<uint32_t>(m_start[static_cast<uint32_t>(y * m_cols + x)])
                        .fetch_add(1, std::memory_order_relaxed);
            entered += static_cast<uint32_t>((x1 - x0 + 1) * (y1 - y0 + 1));
        }
        total.fetch_add(entered, std::memory_order_relaxed);
    });
    for (uint64_t run = 0; run < runs; ++run)
        m_bigList.insert(m_bigList.end(), bigOfRun[run].begin(), bigOfRun[run].end());
    for (uint32_t c = 1; c < cells; ++c)
        m_start[c] += m_start[c - 1];
    m_start[cells] = total.load();
    m_entries.resize(total.load());
    pool.Run(static_cast<int>(runs), [&](int run) {
        const auto begin = static_cast<uint32_t>(count * static_cast<uint64_t>(run) / runs);
        const auto end = static_cast<uint32_t>(count * static_cast<uint64_t>(run + 1) / runs);
        for (uint32_t i = end; i-- > begin;) {
            const Span& span = m_spans[i];
            if (span.x0 < 0) continue;
            const Entry entry{boxes[i], i, movers[i]};
            for (int32_t y = span.y0; y <= span.y1; ++y)
                for (int32_t x = span.x0; x <= span.x1; ++x) {
                    std::atomic_ref<uint32_t> start(m_start[static_cast<uint32_t>(y * m_cols + x)]);
                    m_entries[start.fetch_sub(1, std::memory_order_relaxed) - 1] = entry;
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

} // namespace Engine
