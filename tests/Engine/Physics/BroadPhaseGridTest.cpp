/*
 * Compares the pairs a grid reports for many boxes with those found by testing every box against
 * every other. Each test fills parallel arrays of boxes, mover flags and sometimes layers, calls
 * Build, then collects from ForEachPair; index i means the same box in all the arrays. No pair
 * list is written out by hand, because BruteForce works out the expected set from the same input.
 * One case also compares the order of the pairs between one thread and six.
 */
#include "Engine/Physics/BroadPhaseGrid.h"

#include "Engine/Core/WorkerPool.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>
#include <vector>

using Engine::BroadPhaseGrid;

namespace {

// Takes the lower corner and a size, not two corners: Box(3, 3, 1, 1) reaches from 3 to 4 on both
// axes.
b2AABB Box(float x, float y, float w, float h) {
    b2AABB b;
    b.lowerBound.Set(x, y);
    b.upperBound.Set(x + w, y + h);
    return b;
}

// Every pair of overlapping boxes with a mover, whose layers collide, the slow way.
std::set<std::pair<uint32_t, uint32_t>> BruteForce(const std::vector<b2AABB>& boxes,
                                                   const std::vector<uint8_t>& movers,
                                                   const std::vector<uint8_t>& layers = {},
                                                   const Engine::LayerCollisionMatrix& matrix = {}) {
    std::set<std::pair<uint32_t, uint32_t>> pairs;
    // With no layers given, every box counts as layer 0, so the matrix is asked only about layer 0
    // against itself.
    auto layerOf = [&](uint32_t i) { return layers.empty() ? 0 : layers[i]; };
    // b starts above a, so each pair is stored once with the smaller index first, the same form
    // the grid has to report.
    for (uint32_t a = 0; a < boxes.size(); ++a)
        for (uint32_t b = a + 1; b < boxes.size(); ++b)
            if ((movers[a] || movers[b]) && matrix.Collides(layerOf(a), layerOf(b)) &&
                BroadPhaseGrid::Touch(boxes[a], boxes[b]))
                pairs.insert({a, b});
    return pairs;
}

TEST(BroadPhaseGridTest, FindsEveryOverlappingPairWithAMoverExactlyOnce) {
    struct Case {
        const char* what;
        int count;
        float area;  ///< side of the square the boxes lie in
        float cell;  ///< asked cell size
        bool extras; ///< long walls, a huge box, strays far off, boxes meeting edge to edge
        bool layers; ///< boxes on four layers, of which some pairs never collide
    };
    const Case cases[] = {
        {"a sparse crowd", 400, 60.0f, 1.0f, false, false},
        {"a dense crowd", 600, 12.0f, 0.5f, false, false},
        {"cells far smaller than the boxes", 300, 20.0f, 0.01f, false, false},
        {"cells larger than the area", 200, 10.0f, 50.0f, false, false},
        {"walls, a huge box and strays", 500, 40.0f, 0.8f, true, false},
        {"a dense crowd on layers", 600, 12.0f, 0.5f, false, true},
        {"walls, a huge box and strays on layers", 500, 40.0f, 0.8f, true, true},
    };
    // Layer 1 never meets itself (as bullets), 3 meets only layer 0.
    Engine::LayerCollisionMatrix matrix;
    // Each pair of layers is switched off once, in either order, so the picture above relies on
    // one entry covering both orders.
    matrix.Set(1, 1, false);
    matrix.Set(2, 3, false);
    matrix.Set(3, 1, false);
    matrix.Set(3, 3, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> pos(0.0f, c.area), size(0.05f, 1.5f);
        std::vector<b2AABB> boxes;
        std::vector<uint8_t> movers;
        for (int i = 0; i < c.count; ++i) {
            boxes.push_back(Box(pos(rng), pos(rng), size(rng), size(rng)));
            // Every third box stays still, so the crowd also holds overlaps between two still
            // boxes, which must not be reported.
            movers.push_back(i % 3 != 0);
        }
        if (c.extras) {
            boxes.push_back(Box(-1.0f, -1.0f, c.area + 2.0f, 0.5f)); // walls across the whole area
            boxes.push_back(Box(-1.0f, 0.0f, 0.5f, c.area));
            boxes.push_back(Box(-1e6f, -1e6f, 2e6f, 2e6f)); // covers everything, and moves
            boxes.push_back(Box(-2e6f, -2e6f, 4e6f, 4e6f)); // covers everything, stays
            boxes.push_back(Box(-1e5f, 2.0f, 2e5f, 1e5f));  // a big mover over half of it
            // Floats of this size lie 1 apart, so 1e7 + 0.5 rounds back to 1e7 and the first two
            // strays coincide. Both move, so they form a pair that must be found far away from the
            // crowd.
            boxes.push_back(Box(1e7f, 1e7f, 1.0f, 1.0f));   // strays, a mover and not
            boxes.push_back(Box(1e7f + 0.5f, 1e7f, 1.0f, 1.0f));
            boxes.push_back(Box(-3e7f, 5.0f, 1.0f, 1.0f));
            // These share only the line x = 4. Whether that counts is decided by Touch, which
            // BruteForce uses as well, so the grid must agree with its own test.
            boxes.push_back(Box(3.0f, 3.0f, 1.0f, 1.0f)); // edge to edge with the next
            boxes.push_back(Box(4.0f, 3.0f, 1.0f, 1.0f));
            // One flag for each of the ten boxes above, in the order they were pushed: the second
            // wall, the larger cover-all box and the stray at -3e7 stay still. Adding or moving a
            // box means changing these indices.
            for (int i = 0; i < 10; ++i)
                movers.push_back(i != 1 && i != 3 && i != 7);
        }
        std::vector<uint8_t> layers;
        if (c.layers)
            for (size_t i = 0; i < boxes.size(); ++i)
                layers.push_back(static_cast<uint8_t>(rng() % 4));
        BroadPhaseGrid grid;
        if (c.layers)
            grid.Build(boxes.data(), movers.data(), layers.data(), static_cast<uint32_t>(boxes.size()),
                       c.cell, matrix);
        else
            grid.Build(boxes.data(), movers.data(), static_cast<uint32_t>(boxes.size()), c.cell);
        // A multiset keeps repeats, so a pair reported twice, say from two cells both boxes lie
        // in, makes the size differ. The plain set below would hide it.
        std::multiset<std::pair<uint32_t, uint32_t>> found;
        grid.ForEachPair([&](uint32_t a, uint32_t b) {
            EXPECT_LT(a, b);
            found.insert({a, b});
        });
        const auto expected =
            c.layers ? BruteForce(boxes, movers, layers, matrix) : BruteForce(boxes, movers);
        EXPECT_EQ(found.size(), expected.size()) << "each pair once";
        const std::set<std::pair<uint32_t, uint32_t>> distinct(found.begin(), found.end());
        EXPECT_EQ(distinct, expected);
    }
}

TEST(BroadPhaseGridTest, ABigCrowdIsBinnedAndPairedTheSameOnOneThreadAsOnMany) {
    // Enough boxes to be binned in runs on the worker threads, and big ones among them.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(0.0f, 120.0f), size(0.05f, 1.2f);
    std::vector<b2AABB> boxes;
    std::vector<uint8_t> movers;
    for (int i = 0; i < 20000; ++i) {
        // Boxes 7, 5007, 10007 and 15007 become walls across the whole area, and all four are
        // movers.
        boxes.push_back(i % 5000 == 7 ? Box(-1.0f, pos(rng), 122.0f, 0.5f)
                                      : Box(pos(rng), pos(rng), size(rng), size(rng)));
        movers.push_back(i % 4 != 0);
    }
    auto pairs = [&](int threads) {
        Engine::WorkerPool::Shared().SetThreads(threads);
        BroadPhaseGrid grid;
        grid.Build(boxes.data(), movers.data(), static_cast<uint32_t>(boxes.size()), 0.5f);
        std::vector<std::pair<uint32_t, uint32_t>> found;
        grid.ForEachPair([&](uint32_t a, uint32_t b) { found.emplace_back(a, b); });
        return found;
    };
    // The shared pool outlives this test, so its thread count is noted here and put back before
    // the checks.
    const int before = Engine::WorkerPool::Shared().Threads();
    const auto alone = pairs(1);
    const auto shared = pairs(6);
    Engine::WorkerPool::Shared().SetThreads(before);
    EXPECT_EQ(alone, shared) << "the same pairs in the same order";
    // This makes about 200 million box tests for 20000 boxes, so it is done once and only the
    // six-thread result is held against it.
    const auto expected = BruteForce(boxes, movers);
    const std::set<std::pair<uint32_t, uint32_t>> distinct(shared.begin(), shared.end());
    EXPECT_EQ(distinct, expected);
    EXPECT_EQ(shared.size(), expected.size());
}

TEST(BroadPhaseGridTest, NothingMovesNoPairs) {
    // The boxes overlap between 0.5 and 1 on both axes, so only the missing movers can keep the
    // count at 0.
    const std::vector<b2AABB> boxes{Box(0, 0, 1, 1), Box(0.5f, 0.5f, 1, 1)};
    const std::vector<uint8_t> movers{0, 0};
    BroadPhaseGrid grid;
    grid.Build(boxes.data(), movers.data(), 2, 1.0f);
    int pairs = 0;
    grid.ForEachPair([&](uint32_t, uint32_t) { ++pairs; });
    EXPECT_EQ(pairs, 0);
}

} // namespace
