/*
 * Changes a module's enable and idle state and has the dock holding it update its walks.
 */
#include "Varkoss/Entity/Module.h"

#include "Varkoss/Entity/Dock.h"

namespace Varkoss {

void Module<void>::SetEnable(bool enable) {
    if (enable == m_enable) return;
    m_enable = enable;
    // Done before the callbacks below, which then find the dock's walks up to date.
    if (m_holder) m_holder->RefreshModuleTicks(*this);
    if (enable)
        OnModuleEnable();
    else
        OnModuleDisable();
}

void Module<void>::SetIdleHooks(uint8_t hooks) {
    if (hooks == m_idleHooks) return;
    m_idleHooks = hooks;
    if (m_holder) m_holder->RefreshModuleTicks(*this);
}

} // namespace Varkoss
