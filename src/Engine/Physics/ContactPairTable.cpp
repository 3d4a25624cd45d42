#include "Engine/Physics/ContactPairTable.h"

namespace Engine {

ContactPairTable::ContactPairTable() : m_index(256, kEmpty), m_shift(64 - 8) {
    m_pairs.reserve(128);
}

size_t ContactPairTable::SlotOf(uint64_t key) const {
    const size_t mask = m_index.size() - 1;
    size_t i = Home(key);
    while (m_index[i] != kEmpty && m_pairs[m_index[i]].key != key)
        i = (i + 1) & mask;
    return i;
}

ContactPair* ContactPairTable::Find(uint64_t key) {
    const uint32_t at = m_index[SlotOf(key)];
    return at == kEmpty ? nullptr : &m_pairs[at];
}

ContactPair& ContactPairTable::FindOrAdd(uint64_t key, bool& added) {
    if ((m_pairs.size() + 1) * 2 > m_index.size()) Grow();
    const size_t slot = SlotOf(key);
    added = m_index[slot] == kEmpty;
    if (added) {
        m_index[slot] = static_cast<uint32_t>(m_pairs.size());
        m_pairs.emplace_back().key = key;
    }
    return m_pairs[m_index[slot]];
}

void ContactPairTable::Erase(uint64_t key) {
    const size_t mask = m_index.size() - 1;
    size_t hole = SlotOf(key);
    const uint32_t at = m_index[hole];
    if (at == kEmpty) return;
    // Shift later entries of the run back so every lookup still meets its entry before a free slot.
    for (size_t next = (hole + 1) & mask; m_index[next] != kEmpty; next = (next + 1) & mask) {
        const size_t home = Home(m_pairs[m_index[next]].key);
        const bool between = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (between) continue;
        m_index[hole] = m_index[next];
        hole = next;
    }
    m_index[hole] = kEmpty;
    // The last pair moves into the gap.
    const uint32_t last = static_cast<uint32_t>(m_pairs.size() - 1);
    if (at != last) {
        m_pairs[at] = m_pairs[last];
        m_index[SlotOf(m_pairs[at].key)] = at;
    }
    m_pairs.pop_back();
}

void ContactPairTable::Grow() {
    m_index.assign(m_index.size() * 2, kEmpty);
    --m_shift;
    for (uint32_t i = 0; i < m_pairs.size(); ++i)
        m_index[SlotOf(m_pairs[i].key)] = i;
}

} // namespace Engine
