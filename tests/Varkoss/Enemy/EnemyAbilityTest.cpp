/*
 * Plays out the special behaviours of single enemies in a running battle: mines, bombs, splitters,
 * spawners, map lasers, hiders and event-driven shooters. A test spawns an enemy from a record
 * whose custom text sets its parameters, advances the game with Step, and then looks at positions,
 * health, active state or bullets. Time passes only through Step, at 60 steps to the second, so
 * the waits are frame counts or loops on the game clock. Call raises a named event such as "Dead"
 * directly, without waiting for a cause in play.
 */
#include "EnemyFixture.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Engine/Resources/Template.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Enemy/EnemyEventShootModule.h"
#include "Varkoss/Enemy/EnemyHideAndSeekModule.h"
#include "Varkoss/Enemy/EnemyMapLaserModule.h"
#include "Varkoss/Enemy/EnemyMineModule.h"
#include "Varkoss/Enemy/EnemySpawnEnemyModule.h"
#include "Varkoss/Enemy/EnemySuicideAttackModule.h"
#include "Varkoss/World/GameWorld.h"

using namespace Varkoss;

namespace EnemyTest {
namespace {

// Some of these ids are repeated as text in the SpawnEnemyID parameters below: 1001 for BROOD and
// 101 for CHASER. Change both together, or the tests count the wrong kind.
constexpr int CHASER = 101;
constexpr int MINE = 501;
constexpr int BOMBER = 601;
constexpr int MAP_LASER = 701;
constexpr int HIVE = 801;
constexpr int SPLITTER = 901;
constexpr int BROOD = 1001;
constexpr int HIDER = 1101;
constexpr int DRUMMER = 1201;

class EnemyAbilityTest : public EnemyBattleTest {
protected:
    /// A creature of team 1 on the layer "Player" with 1000 health and one collider per entry
    /// of `colliderOffsets` (radius 0.2), standing at `position`.
    CreatureDock* MakeTarget(glm::vec2 position, std::vector<glm::vec2> colliderOffsets) {
        // The first offset belongs to the root's own collider, so children start at index 1. The
        // list must not be empty, because colliderOffsets[0] is read below in any case.
        Engine::Json children = Engine::Json::array();
        for (size_t i = 1; i < colliderOffsets.size(); ++i)
            children.push_back({{"name", "Part" + std::to_string(i)},
                                {"layer", "Player"},
                                {"position", {colliderOffsets[i].x, colliderOffsets[i].y}},
                                {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.2}}}}});
        Engine::Json json = {{"name", "Target"},
                             {"layer", "Player"},
                             {"components",
                              {{{"type", "CreatureDock"}, {"DefaultModule", {12}}},
                               {{"type", "Rigidbody2D"}},
                               {{"type", "CircleCollider2D"}, {"radius", 0.2}}}},
                             {"children", children}};
        // The member list holds on to each template for as long as the fixture exists.
        m_templates.push_back(Engine::Template::FromJson(json, "Test/Target"));
        Engine::SceneObject* obj = Engine::Instantiate(*m_templates.back());
        obj->GetTransform().SetPosition(glm::vec3(position + colliderOffsets[0], 0.0f));
        auto* dock = obj->GetComponent<CreatureDock>();
        auto record = std::make_shared<CreatureData>();
        record->maxHealth = 1000;
        dock->TeamID = 1;
        dock->Init({std::static_pointer_cast<CreatureData>(record)});
        return dock;
    }
    static int HealthOf(CreatureDock* dock) { return dock->GetModule<CreatureHealthModule>()->Health(); }
    // The tests go on reading an enemy after its death, so being out of play shows as an inactive
    // object, not as a missing one.
    static bool InPlay(ActorDock* dock) { return dock->GetSceneObject()->ActiveSelf(); }
    // Inactive entries of team 2 are left out, so dead enemies do not count even while the
    // dictionary still lists them.
    std::vector<EnemyDock*> EnemiesOf(int id) {
        std::vector<EnemyDock*> out;
        for (auto& ref : m_mode->TeamDict[2])
            if (auto* e = dynamic_cast<EnemyDock*>(ref.Get()); e && InPlay(e) && e->Data && e->Data->id == id)
                out.push_back(e);
        return out;
    }
    // Looks at the whole hierarchy, so a bullet under an inactive parent is not counted.
    int ActiveBullets() {
        std::vector<BulletDock*> bullets;
        RT().FindObjectsOfType(bullets);
        int n = 0;
        for (BulletDock* b : bullets)
            n += b->GetSceneObject()->ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    std::vector<std::shared_ptr<Engine::Template>> m_templates;
};

TEST_F(EnemyAbilityTest, MineLaidAheadOfTheCarStaysOnTheMap) {
    const glm::vec2 e = m_mode->mapExtends;
    ASSERT_GT(e.x, 0.0f);
    struct Case {
        float carFacing;
        glm::vec2 expected;
    };
    // The car faces up at 0, right at -90 and down at 180. A distance of 30 overshoots the map in
    // each case, so the mine is expected on the edge itself.
    for (Case c : {Case{0.0f, {0.0f, e.y}}, Case{-90.0f, {e.x, 0.0f}}, Case{180.0f, {0.0f, -e.y}}}) {
        Car().GetTransform().SetEulerZ(c.carFacing);
        // The spawn point does not matter: the first step moves the mine ahead of the car.
        EnemyDock* mine = SpawnEnemy(Record(MINE, "Distance:30"), {1.0f, 1.0f});
        Step();
        const glm::vec3 p = mine->GetTransform().Position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.carFacing;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.carFacing;
        // Removes this mine before the next facing is tried.
        mine->Call("Dead");
    }
    // Without "LifeTime" a mine lasts 10 s.
    EnemyDock* mine = SpawnEnemy(Record(MINE, ""), {1.0f, 1.0f});
    // No step lies between the spawn and this read, so both times refer to the same moment.
    EXPECT_FLOAT_EQ(mine->GetModule<EnemyMineModule>()->ExplodeTime(), GameWorld::GameTime() + 10.0f);
}

TEST_F(EnemyAbilityTest, MineBlowsUpOnlyOnThePlayersLayerAndNotWhilePaused) {
    CreatureDock* target = MakeTarget({6.0f, 6.0f}, {{0.0f, 0.0f}});
    EnemyDock* other = SpawnEnemy(Record(CHASER), {-6.0f, 6.0f});
    // The long life keeps the timer from setting the mine off during the test, which leaves
    // contact as the only trigger.
    auto record = Record(MINE, "LifeTime:100");
    EnemyDock* mine = SpawnEnemy(record, {7.5f, 6.0f}); // clear of it, within the blast
    Step();
    auto* handler = mine->GetSceneObject()->GetComponent<CollisionHandler2D>();
    ASSERT_NE(handler, nullptr);
    // Raises the contact by hand instead of moving bodies together, so each touch happens at a
    // known point, even while the game is paused. Only the collider of the contact is filled in.
    auto touch = [&](ActorDock* by) {
        Engine::Collision2D contact;
        contact.collider = by->GetSceneObject()->GetComponent<Engine::Collider2D>();
        handler->CollisionEnterEvent.Raise(contact);
    };

    touch(other); // an enemy
    EXPECT_TRUE(InPlay(mine));
    m_mode->Pause();
    touch(target);
    EXPECT_TRUE(InPlay(mine)) << "paused";
    EXPECT_EQ(HealthOf(target), 1000);
    m_mode->Continue();
    touch(target);
    EXPECT_FALSE(InPlay(mine));
    // The target has one collider in the blast, so it is hit once, for the attack value cut to a
    // whole number.
    EXPECT_EQ(HealthOf(target), 1000 - static_cast<int>(record->atkRate));
}

TEST_F(EnemyAbilityTest, BombLandsOnTheCarAndHurtsEachColliderInRangeTwoSecondsLater) {
    // One creature with two colliders within 1.5 of the car, one beyond it.
    CreatureDock* near = MakeTarget({0.3f, 0.0f}, {{0.0f, 0.0f}, {0.0f, 0.5f}});
    CreatureDock* far = MakeTarget({3.0f, 0.0f}, {{0.0f, 0.0f}});
    auto record = Record(BOMBER, "Radius:1.5");
    EnemyDock* bomb = SpawnEnemy(record, {6.0f, 6.0f});
    auto* attack = bomb->GetModule<EnemySuicideAttackModule>();
    ASSERT_NE(attack, nullptr);
    ASSERT_TRUE(bomb->VFX);
    EXPECT_FALSE(bomb->VFX->ActiveSelf());
    // The first step carries the bomb from (6, 6) to the car and makes it ready; the second arms
    // it and starts the two seconds.
    Step();
    EXPECT_TRUE(attack->IsReady());
    EXPECT_LT(glm::length(bomb->GetTransform().Position()), 0.2f) << "on the car";
    Step();
    ASSERT_TRUE(attack->IsAim());
    EXPECT_TRUE(bomb->VFX->ActiveSelf()) << "armed";
    const float blast = attack->BlastTime();
    EXPECT_NEAR(blast, GameWorld::GameTime() + 2.0f, 1e-4f);
    // Stops on the last frame before the clock would pass the blast time, so the bomb must still
    // be whole; the two steps below cross it.
    while (GameWorld::GameTime() + GameWorld::DeltaTime() <= blast)
        Step();
    EXPECT_TRUE(InPlay(bomb));
    EXPECT_EQ(HealthOf(near), 1000);
    Step(2);
    EXPECT_FALSE(InPlay(bomb));
    EXPECT_EQ(HealthOf(near), 1000 - 2 * static_cast<int>(record->atkRate)) << "once per collider";
    EXPECT_EQ(HealthOf(far), 1000);
}

TEST_F(EnemyAbilityTest, SplitterLeavesItsBroodInItsWave) {
    EnemyDock* splitter = SpawnEnemy(Record(SPLITTER, "SpawnEnemyID:1001|SpawnEnemyNum:3"), {5.0f, 5.0f});
    // Set after the spawn, so the children can only get 42 if the wave is read when the splitter
    // dies.
    splitter->wave = 42;
    Step();
    // Read after the step and just before death, as the children are placed around this point.
    const glm::vec3 at = splitter->GetTransform().Position();
    splitter->Call("Dead");
    const std::vector<EnemyDock*> brood = EnemiesOf(BROOD);
    ASSERT_EQ(brood.size(), 3u);
    for (EnemyDock* child : brood) {
        // The spread is limited on each axis separately, so a child may land in the corner of the
        // square, more than 1 away.
        const glm::vec3 d = child->GetTransform().Position() - at;
        EXPECT_LE(std::abs(d.x), 1.0f);
        EXPECT_LE(std::abs(d.y), 1.0f);
        EXPECT_TRUE(child->isSpawn);
        EXPECT_EQ(child->wave, 42);
    }
    // A second killing blow in the same life splits nothing more.
    splitter->Call("Dead");
    EXPECT_EQ(EnemiesOf(BROOD).size(), 3u);
}

TEST_F(EnemyAbilityTest, SpawnerReleasesItsFirstChildAtOnceThenOneEveryDelay) {
    Step(static_cast<int>(2.5f * 60)); // the game clock is past the delay already
    EnemyDock* hive = SpawnEnemy(Record(HIVE, "SpawnEnemyID:101|Amount:4|SpawnDelay:2"), {5.0f, 5.0f});
    // Keeps the hive where it was placed during the nine seconds.
    Kind(*hive, ModuleType::EnemyMoveModule)->SetEnable(false);
    std::vector<float> releases;
    // Releases are due about 0, 2, 4 and 6 s after the spawn. A fifth would fall at 8 s, still
    // inside the nine seconds, so the count of four also proves the limit set by Amount.
    for (int frame = 0; frame < 9 * 60; ++frame) {
        const size_t before = EnemiesOf(CHASER).size();
        Step();
        // A rise in the number of living chasers marks a release; one dying in the same frame
        // would hide it.
        if (EnemiesOf(CHASER).size() > before) releases.push_back(GameWorld::GameTime());
    }
    ASSERT_EQ(releases.size(), 4u);
    // 2.5 is the clock reading when the hive was spawned.
    EXPECT_LT(releases[0] - 2.5f, 0.05f) << "first frame";
    for (size_t i = 1; i < releases.size(); ++i)
        EXPECT_NEAR(releases[i] - releases[i - 1], 2.0f, 0.05f) << i;
    EXPECT_TRUE(InPlay(hive)) << "it lives on";
    for (EnemyDock* child : EnemiesOf(CHASER))
        EXPECT_TRUE(child->isSpawn);
}

TEST(EnemyMapLaserFacing, PointsIntoTheMapXFirst) {
    struct Case {
        glm::vec2 position;
        float angle;
    };
    const glm::vec2 extends(12.0f, 8.0f);
    // (-20, 20) is outside on both axes; x is tested first, so the angle is -90 and not 180. A
    // point inside the map gives 0, the same as one below it.
    for (Case c : {Case{{20.0f, 0.0f}, 90.0f}, Case{{0.0f, 10.0f}, 180.0f}, Case{{-20.0f, 20.0f}, -90.0f},
                   Case{{0.0f, -10.0f}, 0.0f}, Case{{3.0f, 2.0f}, 0.0f}})
        EXPECT_EQ(EnemyMapLaserModule::FacingAngle(c.position, extends), c.angle)
            << c.position.x << "," << c.position.y;
}

TEST_F(EnemyAbilityTest, MapLaserPlacedAfterItsInitFacesInAndLeavesOnTime) {
    const glm::vec2 e = m_mode->mapExtends;
    // As the wave spawner does it: initialised first, placed after.
    EnemyDock* laser = m_mode->SpawnEnemyByID(MAP_LASER);
    ASSERT_NE(laser, nullptr);
    laser->Data->customData = "";
    // Just past the right edge, which calls for 90 degrees. A facing settled during the init would
    // have used the position before this move.
    laser->GetTransform().SetPosition(glm::vec3(e.x + 1.5f, 2.0f, 0.0f));
    Step();
    EXPECT_NEAR(laser->GetTransform().EulerZ(), 90.0f, 1e-3f);
    const float leaves = laser->GetModule<EnemyMapLaserModule>()->DespawnTime();
    // Runs until the clock is past the despawn time; the step after it gives the module one more
    // update to leave.
    while (GameWorld::GameTime() <= leaves)
        Step();
    Step();
    EXPECT_FALSE(InPlay(laser));
}

TEST_F(EnemyAbilityTest, HiderAlternatesAndFiresOnlyWhileShown) {
    // Equal minimum and maximum take the chance out of the delay: each phase lasts 1 s.
    EnemyDock* hider = SpawnEnemy(Record(HIDER, "HideDelayMin:1|HideDelayMax:1"), {5.0f, 5.0f});
    Module<>* shoot = Kind(*hider, ModuleType::CreatureShootModule);
    ASSERT_NE(shoot, nullptr);
    ASSERT_TRUE(hider->body->ActiveSelf());
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        // One round is 61 frames, just over the 1 s phase, so each round sees one change. The
        // hider starts shown and is hidden by the first step.
        Step();
        seen.push_back(hider->body->ActiveSelf());
        EXPECT_EQ(shoot->Enable(), hider->body->ActiveSelf()) << i;
        Step(60);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

TEST_F(EnemyAbilityTest, EventShooterFiresOnlyOnItsShootEvents) {
    auto record = Record(DRUMMER);
    record->attackType = "5"; // one bullet a shot
    EnemyDock* drummer = SpawnEnemy(record, {2.0f, 2.0f});
    auto* shoot = drummer->GetModule<EnemyEventShootModule>();
    ASSERT_NE(shoot, nullptr);
    ASSERT_NE(shoot->CurShoot(), nullptr);
    // Switched on explicitly, so the silence over the next two seconds cannot come from a disabled
    // module.
    shoot->SetEnable(true);
    Step(120);
    EXPECT_EQ(ActiveBullets(), 0) << "no shots of its own";
    // The bullet is there as soon as Call returns; no step is needed before counting.
    drummer->Call("Shoot");
    EXPECT_EQ(ActiveBullets(), 1);
    m_mode->Pause();
    drummer->Call("Shoot");
    EXPECT_EQ(ActiveBullets(), 1) << "paused";
}

} // namespace
} // namespace EnemyTest
