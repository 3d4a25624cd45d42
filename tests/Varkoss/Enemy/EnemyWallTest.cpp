#include "EnemyFixture.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Varkoss/Data/ObstacleSetting.h"
#include "Varkoss/Data/RecordFind.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"
#include "Varkoss/Enemy/EnemyPathField.h"
#include "Varkoss/Obstacle/LevelObstacles.h"
#include "Varkoss/Obstacle/ObstacleDock.h"

using namespace Varkoss;

namespace EnemyTest {
namespace {

constexpr int CHASER = 101;
constexpr int FLIER = 201;
constexpr int JUMPER = 1501;

class EnemyWallTest : public EnemyBattleTest {
protected:
    /// Enemies on open ground overlapping a wall or block by more than a hair.
    int InWalls(const Engine::Steering::PathField& field, const std::vector<EnemyDock*>& enemies) {
        int n = 0;
        for (EnemyDock* e : enemies) {
            if (!e->GetSceneObject()->ActiveInHierarchy()) continue;
            const glm::vec2 p(e->GetTransform().Position());
            const float r = e->GetModule<EnemyMoveModule>()->rvoController()->radius;
            if (field.Contains(p) && field.Overlaps(p, r, 0.02f)) ++n;
        }
        return n;
    }
};

TEST_F(EnemyWallTest, TheFieldIsTheMapsOpenGroundAndItsBlocks) {
    Step();
    SpawnEnemy(Record(CHASER), {0.0f, -5.0f});
    Step();
    Engine::Steering::PathField* field = EnemyPathField::Field();
    ASSERT_NE(field, nullptr);
    // Map 1: 22 × 36 of ground, four edge walls and three barriers, and the blocks of its three
    // crates and three barrels; the far bounds are left out.
    EXPECT_EQ(field->Min(), glm::vec2(-11.0f, -18.0f));
    EXPECT_EQ(field->Max(), glm::vec2(11.0f, 18.0f));
    EXPECT_EQ(field->Boxes().size(), 13u);
    EXPECT_TRUE(field->HasGoal());
    EXPECT_NEAR(field->DistanceAt(glm::vec2(0.0f)), 0.0f, 0.5f) << "aimed at the car";
}

TEST_F(EnemyWallTest, NoEnemyEntersAWallAndNoneSticksBehindOne) {
    // The car waits below barrier 1 (at (-5.5, 8), 2.4 wide) and then below barrier 3 (at (6.5, 11)),
    // a whole battle's worth of frames in all; enemies come at it from beyond the barriers and
    // from outside the map's edge, and walk, fly and jump.
    Car().GetTransform().SetPosition({-5.5f, 5.6f, 0.0f});
    std::vector<EnemyDock*> enemies;
    for (int i = 0; i < 8; ++i)
        enemies.push_back(
            SpawnEnemy(Record(i % 3 == 2 ? JUMPER : CHASER), {-7.0f + 0.45f * i, 9.8f + 0.6f * (i % 2)}));
    for (int i = 0; i < 4; ++i)
        enemies.push_back(SpawnEnemy(Record(FLIER), {-3.0f + 2.0f * i, 20.5f}));
    for (int i = 0; i < 4; ++i)
        enemies.push_back(SpawnEnemy(Record(CHASER), {-13.0f, 2.0f + 2.0f * i}));
    for (EnemyDock* e : enemies)
        ASSERT_NE(e, nullptr);
    Step();
    Engine::Steering::PathField* field = EnemyPathField::Field();
    ASSERT_NE(field, nullptr);

    int worst = 0;
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            Step();
            if (f % 5 == 0) worst = std::max(worst, InWalls(*field, enemies));
        }
    };
    // Walkers crowd round the car; a jumper's lunge may carry it a couple of units past.
    auto gathered = [&](glm::vec2 at) {
        int far = 0;
        for (EnemyDock* e : enemies) {
            const glm::vec2 p(e->GetTransform().Position());
            if (glm::distance(p, at) > (e->Data->id == JUMPER ? 6.0f : 3.5f)) {
                ++far;
                ADD_FAILURE() << "enemy " << e->Data->id << " stuck at " << p.x << ", " << p.y;
            }
        }
        return far;
    };
    run(40 * 60);
    EXPECT_EQ(gathered({-5.5f, 5.6f}), 0) << "every enemy found its way round to the car";
    Car().GetTransform().SetPosition({6.5f, 9.6f, 0.0f});
    run(40 * 60);
    EXPECT_EQ(gathered({6.5f, 9.6f}), 0) << "and again after the car moved behind another barrier";
    Car().GetTransform().SetPosition({0.0f, -14.0f, 0.0f});
    run(80 * 60);
    EXPECT_EQ(gathered({0.0f, -14.0f}), 0);
    EXPECT_EQ(worst, 0) << "enemies inside a wall";
    EXPECT_EQ(AliveEnemies(), static_cast<int>(enemies.size())) << "none was swallowed by the far bounds";
}

/// The obstacle standing nearest `at`.
ObstacleDock* ObstacleAt(Engine::Runtime& rt, glm::vec2 at) {
    std::vector<ObstacleDock*> all;
    rt.FindObjectsOfType(all);
    ObstacleDock* best = nullptr;
    for (ObstacleDock* o : all)
        if (!best || glm::distance(glm::vec2(o->GetTransform().Position()), at) <
                         glm::distance(glm::vec2(best->GetTransform().Position()), at))
            best = o;
    return best;
}

TEST_F(EnemyWallTest, StandingObstaclesThatBlockShutTheFieldAndADestroyedOneOpensIt) {
    SpawnEnemy(Record(CHASER), {0.0f, -5.0f});
    Step();
    Engine::Steering::PathField* field = EnemyPathField::Field();
    ASSERT_NE(field, nullptr);
    // Map 1's obstacles: enemies walk through barricades and mud, not through crates or barrels.
    struct Case {
        const char* what;
        glm::vec2 at;
        bool shut;
    };
    for (Case c : {Case{"crate", {-3.5f, 4.5f}, true}, Case{"barrel", {8.0f, 3.5f}, true},
                   Case{"barricade", {0.0f, -12.5f}, false}, Case{"mud", {-4.0f, 13.0f}, false}}) {
        EXPECT_EQ(field->Overlaps(c.at, 0.0f), c.shut) << c.what;
        EXPECT_EQ(field->DistanceAt(c.at) < 0.0f, c.shut) << c.what;
    }

    const uint32_t builds = EnemyPathField::Builds();
    Step(60);
    EXPECT_EQ(EnemyPathField::Builds(), builds) << "nothing changed, nothing built";

    ObstacleDock* crate = ObstacleAt(RT(), {-3.5f, 4.5f});
    ASSERT_NE(crate, nullptr);
    crate->Call("Dead");
    Step();
    EXPECT_EQ(EnemyPathField::Builds(), builds + 1);
    EXPECT_EQ(field->Boxes().size(), 12u);
    EXPECT_FALSE(field->Overlaps({-3.5f, 4.5f}, 0.0f)) << "the destroyed crate blocks no more";
    EXPECT_GE(field->DistanceAt({-3.5f, 4.5f}), 0.0f);
    EXPECT_LT(field->DistanceAt({8.0f, 3.5f}), 0.0f) << "the others still do";
    Step(60);
    EXPECT_EQ(EnemyPathField::Builds(), builds + 1);
}

TEST_F(EnemyWallTest, AnEnemyBehindPlacedCratesWalksRoundThemToTheCar) {
    // A row of three crates, 2.7 wide, between the car at the origin and a chaser behind its middle.
    const ObstacleData* crate = RecordFind::ByID(ObstacleSetting::Asset()->obstacleList, 2);
    ASSERT_NE(crate, nullptr);
    for (float x : {-0.9f, 0.0f, 0.9f}) {
        ObstacleDock* placed = LevelObstacles::Place(*crate, {x, 2.5f}, *m_mode);
        ASSERT_NE(placed, nullptr);
        EnemyPathField::AddObstacle(*placed);
    }
    EnemyDock* chaser = SpawnEnemy(Record(CHASER), {0.0f, 5.0f});
    ASSERT_NE(chaser, nullptr);
    Step();
    Engine::Steering::PathField* field = EnemyPathField::Field();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->Overlaps({0.0f, 2.5f}, 0.0f));

    // Its gap to the crates' blocks (0.85 square): one that only bumps along them touches them.
    auto gap = [&] {
        const glm::vec2 p(chaser->GetTransform().Position());
        float g = 1e9f;
        for (float x : {-0.9f, 0.0f, 0.9f}) {
            const glm::vec2 d =
                glm::max(glm::abs(p - glm::vec2(x, 2.5f)) - glm::vec2(0.425f), glm::vec2(0.0f));
            g = std::min(g, glm::length(d));
        }
        return g;
    };
    const float radius = chaser->GetSceneObject()->GetComponent<Engine::CircleCollider2D>()->radius;
    float nearestCrate = 1e9f, nearestCar = 1e9f;
    for (int f = 0; f < 10 * 60; ++f) {
        Step();
        nearestCrate = std::min(nearestCrate, gap());
        nearestCar = std::min(nearestCar, glm::length(glm::vec2(chaser->GetTransform().Position())));
    }
    EXPECT_LT(nearestCar, 1.5f) << "it reached the car";
    EXPECT_GT(nearestCrate, radius + 0.03f) << "it walked round the crates, never into them";
}

} // namespace
} // namespace EnemyTest
