/*
 * Runs coroutine tasks through named and numbered queues and checks on which frames they advance.
 * The tasks are Routines that write a name and frame number to m_log; the tests enqueue them, step
 * the engine and compare frame numbers. Enqueue runs nothing by itself: within a queue the next
 * task waits for the one before it to finish, while separate queues advance side by side. Yielding
 * nullptr hands over until the next frame, and yielding a number of seconds puts the whole queue
 * to sleep.
 */
#include "GameBase/TaskQueueManager.h"
#include "EngineFixture.h"
#include "GameBase/BaseConst.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/GameMain.h"

#include <string>
#include <vector>

using Engine::Routine;
using GameBase::GameMain;
using GameBase::TaskQueueManager;

namespace {

// Keeps one entry per logged step in the order of execution; FramesOf picks one task's frames from
// it and is empty if the task never ran.
struct StepLog {
    std::vector<std::pair<std::string, uint64_t>> steps; // (task, frame)
    std::vector<uint64_t> FramesOf(const std::string& task) const {
        std::vector<uint64_t> out;
        for (auto& [name, frame] : steps)
            if (name == task) out.push_back(frame);
        return out;
    }
};

class TaskQueueManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameBase::RegisterGameBaseTypes();
    }
    uint64_t Frame() { return RT().GetTime().frameCount; }
    float Now() { return GameMain::Instance()->GameTime(); }
    TaskQueueManager& Queues() { return *TaskQueueManager::Instance(); }

    // A task of `steps` frame steps that logs each one.
    Routine Steps(std::string name, int steps) {
        // name is taken by value so that it lives in the coroutine frame: the body first runs in a
        // later frame step, when the caller's temporary string is gone. With n steps the routine
        // needs n + 1 resumes, the last one just to finish.
        for (int i = 0; i < steps; ++i) {
            m_log.steps.emplace_back(name, Frame());
            co_yield nullptr;
        }
    }
    Routine Sleeper(std::string name, float seconds) {
        m_log.steps.emplace_back(name, Frame());
        co_yield seconds;
        m_log.steps.emplace_back(name, Frame());
    }
    Routine Nested(std::string name, float seconds) {
        m_log.steps.emplace_back(name, Frame());
        co_yield Sleeper(name + ".inner", seconds);
        m_log.steps.emplace_back(name, Frame());
    }

    StepLog m_log;
};

} // namespace

TEST_F(TaskQueueManagerTest, TasksOnOneQueueRunStrictlyOneAfterAnother) {
    ASSERT_TRUE(Queues().Enqueue("WaveCountDown", Steps("A", 3)));
    ASSERT_TRUE(Queues().Enqueue("WaveCountDown", Steps("B", 2)));
    ASSERT_TRUE(Queues().Enqueue("Other", Steps("C", 2)));
    EXPECT_TRUE(m_log.steps.empty()) << "nothing runs at Enqueue";
    Step(10);
    const auto a = m_log.FramesOf("A");
    const auto b = m_log.FramesOf("B");
    const auto c = m_log.FramesOf("C");
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a, (std::vector<uint64_t>{1, 2, 3}));
    // A finishes on frame 4 (its fourth MoveNext); B starts on the frame after that.
    EXPECT_EQ(b, (std::vector<uint64_t>{5, 6}));
    EXPECT_EQ(c, (std::vector<uint64_t>{1, 2})) << "another queue runs alongside";
    EXPECT_EQ(Queues().TaskCount("WaveCountDown"), 0u);
}

TEST_F(TaskQueueManagerTest, AYieldOfSecondsPausesOnlyItsQueueOnTheApplicationClock) {
    RT().GetTime().timeScale = 0.0f; // the application clock ignores the time scale
    ASSERT_TRUE(Queues().Enqueue("WaveCountDown", Sleeper("A", 2.0f)));
    ASSERT_TRUE(Queues().Enqueue("WaveCountDown", Steps("A2", 1)));
    ASSERT_TRUE(Queues().Enqueue("Other", Steps("B", 200)));
    ASSERT_TRUE(Queues().Enqueue("Nested", Nested("N", 1.0f)));
    Step(1);
    const float sleptAt = Now();
    // Counted from the frame on which A fell asleep, 118 frames are 1.97 s; the 4 stepped later
    // make 122, or 2.03 s, just past its 2 s.
    Step(118); // GameTime ≈ sleptAt + 1.97
    EXPECT_EQ(m_log.FramesOf("A").size(), 1u) << "still asleep";
    EXPECT_EQ(m_log.FramesOf("B").size(), 119u) << "other queues go on";
    Step(4);
    const auto a = m_log.FramesOf("A");
    ASSERT_EQ(a.size(), 2u);
    const float wokeAfter = static_cast<float>(a[1] - a[0]) / 60.0f;
    // The slack of 1e-4 absorbs float rounding at exactly 120 frames; the upper bound allows two
    // frames of delay.
    EXPECT_GT(wokeAfter, 2.0f - 1e-4f);
    EXPECT_LT(wokeAfter, 2.0f + 2.5f / 60.0f);
    EXPECT_GT(Now() - sleptAt, 2.0f);
    // A nested routine's yield of seconds puts the queue to sleep the same way.
    const auto n = m_log.FramesOf("N");
    ASSERT_EQ(n.size(), 2u);
    EXPECT_NEAR(static_cast<float>(n[1] - n[0]) / 60.0f, 1.0f, 2.5f / 60.0f);
}

TEST_F(TaskQueueManagerTest, WaitForSecondsBetweenTwoTasksPausesTheQueue) {
    Queues().Enqueue(GameBase::BaseConst::UI_TASK_QUEUE, Steps("A", 1));
    Queues().Enqueue(GameBase::BaseConst::UI_TASK_QUEUE, TaskQueueManager::WaitForSeconds(0.5f));
    Queues().Enqueue(GameBase::BaseConst::UI_TASK_QUEUE, Steps("B", 1));
    Step(60);
    const auto a = m_log.FramesOf("A");
    const auto b = m_log.FramesOf("B");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    const float gap = static_cast<float>(b[0] - a[0]) / 60.0f;
    // 0.5 s is 30 frames. The gap is longer, since A needs another frame to finish and the next
    // task starts on the frame after that; the upper bound leaves room for about 5 extra frames.
    EXPECT_GT(gap, 0.5f);
    EXPECT_LT(gap, 0.5f + 5.0f / 60.0f);
}

TEST_F(TaskQueueManagerTest, AFullQueueRefusesTheNinthTaskWhichNeverRuns) {
    for (int i = 0; i < GameBase::BaseConst::TASK_QUEUE_MAX_COUNT; ++i)
        EXPECT_TRUE(Queues().Enqueue("AddTurret", Steps("T" + std::to_string(i), 1))) << i;
    EXPECT_FALSE(Queues().Enqueue("AddTurret", Steps("dropped", 1)));
    EXPECT_EQ(Queues().TaskCount("AddTurret"), 8u);
    EXPECT_TRUE(Queues().Enqueue(10001, Steps("numbered", 1))) << "other queues are not affected";
    Step(3); // the first task finishes on frame 2: room for one more
    EXPECT_EQ(Queues().TaskCount("AddTurret"), 7u);
    EXPECT_TRUE(Queues().Enqueue("AddTurret", Steps("late", 1)));
    // A one-step task takes two frames, one to log and one to finish, so the eight tasks and the
    // late one need 18 frames in all, well within the number stepped.
    Step(40);
    EXPECT_TRUE(m_log.FramesOf("dropped").empty());
    EXPECT_EQ(m_log.FramesOf("late").size(), 1u);
    EXPECT_EQ(m_log.FramesOf("T7").size(), 1u);
}

TEST_F(TaskQueueManagerTest, NamedQueuesNeverMeetNumberedOnes) {
    const std::vector<std::string> names = {"WaveCountDown", "SummaryExp", "AddTurret", "", "10000"};
    for (auto& name : names) {
        const int64_t key = TaskQueueManager::QueueKey(name);
        // Numbered queues use int keys, so a key above the int range cannot equal one, even for
        // the text "10000".
        EXPECT_GT(key, static_cast<int64_t>(std::numeric_limits<int>::max())) << name;
        EXPECT_EQ(key, TaskQueueManager::QueueKey(name)) << "stable";
        for (auto& other : names) {
            if (other == name) continue;
            EXPECT_NE(key, TaskQueueManager::QueueKey(other)) << name << " / " << other;
        }
    }
}

TEST_F(TaskQueueManagerTest, RemoveQueueDropsEveryTaskEvenFromInsideItsOwnStep) {
    Queues().Enqueue("Exp", Steps("A", 5));
    Queues().Enqueue("Exp", Steps("B", 5));
    Step(2);
    Queues().RemoveQueue("Exp");
    EXPECT_EQ(Queues().TaskCount("Exp"), 0u);
    Step(10);
    EXPECT_EQ(m_log.FramesOf("A").size(), 2u);
    EXPECT_TRUE(m_log.FramesOf("B").empty());

    // A task that removes its own queue mid-step, then queues a fresh task on the same name.
    auto selfRemoving = [this]() -> Routine {
        m_log.steps.emplace_back("S", Frame());
        // The routine is still running when its queue goes; the rest of the step, up to the yield,
        // must complete, and Enqueue then fills a new queue under the same name.
        Queues().RemoveQueue("Exp");
        Queues().Enqueue("Exp", Steps("fresh", 1));
        co_yield nullptr;
        m_log.steps.emplace_back("S-after", Frame()); // never: the queue forgot this task
    };
    // selfRemoving stays a named local: the captured this sits in the lambda object, not in the
    // coroutine frame, so the lambda must outlive the task.
    Queues().Enqueue("Exp", selfRemoving());
    Queues().Enqueue("Exp", Steps("behind", 1));
    Step(5);
    EXPECT_EQ(m_log.FramesOf("S").size(), 1u);
    EXPECT_TRUE(m_log.FramesOf("S-after").empty());
    EXPECT_TRUE(m_log.FramesOf("behind").empty());
    EXPECT_EQ(m_log.FramesOf("fresh").size(), 1u);
    EXPECT_EQ(Queues().QueueCount(), 1u);
}
