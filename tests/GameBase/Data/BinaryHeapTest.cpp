/*
 * Tests a binary min-heap built of linked nodes that are also kept in a list by index.
 * ExpectWellFormed checks that the links, the indices and the ordering agree, and the tests call
 * it between operations. One test compares thousands of mixed operations with a plain vector,
 * another pins down where equal values end up.
 */
#include "GameBase/Data/BinaryHeap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using GameBase::Data::BinaryHeap;

namespace {

// Every node k sits at NodeList[k], under node k / 2, in child slot k % 2; Root and Last match.
template <class T> void ExpectWellFormed(const BinaryHeap<T>& heap) {
    const auto& nodes = heap.NodeList();
    // A failed ASSERT leaves just this helper, not the calling test.
    ASSERT_FALSE(nodes.empty());
    EXPECT_FALSE(nodes[0]->HasValue());
    EXPECT_EQ(nodes[0]->Parent, nodes[0].get()) << "the sentinel is its own parent";
    EXPECT_EQ(heap.Root(), nodes.size() > 1 ? nodes[1].get() : nodes[0].get());
    EXPECT_EQ(heap.Last(), nodes.back().get());
    for (size_t k = 1; k < nodes.size(); ++k) {
        const auto* node = nodes[k].get();
        ASSERT_TRUE(node->HasValue());
        EXPECT_EQ(node->Index, static_cast<int>(k));
        EXPECT_EQ(node->Parent, nodes[k / 2].get());
        // Node 1 hangs under the sentinel, which holds no value, so there is nothing to compare it
        // with.
        if (k > 1) {
            EXPECT_EQ(node->Parent->Childs[k % 2], node);
            EXPECT_LE(*node->Parent->Value, *node->Value) << "heap order at node " << k;
        }
        for (int slot = 0; slot < 2; ++slot) {
            // The children of node k are 2k and 2k + 1: node 2 has node 4 in slot 0 and node 5 in
            // slot 1. A slot past the end of the list must be null, so removed nodes may leave no
            // stale link.
            const size_t child = 2 * k + static_cast<size_t>(slot);
            EXPECT_EQ(node->Childs[static_cast<size_t>(slot)],
                      child < nodes.size() ? nodes[child].get() : nullptr);
        }
    }
}

// Ordered by key alone; `order` takes no part, so it tells apart values that compare equal.
struct Stamped {
    int key;
    int order;
    int CompareTo(const Stamped& other) const { return key < other.key ? -1 : (key > other.key ? 1 : 0); }
};

} // namespace

TEST(BinaryHeapTest, PopsInAscendingOrderThenNone) {
    BinaryHeap<int> heap;
    EXPECT_EQ(heap.Peek(), nullptr);
    EXPECT_FALSE(heap.Pop().has_value());
    for (int v : {5, 3, 8, 1})
        heap.Add(v);
    ExpectWellFormed(heap);
    ASSERT_NE(heap.Peek(), nullptr);
    EXPECT_EQ(*heap.Peek(), 1);
    std::vector<int> popped;
    while (auto v = heap.Pop()) {
        popped.push_back(*v);
        // Also runs after the last pop, when just the sentinel remains.
        ExpectWellFormed(heap);
    }
    EXPECT_EQ(popped, (std::vector<int>{1, 3, 5, 8}));
    EXPECT_FALSE(heap.Pop().has_value());
    EXPECT_EQ(heap.Count(), 0);
}

TEST(BinaryHeapTest, StaysAHeapUnderMixedAddsAndPops) {
    // A fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 rng(12345);
    BinaryHeap<int> heap;
    std::vector<int> reference;
    for (int round = 0; round < 2000; ++round) {
        // Adds about two times in three, so the heap tends to grow; an empty one gets an add, as
        // there is nothing to pop.
        if (reference.empty() || rng() % 3 != 0) {
            const int v = static_cast<int>(rng() % 50); // many equal values
            heap.Add(v);
            reference.push_back(v);
        } else {
            auto smallest = std::min_element(reference.begin(), reference.end());
            auto popped = heap.Pop();
            ASSERT_TRUE(popped.has_value());
            ASSERT_EQ(*popped, *smallest) << "round " << round;
            reference.erase(smallest);
        }
        ASSERT_EQ(heap.Count(), static_cast<int>(reference.size()));
        // Walks the whole heap, so it runs on every 97th round instead of each one.
        if (round % 97 == 0) ExpectWellFormed(heap);
    }
}

TEST(BinaryHeapTest, UsesCompareToAndEqualValuesDoNotPassEachOther) {
    BinaryHeap<Stamped> heap;
    heap.Add({2, 0});
    heap.Add({2, 1}); // equal to its parent: stays below it
    // Enters as node 3 under node 1, is smaller than {2, 0} and swaps with it. That leaves {1, 2}
    // at the root, {2, 1} untouched at node 2 and {2, 0} at node 3.
    heap.Add({1, 2});
    EXPECT_EQ(heap.NodeList()[1]->Value->order, 2);
    EXPECT_EQ(heap.NodeList()[2]->Value->order, 1);
    EXPECT_EQ(heap.NodeList()[3]->Value->order, 0);
    EXPECT_EQ(heap.Pop()->order, 2);
    // {2,0} comes back to the root and does not sink past its equal child.
    EXPECT_EQ(heap.Pop()->order, 0);
    EXPECT_EQ(heap.Pop()->order, 1);
    EXPECT_FALSE(heap.Pop());
}
