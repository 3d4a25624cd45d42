/*
 * Checks that a polygon is split into convex pieces by comparing the number of pieces, their
 * winding and their summed area with known values, and that unusable input is refused. Area() and
 * RegularPolygon() supply the measure and the test shapes.
 */
#include "Engine/Physics/PolygonPartition.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Sums the cross products of neighbouring corners, with the modulo closing the loop from last to
// first. The result is signed: positive for counter-clockwise order, negative for clockwise.
float Area(const glm::vec2* p, int n) {
    float twice = 0.0f;
    for (int i = 0; i < n; ++i)
        twice += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return 0.5f * twice;
}

// Spreads n points evenly over the unit circle, counter-clockwise, so Area() of the result is
// positive.
std::vector<glm::vec2> RegularPolygon(int n) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n);
        pts.emplace_back(std::cos(a), std::sin(a));
    }
    return pts;
}

TEST(PolygonPartitionTest, SplitsIntoConvexPiecesOfTheSameArea) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> polygon;
        size_t pieces;
        float area;
    };
    const std::vector<glm::vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<glm::vec2> clockwise(square.rbegin(), square.rend());
    // Clockwise input is expected to give the same positive area as its mirror order. Where a
    // split into triangles is needed, n corners make n - 2 pieces: 10 for the twelve-gon and 4 for
    // the L, whose area is 4 * 1 + 1 * 3 = 7.
    const Case cases[] = {
        {"square", square, 1, 1.0f},
        {"clockwise square", clockwise, 1, 1.0f},
        {"square with a repeated and a straight-run point",
         {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}},
         1,
         1.0f},
        {"octagon", RegularPolygon(8), 1, Area(RegularPolygon(8).data(), 8)},
        {"twelve-gon (too many points for one piece)", RegularPolygon(12), 10,
         Area(RegularPolygon(12).data(), 12)},
        {"L", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 4, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<glm::vec2> vertices;
        std::vector<int> sizes;
        ASSERT_TRUE(PolygonPartition::Split(c.polygon, vertices, sizes));
        EXPECT_EQ(sizes.size(), c.pieces);
        float total = 0.0f;
        // All pieces share one flat vertex list, and sizes says how many points each takes. This
        // offset moves on by each size to find the next piece.
        size_t first = 0;
        for (int n : sizes) {
            // Box2D accepts at most 8 vertices in a polygon by default.
            EXPECT_LE(n, 8);
            const float a = Area(vertices.data() + first, n);
            EXPECT_GT(a, 0.0f) << "pieces wind counter-clockwise and have area";
            total += a;
            first += static_cast<size_t>(n);
        }
        // Matching areas show that no part was lost or covered twice, which the piece count alone
        // would not.
        EXPECT_NEAR(total, c.area, 1e-4f);
    }
}

TEST(PolygonPartitionTest, RefusesWhatIsNoPolygon) {
    // In order: no points, too few points, points on one line, repeats that leave only two
    // different points, and a coordinate that is not a number.
    const std::vector<std::vector<glm::vec2>> bad = {{},
                                                     {{0, 0}, {1, 1}},
                                                     {{0, 0}, {1, 1}, {2, 2}},
                                                     {{0, 0}, {0, 0}, {0, 0}, {1, 0}},
                                                     {{0, 0}, {1, 0}, {NAN, 1}}};
    for (const auto& polygon : bad) {
        std::vector<glm::vec2> vertices;
        std::vector<int> sizes;
        EXPECT_FALSE(PolygonPartition::Split(polygon, vertices, sizes)) << polygon.size() << " points";
        // A refused polygon must leave no pieces, so a caller that loops over sizes builds
        // nothing.
        EXPECT_TRUE(sizes.empty());
    }
}

} // namespace
