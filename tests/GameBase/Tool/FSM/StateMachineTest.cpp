/*
 * Checks that Update on a state machine executes a single state, the innermost one reached from
 * the current state through ChildState. Two NamedStates log their hooks into a global trace, which
 * the test clears first, and EnemyMachine links them as parent and child.
 */
#include "GameBase/Tool/FSM/StateMachine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GameBase::Tool::FSM;

namespace {

std::vector<std::string> g_trace;

class NamedState : public State {
public:
    NamedState(StateMachine& machine, std::string name) : State(machine), m_name(std::move(name)) {}
    void Prepare() override { g_trace.push_back(m_name + ".Prepare"); }
    void OnExcute() override { g_trace.push_back(m_name + ".Excute"); }

private:
    std::string m_name;
};

class EnemyMachine : public StateMachine {
public:
    EnemyMachine() {
        battle = AddState<NamedState>("battle");
        attack = AddState<NamedState>("attack");
        battle->ChildState = attack;
        attack->ParentState = battle;
    }
    void Enter(State* s) { SetCurState(s); }
    State* battle;
    State* attack;
};

} // namespace

TEST(StateMachineTest, UpdateExecutesTheInnermostStateOfTheCurrentOne) {
    g_trace.clear();
    EnemyMachine machine;
    machine.Update(); // no current state: nothing
    EXPECT_TRUE(g_trace.empty());
    machine.Enter(machine.battle);
    EXPECT_EQ(machine.CurState(), machine.battle);
    EXPECT_EQ(&machine.battle->Machine(), &machine);
    machine.Update();
    // With the link cut, battle is itself the innermost state and the next Update executes it.
    // attack was never entered directly, so the trace has no attack.Prepare.
    machine.attack->ChildState = nullptr;
    machine.battle->ChildState = nullptr;
    machine.Update();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"battle.Prepare", "attack.Excute", "battle.Excute"}));
}
