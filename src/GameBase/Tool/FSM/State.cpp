#include "GameBase/Tool/FSM/State.h"

namespace GameBase::Tool::FSM {

State& State::Innermost() {
    State* s = this;
    // Bounded: a chain that loops back on itself is an authoring error, not a hang.
    for (int depth = 0; s->ChildState && depth < 64; ++depth)
        s = s->ChildState;
    return *s;
}

void State::Excute() {
    Innermost().OnExcute();
}

} // namespace GameBase::Tool::FSM
