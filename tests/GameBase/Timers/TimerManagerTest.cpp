/*
 * Checks timers by feeding TimerManager frame times by hand through Tick, so due times can be
 * compared with a known clock. The task due earliest is at the front of the queue, and a repeat
 * comes back one interval after its last due time, not after the moment it ran. The last test uses
 * the shared instance, where stepped engine frames drive the clock.
 */
#include "GameBase/TimerManager.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"

#include <vector>

using GameBase::TimerManager;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

TEST(TimerManagerTest, RepeatRunsAtTheFirstFrameAfterEachIntervalAndCatchesUpAfterALongFrame) {
    TimerManager timers;
    std::vector<float> runs; // the clock at each run
    timers.DoRepeat(1.0f, [&] { runs.push_back(timers.Timer()); });
    for (int frame = 0; frame < 200; ++frame)
        timers.Tick(kFrame);
    ASSERT_EQ(runs.size(), 3u);
    for (size_t k = 0; k < runs.size(); ++k) {
        const float due = static_cast<float>(k + 1);
        EXPECT_GE(runs[k], due);
        // One frame earlier the clock was still before the due time, so this was the first
        // possible frame.
        EXPECT_LT(runs[k] - kFrame, due) << "run " << k << " was late by a frame or more";
    }
    timers.Tick(3.5f); // clock 200/60 + 3.5 ≈ 6.83: tasks due at 4, 5, 6
    EXPECT_EQ(runs.size(), 6u);
    EXPECT_FLOAT_EQ(timers.FirstTaskTime(), 7.0f);
}

TEST(TimerManagerTest, DelayRunsOnceAndADisabledTaskIsDroppedUnrun) {
    TimerManager timers;
    int delayed = 0, disabled = 0, selfStopping = 0;
    timers.DoDelay(0.5f, [&] { ++delayed; });
    timers.DoDelay(0.25f, [&] { ++disabled; })->Enable = false;
    // Declared ahead of the lambda, which captures it by reference and reads it when the timer
    // fires, after the assignment.
    std::shared_ptr<GameBase::TimerTask> stopper;
    stopper = timers.DoRepeat(0.1f, [&] {
        if (++selfStopping == 2) stopper->Enable = false; // stops itself from its own callback
    });
    EXPECT_FLOAT_EQ(timers.FirstTaskTime(), 0.1f);
    for (int frame = 0; frame < 120; ++frame)
        timers.Tick(kFrame);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(disabled, 0);
    EXPECT_EQ(selfStopping, 2);
    EXPECT_EQ(timers.TaskCount(), 0) << "disabled tasks leave the queue when they reach its front";
    EXPECT_EQ(timers.FirstTaskTime(), std::numeric_limits<float>::max());
}

TEST(TimerManagerTest, ImmediateRepeatRunsRightAwayThenOnItsInterval) {
    TimerManager timers;
    int runs = 0;
    // The final argument runs the callback inside DoRepeat; the next run is due at 1.0, which 0.9
    // misses and 0.9 + 0.2 = 1.1 reaches.
    timers.DoRepeat(
        1.0f, [&] { ++runs; }, true);
    EXPECT_EQ(runs, 1);
    timers.Tick(0.9f);
    EXPECT_EQ(runs, 1);
    timers.Tick(0.2f);
    EXPECT_EQ(runs, 2);
}

TEST(TimerManagerTest, AFrameRunsAtMost34TasksAndTheRestNextFrame) {
    TimerManager timers;
    TestSupport::LogCapture log;
    int runs = 0;
    for (int i = 0; i < 40; ++i)
        timers.DoDelay(0.1f, [&] { ++runs; });
    // Due at 0.05, it comes up before the others; if it used a slot, runs would be 33 and not 34.
    timers.DoDelay(0.05f, [&] { ++runs; })->Enable = false; // dropped, not counted
    timers.Tick(0.2f);
    EXPECT_EQ(runs, 34);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("该帧执行超过32个任务,剩下至下一帧执行"));
    timers.Tick(0.0f); // still due: the next frame goes on even without time passing
    EXPECT_EQ(runs, 40);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

class TimerManagerEngineTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameBase::RegisterGameBaseTypes();
    }
};

TEST_F(TimerManagerEngineTest, FollowsTheEngineFrameTime) {
    int runs = 0;
    TimerManager::Instance()->DoDelay(0.5f, [&] { ++runs; });
    // 29 frames are 0.483 s and 31 are 0.517 s; the checks avoid frame 30, where rounding would
    // decide.
    Step(29);
    EXPECT_EQ(runs, 0);
    Step(2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(TimerManager::Instance(), TimerManager::Instance());
}
