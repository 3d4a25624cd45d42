#pragma once
#include <string>

namespace Lumet::Analysis {

/// The analytics layer's log lines: Log always, Warning and Error while IsDebug.
class AnalysisDebug {
public:
    static inline bool IsDebug = true;

    static void Log(const std::string& msg);
    static void Warning(const std::string& msg);
    static void Error(const std::string& msg);
};

} // namespace Lumet::Analysis
