#include "Lumet/SDK/SDKSetting.h"

#include <cctype>
#include <cstdio>

namespace Lumet::SDK {

namespace detail {
bool WantsDebugVariant(const std::string& fileName) {
    if (fileName == SDKSetting::NAME) return false;
    auto setting = SDKSetting::Ins();
    return setting && setting->DebugMode;
}
} // namespace detail

std::string SDKSetting::AppMarketUrl() const {
    // The package name goes into a query: anything but its own characters is escaped.
    std::string id;
    for (unsigned char c : PackageName) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            id += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            id += hex;
        }
    }
    return "market://details?id=" + id;
}

} // namespace Lumet::SDK
