/*
 * Checks raycasts and circle overlaps against one fixed row of colliders. The set-up builds the
 * row and steps once; the tests then query it and compare the names of the objects found. Ray
 * results are compared in the order returned, because nearest first is part of the result, while
 * overlap results are sorted first because their order is not. Some tests change an object and
 * query with no step in between, since queries must see the present state.
 */
#include "PhysicsFixture.h"

#include <algorithm>

using namespace Engine;

namespace {

class QueryTest : public PhysicsTest::PhysicsTest {
protected:
    // Along the x axis: a box at 1, a circle at 3, a trigger circle at 5, a hidden-layer box at 7,
    // a concave polygon (several pieces) at 9; and a circle off the axis.
    void SetUp() override {
        PhysicsTest::SetUp();
        box = Box("Box", {1, 0}, {1, 1}, false);
        circle = Circle("Circle", {3, 0}, 0.5f, true);
        trigger = Circle("Trigger", {5, 0}, 0.5f, false);
        trigger->GetComponent<Collider2D>()->isTrigger = true;
        hidden = Box("Hidden", {7, 0}, {1, 1}, false, 2);
        ell = Object("Ell", {9, 0}, false);
        auto* poly = new PolygonCollider2D();
        // A unit square with its top right quarter cut away down to y 0.25.
        poly->points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.25f}, {0, 0.25f}, {0, 0.5f}, {-0.5f, 0.5f}};
        ell->AddComponent(std::unique_ptr<Component>(poly));
        aside = Circle("Aside", {3, 2}, 0.5f, false);
        // One step lets the trigger flag, set after its collider was added, take effect.
        Step();
    }
    // Keeps the order of the hits, so comparing with an expected list also checks the sorting by
    // distance.
    std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> names;
        for (auto& h : hits)
            names.push_back(h.GetSceneObject()->Name());
        return names;
    }
    // Takes the list by value and sorts the names, so expected lists have to be written in
    // alphabetical order.
    std::vector<std::string> Names(std::vector<Collider2D*> found) {
        std::vector<std::string> names;
        for (auto* c : found)
            names.push_back(c->GetSceneObject()->Name());
        std::sort(names.begin(), names.end());
        return names;
    }
    SceneObject *box, *circle, *trigger, *hidden, *ell, *aside;
};

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
    // The direction has length 2 on purpose: the distances expected below are in world units and
    // do not scale with it.
    auto hits = Physics2D::RaycastAll({-1, 0}, {2, 0}, 20.0f, Physics2D::AllLayers);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Box", "Circle", "Trigger", "Hidden", "Ell"}));
    ASSERT_EQ(hits.size(), 5u);
    // The box at 1 has its left side at 0.5, which is 1.5 from the origin at -1; the others follow
    // in the same way, every 2 units. Taking 1 off an entry gives the x of the hit, and dividing
    // by the ray length of 20 gives the fraction.
    const float entry[] = {1.5f, 3.5f, 5.5f, 7.5f, 9.5f}; // distance from x = -1 to each left side
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].distance, entry[i], 1e-3f) << hits[i].GetSceneObject()->Name();
        EXPECT_NEAR(hits[i].fraction, entry[i] / 20.0f, 1e-4f);
        EXPECT_NEAR(hits[i].point.x, entry[i] - 1.0f, 1e-3f);
        EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-4f);
    }
}

TEST_F(QueryTest, RaycastAllHonoursMaskDistanceTriggersAndStartInside) {
    struct Case {
        const char* what;
        glm::vec2 origin, dir;
        float distance;
        uint32_t mask;
        bool hitTriggers;
        std::vector<std::string> expected;
    };
    // The short ray stops at 3.4, just before the circle's entry at 3.5. The ray from inside the
    // box ends at x 3.6, past the circle's left side at 2.5 but before the trigger's at 4.5. A
    // zero direction or negative length gives no hits.
    const Case cases[] = {
        {"default layers skip Ignore Raycast",
         {-1, 0},
         {1, 0},
         20,
         Physics2D::DefaultRaycastLayers,
         true,
         {"Box", "Circle", "Trigger", "Ell"}},
        {"only layer 2", {-1, 0}, {1, 0}, 20, 1u << 2, true, {"Hidden"}},
        {"length ends before the circle", {-1, 0}, {1, 0}, 3.4f, Physics2D::AllLayers, true, {"Box"}},
        {"no triggers", {-1, 0}, {1, 0}, 20, Physics2D::AllLayers, false, {"Box", "Circle", "Hidden", "Ell"}},
        {"infinite length",
         {-1000, 0},
         {1, 0},
         Physics2D::Infinity,
         Physics2D::AllLayers,
         true,
         {"Box", "Circle", "Trigger", "Hidden", "Ell"}},
        {"starts inside the box", {1, 0}, {1, 0}, 2.6f, Physics2D::AllLayers, true, {"Box", "Circle"}},
        {"backwards", {4, 0}, {-1, 0}, 20, Physics2D::AllLayers, true, {"Circle", "Box"}},
        {"zero direction", {-1, 0}, {0, 0}, 20, Physics2D::AllLayers, true, {}},
        {"negative length", {-1, 0}, {1, 0}, -1, Physics2D::AllLayers, true, {}},
    };
    std::vector<RaycastHit2D> hits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World().SetQueriesHitTriggers(c.hitTriggers);
        // The same vector is passed for every case, so each call has to replace the earlier hits,
        // also when it finds nothing.
        Physics2D::RaycastAll(c.origin, c.dir, c.distance, c.mask, hits);
        EXPECT_EQ(Names(hits), c.expected);
    }
    World().SetQueriesHitTriggers(true);
    Physics2D::RaycastAll({1, 0}, {1, 0}, 5, Physics2D::AllLayers, hits);
    EXPECT_EQ(hits[0].distance, 0.0f) << "a ray from inside hits at its origin";
    // With no entry side to report, the hit lies at the ray's origin itself.
    EXPECT_EQ(hits[0].point, glm::vec2(1, 0));
}

TEST_F(QueryTest, QueriesSeeObjectsWhereTheyAreNow) {
    // The top of the moved circle is at 0.2 + 0.5 = 0.7, above the other circle's top at 0.5, so
    // the ray from above meets it first.
    MoveTo(aside, {3, 0.2f}); // moved this frame, before any physics step
    auto hits = Physics2D::RaycastAll({3, 5}, {0, -1}, 10, Physics2D::AllLayers);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].GetSceneObject(), aside);
    EXPECT_NEAR(hits[0].point.y, 0.7f, 1e-3f);
    // The query circle reaches down to 0.65: deep enough for the moved circle, not for the one
    // below it.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({3, 0.75f}, 0.1f)), (std::vector<std::string>{"Aside"}));
}

TEST_F(QueryTest, OverlapCircleAllFindsEachColliderOnce) {
    struct Case {
        const char* what;
        glm::vec2 center;
        float radius;
        uint32_t mask;
        std::vector<std::string> expected;
    };
    // The box ends at x 1.5 and the circle starts at 2.5, so from x 2 both are 0.5 away: a radius
    // of 0.6 reaches them and 0.4 does not. The polygon's notch spans x 9 to 9.5 above y 0.25; the
    // query at y 0.4 goes down to 0.35 and stays in the open part.
    const Case cases[] = {
        {"touching box and circle", {2, 0}, 0.6f, Physics2D::AllLayers, {"Box", "Circle"}},
        {"a gap between them", {2, 0}, 0.4f, Physics2D::AllLayers, {}},
        {"circle and the one aside", {3, 1}, 0.6f, Physics2D::AllLayers, {"Aside", "Circle"}},
        {"all pieces of the polygon count once", {9, 0}, 1.0f, Physics2D::AllLayers, {"Ell"}},
        {"the hidden box by mask", {7, 0}, 0.1f, 1u << 2, {"Hidden"}},
        {"the hidden box not by default", {7, 0}, 0.1f, Physics2D::DefaultRaycastLayers, {}},
        {"inside the polygon below its notch", {9.25f, 0.1f}, 0.05f, Physics2D::AllLayers, {"Ell"}},
        {"in the notch", {9.25f, 0.4f}, 0.05f, Physics2D::AllLayers, {}},
        {"a point", {3, 0}, 0.0f, Physics2D::AllLayers, {"Circle"}},
        {"a negative radius", {3, 0}, -1.0f, Physics2D::AllLayers, {}},
    };
    std::vector<Collider2D*> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // found is reused like the ray results, so the empty cases also show that older entries
        // are dropped.
        Physics2D::OverlapCircleAll(c.center, c.radius, c.mask, found);
        EXPECT_EQ(Names(found), c.expected);
    }
}

// No step is taken: hiding and showing must affect queries at once.
TEST_F(QueryTest, InactiveObjectsAreNotFound) {
    circle->SetActive(false);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({3, 0}, 0.2f).empty());
    // The ray reaches x 3, past the circle's left side at 2.5, so the circle is missing because it
    // is inactive and not because the ray is short.
    EXPECT_EQ(Names(Physics2D::RaycastAll({-1, 0}, {1, 0}, 4.0f)), (std::vector<std::string>{"Box"}));
    circle->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapCircleAll({3, 0}, 0.2f).size(), 1u);
}

} // namespace
