#pragma once
#include <cstddef>
#include <vector>

namespace GameBase {

class Production;

/// Productions ordered as Product::Compare says (earliest expiry first, then creation number).
/// Only the first is ever needed in order, so this is a binary heap; each production keeps its
/// position, so removing a given one needs no search. A production is in at most one set.
/// Nothing allocates once the set has held as many productions as it ever will.
class ProductionSet {
public:
    bool Empty() const { return m_heap.empty(); }
    size_t Count() const { return m_heap.size(); }
    /// The earliest production, or null.
    Production* First() const { return m_heap.empty() ? nullptr : m_heap.front(); }
    bool Contains(const Production* p) const;
    void Insert(Production* p);
    /// Removes the production if this set holds it.
    void Erase(Production* p);
    /// Every member, in no particular order. Transient: do not store across changes.
    const std::vector<Production*>& Items() const { return m_heap; }
    void Clear();

private:
    static bool Before(const Production* a, const Production* b);
    void Place(size_t slot, Production* p);
    void SiftUp(size_t slot);
    void SiftDown(size_t slot);

    std::vector<Production*> m_heap;
};

} // namespace GameBase
