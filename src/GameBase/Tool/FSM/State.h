#pragma once

namespace GameBase::Tool::FSM {

class StateMachine;

/// A state of a hierarchical machine. A state may hold a child state (the state it is in
/// within itself); executing a state runs its innermost child. The links are not owning: the
/// machine owns its states.
class State {
public:
    explicit State(StateMachine& machine) : m_machine(&machine) {}
    virtual ~State() = default;

    StateMachine& Machine() const { return *m_machine; }
    State* ParentState = nullptr;
    State* ChildState = nullptr;

    /// Called when the machine enters this state. Does nothing by default.
    virtual void Prepare() {}
    /// Runs the innermost state of the ChildState chain (this one when it has no child).
    virtual void Excute();
    /// What the innermost state does each update. Nothing by default.
    virtual void OnExcute() {}
    /// The innermost state of the ChildState chain.
    State& Innermost();

private:
    StateMachine* m_machine;
};

} // namespace GameBase::Tool::FSM
