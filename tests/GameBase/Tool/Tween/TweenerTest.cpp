/*
 * Pins down how a single tween keeps time. Process advances the timer by the given step, writes
 * the curve's value to the target and returns true when the tween needs no further calls, whether
 * it completed, was stopped or lost its target. IsFinish and the completion callback tell those
 * endings apart. The tweens come from the manager and stay registered there, so a test that also
 * steps frames moves them too. MoveX counts completions in the fixture's one counter, which adds
 * up over all tweens of a test.
 */
#include "TweenFixture.h"

#include <vector>

using namespace GameBase::Tool::Tween;

namespace {

// These drive Process by hand with exact step lengths, without stepping frames, so that
// timing edges are exact. The manager's own pass is covered in TweenManagerTest.
class TweenerTest : public TweenTest::TweenFixture {
protected:
    /// A local-position tween of x from 0 to 1 over `time` seconds, with a callback counter.
    std::shared_ptr<LocalPosTweener> MoveX(Engine::Transform& target, float time) {
        auto tween = Tweens().DoLocalPosition(&target, {1, 0, 0}, time);
        tween->OnComplete([this] { ++callbacks; });
        return tween;
    }
    int callbacks = 0;
};

TEST_F(TweenerTest, DoScaleFromOneReachesHalfwayThenEndAndCallsBackOnce) {
    Engine::Transform& t = NewObject();
    auto tween = Tweens().DoScale(&t, glm::vec3(2.0f), 0.5f);
    tween->OnComplete([this] { ++callbacks; });
    EXPECT_FALSE(tween->Process(0.25f));
    EXPECT_NEAR(t.localScale.x, 1.5f, 1e-5f);
    EXPECT_NEAR(t.localScale.z, 1.5f, 1e-5f);
    // Quarters are exact in binary, so the two steps add up to exactly 0.5 and the tween ends in
    // this call rather than one later.
    EXPECT_TRUE(tween->Process(0.25f));
    EXPECT_EQ(t.localScale, glm::vec3(2.0f)) << "the last step applies the end exactly";
    EXPECT_TRUE(tween->IsFinish());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenerTest, ModesOverOnePeriod) {
    struct StepCase {
        // dt is the step passed to Process, x the position expected after it, and `over` the value
        // Process should return.
        float dt, x;
        bool over;
    };
    struct Case {
        const char* name;
        TweenMode mode;
        std::vector<StepCase> steps;
        int callbacks;
    } cases[] = {
        {"Default", TweenMode::Default, {{0.5f, 0.5f, false}, {0.5f, 1.0f, true}}, 1},
        {"PingPong: out at 1 s, back at 2 s",
         TweenMode::PingPong,
         {{0.5f, 0.5f, false}, {0.5f, 1.0f, false}, {0.5f, 0.5f, false}, {0.5f, 0.0f, true}},
         1},
        {"Loop never ends",
         TweenMode::Loop,
         {{0.5f, 0.5f, false}, {0.5f, 0.0f, false}, {0.75f, 0.75f, false}, {0.5f, 0.25f, false}},
         0},
        {"Loop: a frame longer than a period wraps, not overshoots",
         TweenMode::Loop,
         {{2.25f, 0.25f, false}},
         0},
        {"0: ping-pong for ever",
         static_cast<TweenMode>(0),
         {{0.5f, 0.5f, false}, {1.0f, 0.5f, false}, {0.5f, 0.0f, false}, {1.0f, 1.0f, false}},
         0},
        {"3 is no mode", static_cast<TweenMode>(3), {{0.5f, 9.0f, true}}, 0},
        {"8 is no mode", static_cast<TweenMode>(8), {{0.5f, 9.0f, true}}, 0},
    };
    // In the first Loop row the elapsed time runs 0.5, 1, 1.75, 2.25 and wraps to 0.5, 0, 0.75,
    // 0.25. For mode 0 it runs 0.5, 1.5, 2, 3 and folds to 0.5, 0.5, 0, 1. A value that is no mode
    // ends at once, with no write and no callback.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Transform& t = NewObject();
        auto tween = MoveX(t, 1.0f);
        tween->SetMode(c.mode);
        // Set after MoveX, which has already read 0 as the start. A known mode overwrites it in
        // its first step.
        t.localPosition.x = 9.0f; // an unknown mode must leave this alone
        // The counter is shared by all rows, so each starts from zero.
        callbacks = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(tween->Process(c.steps[i].dt), c.steps[i].over) << "step " << i;
            EXPECT_NEAR(t.localPosition.x, c.steps[i].x, 1e-5f) << "step " << i;
        }
        EXPECT_EQ(callbacks, c.callbacks);
    }
}

TEST_F(TweenerTest, DelayHoldsTheTargetThenRunsTheFullTime) {
    Engine::Transform& t = NewObject();
    auto tween = MoveX(t, 0.5f);
    tween->Delay(1.0f);
    EXPECT_FALSE(tween->Process(0.5f));
    // The delay is a negative timer: it starts at -1, and the target is left alone until it
    // reaches 0.
    EXPECT_FLOAT_EQ(tween->Timer(), -0.5f);
    t.localPosition.x = 7.0f;
    EXPECT_FALSE(tween->Process(0.25f));
    EXPECT_FLOAT_EQ(t.localPosition.x, 7.0f) << "untouched while the delay runs";
    EXPECT_FALSE(tween->Process(0.25f)); // 1 s: starts at its start value
    EXPECT_FLOAT_EQ(t.localPosition.x, 0.0f);
    EXPECT_FALSE(tween->Process(0.25f));
    EXPECT_FLOAT_EQ(t.localPosition.x, 0.5f);
    EXPECT_TRUE(tween->Process(0.25f)) << "finishes at 1.5 s";
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenerTest, StopSuppressesTheCallbackAndFinishNowAppliesTheEndOnce) {
    Engine::Transform& a = NewObject("A");
    auto stopped = MoveX(a, 1.0f);
    stopped->Process(0.5f);
    stopped->Stop();
    EXPECT_TRUE(stopped->IsFinish());
    EXPECT_EQ(stopped->Target(), nullptr) << "a stopped tween lets go of its target";
    // Returning true tells the caller to drop the tween, though this call changed nothing.
    EXPECT_TRUE(stopped->Process(0.5f));
    EXPECT_FLOAT_EQ(a.localPosition.x, 0.5f) << "left where it was";
    EXPECT_EQ(callbacks, 0);

    Engine::Transform& b = NewObject("B");
    auto finished = MoveX(b, 1.0f);
    finished->Process(0.25f);
    finished->FinishNow();
    EXPECT_FLOAT_EQ(b.localPosition.x, 1.0f);
    EXPECT_TRUE(finished->IsFinish());
    EXPECT_EQ(callbacks, 1);
    finished->FinishNow();
    EXPECT_EQ(callbacks, 1) << "the callback runs once per completion";
}

TEST_F(TweenerTest, GoneTargetEndsSilently) {
    Engine::Transform& t = NewObject();
    auto tween = MoveX(t, 1.0f);
    tween->Process(0.25f);
    // Destroys at once, without waiting for the end of a frame, so the target is already gone at
    // the next Process.
    RT().DestroyImmediate(t.GetSceneObject());
    EXPECT_TRUE(tween->Process(0.25f));
    // True from Process together with false here marks a tween that ended without completing.
    EXPECT_FALSE(tween->IsFinish());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenerTest, RewindReplaysFromTheStartValuesReadAtInit) {
    Engine::Transform& t = NewObject();
    t.localPosition.x = 0.0f;
    auto tween = MoveX(t, 1.0f);
    // One frame more than the 60 that make up a second, as a margin for rounding. This run gives
    // the first of the two callbacks counted at the end.
    Step(61); // the manager finishes it and lets it go
    ASSERT_TRUE(tween->IsFinish());
    ASSERT_EQ(Tweens().Count(), 0u);
    t.localPosition.x = 5.0f;
    tween->Rewind();
    EXPECT_FALSE(tween->IsFinish());
    EXPECT_EQ(Tweens().Count(), 1u) << "back in the manager";
    tween->Rewind();
    EXPECT_EQ(Tweens().Count(), 1u) << "not twice";
    Tweens().RemoveTweener(*tween); // drive it by hand from here
    EXPECT_FALSE(tween->Process(0.5f));
    // Halfway from the stored start 0 to 1. Had Rewind read the current 5 as the start, x would be
    // 5 + (1 - 5) * 0.5 = 3.
    EXPECT_FLOAT_EQ(t.localPosition.x, 0.5f) << "the start value is not read again";
    EXPECT_TRUE(tween->Process(0.5f));
    EXPECT_EQ(callbacks, 2);
}

TEST_F(TweenerTest, CurveChoice) {
    Engine::Transform& t = NewObject();
    auto tween = MoveX(t, 1.0f);
    EXPECT_EQ(tween->Curve(), CurveAsset::GetCurve(CurveType::Default)) << "Init falls back to Default";
    tween->SetCurve(CurveType::Smooth);
    // The smooth curve gives 0.15625 at a quarter of the time, where the linear Default would give
    // 0.25.
    tween->Process(0.25f);
    EXPECT_NEAR(t.localPosition.x, 0.15625f, 1e-5f);

    TestSupport::LogCapture log;
    auto before = tween->Curve();
    tween->SetCurve(static_cast<CurveType>(7));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1) << "an undefined curve type is a data error";
    EXPECT_EQ(tween->Curve(), before) << "and keeps the curve it had";

    tween->SetCurve(TweenTest::OvershootCurve());
    // The refused SetCurve did not touch the timer, so this step takes it to 0.5, where the
    // overshoot curve is 1.5.
    tween->Process(0.25f);
    EXPECT_NEAR(t.localPosition.x, 1.5f, 1e-5f) << "position tweens overshoot with the curve";
}

TEST_F(TweenerTest, ZeroTimeDoesNotDivideByZero) {
    for (TweenMode mode :
         {TweenMode::Default, TweenMode::Loop, TweenMode::PingPong, static_cast<TweenMode>(0)}) {
        Engine::Transform& t = NewObject();
        auto tween = MoveX(t, 0.0f);
        tween->SetMode(mode);
        // 1/60 divided by a time of 0 is infinity, and the remainder by a period of 0 is NaN;
        // either would show up in the position. Which finite value each mode ends on is left open.
        tween->Process(1.0f / 60.0f);
        EXPECT_TRUE(std::isfinite(t.localPosition.x)) << static_cast<int>(mode);
    }
}

} // namespace
