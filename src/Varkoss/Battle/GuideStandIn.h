#pragma once
#include "Engine/Core/Log.h"

namespace Varkoss {

/// Stand-in for GuideManager until the tutorial is built: logs where InitGuide would run.
struct GuideStandIn {
    static void InitGuide() { Engine::Log::Info("[stand-in] GuideManager.InitGuide: would start the guide"); }
};

} // namespace Varkoss
