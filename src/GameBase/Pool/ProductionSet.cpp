/*
 * Keeps productions in a binary heap whose entries carry copied sort keys, while each production
 * stores its own slot. Place writes the entry and the slot together, so Erase can go straight to a
 * member.
 */
#include "GameBase/Pool/ProductionSet.h"

#include "GameBase/Pool/Product.h"
#include "GameBase/Pool/Production.h"

namespace GameBase {

// The slot alone proves nothing, since a member of another set may have the same number; the entry
// there must also point back to p.
bool ProductionSet::Contains(const Production* p) const {
    return p->m_slot >= 0 && static_cast<size_t>(p->m_slot) < m_heap.size() &&
           m_heap[static_cast<size_t>(p->m_slot)].p == p;
}

void ProductionSet::Place(size_t slot, const Entry& e) {
    m_heap[slot] = e;
    e.p->m_slot = static_cast<int>(slot);
}

void ProductionSet::Insert(Production* p) {
    if (Contains(p)) return;
    m_heap.push_back(Entry{p->ExpireTime(), p->Index(), p});
    p->m_slot = static_cast<int>(m_heap.size() - 1);
    SiftUp(m_heap.size() - 1);
}

void ProductionSet::Erase(Production* p) {
    if (!Contains(p)) return;
    const size_t slot = static_cast<size_t>(p->m_slot);
    p->m_slot = -1;
    const Entry last = m_heap.back();
    m_heap.pop_back();
    // When p was the last entry, its slot no longer exists and nothing needs refilling.
    if (last.p == p) return;
    Place(slot, last);
    // The moved entry may come from another branch and be earlier than its new parent. In expiries
    // 1, 10, 2, 11, 12, 3, erasing 11 puts 3 below 10, so it must rise.
    SiftUp(slot);
    SiftDown(static_cast<size_t>(last.p->m_slot));
}

void ProductionSet::Clear() {
    for (const Entry& e : m_heap)
        e.p->m_slot = -1;
    m_heap.clear();
}

void ProductionSet::SiftUp(size_t slot) {
    const Entry e = m_heap[slot];
    while (slot > 0) {
        const size_t parent = (slot - 1) / 2;
        if (!Before(e, m_heap[parent])) break;
        Place(slot, m_heap[parent]);
        slot = parent;
    }
    Place(slot, e);
}

void ProductionSet::SiftDown(size_t slot) {
    const Entry e = m_heap[slot];
    const size_t count = m_heap.size();
    for (;;) {
        size_t child = slot * 2 + 1;
        if (child >= count) break;
        if (child + 1 < count && Before(m_heap[child + 1], m_heap[child])) ++child;
        if (!Before(m_heap[child], e)) break;
        Place(slot, m_heap[child]);
        slot = child;
    }
    Place(slot, e);
}

} // namespace GameBase
