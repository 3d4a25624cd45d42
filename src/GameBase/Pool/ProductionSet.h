#pragma once
#include <cstddef>
#include <vector>

namespace GameBase {

class Production;

/// Productions ordered as Product::Compare says (earliest expiry first, then creation number).
/// Only the first is ever needed in order, so this is a binary heap; each production keeps its
/// position, so removing a given one needs no search. A production is in at most one set.
/// Nothing allocates once the set has held as many productions as it ever will. The heap keeps
/// each member's sort key beside it, so sifting reads only the heap, not the productions.
class ProductionSet {
public:
    bool Empty() const { return m_heap.empty(); }
    size_t Count() const { return m_heap.size(); }
    /// The earliest production, or null.
    Production* First() const { return m_heap.empty() ? nullptr : m_heap.front().p; }
    bool Contains(const Production* p) const;
    void Insert(Production* p);
    /// Removes the production if this set holds it.
    void Erase(Production* p);
    /// Calls fn(Production*) for every member, in no particular order. fn must not change the set.
    template <class Fn> void ForEach(Fn&& fn) const {
        for (const Entry& e : m_heap)
            fn(e.p);
    }
    void Clear();

private:
    /// The member's expiry and creation number when it went in (they do not change while it is
    /// in a set): the order Product::Compare gives, without reading the production.
    struct Entry {
        float expire;
        int index;
        Production* p;
    };
    static bool Before(const Entry& a, const Entry& b) {
        return a.expire < b.expire || (a.expire == b.expire && a.index < b.index);
    }
    void Place(size_t slot, const Entry& e);
    void SiftUp(size_t slot);
    void SiftDown(size_t slot);

    std::vector<Entry> m_heap;
};

} // namespace GameBase
