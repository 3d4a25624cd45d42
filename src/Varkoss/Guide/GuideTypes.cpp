/*
 * Ties the two component classes to fixed strings; a template naming one must use exactly the same
 * string.
 */
#include "Varkoss/Guide/GuideTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Guide/GuideManager.h"
#include "Varkoss/Guide/GuidePanel.h"

namespace Varkoss {

void RegisterGuideTypes() {
    Engine::TypeRegistry::Register<GuidePanel>("GuidePanel");
    Engine::TypeRegistry::Register<GuideManager>("GuideManager");
}

} // namespace Varkoss
