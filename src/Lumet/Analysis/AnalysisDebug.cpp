/*
 * Tags each message with a coloured [Analysis] prefix and hands it to the engine log; clearing
 * IsDebug silences warnings and errors but not plain lines.
 */
#include "Lumet/Analysis/AnalysisDebug.h"

#include "Engine/Core/Log.h"

namespace Lumet::Analysis {

void AnalysisDebug::Log(const std::string& msg) {
    Engine::Log::Info("<color=green>[Analysis]</color>\t" + msg);
}
void AnalysisDebug::Warning(const std::string& msg) {
    if (IsDebug) Engine::Log::Warning("<color=yellow>[Analysis]</color>\t" + msg);
}
void AnalysisDebug::Error(const std::string& msg) {
    if (IsDebug) Engine::Log::Error("<color=red>[Analysis]</color>\t" + msg);
}

} // namespace Lumet::Analysis
