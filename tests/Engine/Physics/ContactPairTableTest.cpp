/*
 * Puts a table of contact pairs through random adds and erases and checks that its per-slot lists
 * still agree with a full scan of its pairs. The random numbers have a fixed seed, so a failure
 * repeats. The full comparison runs only every 97th round and at the end, while each single add or
 * erase is checked at once through Find.
 */
#include "Engine/Physics/ContactPairTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using Engine::ContactPairTable;

namespace {

// Takes its argument by value, so the caller's list keeps its order.
std::vector<uint64_t> Sorted(std::vector<uint64_t> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The table's own list of a slot's pairs against a scan of every pair.
void ExpectListsMatch(ContactPairTable& table, uint32_t slots) {
    for (uint32_t s = 0; s < slots; ++s) {
        std::vector<uint64_t> listed, scanned;
        table.KeysOf(s, listed);
        // A key holds one slot in each 32-bit half, so a pair belongs to slot s when either half
        // equals it.
        for (const auto& p : table.Pairs())
            if ((p.key >> 32) == s || static_cast<uint32_t>(p.key) == s) scanned.push_back(p.key);
        ASSERT_EQ(Sorted(listed), Sorted(scanned)) << "slot " << s;
    }
}

TEST(ContactPairTableTest, EachSlotListsItsOwnPairsThroughAddsAndErases) {
    constexpr uint32_t kSlots = 40;
    ContactPairTable table;
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> slot(0, kSlots - 1);
    for (int round = 0; round < 2000; ++round) {
        const uint32_t a = slot(rng), b = slot(rng);
        if (a == b) continue;
        const uint64_t key = ContactPairTable::Key(a, b);
        if (round % 3 == 0 && table.Find(key)) {
            table.Erase(key); // the last pair moves into its place
            EXPECT_EQ(table.Find(key), nullptr);
        } else {
            const bool had = table.Find(key) != nullptr;
            bool added = false;
            Engine::ContactPair& p = table.FindOrAdd(key, added);
            EXPECT_EQ(p.key, key);
            EXPECT_EQ(added, !had);
            EXPECT_EQ(&p, table.Find(key));
        }
        if (round % 97 == 0) ExpectListsMatch(table, kSlots);
    }
    ExpectListsMatch(table, kSlots);
    // Emptying one slot's pairs through its list leaves the others whole.
    std::vector<uint64_t> keys;
    table.KeysOf(3, keys);
    // The keys were copied out beforehand, so erasing pairs does not disturb this loop.
    for (uint64_t k : keys)
        table.Erase(k);
    keys.clear();
    table.KeysOf(3, keys);
    EXPECT_TRUE(keys.empty());
    ExpectListsMatch(table, kSlots);
}

} // namespace
