/*
 * Drives behaviour trees one Update at a time and checks the root's status and the node hooks that
 * ran in each tick. Probe leaves write their hook names into a trace owned by the fixture, and
 * Tick clears it, updates the tree and returns status and trace together, so one comparison covers
 * both. Trees are built from the leaves up with Children and MakeRoot, handed over with
 * SetBaseControlNode and then armed with Prepare; until that last call nothing runs. The closing
 * fixture puts the same nodes under a component that engine frames step.
 */
#include "GameBase/Tool/BehaviourTree/BehaviourTree.h"
#include "EngineFixture.h"
#include "GameBase/Tool/BehaviourTree/BehaviourTreeMono.h"
#include "GameBase/Tool/BehaviourTree/Condition.h"
#include "GameBase/Tool/BehaviourTree/Loop.h"
#include "GameBase/Tool/BehaviourTree/Parallel.h"
#include "GameBase/Tool/BehaviourTree/Selector.h"
#include "GameBase/Tool/BehaviourTree/Sequence.h"

#include <deque>
#include <string>
#include <vector>

using namespace GameBase::Tool::BehaviourTree;
using S = NodeStatus;

namespace {

// A leaf that logs every hook into a shared trace and returns scripted results: Begin returns
// `begin`; each Process (or Wait) returns the next scripted result, Complete when they run out.
class Probe : public TreeNode {
public:
    Probe(std::string name, std::vector<std::string>& trace, S begin = S::Processing,
          std::deque<S> steps = {})
        : m_name(std::move(name)), m_trace(trace), m_begin(begin), m_script(steps),
          m_steps(std::move(steps)) {}
    void Prepare() override {
        m_trace.push_back(m_name + ".Prepare");
        // Refills the script, so a probe that runs again after a re-prepare returns the same
        // results as the first time.
        m_steps = m_script;
        TreeNode::Prepare();
    }
    S Begin() override {
        m_trace.push_back(m_name + ".Begin");
        return m_begin;
    }
    S Process() override { return Next("Process"); }
    S Wait() override { return Next("Wait"); }

private:
    S Next(const char* hook) {
        m_trace.push_back(m_name + "." + hook);
        // With no steps given, a probe whose Begin returns Processing therefore completes on its
        // first Process.
        if (m_steps.empty()) return S::Complete;
        S s = m_steps.front();
        m_steps.pop_front();
        return s;
    }
    std::string m_name;
    std::vector<std::string>& m_trace;
    S m_begin;
    // The order of these two matters: members initialise in declaration order, so the constructor
    // copies `steps` into m_script before it moves `steps` into m_steps. The other way round,
    // m_script would be copied from a moved-from deque and Prepare could not restore the results.
    std::deque<S> m_script, m_steps;
};

// Returns the concrete type rather than a base pointer, so that a test can still set members such
// as LoopTimes before it gives the root to the tree.
template <class Root> std::unique_ptr<Root> MakeRoot(std::vector<std::unique_ptr<TreeNode>> children) {
    auto root = std::make_unique<Root>();
    root->SetSubNodes(std::move(children));
    return root;
}

// A vector of unique_ptr cannot be filled from a braced list, because that would copy the
// elements. The comma fold moves them in one by one from left to right, so the order of the
// arguments is the order of the children.
template <class... Nodes> std::vector<std::unique_ptr<TreeNode>> Children(std::unique_ptr<Nodes>... nodes) {
    std::vector<std::unique_ptr<TreeNode>> out;
    (out.push_back(std::move(nodes)), ...);
    return out;
}

class BehaviourTreeTest : public ::testing::Test {
protected:
    // Ticks once; returns the root status and the hooks that ran in that tick.
    std::pair<S, std::vector<std::string>> Tick() {
        // Also drops Prepare hooks logged since the last tick, so the result holds what this
        // Update ran and nothing else.
        m_trace.clear();
        m_tree.Update();
        return {m_tree.BaseControlNode()->Status(), m_trace};
    }
    std::unique_ptr<Probe> P(std::string name, S begin = S::Processing, std::deque<S> steps = {}) {
        return std::make_unique<Probe>(std::move(name), m_trace, begin, std::move(steps));
    }
    using Trace = std::vector<std::string>;

    // Declared before m_tree and so destroyed after it: the probes that the tree owns keep a
    // reference to this vector.
    std::vector<std::string> m_trace;
    BehaviourTree m_tree;
};

} // namespace

TEST_F(BehaviourTreeTest, SequenceOfTwoInstantChildrenTakesFiveTicksToComeRound) {
    int firstChecks = 0, secondChecks = 0;
    // Each check counts its own calls, and `++n > 0` is true from the first call on, so both
    // children succeed at once and the counters show in which tick each one ran.
    m_tree.SetBaseControlNode(
        MakeRoot<Sequence>(Children(std::make_unique<Condition>([&] { return ++firstChecks > 0; }),
                                    std::make_unique<Condition>([&] { return ++secondChecks > 0; }))));
    m_tree.Prepare();
    struct Expected {
        S root;
        int first, second;
    };
    const Expected ticks[] = {
        {S::Processing, 0, 0}, // 1: root Begin
        {S::Processing, 1, 0}, // 2: first child
        {S::Complete, 1, 1},   // 3: second child, the root completes
        {S::Ready, 1, 1},      // 4: the tree re-prepares
        {S::Processing, 1, 1}, // 5: root Begin again
        {S::Processing, 2, 1}, // 6: and round again
    };
    for (size_t i = 0; i < std::size(ticks); ++i) {
        // The row's only Tick. It has to come before the two counter checks, which read what it
        // changed.
        EXPECT_EQ(Tick().first, ticks[i].root) << "tick " << i + 1;
        EXPECT_EQ(firstChecks, ticks[i].first) << "tick " << i + 1;
        EXPECT_EQ(secondChecks, ticks[i].second) << "tick " << i + 1;
    }
}

TEST_F(BehaviourTreeTest, SequenceStepsOneChildPerTickAndStopsAtABreak) {
    // Child a takes three ticks: Begin returns Wait, the Wait hook uses up the one scripted
    // Processing, and Process then finds the script empty and completes. Child b breaks in its
    // Begin, which breaks the root in that same tick. The next tick prepares all three children,
    // even c, which had not begun.
    m_tree.SetBaseControlNode(
        MakeRoot<Sequence>(Children(P("a", S::Wait, {S::Processing}), P("b", S::Break), P("c"))));
    m_tree.Prepare();
    EXPECT_EQ(Tick(), (std::pair{S::Processing, Trace{}}));
    EXPECT_EQ(Tick(), (std::pair{S::Processing, Trace{"a.Begin"}})) << "Wait reads as Processing";
    EXPECT_EQ(Tick(), (std::pair{S::Processing, Trace{"a.Wait"}}))
        << "a waiting child gets Wait, not Process";
    EXPECT_EQ(Tick(), (std::pair{S::Processing, Trace{"a.Process"}}));
    EXPECT_EQ(Tick(), (std::pair{S::Break, Trace{"b.Begin"}})) << "the next child begins a tick later";
    EXPECT_EQ(Tick(), (std::pair{S::Ready, Trace{"a.Prepare", "b.Prepare", "c.Prepare"}})) << "c never ran";
}

TEST_F(BehaviourTreeTest, SelectorBreaksAfterItsLastChildBreaksAndStopsAtTheFirstSuccess) {
    m_tree.SetBaseControlNode(
        MakeRoot<Selector>(Children(std::make_unique<Condition>([] { return false; }),
                                    std::make_unique<Condition>([] { return false; }))));
    m_tree.Prepare();
    // The first tick is the root's own Begin. The first child fails in the second, but the root
    // stays Processing because another child is left; when that one fails as well, the root
    // breaks.
    const S allBreak[] = {S::Processing, S::Processing, S::Break, S::Ready};
    for (S expected : allBreak)
        EXPECT_EQ(Tick().first, expected);

    m_tree.SetBaseControlNode(MakeRoot<Selector>(Children(P("a", S::Break), P("b", S::Complete), P("c"))));
    // A new root needs its own Prepare. The Tick after it goes to the root's Begin, so its result
    // is not checked.
    m_tree.Prepare();
    Tick();
    EXPECT_EQ(Tick(), (std::pair{S::Processing, Trace{"a.Begin"}}));
    EXPECT_EQ(Tick(), (std::pair{S::Complete, Trace{"b.Begin"}}));
}

TEST_F(BehaviourTreeTest, LoopRunsItsChildrenLoopTimesOver) {
    auto loop = MakeRoot<Loop>(Children(P("a")));
    loop->LoopTimes = 2;
    m_tree.SetBaseControlNode(std::move(loop));
    m_tree.Prepare();
    Trace all;
    S status = S::Ready;
    // The limit of 10 ticks keeps a loop that never completes from hanging the test. How many
    // ticks two passes take is not checked, only the order of the hooks.
    for (int tick = 0; tick < 10 && status != S::Complete; ++tick) {
        auto [s, trace] = Tick();
        status = s;
        // Tick clears the shared trace, so the hooks of the separate ticks have to be joined here.
        all.insert(all.end(), trace.begin(), trace.end());
    }
    EXPECT_EQ(status, S::Complete);
    // The child is prepared again after each pass, the last one included. The Prepare from
    // m_tree.Prepare() is missing because the first Tick cleared it.
    EXPECT_EQ(all, (Trace{"a.Begin", "a.Process", "a.Prepare", "a.Begin", "a.Process", "a.Prepare"}));

    auto never = MakeRoot<Loop>(Children(P("a")));
    never->LoopTimes = 0;
    m_tree.SetBaseControlNode(std::move(never));
    m_tree.Prepare();
    Tick();
    EXPECT_EQ(Tick(), (std::pair{S::Complete, Trace{}})) << "LoopTimes 0 runs no child";
}

TEST_F(BehaviourTreeTest, ParallelStepsEveryChildEachTickAndNeverFinishes) {
    // a has no script and completes in its first Process; b has one Processing scripted and needs
    // two. Once both are done the root still reads Processing, though no hook runs any more.
    m_tree.SetBaseControlNode(MakeRoot<Parallel>(Children(P("a"), P("b", S::Processing, {S::Processing}))));
    m_tree.Prepare();
    Tick();
    EXPECT_EQ(Tick(), (std::pair{S::Processing, Trace{"a.Begin", "b.Begin"}}));
    EXPECT_EQ(Tick(), (std::pair{S::Processing, Trace{"a.Process", "b.Process"}}));
    EXPECT_EQ(Tick(), (std::pair{S::Processing, Trace{"b.Process"}})) << "a finished and stays finished";
    EXPECT_EQ(Tick(), (std::pair{S::Processing, Trace{}}));
}

TEST_F(BehaviourTreeTest, AControlNodeWithoutChildrenCompletesInItsBegin) {
    std::vector<std::unique_ptr<ControlNode>> empties;
    empties.push_back(std::make_unique<Sequence>());
    empties.push_back(std::make_unique<Selector>());
    empties.push_back(std::make_unique<Parallel>());
    empties.push_back(std::make_unique<Loop>());
    for (auto& node : empties) {
        // These nodes are driven directly, without a tree. One Execute is enough, whereas a node
        // with children spends that first call on its Begin and stays Processing.
        node->Prepare();
        EXPECT_EQ(node->Execute(), S::Complete);
    }
}

TEST_F(BehaviourTreeTest, NothingRunsBeforePrepareOrWithoutARoot) {
    m_tree.Update();
    m_tree.Prepare(); // no root: only the blackboard
    // Setting a root does not prepare it, and the Prepare above came too early to count for it.
    // Its status stays None however often the tree updates.
    m_tree.SetBaseControlNode(MakeRoot<Sequence>(Children(P("a"))));
    EXPECT_EQ(Tick(), (std::pair{S::None, Trace{}}));
    EXPECT_EQ(Tick(), (std::pair{S::None, Trace{}}));
}

TEST_F(BehaviourTreeTest, BlackboardIsReplacedAtPrepareAndReadsNoneForAbsentKeys) {
    EXPECT_EQ(m_tree.GetVal("target"), nullptr);
    m_tree.SetVal("target", 3);
    // A second SetVal under the same key replaces both the value and its type, which is why the
    // int lookup below finds nothing.
    m_tree.SetVal("target", std::string("car"));
    ASSERT_NE(m_tree.GetVal<std::string>("target"), nullptr);
    EXPECT_EQ(*m_tree.GetVal<std::string>("target"), "car");
    EXPECT_EQ(m_tree.GetVal<int>("target"), nullptr) << "another type reads as none";
    m_tree.Prepare();
    EXPECT_EQ(m_tree.GetVal("target"), nullptr);
}

TEST(ConditionTest, AConditionNeedsACheck) {
    try {
        // Calling an empty std::function would throw only when the node ran, so the constructor
        // rejects it up front. The message is compared in full, so a change to its text has to be
        // made here too.
        Condition condition{std::function<bool()>{}};
        FAIL() << "constructed without a check";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "检测条件的方法不能为空");
    }
}

class BehaviourTreeMonoTest : public TestSupport::EngineTest {};

TEST_F(BehaviourTreeMonoTest, TicksItsRootOncePerFrame) {
    std::vector<std::string> trace;
    auto* mono = RT().CreateObject("Enemy")->AddComponent<BehaviourTreeMono>();
    mono->SetBaseControlNode(MakeRoot<Sequence>(Children(std::make_unique<Probe>("a", trace))));
    Step(2);
    EXPECT_EQ(mono->BaseControlNode()->Status(), S::None) << "not prepared yet";
    mono->Prepare();
    // Three frames are the root's Begin, the child's Begin and the child's Process, which
    // completes both. A fourth would prepare the root again and change the status and the trace.
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Prepare", "a.Begin", "a.Process"}));
    EXPECT_EQ(mono->BaseControlNode()->Status(), S::Complete);
}
