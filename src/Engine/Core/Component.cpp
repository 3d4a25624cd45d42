/*
 * Keeps a component's enabled flag and hook bits, and passes changes on to its owner or the
 * runtime. Each setter stores the new value first and notifies only on a real change, so repeated
 * calls are cheap and a component without an owner can still be configured.
 */
#include "Engine/Core/Component.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace Engine {

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_owner && m_owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // On an inactive object only the flag changes; no activation or deactivation happens here.
    if (!m_owner || !m_owner->ActiveInHierarchy() || m_destroyPending) return;
    if (enabled)
        m_owner->ActivateComponent(this);
    else
        m_owner->DeactivateComponent(this);
}

void Component::SetFrameHooks(uint8_t hooks) {
    // Bits the type does not override are dropped, so a hook cannot be added this way.
    hooks &= m_typeHooks;
    if (hooks == m_frameHooks) return;
    m_frameHooks = hooks;
    if (m_owner) m_owner->GetRuntime().RefreshDispatch(this);
}

void Component::SetIdleHooks(uint8_t hooks) {
    if (hooks == m_idleHooks) return;
    m_idleHooks = hooks;
    if (m_owner) m_owner->GetRuntime().RefreshIdle(this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!m_active) {
        Log::Warning("StartRoutine: the component is not active and enabled; the routine was not started");
        return 0;
    }
    return m_owner->GetRuntime().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (m_owner) m_owner->GetRuntime().StopRoutine(id);
}

void Component::StopAllRoutines() {
    if (m_owner) m_owner->GetRuntime().StopRoutinesOf(this);
}

} // namespace Engine
