#pragma once
#include "GameBase/Tool/FSM/State.h"

#include <memory>
#include <utility>
#include <vector>

namespace GameBase::Tool::FSM {

/// The skeleton of a hierarchical state machine: it owns its states and executes the current
/// one on each Update. Subclasses decide when to switch with SetCurState.
class StateMachine {
public:
    virtual ~StateMachine() = default;

    State* CurState() const { return m_curState; }
    /// Executes the current state (its innermost child). Nothing when there is none.
    virtual void Update();

    /// Makes a state owned by this machine: T(machine, args...).
    template <class T, class... Args> T* AddState(Args&&... args) {
        auto state = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = state.get();
        m_states.push_back(std::move(state));
        return raw;
    }

protected:
    /// Switches to `state` (null: none) and prepares it.
    void SetCurState(State* state);

private:
    std::vector<std::unique_ptr<State>> m_states;
    State* m_curState = nullptr;
};

} // namespace GameBase::Tool::FSM
