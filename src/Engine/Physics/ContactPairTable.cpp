/*
 * Keeps the pairs in a dense vector and finds them through a hash index with linear probing, which
 * holds positions in that vector. Each pair is also threaded onto two doubly linked lists, one for
 * each of its collider slots, again by position. Erasing moves the last pair into the gap, so the
 * index and both lists have to be corrected in the same call.
 */
#include "Engine/Physics/ContactPairTable.h"

namespace Engine {
namespace {

uint32_t SlotA(const ContactPair& p) {
    return static_cast<uint32_t>(p.key >> 32);
}
uint32_t SlotB(const ContactPair& p) {
    return static_cast<uint32_t>(p.key);
}
// A pair is on the lists of both its slots; these pick the links of one of them.
int32_t& NextFor(ContactPair& p, uint32_t slot) {
    return SlotA(p) == slot ? p.nextA : p.nextB;
}
int32_t& PrevFor(ContactPair& p, uint32_t slot) {
    return SlotA(p) == slot ? p.prevA : p.prevB;
}

} // namespace

// 256 index slots are 2^8, so a shift of 56 leaves the top 8 bits of the hash as the home slot.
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
    // Keeps the index at most half full, so a probe always reaches a free slot and ends; with 128
    // pairs in 256 slots the next call grows it. This comes before SlotOf because growing moves
    // the index slots.
    if ((m_pairs.size() + 1) * 2 > m_index.size()) Grow();
    const size_t slot = SlotOf(key);
    added = m_index[slot] == kEmpty;
    if (added) {
        const auto at = static_cast<uint32_t>(m_pairs.size());
        m_index[slot] = at;
        m_pairs.emplace_back().key = key;
        Link(static_cast<int32_t>(at));
    }
    return m_pairs[m_index[slot]];
}

void ContactPairTable::Erase(uint64_t key) {
    const size_t mask = m_index.size() - 1;
    size_t hole = SlotOf(key);
    const uint32_t at = m_index[hole];
    if (at == kEmpty) return;
    // Unlinked while the pair is still at its old position, which its neighbours' links name.
    Unlink(static_cast<int32_t>(at));
    // Shift later entries of the run back so every lookup still meets its entry before a free slot.
    for (size_t next = (hole + 1) & mask; m_index[next] != kEmpty; next = (next + 1) & mask) {
        const size_t home = Home(m_pairs[m_index[next]].key);
        // An entry stays when its home lies after the hole, up to its own place, counted around
        // the end of the index; moved back, it would sit before its home and never be found. With
        // the hole at 5 and next at 7, home 6 stays and home 4 moves.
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
        // Done before pop_back: the index still names the old last position, and SlotOf compares
        // the key stored there.
        m_index[SlotOf(m_pairs[at].key)] = at;
        Relink(static_cast<int32_t>(last), static_cast<int32_t>(at));
    }
    m_pairs.pop_back();
}

void ContactPairTable::KeysOf(uint32_t slot, std::vector<uint64_t>& out) const {
    if (slot >= m_heads.size()) return;
    for (int32_t at = m_heads[slot]; at >= 0;) {
        const ContactPair& p = m_pairs[static_cast<size_t>(at)];
        out.push_back(p.key);
        at = SlotA(p) == slot ? p.nextA : p.nextB;
    }
}

void ContactPairTable::Grow() {
    m_index.assign(m_index.size() * 2, kEmpty);
    // Doubling the index needs one more bit of the hash. Positions in m_pairs don't change, so the
    // lists stay valid.
    --m_shift;
    for (uint32_t i = 0; i < m_pairs.size(); ++i)
        m_index[SlotOf(m_pairs[i].key)] = i;
}

int32_t& ContactPairTable::Head(uint32_t slot) {
    if (slot >= m_heads.size()) m_heads.resize(slot + 1, -1);
    return m_heads[slot];
}

void ContactPairTable::Link(int32_t at) {
    for (const uint32_t slot :
         {SlotA(m_pairs[static_cast<size_t>(at)]), SlotB(m_pairs[static_cast<size_t>(at)])}) {
        ContactPair& p = m_pairs[static_cast<size_t>(at)];
        int32_t& head = Head(slot);
        PrevFor(p, slot) = -1;
        NextFor(p, slot) = head;
        if (head >= 0) PrevFor(m_pairs[static_cast<size_t>(head)], slot) = at;
        head = at;
    }
}

void ContactPairTable::Unlink(int32_t at) {
    ContactPair& p = m_pairs[static_cast<size_t>(at)];
    for (const uint32_t slot : {SlotA(p), SlotB(p)}) {
        const int32_t prev = PrevFor(p, slot);
        const int32_t next = NextFor(p, slot);
        if (prev >= 0)
            NextFor(m_pairs[static_cast<size_t>(prev)], slot) = next;
        else
            Head(slot) = next;
        if (next >= 0) PrevFor(m_pairs[static_cast<size_t>(next)], slot) = prev;
    }
}

// The moved pair carries its own links along, so only its neighbours and the list heads still name
// the old position.
void ContactPairTable::Relink(int32_t from, int32_t to) {
    ContactPair& p = m_pairs[static_cast<size_t>(to)];
    for (const uint32_t slot : {SlotA(p), SlotB(p)}) {
        const int32_t prev = PrevFor(p, slot);
        const int32_t next = NextFor(p, slot);
        if (prev >= 0)
            NextFor(m_pairs[static_cast<size_t>(prev)], slot) = to;
        else if (Head(slot) == from)
            Head(slot) = to;
        if (next >= 0) PrevFor(m_pairs[static_cast<size_t>(next)], slot) = to;
    }
}

} // namespace Engine
