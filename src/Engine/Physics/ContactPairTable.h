#pragma once
#include "Engine/Physics/ContactPair.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

/// The touching collider pairs: kept densely for walking, found by key through an
/// open-addressing index, and listed per collider slot so a collider leaving the world finds its
/// own pairs without a scan. Grows, never shrinks, so a running game stops allocating once it
/// has seen its busiest step.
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
    /// Appends the keys of the slot's pairs to `out` (it is not cleared).
    void KeysOf(uint32_t slot, std::vector<uint64_t>& out) const;
    std::vector<ContactPair>& Pairs() { return m_pairs; }
    size_t Size() const { return m_pairs.size(); }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    size_t SlotOf(uint64_t key) const; ///< the index slot holding key, or of the free slot ending its run
    void Grow();
    int32_t& Head(uint32_t slot);
    void Link(int32_t at);
    void Unlink(int32_t at);
    void Relink(int32_t from, int32_t to); ///< the pair at `from` now sits at `to`

    std::vector<ContactPair> m_pairs;
    std::vector<uint32_t> m_index; ///< position in m_pairs, or kEmpty
    int m_shift;                   ///< 64 - log2 of the index size
    std::vector<int32_t> m_heads;  ///< first pair of each collider slot, or -1
};

} // namespace Engine
