#include "EnemyFixture.h"
#include "Engine/Animation/FrameAnimator.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Varkoss/Enemy/EnemyControlModule.h"

using namespace Varkoss;

namespace EnemyTest {
namespace {

class EnemyClipTest : public EnemyBattleTest {};

/// The clip a trigger leads to from the default clip, or null. (A jumper's melee waits for its
/// walk: cutting a jump short would lose its "JumpEnd".)
const Engine::FrameClip* ClipOfTrigger(const Engine::AnimatorController& c, const std::string& trigger) {
    for (const Engine::AnimatorTransition& t : c.transitions)
        if (t.trigger == trigger && (t.from.empty() || t.from == "*" || t.from == c.defaultClip)) {
            const int i = c.IndexOf(t.to);
            return i >= 0 ? &c.clips[static_cast<size_t>(i)] : nullptr;
        }
    return nullptr;
}

TEST_F(EnemyClipTest, EveryKindAnimatesItsOwnWayAndHasADeathClip) {
    // The drummer's clips are its own business; every other kind is checked here.
    for (int id : {101, 201, 301, 401, 501, 601, 701, 801, 901, 1001, 1101, 1301, 1401, 1501}) {
        SCOPED_TRACE(id);
        EnemyDock* e = SpawnEnemy(Record(id), {8.0f, -14.0f});
        ASSERT_NE(e, nullptr);
        Engine::FrameAnimator* animator = e->animator.Get();
        ASSERT_NE(animator, nullptr) << "the dock reaches its animator (triggers, pause)";
        ASSERT_NE(animator->controller, nullptr);
        Engine::AnimatorController& clips = *animator->controller;
        clips.ResolveFrames();

        const int idle = clips.IndexOf(clips.defaultClip);
        ASSERT_GE(idle, 0);
        EXPECT_TRUE(clips.clips[static_cast<size_t>(idle)].loop);
        EXPECT_GE(clips.clips[static_cast<size_t>(idle)].frames.size(), 2u);
        const int death = clips.IndexOf(EnemyControlModule::DEATH_CLIP);
        ASSERT_GE(death, 0);
        EXPECT_FALSE(clips.clips[static_cast<size_t>(death)].loop) << "a corpse holds its last frame";

        // The cues the modules send reach a clip of their own.
        if (Kind(*e, ModuleType::CreatureMeeleModule)) {
            EXPECT_NE(ClipOfTrigger(clips, "Meele"), nullptr);
        }
        if (Kind(*e, ModuleType::CreatureShootModule)) {
            EXPECT_NE(ClipOfTrigger(clips, "Shoot"), nullptr);
        }

        // Frames are drawn on the body's canvas, so the body does not jump between clips.
        auto* body = e->body->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->sprite, nullptr);
        const glm::vec2 size = body->sprite->Size();
        for (const Engine::FrameClip& clip : clips.clips)
            for (const auto& frame : clip.frames) {
                ASSERT_NE(frame, nullptr) << clip.name;
                EXPECT_EQ(frame->Size(), size) << clip.name;
            }
        m_mode->DespawnEnemy(e);
    }
}

} // namespace
} // namespace EnemyTest
