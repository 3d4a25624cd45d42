#include "Varkoss/Entity/Module.h"

namespace Varkoss {

void Module<void>::SetEnable(bool enable) {
    if (enable == m_enable) return;
    m_enable = enable;
    if (enable)
        OnModuleEnable();
    else
        OnModuleDisable();
}

} // namespace Varkoss
