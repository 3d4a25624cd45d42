#pragma once
#include "Lumet/SDK/SettingBase.h"

#include <string>

namespace Lumet::SDK {

/// The SDK layer's own switches and store identity ("Setting/SDKSetting").
class SDKSetting : public SettingBase<SDKSetting> {
public:
    static constexpr const char* NAME = "SDKSetting";

    /// Load the debug variants of the other SDK settings.
    bool DebugMode = false;
    /// Show the SDK log lines.
    bool DebugLog = true;
    /// The application's store package name.
    std::string PackageName;
    /// The application's store id (not read).
    std::string StoreAppID;
    /// Send analytics events at all; off, nothing reaches either sink.
    bool EnableAnalysis = true;

    /// The store's app-details link for PackageName.
    std::string AppMarketUrl() const;

    template <class V> void VisitFields(V& v) {
        v("DebugMode", DebugMode);
        v("DebugLog", DebugLog);
        v("PackageName", PackageName);
        v("StoreAppID", StoreAppID);
        v("EnableAnalysis", EnableAnalysis);
    }
};

/// Texts of the share action ("Setting/ShareSetting"; not read by the game).
class ShareSetting : public SettingBase<ShareSetting> {
public:
    static constexpr const char* NAME = "ShareSetting";

    std::string ShareUrl;
    std::string ShareTitle;
    std::string ShareDesc;

    template <class V> void VisitFields(V& v) {
        v("ShareUrl", ShareUrl);
        v("ShareTitle", ShareTitle);
        v("ShareDesc", ShareDesc);
    }
};

} // namespace Lumet::SDK
