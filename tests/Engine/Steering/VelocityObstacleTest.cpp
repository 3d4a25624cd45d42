/*
 * Checks the two parts of local avoidance: turning a pair of agents into half-planes of allowed
 * velocities and solving for the best velocity within them, and finding neighbours through a grid.
 * Avoid yields one plane per pair, and Solve takes an array of planes with a preferred velocity
 * and a top speed. The grid must be built before it is searched, and its visitor steers the search
 * through the value it returns.
 */
#include "Engine/Steering/VelocityObstacle.h"
#include "Engine/Steering/NeighbourGrid.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace Engine::Steering;

namespace {

TEST(VelocityObstacleTest, HeadOnAgentsEachTakeHalfTheTurn) {
    // Two agents of radius 0.5 walking at each other at 1 unit/s, 4 units apart.
    const VelocityObstacle::Agent left{{0, 0}, {1, 0}, 0.5f, 0};
    // With 4 units between centres, radii adding up to 1 and a closing speed of 2, they would
    // touch after about 1.5 s, well inside the horizon of 4. The 0.01 offset keeps the meeting
    // from being perfectly symmetric.
    const VelocityObstacle::Agent right{{4, 0.01f}, {-1, 0}, 0.5f, 1};
    const HalfPlane forLeft = VelocityObstacle::Avoid(left, right, 4.0f, 1.0f / 60.0f);
    const HalfPlane forRight = VelocityObstacle::Avoid(right, left, 4.0f, 1.0f / 60.0f);
    EXPECT_GT(forLeft.Violation(left.velocity), 0.0f) << "keeping on collides within the horizon";
    EXPECT_NEAR(forLeft.normal.x, -forRight.normal.x, 1e-5f) << "mirror images";
    EXPECT_NEAR(forLeft.normal.y, -forRight.normal.y, 1e-5f);
    const glm::vec2 vl = VelocityObstacle::Solve(&forLeft, 1, left.velocity, 1.0f);
    const glm::vec2 vr = VelocityObstacle::Solve(&forRight, 1, right.velocity, 1.0f);
    EXPECT_LE(forLeft.Violation(vl), 1e-5f);
    EXPECT_LT(vl.y * vr.y, 0.0f) << "they sidestep to opposite sides";
    EXPECT_LE(glm::length(vl), 1.0f + 1e-5f);
}

TEST(VelocityObstacleTest, SolveStaysInsideThePlanesOrViolatesThemLeast) {
    struct Case {
        const char* what;
        std::vector<HalfPlane> planes;
        glm::vec2 preferred;
        float maxSpeed;
        glm::vec2 expected;
    };
    // A plane is a point on its edge and a normal towards the allowed side: {{0, 0.5}, {0, 1}}
    // means y >= 0.5, and {{0.2, 0}, {-1, 0}} means x <= 0.2. Together they move the preferred
    // (0.5, 0) to their corner (0.2, 0.5).
    const Case cases[] = {
        {"free: the preferred velocity", {}, {0.3f, 0.4f}, 1.0f, {0.3f, 0.4f}},
        {"free but too fast: cut to the maximum", {}, {3, 4}, 1.0f, {0.6f, 0.8f}},
        {"one plane: the nearest allowed point", {{{0, 0.5f}, {0, 1}}}, {0.5f, 0}, 1.0f, {0.5f, 0.5f}},
        {"two planes: their corner",
         {{{0, 0.5f}, {0, 1}}, {{0.2f, 0}, {-1, 0}}},
         {0.5f, 0},
         1.0f,
         {0.2f, 0.5f}},
        {"a plane beyond the speed disc: as near as the disc allows",
         {{{0, 2}, {0, 1}}},
         {0, 0},
         1.0f,
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 v =
            VelocityObstacle::Solve(c.planes.data(), c.planes.size(), c.preferred, c.maxSpeed);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    }
    // y >= 0.6 and y <= 0.4 cannot both hold: the least violation is halfway, 0.1 for each.
    const HalfPlane opposed[] = {{{0, 0.6f}, {0, 1}}, {{0, 0.4f}, {0, -1}}};
    // The preferred (0, 0) would miss the first plane by 0.6 and the second by nothing. When no
    // velocity fits, the largest violation counts, not closeness to the preferred velocity.
    const glm::vec2 v = VelocityObstacle::Solve(opposed, 2, {0, 0}, 1.0f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    EXPECT_LE(glm::length(v), 1.0f + 1e-5f);
}

TEST(NeighbourGridTest, SearchesFindEveryPointInRangeOnce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-60.0f, 60.0f);
    std::vector<glm::vec2> pts(500);
    for (auto& p : pts)
        p = {coord(rng), coord(rng)};
    // The twins must both be found from either one, the far point finds just itself, and the NaN
    // point is within range of nothing because comparisons with NaN are false.
    pts[1] = pts[0]; // duplicates, far-off and broken points are fine
    pts[2] = {1e12f, -1e12f};
    pts[3] = {NAN, 0.0f};
    NeighbourGrid grid;
    for (float range : {0.5f, 5.0f, 30.0f}) {
        for (uint32_t count : {500u, 300u}) { // and again after a rebuild with fewer points
            SCOPED_TRACE(testing::Message() << "range " << range << ", " << count << " points");
            grid.Build(pts.data(), count, 1.0f);
            for (uint32_t i = 0; i < count; ++i) {
                if (i == 3) continue;
                std::vector<uint32_t> found, expected;
                // Limits are squared distances. Returning the same limit each time keeps the
                // search at full range; the visitor filters by exact distance, so points handed
                // over from beyond the range do no harm, while a missed or repeated one breaks the
                // comparison below.
                grid.Search(pts[i], range * range, [&](uint32_t j, const glm::vec2& q) {
                    if (j != 3) {
                        EXPECT_EQ(q, pts[j]); // (the NaN point equals nothing)
                    }
                    if (glm::distance(pts[i], pts[j]) < range) found.push_back(j);
                    return range * range;
                });
                for (uint32_t j = 0; j < count; ++j)
                    if (glm::distance(pts[i], pts[j]) < range) expected.push_back(j);
                std::sort(found.begin(), found.end());
                ASSERT_EQ(found, expected) << "point " << i;
            }
        }
    }
}

TEST(NeighbourGridTest, ANearestSearchStopsWhenItHasEnough) {
    // A 100 × 100 lattice; the 4 nearest of a lattice point are its 4 direct neighbours.
    std::vector<glm::vec2> pts;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            pts.emplace_back(float(x), float(y));
    NeighbourGrid grid;
    grid.Build(pts.data(), static_cast<uint32_t>(pts.size()), 1.0f);
    int visited = 0;
    std::vector<float> nearest;
    // Point 5050 is (50, 50), in the middle of the lattice. The limit stays at 1e6, wider than the
    // whole lattice, until four neighbours are held; then it is the square of the fourth best
    // distance, here 1, which lets the search stop early. Sorting before the cut to four drops the
    // farthest.
    grid.Search(pts[5050], 1e6f, [&](uint32_t j, const glm::vec2&) {
        ++visited;
        const float d = glm::distance(pts[5050], pts[j]);
        if (j != 5050) nearest.push_back(d);
        std::sort(nearest.begin(), nearest.end());
        if (nearest.size() > 4) nearest.resize(4);
        return nearest.size() < 4 ? 1e6f : nearest.back() * nearest.back();
    });
    EXPECT_EQ(nearest, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_LT(visited, 50) << "a few rings, not the whole grid";
}

} // namespace
