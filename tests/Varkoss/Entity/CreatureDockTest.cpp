/*
 * Checks how a CreatureDock's animator speed follows the battle's pause and resume, and which Init
 * parameters it accepts as its creature record. Creatures come either from the CreatureTest pool,
 * which exercises enabling and disabling, or from MakeDock, which adds the bare component. The
 * pause tests drive the shared GameController and read the effect back from the animator, so the
 * order of SetGaming, SetPause and SetGuiding calls matters.
 */
#include "EntityFixture.h"
#include "GameBase/EventManager.h"
#include "GameBase/Pool/PoolManager.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/EnemyData.h"
#include "Varkoss/World/GameEvent.h"

using namespace Varkoss;
using namespace EntityTest;

namespace {

constexpr const char* kAnimated = R"({"name": "Enemy",
  "components": [{"type": "CreatureDock", "animator": "Body"}],
  "children": [{"name": "Body", "components": [{"type": "FrameAnimator"}]}]})";

class CreatureDockTest : public EntityFixture {
protected:
    void SetUp() override {
        EntityFixture::SetUp();
        m_tmpl = Engine::Template::FromJson(Engine::Json::parse(kAnimated), "Test/Enemy");
    }
    // Init follows the spawn here also when the pool hands back a creature that was used before.
    CreatureDock* Spawn() {
        Engine::SceneObject* obj =
            (*GameBase::PoolManager::Instance())["CreatureTest"].Spawn(m_tmpl, nullptr);
        auto* dock = obj->GetComponent<CreatureDock>();
        dock->Init({});
        return dock;
    }
    void Despawn(CreatureDock* dock) { (*GameBase::PoolManager::Instance())["CreatureTest"].Despawn(dock); }
    static float Speed(CreatureDock* dock) { return dock->animator->speed; }
    GameController& Controller() { return *GameController::Instance(); }

    std::shared_ptr<Engine::Template> m_tmpl;
};

TEST_F(CreatureDockTest, PauseFreezesTheAnimationAndResumeRestartsIt) {
    CreatureDock* enemy = Spawn();
    ASSERT_TRUE(enemy->animator);
    Controller().SetGaming();
    Controller().SetPause();
    EXPECT_EQ(Speed(enemy), 0.0f);
    Controller().SetGaming();
    EXPECT_EQ(Speed(enemy), 1.0f);

    // Guiding touches no animation, and pausing from it broadcasts nothing.
    Controller().SetGuiding();
    Controller().SetPause();
    EXPECT_EQ(Speed(enemy), 1.0f);
}

TEST_F(CreatureDockTest, OnlyEnabledCreaturesListen) {
    auto* bus = GameBase::EventManager::Instance();
    CreatureDock* enemy = Spawn();
    EXPECT_EQ(bus->HandlerCount(GameEvent::OnGamePause), 1u);
    Despawn(enemy);
    EXPECT_EQ(bus->HandlerCount(GameEvent::OnGamePause), 0u);
    EXPECT_EQ(bus->HandlerCount(GameEvent::OnGameResume), 0u);
    Controller().SetGaming();
    Controller().SetPause();
    EXPECT_EQ(Speed(enemy), 1.0f) << "a returned creature is not frozen";

    // Spawned again during the pause: it keeps animating until the next resume.
    CreatureDock* again = Spawn();
    // The pool reuses the returned object, so the count of 1 below also shows that no registration
    // was left over from its first life.
    ASSERT_EQ(again, enemy);
    EXPECT_EQ(bus->HandlerCount(GameEvent::OnGamePause), 1u) << "one registration per enable";
    EXPECT_EQ(Speed(again), 1.0f);
    // The battle is still paused from before this spawn, so it is resumed first to make the next
    // SetPause a fresh pause.
    Controller().SetGaming();
    Controller().SetPause();
    EXPECT_EQ(Speed(again), 0.0f);
}

TEST_F(CreatureDockTest, CreatureWithoutAnimatorIgnoresPause) {
    // MakeDock adds the component alone, without a FrameAnimator, so the pause and resume pass
    // while animator is empty.
    auto* plain = MakeDock<CreatureDock>();
    plain->Init({});
    Controller().SetGaming();
    Controller().SetPause();
    Controller().SetGaming();
    EXPECT_FALSE(plain->animator);
}

TEST_F(CreatureDockTest, InitTakesACreatureRecordOfAnyEntityClass) {
    auto* dock = MakeDock<CreatureDock>();
    auto enemy = EnemyData().Clone();
    dock->Init({enemy});
    EXPECT_EQ(dock->CData(), enemy.get());
    dock->Init({std::string("not a record")});
    EXPECT_EQ(dock->CData(), enemy.get()) << "anything else leaves the record as it was";
    // std::any matches on the exact stored type, so the declared pointer type decides what Init
    // gets to see.
    std::shared_ptr<CreatureData> base = std::make_shared<CreatureData>();
    dock->Init({base});
    EXPECT_EQ(dock->CData(), base.get());
}

} // namespace
