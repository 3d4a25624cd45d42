/*
 * Runs one current state; a switch assigns it before calling Prepare, so another switch made
 * inside Prepare stands.
 */
#include "GameBase/Tool/FSM/StateMachine.h"

namespace GameBase::Tool::FSM {

void StateMachine::Update() {
    if (m_curState) m_curState->Excute();
}

void StateMachine::SetCurState(State* state) {
    m_curState = state;
    if (state) state->Prepare();
}

} // namespace GameBase::Tool::FSM
