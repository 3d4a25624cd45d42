/*
 * Steps whole engine frames to check the manager's own pass over its tweens: when it runs within a
 * frame, which clock it follows and when it lets a tween go. Tweens are made through TweenExt or
 * on the manager itself, which holds them until they finish, are removed or lose their target.
 * Count() shows how many are still held, and the callbacks count completions. A frame lasts 1/60
 * s.
 */
#include "GameBase/GameMain.h"
#include "GameBase/Tool/Tween/TweenExt.h"
#include "TweenFixture.h"

using namespace GameBase::Tool::Tween;

namespace {

class TweenManagerTest : public TweenTest::TweenFixture {};

/// Writes the scale each frame update: the tween, running after every update, must win.
class ScaleWriter : public Engine::Component {
public:
    void Update() override { GetTransform().localScale = glm::vec3(-1.0f); }
};

TEST_F(TweenManagerTest, RunsAfterFrameUpdatesOnFrameTimeAndDropsFinishedTweens) {
    EXPECT_EQ(Tweens().GetSceneObject()->Parent(), GameBase::GameMain::Instance()->GetSceneObject());
    Engine::Transform& t = NewObject();
    auto* writer = t.GetSceneObject()->AddComponent<ScaleWriter>();
    int callbacks = 0;
    TweenExt::DoScale(t, 2.0f, 0.5f)->OnComplete([&] { ++callbacks; });
    EXPECT_EQ(Tweens().Count(), 1u);
    // The frame update resets the scale to -1 each frame, but start was read at creation (1).
    Step(15);
    // 15 frames are 0.25 s, half of the tween's time: 1 + (2 - 1) * 0.5 = 1.5.
    EXPECT_NEAR(t.localScale.x, 1.5f, 1e-3f) << "0.25 s in";
    // The tween ends during the next 16 frames, and after that nothing would overwrite the
    // writer's -1. The sixteenth frame is a spare, in case thirty float steps of 1/60 add up to
    // slightly less than 0.5.
    writer->SetEnabled(false);
    Step(16);
    EXPECT_FLOAT_EQ(t.localScale.x, 2.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Tweens().Count(), 0u) << "finished tweens leave the list";
    Step(30);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenManagerTest, FollowsScaledFrameTime) {
    Engine::Transform& t = NewObject();
    auto tween = TweenExt::DoLocalPos(t, 1, 0, 0, 1.0f);
    RT().GetTime().timeScale = 0.0f;
    Step(10);
    EXPECT_FLOAT_EQ(t.localPosition.x, 0.0f) << "a zero engine time scale holds tweens";
    RT().GetTime().timeScale = 1.0f;
    // 30 frames are half of the one second, so the ten held frames did not count.
    Step(30);
    EXPECT_NEAR(t.localPosition.x, 0.5f, 1e-3f);
}

TEST_F(TweenManagerTest, StoppedAndOrphanedTweensAreDiscardedOnTheNextPass) {
    Engine::Transform& a = NewObject("A");
    Engine::Transform& b = NewObject("B");
    int callbacks = 0;
    auto stopped = Tweens().DoPosition(&a, {1, 1, 0}, 1.0f);
    stopped->OnComplete([&] { ++callbacks; });
    Tweens().DoPosition(&b, {1, 1, 0}, 1.0f)->OnComplete([&] { ++callbacks; });
    Tweens().DoPosition(nullptr, {1, 1, 0}, 1.0f)->OnComplete([&] { ++callbacks; });
    EXPECT_EQ(Tweens().Count(), 3u);
    stopped->Stop();
    RT().Destroy(b.GetSceneObject());
    // Destroy takes effect at the end of the first frame, after the manager's pass, so the tween
    // on b is only dropped in the second.
    Step(2);
    EXPECT_EQ(Tweens().Count(), 0u);
    // As long as a full tween: a tween that was stopped, lost its target or never had one must not
    // count as completed, even later.
    Step(60);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenManagerTest, CallbacksMayStartRemoveAndRewindTweensMidPass) {
    Engine::Transform& t = NewObject();
    // Only the manager holds these: a removal from a callback must not free one mid-call.
    Tweener* victim = Tweens().DoLocalPosition(&NewObject("V"), {5, 0, 0}, 10.0f).get();
    int chained = 0;
    int loops = 0;
    std::shared_ptr<LocalPosTweener> again = Tweens().DoLocalPosition(&NewObject("R"), {1, 0, 0}, 0.1f);
    // `again` is captured by reference, since a shared_ptr copy in the tween's own callback would
    // keep the tween alive through itself. It completes three times: the first two completions
    // rewind it and the third lets it end.
    again->OnComplete([&] {
        if (++loops < 3) again->Rewind();
    });
    Tweens().DoLocalPosition(&t, {1, 0, 0}, 0.05f)->OnComplete([&, victim] {
        // The victim runs for 10 s, so within the 60 frames below it can leave the list only
        // through this removal.
        Tweens().RemoveTweener(*victim);
        Tweens().DoLocalPosition(&t, {2, 0, 0}, 0.05f)->OnComplete([&] { ++chained; });
    });
    Tweener* self = nullptr;
    auto selfRemoving = Tweens().DoScale(&NewObject("S"), glm::vec3(3.0f), 0.05f);
    self = selfRemoving.get();
    selfRemoving->OnComplete([&] { Tweens().RemoveTweener(*self); });
    // Gives up the test's share, so the manager is the only owner when the callback removes the
    // tween that is calling it.
    selfRemoving.reset();
    Step(60);
    EXPECT_EQ(chained, 1) << "a tween started from a callback runs";
    EXPECT_FLOAT_EQ(t.localPosition.x, 2.0f);
    EXPECT_EQ(loops, 3) << "a rewind from the own callback keeps it running";
    EXPECT_EQ(Tweens().Count(), 0u) << "the removed tween is gone, nothing else is left";
}

TEST_F(TweenManagerTest, ALoopNeverCallsBack) {
    Engine::Transform& t = NewObject();
    int callbacks = 0;
    Tweens().DoLocalPosition(&t, {1, 0, 0}, 0.25f)->SetMode(TweenMode::Loop)->OnComplete([&] {
        ++callbacks;
    });
    // 120 frames are 2 s, or eight periods. x stays below 1 because a loop wraps to its start
    // instead of resting on its end value.
    Step(120);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tweens().Count(), 1u);
    EXPECT_GE(t.localPosition.x, 0.0f);
    EXPECT_LT(t.localPosition.x, 1.0f);
}

} // namespace
