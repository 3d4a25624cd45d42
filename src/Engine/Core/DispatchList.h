#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Prefetch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Component;

/// The components that receive one per-frame hook, grouped in buckets by execution order.
/// Removal clears the slot (O(1)); once cleared slots pile up (a quarter of the list) the buckets
/// are compacted before a walk, never during one: compacting rewrites every component's place,
/// and pooled objects come and go every frame. A new bucket is never inserted during a walk (it
/// would shift the walk): such adds wait for its end. A component idle in this phase keeps its
/// place but is passed over; the flag sits in the list, so passing it over reads no component.
class DispatchList {
public:
    /// `phase` picks the component's place slot this list uses (0 to 2: one list per hook).
    explicit DispatchList(int phase) : m_phase(phase) {}

    void Add(Component* c);
    void Remove(Component* c);
    /// Takes the component's idle bit for this phase (Component::IdleHooks) into its place.
    void RefreshIdle(Component* c);
    /// Entries, idle ones included.
    size_t Count() const { return m_count; }

    /// Calls fn(component) on each live entry, lower execution order first, then insertion order.
    /// Entries added during the walk are visited if they land after the cursor.
    template <class Fn> void ForEach(Fn&& fn) {
        if (m_walking == 0 && m_holes > 16 && m_holes * 4 > m_count) Compact();
        ++m_walking;
        const auto hook = static_cast<FrameHook>(1u << m_phase);
        for (size_t b = 0; b < m_buckets.size(); ++b) {
            for (size_t i = 0; i < m_buckets[b].items.size(); ++i) {
                // Thousands of components lie all over the heap: the walk's own cost is the wait
                // for each one's first lines. Asking for later ones ahead overlaps those waits
                // with the hooks' work: the component's lines first, then (once they are in) the
                // component itself for what its hook reads. The items are read anew each time,
                // as a hook may add to the bucket, move it, or remove a later component.
                const auto& items = m_buckets[b].items;
                const size_t count = items.size();
                // A game component's own fields begin after the engine's, a few lines in.
                if (i + kPrefetchAhead < count)
                    PrefetchLines(items[i + kPrefetchAhead].component, kPrefetchLines);
                if (i + kAskAhead < count) AskAhead(items[i + kAskAhead], hook, 0);
                if (i + kAskAheadDeep < count) AskAhead(items[i + kAskAheadDeep], hook, 1);
                const Entry e = items[i];
                if (e.component && !e.idle) fn(e.component);
            }
        }
        --m_walking;
        if (m_walking == 0 && !m_deferred.empty()) AddDeferred();
    }

private:
    static constexpr size_t kPrefetchAhead = 8;
    static constexpr size_t kPrefetchLines = 3;
    static constexpr size_t kAskAhead = 4;
    static constexpr size_t kAskAheadDeep = 2;
    struct Entry {
        Component* component;
        bool idle;
        bool asks; ///< the component asked to be told ahead (Component::AskAheadInWalks)
    };
    static void AskAhead(const Entry& e, FrameHook hook, int depth) {
        if (e.component && e.asks && !e.idle) e.component->PrefetchFor(hook, depth);
    }
    struct Bucket {
        int order;
        std::vector<Entry> items;
    };
    Bucket* FindBucket(int order);
    void Compact();
    void AddDeferred();

    int32_t& SlotOf(Component* c) const;
    bool IdleHere(const Component* c) const;

    int m_phase;
    std::vector<Bucket> m_buckets;
    size_t m_count = 0;
    size_t m_holes = 0;
    int m_walking = 0;
    std::vector<Component*> m_deferred; ///< added during a walk under an order with no bucket yet
};

} // namespace Engine
