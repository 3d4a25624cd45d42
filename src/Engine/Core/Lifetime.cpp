#include "Engine/Core/Lifetime.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

class LifeSlab {
public:
    Lifetime* Take() {
        std::lock_guard lock(m_mutex);
        Lifetime* entry;
        if (!m_free.empty()) {
            entry = m_free.back();
            m_free.pop_back();
        } else {
            if (m_used == CHUNK_ENTRIES || m_chunks.empty()) {
                m_chunks.push_back(std::make_unique<Chunk>());
                m_used = 0;
            }
            entry = &m_chunks.back()->entries[m_used++];
        }
        entry->m_word.store(Lifetime::ALIVE | 1u, std::memory_order_relaxed);
        return entry;
    }

    void Give(Lifetime* entry) {
        entry->m_word.store(0, std::memory_order_relaxed);
        std::lock_guard lock(m_mutex);
        m_free.push_back(entry);
    }

    LifeSlabStats Stats() {
        std::lock_guard lock(m_mutex);
        LifeSlabStats stats;
        stats.entries = m_chunks.empty() ? 0 : (m_chunks.size() - 1) * CHUNK_ENTRIES + m_used;
        stats.free = m_free.size();
        return stats;
    }

private:
    // 16 KB a chunk: big enough that a crowd's lives sit in a few hundred chunks.
    static constexpr size_t CHUNK_ENTRIES = 4096;
    struct alignas(64) Chunk {
        Lifetime entries[CHUNK_ENTRIES];
    };

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    size_t m_used = 0; ///< entries handed out of the last chunk
    /// Last in, first out: the lives of objects just destroyed go to the next ones made.
    std::vector<Lifetime*> m_free;
};

namespace {
LifeSlab& Slab() {
    // Never freed: handles in statics and in runtimes torn down at exit may outlive any owner.
    static LifeSlab* slab = new LifeSlab;
    return *slab;
}
} // namespace

LifePtr LifePtr::Make() {
    return LifePtr(Slab().Take());
}

void LifePtr::Free(Lifetime* entry) {
    Slab().Give(entry);
}

LifeSlabStats GetLifeSlabStats() {
    return Slab().Stats();
}

} // namespace Engine
