/*
 * Registers two settings assets, the analytics host and StoreReviewMgr with the engine's type
 * registry, each under a string equal to its class name.
 */
#include "Lumet/SDK/SDKTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Lumet/SDK/AnalyticsAppHost.h"
#include "Lumet/SDK/SDKSetting.h"
#include "Lumet/SDK/StoreReviewMgr.h"

namespace Lumet::SDK {

void RegisterSDKTypes() {
    Engine::TypeRegistry::Register<SDKSetting>("SDKSetting");
    Engine::TypeRegistry::Register<ShareSetting>("ShareSetting");
    Engine::TypeRegistry::Register<AnalyticsAppHost>("AnalyticsAppHost");
    Engine::TypeRegistry::Register<StoreReviewMgr>("StoreReviewMgr");
}

} // namespace Lumet::SDK
