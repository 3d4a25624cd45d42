#include "Engine/Core/Routine.h"

namespace Engine {

bool Routine::MoveNext() {
    if (Done()) return false;
    promise_type& p = m_handle.promise();
    if (p.nested) {
        if (p.nested->MoveNext()) return true;
        p.nested.reset();
    }
    for (;;) {
        m_handle.resume();
        if (m_handle.done()) return false;
        if (!p.nested) return true;
        // A nested routine runs its first step at once; one that finishes at once lets us go on.
        if (p.nested->MoveNext()) return true;
        p.nested.reset();
    }
}

const Routine::promise_type* Routine::Innermost() const {
    if (!m_handle) return nullptr;
    const promise_type* p = &m_handle.promise();
    while (p->nested && p->nested->m_handle)
        p = &p->nested->m_handle.promise();
    return p;
}

YieldKind Routine::CurrentKind() const {
    const promise_type* p = Innermost();
    return p ? p->kind : YieldKind::NextFrame;
}

float Routine::CurrentSeconds() const {
    const promise_type* p = Innermost();
    return p ? p->seconds : 0.0f;
}

} // namespace Engine
