/*
 * Keeps the components of one frame phase in buckets sorted by execution order, and records each
 * one's index in the component itself so removal needs no search. That slot is -1 when absent, -2
 * when waiting for a walk to end, otherwise the index in its bucket. The bucket is found again
 * through m_dispatchOrder, so that value must stay the same while the component is listed.
 */
#include "Engine/Core/DispatchList.h"

#include "Engine/Core/Component.h"

#include <algorithm>

namespace Engine {

int32_t& DispatchList::SlotOf(Component* c) const {
    return c->m_dispatchSlot[m_phase];
}

bool DispatchList::IdleHere(const Component* c) const {
    return (c->m_idleHooks & (1u << m_phase)) != 0;
}

DispatchList::Bucket* DispatchList::FindBucket(int order) {
    auto it = std::lower_bound(m_buckets.begin(), m_buckets.end(), order,
                               [](const Bucket& b, int o) { return b.order < o; });
    return (it != m_buckets.end() && it->order == order) ? &*it : nullptr;
}

void DispatchList::Add(Component* c) {
    if (SlotOf(c) != -1) return;
    Bucket* bucket = FindBucket(c->m_dispatchOrder);
    if (!bucket) {
        if (m_walking > 0) {
            m_deferred.push_back(c);
            SlotOf(c) = -2; // waiting for the walk to end
            return;
        }
        auto it = std::lower_bound(m_buckets.begin(), m_buckets.end(), c->m_dispatchOrder,
                                   [](const Bucket& b, int o) { return b.order < o; });
        it = m_buckets.insert(it, Bucket{c->m_dispatchOrder, {}});
        it->items.reserve(256);
        bucket = &*it;
    }
    // The slot is the size before the push: with 3 items the new one gets index 3.
    SlotOf(c) = static_cast<int32_t>(bucket->items.size());
    bucket->items.push_back(Entry{c, IdleHere(c), c->m_asksAhead});
    ++m_count;
}

void DispatchList::Remove(Component* c) {
    if (SlotOf(c) == -2) {
        // Nulling the entry, not erasing it, is enough, as AddDeferred skips nulls.
        for (auto& d : m_deferred)
            if (d == c) d = nullptr;
        SlotOf(c) = -1;
        return;
    }
    if (SlotOf(c) < 0) return;
    Bucket* bucket = FindBucket(c->m_dispatchOrder);
    // The emptied entry stays, so the other slots remain valid and a running walk does not shift.
    bucket->items[static_cast<size_t>(SlotOf(c))] = Entry{nullptr, false, false};
    SlotOf(c) = -1;
    --m_count;
    ++m_holes;
}

void DispatchList::RefreshIdle(Component* c) {
    // A deferred component takes its idle bit when it is added.
    if (SlotOf(c) < 0) return;
    FindBucket(c->m_dispatchOrder)->items[static_cast<size_t>(SlotOf(c))].idle = IdleHere(c);
}

void DispatchList::AddDeferred() {
    std::vector<Component*> deferred;
    deferred.swap(m_deferred);
    for (Component* c : deferred)
        if (c) {
            // Add ignores a component whose slot is not -1, so the waiting mark is cleared first.
            SlotOf(c) = -1;
            Add(c);
        }
}

void DispatchList::Compact() {
    for (auto& bucket : m_buckets) {
        size_t out = 0;
        for (size_t i = 0; i < bucket.items.size(); ++i) {
            const Entry e = bucket.items[i];
            if (!e.component) continue;
            // Live entries slide down in order and their slots follow: A, hole, B leaves B at
            // index 1.
            SlotOf(e.component) = static_cast<int32_t>(out);
            bucket.items[out++] = e;
        }
        bucket.items.resize(out);
    }
    m_holes = 0;
}

} // namespace Engine
