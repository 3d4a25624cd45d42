#pragma once
#include <string>

namespace Lumet::SDK {

/// The SDK layer's log lines, shown while SDKSetting says DebugLog (read once per run).
class SDKDebug {
public:
    static bool ShowLog();
    static void Log(const std::string& msg) { Log("SDK", msg); }
    static void Warning(const std::string& msg) { Warning("SDK", msg); }
    static void Error(const std::string& msg) { Error("SDK", msg); }
    static void Log(const std::string& title, const std::string& msg);
    static void Warning(const std::string& title, const std::string& msg);
    static void Error(const std::string& title, const std::string& msg);
};

} // namespace Lumet::SDK
