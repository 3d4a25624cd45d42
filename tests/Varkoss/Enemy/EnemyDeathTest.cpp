/*
 * Kills enemies by calling their "Dead" action and checks what follows: the dock goes back to the
 * pool, the kill counters rise, a tool box drops, and an explosion and a corpse appear where the
 * enemy stood. Most effects are checked straight after the call with no Step between, so they have
 * to happen inside it. Because the pool hands the same objects out again, the tests also check
 * that a second "Dead" changes nothing and that a reused enemy carries no handlers over from its
 * former life. Other tests cover template paths, the modules of each kind and placement by the
 * Distance parameter.
 */
#include "EnemyFixture.h"
#include "Engine/Animation/FrameAnimator.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Engine/Render/ParticleEmitter.h"
#include "Engine/Resources/Layers.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Enemy/EnemyControlModule.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"

#include "Varkoss/Vehicle/ToolBoxDock.h"

using namespace Varkoss;

namespace EnemyTest {
namespace {

constexpr int CHASER = 101;
constexpr int SHOOTER = 301;

class EnemyDeathTest : public EnemyBattleTest {
protected:
    /// Active objects anywhere in the scene named `name`.
    void FindActive(const std::string& name, std::vector<Engine::SceneObject*>& out) {
        // The lambda receives itself as `self` because it cannot name itself to recurse. An
        // inactive object ends the walk for its whole subtree, so effects resting in the pool are
        // not found. Matches are appended and `out` is not cleared, so callers pass an empty
        // vector.
        auto walk = [&](auto& self, Engine::SceneObject& obj) -> void {
            if (!obj.ActiveInHierarchy()) return;
            if (obj.Name() == name) out.push_back(&obj);
            for (size_t i = 0; i < obj.ChildCount(); ++i)
                self(self, *obj.GetChild(i));
        };
        for (auto& root : RT().Roots())
            walk(walk, *root);
    }
    // Adds up what the boxes are worth instead of counting them, so the checks hold however a drop
    // is split into boxes.
    int ToolBoxesWorth() {
        int worth = 0;
        std::vector<ToolBoxDock*> boxes;
        RT().FindObjectsOfType(boxes);
        for (ToolBoxDock* box : boxes)
            worth += box->num;
        return worth;
    }
};

TEST(EnemyDockPath, TemplateIsChosenByPrefabIdElseType) {
    struct Case {
        int prefabID, type;
        const char* path;
    };
    // A prefabID of 0 means none is set, so type 7 gives Enemy7. With prefabID 12 the type is
    // ignored and the path ends in Enemy12.
    for (Case c : {Case{0, 7, "Prefab/Actor/Enemy/Enemy7"}, Case{12, 7, "Prefab/Actor/Enemy/Enemy12"}}) {
        EnemyData data;
        data.prefabID = c.prefabID;
        data.type = c.type;
        EXPECT_EQ(EnemyDock::ObjPath(data), c.path);
    }
}

TEST_F(EnemyDeathTest, EveryContentEnemyBuildsWithItsModules) {
    for (int id : {101, 201, 301, 401}) {
        EnemyDock* e = SpawnEnemy(Record(id), {10.0f, 10.0f});
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->CData(), e->Data.get());
        EXPECT_FALSE(e->IsDead);
        EXPECT_NE(e->GetModule<EnemyControlModule>(), nullptr) << id;
        EXPECT_NE(e->GetModule<EnemyMoveModule>(), nullptr) << id;
        EXPECT_TRUE(e->body) << id;
        EXPECT_TRUE(e->healthBar) << id;
        const bool hasTree = e->GetModule<EnemyControlModule>()->BehaviourTree() != nullptr;
        EXPECT_EQ(hasTree, id == 301 || id == 401) << "the shooter and the boss run behaviours";
        // Reads as "a tree implies muzzles": enemies without a tree pass whatever shootPos holds.
        EXPECT_TRUE(!hasTree || !e->shootPos.empty()) << id << ": a shooter has muzzles";
        EXPECT_EQ(e->GetSceneObject()->Layer(), Engine::Layers::NameToLayer(id == 201 ? "AirEnemy" : "Enemy"))
            << id;
    }
}

TEST_F(EnemyDeathTest, DeathDropsItsToolBoxDespawnsCountsAndExplodes) {
    EnemyDock* e = SpawnEnemy(Record(SHOOTER), {3.0f, 4.0f});
    Step();
    // The drop, the radius, the counters and the position are read while the enemy is alive, since
    // death returns the dock to the pool.
    const int toolBox = e->Data->toolBox;
    ASSERT_GT(toolBox, 0);
    const float radius = e->GetSceneObject()->GetComponent<Engine::CircleCollider2D>()->radius;
    const int killsBefore = m_mode->totalKillCount;
    const int waveKillsBefore = m_mode->waveKillCount.Value();
    const glm::vec3 diedAt = e->GetTransform().Position();

    e->Call("Dead");
    EXPECT_TRUE(e->IsDead);
    EXPECT_FALSE(e->GetSceneObject()->ActiveSelf()) << "back in the pool, not destroyed";
    EXPECT_TRUE(e->GetSceneObject()->IsAlive());
    EXPECT_EQ(AliveEnemies(), 0);
    for (auto& ref : m_mode->TeamDict[2])
        EXPECT_NE(ref.Get(), e) << "out of the enemy side";
    EXPECT_EQ(m_mode->totalKillCount, killsBefore + 1);
    EXPECT_EQ(m_mode->waveKillCount.Value(), waveKillsBefore + 1) << "a wave's own enemy";
    // No earlier worth is subtracted, so this relies on there being no tool boxes in the scene
    // before the kill.
    EXPECT_EQ(ToolBoxesWorth(), toolBox);
    std::vector<Engine::SceneObject*> explosions;
    FindActive("DeathExplosion", explosions);
    ASSERT_EQ(explosions.size(), 1u);
    // The explosion is scaled to the diameter of the collider: a radius of 0.5 would give a scale
    // of 1.
    EXPECT_NEAR(explosions[0]->GetTransform().localScale.x, radius * 2.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(explosions[0]->GetTransform().Position(), diedAt), 0.0f, 1e-4f);
    // The burst leaves from where it died, not from where the pool kept the effect.
    std::vector<Engine::ParticleEmitter*> emitters;
    explosions[0]->GetComponentsInChildren(emitters);
    ASSERT_FALSE(emitters.empty());
    for (Engine::ParticleEmitter* emitter : emitters) {
        // Without this check an emitter that had emitted nothing would pass, as the loop below
        // would have no particles to test.
        ASSERT_GT(emitter->ParticleCount(), 0u);
        for (size_t i = 0; i < emitter->ParticleCount(); ++i)
            EXPECT_LT(glm::distance(emitter->ParticlePosition(i), glm::vec2(diedAt)), 1.0f);
    }

    // A second killing blow in the same life pays nothing more.
    e->Call("Dead");
    EXPECT_EQ(m_mode->totalKillCount, killsBefore + 1);
    EXPECT_EQ(ToolBoxesWorth(), toolBox);
}

TEST_F(EnemyDeathTest, CorpsePlaysTheDeathClipWhereItDiedAndRunsOutDuringAPause) {
    EnemyDock* e = SpawnEnemy(Record(CHASER), {-2.0f, 3.0f});
    Step();
    const glm::vec3 diedAt = e->GetTransform().Position();
    const glm::quat facing = e->body->GetTransform().Rotation();
    Engine::FrameAnimator* animator = e->animator.Get();
    ASSERT_NE(animator, nullptr);
    const int kills = m_mode->totalKillCount;
    e->Call("Dead");
    EXPECT_FALSE(e->GetSceneObject()->ActiveSelf()) << "the enemy goes at once, corpse or not";
    EXPECT_EQ(m_mode->totalKillCount, kills + 1);

    std::vector<Engine::SceneObject*> corpses;
    FindActive("EnemyCorpse", corpses);
    ASSERT_EQ(corpses.size(), 1u);
    Engine::SceneObject* corpse = corpses[0];
    EXPECT_NEAR(glm::distance(corpse->GetTransform().Position(), diedAt), 0.0f, 1e-4f);
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or -1
    // and its absolute value is compared.
    EXPECT_NEAR(std::fabs(glm::dot(corpse->GetTransform().Rotation(), facing)), 1.0f, 1e-4f);
    auto* clip = corpse->GetComponent<Engine::FrameAnimator>();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->controller, animator->controller) << "the kind's own clips";
    EXPECT_EQ(clip->CurrentClip(), EnemyControlModule::DEATH_CLIP);

    // Paused, the corpse still plays out and goes back to the pool on its own.
    m_mode->Pause();
    // The death clip has to last between 20 and 50 frames for these checks: after 20 it is still
    // playing past its first frame, and after 30 more the corpse is gone.
    Step(20);
    EXPECT_TRUE(corpse->ActiveSelf());
    EXPECT_GT(clip->CurrentFrame(), 0);
    Step(30);
    EXPECT_FALSE(corpse->ActiveSelf());
    EXPECT_TRUE(corpse->IsAlive()) << "pooled, not destroyed";
}

TEST_F(EnemyDeathTest, EnemiesMadeByOtherEnemiesCountAsKillsButNotWaveKills) {
    EnemyDock* child = SpawnEnemy(Record(CHASER), {3.0f, 0.0f});
    // The flag is set after spawning and still counts, so it is read at death and not when the
    // enemy is made.
    child->isSpawn = true;
    const int kills = m_mode->totalKillCount;
    const int waveKills = m_mode->waveKillCount.Value();
    child->Call("Dead");
    EXPECT_EQ(m_mode->totalKillCount, kills + 1);
    EXPECT_EQ(m_mode->waveKillCount.Value(), waveKills);
}

TEST_F(EnemyDeathTest, WorthlessEnemyStillExplodesAndGoesDroppingNothing) {
    auto record = Record(CHASER);
    // Record returns a clone, so this change does not reach the shared table or other tests.
    record->toolBox = 0;
    EnemyDock* e = SpawnEnemy(record, {2.0f, 0.0f});
    Step();
    const int boxesBefore = ToolBoxesWorth();
    e->Call("Dead");
    EXPECT_TRUE(e->IsDead);
    EXPECT_FALSE(e->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(ToolBoxesWorth(), boxesBefore);
}

TEST_F(EnemyDeathTest, ReusedEnemyStartsAFreshLifeWithOneStopShootHandler) {
    EnemyDock* first = SpawnEnemy(Record(SHOOTER), {5.0f, 5.0f});
    // Lets the first life's tree run for a while, so there is something that could be left behind
    // in the second.
    Step(10);
    first->Call("Dead");
    Step();
    EnemyDock* second = SpawnEnemy(Record(SHOOTER), {6.0f, 6.0f});
    ASSERT_EQ(second, first) << "the pool hands the same object back";
    EXPECT_FALSE(second->IsDead);
    // Init has now run twice on this dock. If handlers piled up there would be two here, and one
    // death would be handled twice.
    EXPECT_EQ(second->ActionCount("Dead"), 1u);
    EXPECT_EQ(second->ActionCount("StopShoot"), 1u) << "the old tree's handler left with it";
    second->Call("StopShoot"); // reaches the live tree only (ASan guards the old one)
    Step(10);
    EXPECT_TRUE(second->GetSceneObject()->ActiveSelf());
}

// Turned by -90 degrees the car's up axis points along +x, so a distance of 3 from (1, 2) gives
// (4, 2). SpawnEnemy sets the position after Init, which would overwrite a placement made during
// Init, so the parameter takes effect only at the end of the frame.
TEST_F(EnemyDeathTest, DistanceParameterPlacesTheEnemyInFrontOfTheCar) {
    Car().GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    Car().GetTransform().SetEulerZ(-90.0f); // facing +x
    EnemyDock* e = SpawnEnemy(Record(CHASER, "Distance:3"), {-10.0f, -10.0f});
    EXPECT_NEAR(e->GetTransform().Position().x, -10.0f, 1e-4f) << "the spawner's place until the frame ends";
    Step();
    const glm::vec3 p = e->GetTransform().Position();
    // Placed at the frame's end, then one frame of chasing from there.
    EXPECT_NEAR(glm::distance(glm::vec2(p), glm::vec2(4.0f, 2.0f)), 0.0f, e->Data->moveSpeed * FRAME + 1e-3f);

    // If the bad text were read as 0, the enemy would land on the car at x = 1 and fail the check.
    // Left alone, it makes only one frame of chase from x = -10.
    EnemyDock* plain = SpawnEnemy(Record(CHASER, "Distance:oops"), {-10.0f, -10.0f});
    Step();
    EXPECT_LT(plain->GetTransform().Position().x, -9.0f)
        << "an unreadable distance leaves it where it was put";
}

} // namespace
} // namespace EnemyTest
