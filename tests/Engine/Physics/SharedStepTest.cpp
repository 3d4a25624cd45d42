/*
 * Builds one crowded physics world twice, steps it first on one worker thread and then on six, and
 * requires both runs to give the same reports. An OrderLog on each object appends to a single
 * list, so the order of callbacks between objects is compared along with their content. Positions
 * and moves come from fixed formulas with no random numbers, which makes the thread count the one
 * deliberate difference between the runs.
 */
#include "PhysicsFixture.h"

#include "Engine/Core/WorkerPool.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Writes every report its object hears into one list shared by all, in the order they come.
class OrderLog : public Component {
public:
    std::vector<std::string>* out = nullptr;
    void OnCollisionEnter(const Collision2D& c) override { Note("enter", c.collider, &c); }
    void OnCollisionStay(const Collision2D& c) override { Note("stay", c.collider, &c); }
    void OnCollisionExit(const Collision2D& c) override { Note("exit", c.collider, &c); }
    void OnTriggerEnter(Collider2D* other) override { Note("trigger", other, nullptr); }
    void OnTriggerExit(Collider2D* other) override { Note("untrigger", other, nullptr); }

private:
    void Note(const char* kind, Collider2D* other, const Collision2D* c) {
        std::string line = GetSceneObject()->Name() + " " + kind + " " +
                           (other ? other->GetSceneObject()->Name() : std::string("-"));
        // A report without contacts gets no numbers, since contacts[0] would then hold nothing to
        // read.
        if (c && c->contactCount > 0)
            line +=
                " " + std::to_string(c->contacts[0].point.x) + "," + std::to_string(c->contacts[0].normal.y);
        out->push_back(line);
    }
};

class SharedStepTest : public PhysicsTest::PhysicsTest {
protected:
    // A world big enough to be placed and paired on the worker threads: moving circles in a
    // dense crowd among fixed boxes and triggers, some of them resized on the way.
    std::vector<std::string> Run(int threads) {
        WorkerPool::Shared().SetThreads(threads);
        std::vector<std::string> log;
        std::vector<SceneObject*> movers;
        for (int i = 0; i < 5000; ++i) {
            const glm::vec2 at(float(i % 100) * 0.9f, float(i / 100) * 0.9f);
            SceneObject* obj = i % 5 == 0   ? Box(("B" + std::to_string(i)).c_str(), at, {0.6f, 0.6f}, false)
                               : i % 7 == 0 ? Circle(("T" + std::to_string(i)).c_str(), at, 0.4f, false)
                                            : Circle(("M" + std::to_string(i)).c_str(), at, 0.4f, true);
            // Multiples of 35 were made as boxes above, because the test for 5 comes first; they
            // stay solid and out of the triggers.
            if (i % 7 == 0 && i % 5 != 0) obj->GetComponent<Collider2D>()->isTrigger = true;
            obj->AddComponent<OrderLog>()->out = &log;
            if (i % 5 != 0 && i % 7 != 0) movers.push_back(obj);
        }
        for (int step = 0; step < 12; ++step) {
            for (size_t k = 0; k < movers.size(); ++k) {
                // Each mover shifts by 0.3 per step in its own direction, so pairs keep forming
                // and parting.
                const float a = 0.7f * float(k) + 0.9f * float(step);
                auto& t = movers[k]->GetTransform();
                t.localPosition += glm::vec3(0.3f * std::cos(a), 0.3f * std::sin(a), 0.0f);
                // In step 3, movers 3, 100, 197 and so on grow to scale 1.3.
                if (k % 97 == static_cast<size_t>(step)) t.localScale = glm::vec3(1.0f + 0.1f * float(step));
            }
            Step();
        }
        return log;
    }
};

TEST_F(SharedStepTest, ABigWorldReportsTheSameOnOneThreadAsOnMany) {
    const int before = WorkerPool::Shared().Threads();
    const std::vector<std::string> alone = Run(1);
    RestartRuntime();
    RT().GetTime().fixedDeltaTime = 1.0f / 60.0f;
    const std::vector<std::string> shared = Run(6);
    // The pool is shared by the whole process, so its thread count is put back before an ASSERT
    // can leave the test.
    WorkerPool::Shared().SetThreads(before);
    EXPECT_GT(alone.size(), 10000u) << "a crowd that touches";
    ASSERT_EQ(alone.size(), shared.size());
    for (size_t i = 0; i < alone.size(); ++i)
        ASSERT_EQ(alone[i], shared[i]) << "report " << i;
}

} // namespace
