#pragma once
#include "Engine/Core/Log.h"

#include <string>

namespace Varkoss {

/// Stand-in for the analytics layer (AnalysisManager) and its SDK host until they are built:
/// logs each event the game would send.
struct AnalyticsStandIn {
    /// Would create the first SDK's host object under GameMain, when it does not exist yet.
    static void EnsureSdkHost() {
        Engine::Log::Info("[stand-in] analytics: would create the SDK host object under GameMain");
    }
    /// `pairs` is the event's "name = value" list as text ("" when there is none).
    static void Event(const std::string& eventID, const std::string& pairs = {}) {
        Engine::Log::Info("[stand-in] analytics event " + eventID + (pairs.empty() ? "" : " " + pairs));
    }
};

} // namespace Varkoss
