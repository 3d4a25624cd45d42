#pragma once
#include "Engine/Physics/ContactPair.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

/// The touching collider pairs: kept densely for walking, found by key through an
/// open-addressing index. Grows, never shrinks, so a running game stops allocating once it has
/// seen its busiest step.
class ContactPairTable {
public:
    ContactPairTable();
    static uint64_t Key(uint32_t slotA, uint32_t slotB) {
        return slotA < slotB ? (uint64_t(slotA) << 32) | slotB : (uint64_t(slotB) << 32) | slotA;
    }
    /// The pair, or null. Transient: an Add or Erase may move pairs.
    ContactPair* Find(uint64_t key);
    /// The pair, added fresh (`added` true) if it was not there.
    ContactPair& FindOrAdd(uint64_t key, bool& added);
    /// Removes the pair; the last pair takes its place in Pairs().
    void Erase(uint64_t key);
    std::vector<ContactPair>& Pairs() { return m_pairs; }
    size_t Size() const { return m_pairs.size(); }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    size_t SlotOf(uint64_t key) const; ///< the index slot holding key, or of the free slot ending its run
    void Grow();

    std::vector<ContactPair> m_pairs;
    std::vector<uint32_t> m_index; ///< position in m_pairs, or kEmpty
    int m_shift;                   ///< 64 - log2 of the index size
};

} // namespace Engine
